/*
 * Keeps one q per slot for all documents, together with the Beta prior that q comes from. The mean
 * of that prior fills the q of aux, which stands for jumps without a slot, so each change of aq or
 * bq must renew it.
 */
#include "slice_samplers/topicwise_thinning.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ngg {
namespace {

constexpr double kAqPriorShape = 2;

}  // namespace

TopicwiseThinning::TopicwiseThinning(SliceChain& chain, Inputs& inputs)
    : TopicwiseThinning(chain, inputs, BetaHyperparameters(chain.rng, kAqPriorShape)) {}

// The base class is built before prior_ exists, so the mean has to come from the parameter.
TopicwiseThinning::TopicwiseThinning(SliceChain& chain, Inputs& inputs,
                                     const BetaHyperparameters& prior)
    : ThinnedModel(chain, inputs, filledRows(chain.units, chain.nS, prior.mean())),
      q(std::move(inputs.q_slot)),
      prior_(prior) {
  chain.slots.attach(q, prior.mean());
}

void TopicwiseThinning::keepProbabilities(int /*unit*/, std::span<Keep> keep) {
  for (int k = 0; k < length(keep); ++k) {
    // The base class hands back the entries of its last call. As q does not depend on the unit, a
    // sweep over units works out a log odds only where q changed.
    if (keep[k].q != q[k]) keep[k] = {q[k]};
  }
}

// [k] the documents that keep a slot.
std::vector<int> TopicwiseThinning::keepers() const {
  std::vector<int> count1(chain_.slots.K_t);
  for (const std::vector<int>& kept : r) {
    for (int k = 0; k < length(count1); ++k) count1[k] += kept[k];
  }
  return count1;
}

void TopicwiseThinning::sampleQ_beta() {
  const std::vector<int> count1 = keepers();
  for (int k = 0; k < length(count1); ++k) {
    const int count2 = chain_.units - count1[k];
    q[k] = chain_.slots.nj[k] > 0 ? chain_.rng.randbeta(count1[k] + prior_.aq, count2 + prior_.bq)
                                  : chain_.rng.randbeta(prior_.aq, prior_.bq);
  }
}

BetaEvidence TopicwiseThinning::evidence() const {
  const std::vector<int> count1 = keepers();
  BetaEvidence evidence;
  for (int k = 0; k < length(count1); ++k) {
    // A slot without customers gets its q straight from the prior in sampleQ_beta, so it is left
    // out.
    if (chain_.slots.nj[k] > 0) evidence.add(q[k], count1[k], chain_.units - count1[k]);
  }
  return evidence;
}

void TopicwiseThinning::sampleaq() {
  prior_.sampleaq(evidence());
  renewMeanKeepProbability();
}

void TopicwiseThinning::samplebq() {
  prior_.samplebq(evidence());
  renewMeanKeepProbability();
}

void TopicwiseThinning::renewMeanKeepProbability() {
  aux = {filledRows(chain_.units, chain_.nS, prior_.mean()), aux.u()};
}

std::vector<double> TopicwiseThinning::SimuPoiP(int s) {
  JumpIntensity nu = priorIntensity(s);
  // With D = 4, a jump of 0.1 gives log 0.6, and from 0.25 on the result is minus infinity, a
  // factor of 0.
  nu.T = [D = aux.sumQU(s)](double x) { return std::log(std::max(0.0, 1 - D * x)); };
  return simulate(nu, s, kExponential);
}

void TopicwiseThinning::describe(Sample& sample) const {
  ThinnedModel::describe(sample);
  sample["q"] = row(q, chain_.Kprint);
}

}  // namespace ngg
