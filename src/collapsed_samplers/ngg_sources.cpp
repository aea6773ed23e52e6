/*
 * Supplies the NGG formulas for topic weights, unseen mass and the posterior terms of u and q, all
 * built on W = 1 + sumQU[s], and resamples the shared index from freshly drawn jumps.
 */
#include "collapsed_samplers/ngg_sources.h"

#include <utility>

#include "toolkit/slice_sampler.h"

namespace ngg {

NggSources::NggSources(CollapsedChain& chain, Rows<double> q, std::vector<double> qq)
    : MixedSources(chain, std::move(q)), qq_(std::move(qq)) {
  // Missing factors become 1, and entries beyond nS are dropped.
  qq_.resize(chain.nS, 1.0);
}

double NggSources::topicFactor(int unit, int s) const {
  return aux.weight(unit, s) / (1 + aux.sumQU(s));
}

double NggSources::unseenMassAt(int unit, int s, double a) const {
  // With a = 0.5, weight 2, qq = 1, M = 3 and sumQU = 3 this is 3 / 4^0.5 = 1.5.
  return a * aux.weight(unit, s) * qq_[s] * chain_.M[s] / std::pow(1 + aux.sumQU(s), 1 - a);
}

// qq M W^a + (n - K_ct a) log W.
double NggSources::sourceTermAt(int s, double W, double a) const {
  const double logW = std::log(W);
  return qq_[s] * chain_.M[s] * std::exp(a * logW) +
         (chain_.slots.n[s] - chain_.K_ct[s] * a) * logW;
}

// Counts one topic more than there are.
void NggSources::sampleM_ave(GammaPrior prior) {
  SourceLevel::sampleM_ave({prior.shape + 1, prior.rate});
}

void NggSources::samplea_slice() {
  constexpr int kPasses = 2;
  const SlotTable& slots = chain_.slots;
  for (int pass = 0; pass < kPasses; ++pass) {
    double sumLogJ = 0;
    // The jumps depend on the index, so each pass draws them again.
    forEachTopic([&](int k) {
      sumLogJ +=
          std::log(chain_.rng.randgamma(slots.nj[k] - chain_.a, 1 + aux.sumQU(slots.K_id[k])));
    });
    chain_.setIndex(sliceSample(aPosteriorGiven(sum(chain_.K_ct), sumLogJ), chain_.a, kIndexBounds,
                                chain_.rng));
  }
}

}  // namespace ngg
