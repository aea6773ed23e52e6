/*
 * Resamples the two parameters of a Beta prior by slice sampling, each given the other's current
 * value. The evidence is first gathered through add, as sums of logs and tallies of counts. Each
 * update then evaluates it as a log posterior, up to a constant, with a Gamma log prior added.
 */
#include "slice_samplers/beta_hyperparameters.h"

#include <cmath>

#include "toolkit/slice_sampler.h"
#include "toolkit/special_functions.h"

namespace ngg {
namespace {

constexpr double kStartShape = 2;
constexpr double kBqPriorShape = 2;
// A quarter of this range is the slice sampler's bracket, so an update practically never moves.
constexpr Bounds kBounds{1e-10, 1e10};

double logPrior(double x, double shape) { return (shape - 1) * std::log(x) - x; }

}  // namespace

// Needs 0 < q < 1, or a log sum becomes infinite. add(0.5, 3, 2) tallies 3 as kept, 2 as dropped
// and 5 as a total.
void BetaEvidence::add(double q, int count1, int count2) {
  kept_.sumLog += std::log(q);
  dropped_.sumLog += std::log(1 - q);
  ++kept_.counts[count1];
  ++dropped_.counts[count2];
  ++totals_[count1 + count2];
}

double BetaEvidence::terms(const Side& side, double x, double other) const {
  double value = x * side.sumLog;
  // These sums are -log B(count1 + aq, count2 + bq) without the gammaln that is free of x.
  for (const auto& [total, frequency] : totals_) value += frequency * gammaln(total + other + x);
  for (const auto& [count, frequency] : side.counts) value -= frequency * gammaln(count + x);
  return value;
}

BetaHyperparameters::BetaHyperparameters(Random& rng, double aqPriorShape)
    : aq(rng.randgamma(kStartShape, 1)),
      bq(rng.randgamma(kStartShape, 1)),
      rng_(rng),
      aqPriorShape_(aqPriorShape) {}

void BetaHyperparameters::sampleaq(const BetaEvidence& evidence) {
  const auto aqPost = [&](double x) { return evidence.inAq(x, bq) + logPrior(x, aqPriorShape_); };
  aq = sliceSample(aqPost, aq, kBounds, rng_);
}

void BetaHyperparameters::samplebq(const BetaEvidence& evidence) {
  const auto bqPost = [&](double x) { return evidence.inBq(aq, x) + logPrior(x, kBqPriorShape); };
  bq = sliceSample(bqPost, bq, kBounds, rng_);
}

}  // namespace ngg
