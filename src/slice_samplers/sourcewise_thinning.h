#pragma once

#include <vector>

#include "shared_model/document_level.h"
#include "slice_samplers/beta_hyperparameters.h"
#include "slice_samplers/thinned_model.h"

namespace ngg {

// The thinned model in which a unit keeps each topic of source s with the probability q[unit][s].
class SourcewiseThinning final : public ThinnedModel {
 public:
  SourcewiseThinning(SliceChain& chain, Inputs& inputs);

  // Three ways to resample every q.
  // From its Beta conditional, in turns with the parameters of the prior.
  void sampleQ_beta(BetaHyperparameters& prior);
  // From the slots that a unit does not use, in turns with that unit's r.
  void sampleQ_beta(BetaPrior prior);
  // By Metropolis-Hastings.
  void sampleQ_betaMetropolis(BetaPrior prior);

  // The groups' base weights: their kept jumps, and the predictive form for the perplexity.
  void updateBeta(DocumentLevel& documents) const;
  void updateBeta_1(DocumentLevel& documents) const;

 private:
  struct Counts {
    int count1 = 0;  // slots kept
    int count2 = 0;  // slots dropped
  };

  void keepProbabilities(int unit, std::span<Keep> keep) override;
  Rows<int> slotsBySource() const;
  Counts countKept(int unit, const std::vector<int>& slots) const;

  std::vector<Keep> keepBySource_;  // [1 + s], after the entry of a free slot
};

}  // namespace ngg
