/*
 * Resamples the auxiliaries, weights and indices of sources by slice sampling, by a Metropolis
 * step or by adaptive rejection. The index draws go through redrawIndex, which makes one shared
 * draw or one per source. Two of them use partitionLogLikelihood, where the jumps are integrated
 * out, while samplea_arms draws jumps and conditions on them. Each result is stored at once, so
 * the next draw depends on it.
 */
#include "collapsed_samplers/flat_mixed_sources.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "toolkit/arms.h"
#include "toolkit/slice_sampler.h"
#include "toolkit/special_functions.h"

namespace ngg {
namespace {

// The lower end must stay that of kLogWeightBounds, since redrawEveryQ turns a draw equal to it
// into a weight of 0.
constexpr Bounds kSlicedLogWeightBounds{kLogWeightBounds.lower, kLogWeightBounds.upper + 10};

}  // namespace

// Every source starts at the chain's index; the samplers here then change only this copy.
FlatMixedSources::FlatMixedSources(CollapsedChain& chain, Rows<double> q)
    : NggSources(chain, std::move(q)), a(chain.nS, chain.a) {}

void FlatMixedSources::sampleU(int unit) {
  const auto uPosterior = uterms(unit);
  const double x =
      sliceSample(uPosterior, std::log(aux.u()[unit]), kLogAuxiliaryBounds, chain_.rng);
  aux.setU(unit, std::exp(x));
}

void FlatMixedSources::sampleQ(GammaPrior prior) {
  redrawEveryQ(prior, [&](const auto& qPosterior, double x) {
    return sliceSample(qPosterior, x, kSlicedLogWeightBounds, chain_.rng);
  });
}

double FlatMixedSources::topicCount(int idx) const {
  return idx == kEverySource ? sum(chain_.K_ct) : chain_.K_ct[idx];
}

// Log likelihood of the partition into topics, jumps integrated out, when source idx (or every
// source) has the index x.
double FlatMixedSources::partitionLogLikelihood(int idx, double x) const {
  const SlotTable& slots = chain_.slots;
  const auto included = [idx](int s) { return idx == kEverySource || s == idx; };
  double value = logTopicFactor(topicCount(idx), x);
  forEachTopic([&](int k) {
    if (included(slots.K_id[k])) value += gammaln(slots.nj[k] - x);
  });
  for (int s = 0; s < chain_.nS; ++s) {
    if (!included(s)) continue;
    // These are the terms of sourceTermAt that vary with x, negated; n log W is constant and
    // dropped. With K_ct = 2, sumQU = 3, M = 1 and x = 0.5 this adds 2 * 0.5 * log 4 - 1 * 2,
    // about -0.61.
    value += chain_.K_ct[s] * x * std::log(1 + aux.sumQU(s)) - chain_.M[s] * massTerm(s, x);
  }
  return value;
}

template <class Redraw>
void FlatMixedSources::redrawIndex(Mode mode, Redraw redraw) {
  if (mode == Mode::kSharedIndex) {
    std::ranges::fill(a, redraw(kEverySource, a[0]));
  } else {
    for (int s = 0; s < chain_.nS; ++s) a[s] = redraw(s, a[s]);
  }
}

void FlatMixedSources::samplea_slice(Mode mode) {
  redrawIndex(mode, [&](int idx, double current) {
    // A source without topics keeps its index.
    if (topicCount(idx) <= 0) return current;
    const auto posterior = [&](double x) { return partitionLogLikelihood(idx, x); };
    return sliceSample(posterior, current, kIndexBounds, chain_.rng);
  });
}

void FlatMixedSources::samplea(Mode mode) {
  static constexpr Bounds kProposalBounds{1e-10, 0.99};
  static constexpr double kRestart = -2.0;  // the logit to step from when that of a is not finite
  redrawIndex(mode, [&](int idx, double current) {
    const double from = logit(current);
    const double x = (std::isfinite(from) ? from : kRestart) + chain_.rng.Normal(0, 1);
    // Each form of the logistic function is used where its exponential cannot overflow. The clamp
    // keeps the index off 0 and 1, where onLogitScale would divide by zero: x = 5 gives 0.993, cut
    // to 0.99.
    const double proposal =
        std::clamp(x > 0 ? 1 / (1 + std::exp(-x)) : std::exp(x) / (std::exp(x) + 1),
                   kProposalBounds.lower, kProposalBounds.upper);
    // The subtracted term is the Jacobian of the logit, as 1/a + 1/(1 - a) is 1/(a(1 - a)).
    const auto onLogitScale = [&](double index) {
      return partitionLogLikelihood(idx, index) - std::log(1 / index + 1 / (1 - index));
    };
    const double R = onLogitScale(proposal) - onLogitScale(current);
    return R >= 0 || std::log(chain_.rng.uniform()) < R ? proposal : current;
  });
}

void FlatMixedSources::samplea_arms(std::span<double> jumps) {
  constexpr int kRounds = 2;
  const SlotTable& slots = chain_.slots;
  for (int round = 0; round < kRounds; ++round) {
    redrawIndex(Mode::kSharedIndex, [&](int /*idx*/, double current) {
      // Only places of slots with customers are written, and aterms reads no others, so old values
      // elsewhere do no harm. Drawing here makes each round use the index of the round before.
      forEachTopic([&](int k) {
        jumps[k] = chain_.rng.randgamma(slots.nj[k] - current, aux.sumQU(slots.K_id[k]));
      });
      return armsSample([&](double x) { return aterms(x, jumps); }, current, kIndexBounds);
    });
  }
}

double FlatMixedSources::aterms(double x, std::span<const double> jumps) const {
  double K = 0;
  double sumLogJ = 0;
  forEachTopic([&](int k) {
    ++K;
    sumLogJ += std::log(jumps[k]);
  });
  return aPosteriorGiven(K, sumLogJ)(x);
}

void FlatMixedSources::describe(Sample& sample) const {
  NggSources::describe(sample);
  sample["a"] = row(a);
}

}  // namespace ngg
