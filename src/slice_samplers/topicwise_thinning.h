#pragma once

#include <vector>

#include "slice_samplers/beta_hyperparameters.h"
#include "slice_samplers/thinned_model.h"

namespace ngg {

// The thinned model in which every document keeps slot k with the same probability,
// q[k] ~ Beta(aq, bq). A jump that no slot represents is kept with the prior mean Eq.
class TopicwiseThinning final : public ThinnedModel {
 public:
  TopicwiseThinning(SliceChain& chain, Inputs& inputs);

  std::vector<double> q;  // [k]

  // q[k] | r ~ Beta(aq + documents that keep it, bq + the others); a new jump draws from the prior.
  void sampleQ_beta();

  // What the q and r of the slots with customers say about the prior.
  BetaEvidence evidence() const;
  // Resample a parameter of the prior, given that evidence.
  void sampleaq();
  void samplebq();
  const BetaHyperparameters& prior() const { return prior_; }

  // Thins by the first-order factor max(0, 1 - x Eq Σ u).
  std::vector<double> SimuPoiP(int s) override;

  void describe(Sample& sample) const override;

 private:
  TopicwiseThinning(SliceChain& chain, Inputs& inputs, const BetaHyperparameters& prior);

  void keepProbabilities(int unit, std::span<Keep> keep) override;
  void samplePresence() override { sampleR(); }
  double levelScale() const override { return 0.0001; }

  std::vector<int> keepers() const;
  void renewMeanKeepProbability();

  BetaHyperparameters prior_;
};

}  // namespace ngg
