#pragma once

#include <vector>

#include "slice_samplers/flat_tokens.h"
#include "slice_samplers/slice_model.h"

namespace ngg {

// Document d sees the jump of slot k scaled by r[d][k] ~ Gamma(q[k], 1), and q[k] ~ Gamma(aq, bq).
class GammaWeightedModel final : public SliceModel {
 public:
  static constexpr double aq = 0.1;
  static constexpr double bq = 5.0;

  GammaWeightedModel(SliceChain& chain, Inputs& inputs);

  std::vector<double> q;  // [k]
  Rows<double> r;         // [d][k]

  // Draws r from its prior, for the slots first .. end - 1.
  void drawPriorR(int first, int end);

  void sampleR(int d = kEveryUnit);
  void sampleQ();
  void sampleJ() override;

  // For FlatTokens.
  auto slotWeights(int d) const {
    return [weights = r[d].data()](int k) { return weights[k]; };
  }
  static double indicatorFactor(int /*k*/) { return 1; }

  // Weighs held-out words by the document's own measure, with no mass for unseen topics.
  Perplexity CalTrTeLik(FlatTokens& tokens);

  void describe(Sample& sample) const override;

 private:
  double unitMass(int unit) override { return weightedJumps(slotWeights(unit)); }
  JumpIntensity intensity(int s) const override;
  double indexJumpTerm() const override;
  void capacityGrew() override { drawFromPrior(chain_.slots.K_t, chain_.slots.Kcap); }
  void slotAppended(int k) override { drawFromPrior(k, k + 1); }

  void drawFromPrior(int first, int end);
  double logExposure(double jump) const;
};

}  // namespace ngg
