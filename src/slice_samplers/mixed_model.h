#pragma once

#include <span>
#include <vector>

#include "shared_model/document_level.h"
#include "slice_samplers/flat_tokens.h"
#include "slice_samplers/mixed_integrals.h"
#include "slice_samplers/slice_model.h"

namespace ngg {

// A unit's measure is the sum over the sources of q[unit][s] times the source's measure.
class MixedModel final : public SliceModel {
 public:
  MixedModel(SliceChain& chain, Inputs& inputs);

  // A tenth of the smallest slice variable; a source without one takes the smallest of all.
  void SampleL(std::span<const double> smallestSlice) override;
  void sampleJ() override;

  // One Metropolis-Hastings update of every q. Returns the acceptance rate.
  double sampleQ(GammaPrior prior);

  // For FlatTokens.
  auto slotWeights(int unit) const {
    return [q = aux.q()[unit].data(), K_id = chain_.slots.K_id.data()](int k) {
      return K_id[k] >= 0 ? q[K_id[k]] : 0;
    };
  }
  static double indicatorFactor(int /*k*/) { return 1; }

  // Perplexities of the flat sampler. Both score held-out words by the predictive weights;
  // calPerp scores the training tokens so too, instead of by their slice variables.
  Perplexity CalTrTeLik(FlatTokens& tokens);
  Perplexity calPerp();

  // The groups' base weights: their weighted jumps, and the predictive form for the perplexity.
  void updateBeta(DocumentLevel& documents) const;
  void updateBeta_1(DocumentLevel& documents) const;

 private:
  double unitMass(int unit) override { return weightedJumps(slotWeights(unit)); }
  JumpIntensity intensity(int s) const override;
  double smallJumpIntegral(int s, double sumQU) override;
  bool acceptsUndefinedRatio() const override { return false; }
  double indexTopicCount() const override;
  double indexUnitTerm(int s, double x) const override;

  double predict(int unit, std::span<double> weights) const;

  std::vector<LargeJumpIntegral> largeJumps_;  // [s]
};

}  // namespace ngg
