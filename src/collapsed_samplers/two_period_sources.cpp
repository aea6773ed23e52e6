#include "collapsed_samplers/two_period_sources.h"

#include <cmath>
#include <utility>

#include "toolkit/slice_sampler.h"

namespace ngg {
namespace {

constexpr int kPeriods = 2;
constexpr Bounds kPresenceBounds{1e-10, 0.999999};

}  // namespace

TwoPeriodSources::TwoPeriodSources(CollapsedChain& chain, Rows<double> q)
    : SourceLevel(chain), U(kPeriods, kInitialAuxiliary), q_(std::move(q)) {
  chain.slots.attach(JJ);
}

// Over the two ways in which period t sees an atom:
// P(t only) (1 + U_t)^power + P(both) (1 + U_0 + U_1)^power.
double TwoPeriodSources::seenFrom(int t, int s, double power, double U_t) const {
  return onlyIn(t, s) * std::pow(1 + U_t, power) + inBoth(s) * std::pow(1 + U_t + U[1 - t], power);
}

// The same over all three ways in which an atom is present.
double TwoPeriodSources::massTerm(int s, double power) const {
  return seenFrom(0, s, power) + onlyIn(1, s) * std::pow(1 + U[1], power);
}

double TwoPeriodSources::unseenMass(int t, int s) const {
  return chain_.a * chain_.M[s] * seenFrom(t, s, chain_.a - 1);
}

// P(present | JJ[k], no customer in t) = q e^(-U_t J) / (q e^(-U_t J) + 1 - q).
bool TwoPeriodSources::drawPresence(int t, int k) {
  const double q = q_[t][chain_.slots.K_id[k]];
  const double unused = q * std::exp(-U[t] * JJ[k]);
  return chain_.rng.uniform() < unused / (unused + 1 - q);
}

// JJ[k] | presence z ~ Gamma(nj[k] - a, 1 + z_0 U_0 + z_1 U_1). The first pass takes q for z.
void TwoPeriodSources::sampleJ() {
  constexpr int kPresencePasses = 3;
  const SlotTable& slots = chain_.slots;
  const auto drawJump = [&](int k, double z_0, double z_1) {
    JJ[k] = chain_.rng.randgamma(slots.nj[k] - chain_.a, 1 + z_0 * U[0] + z_1 * U[1]);
  };
  const auto presence = [&](int t, int k) {
    return slots.nj_t[t][k] > 0 || q_[t][slots.K_id[k]] == 1 || drawPresence(t, k) ? 1.0 : 0.0;
  };

  std::ranges::fill(JJ, 0.0);
  forEachTopic([&](int k) { drawJump(k, q_[0][slots.K_id[k]], q_[1][slots.K_id[k]]); });
  for (int pass = 0; pass < kPresencePasses; ++pass) {
    sumzj = {0, 0};
    forEachTopic([&](int k) {
      const double z_0 = presence(0, k);
      const double z_1 = presence(1, k);
      drawJump(k, z_0, z_1);
      sumzj[0] += z_0 * JJ[k];
      sumzj[1] += z_1 * JJ[k];
    });
  }
}

double TwoPeriodSources::uterms(int t, double x) const {
  const double U_t = std::exp(x);
  double value = chain_.n_t[t] * x - U_t * sumzj[t];
  for (int s = 0; s < chain_.nS; ++s) value -= chain_.M[s] * seenFrom(t, s, chain_.a, U_t);
  return value;
}

void TwoPeriodSources::sampleU(int t) {
  const auto uPosterior = [&](double x) { return uterms(t, x); };
  U[t] =
      std::exp(sliceSample(uPosterior, std::log(U[t]), kTwoPeriodLogAuxiliaryBounds, chain_.rng));
}

// The log prior of x = q[t][s], and the part of -M[s] laplaceExponent(s) that varies with it.
double TwoPeriodSources::qTermsWithoutTopics(int t, int s, BetaPrior prior, double x) const {
  const auto laplace = [&](double total) { return std::pow(1 + total, chain_.a) - 1; };
  const double other = q_[1 - t][s];
  const double slope =
      other * laplace(U[0] + U[1]) + (1 - other) * laplace(U[t]) - other * laplace(U[1 - t]);
  return (prior.kept - 1) * std::log(x) + (prior.dropped - 1) * std::log(1 - x) -
         x * chain_.M[s] * slope;
}

void TwoPeriodSources::sampleQ(BetaPrior prior) {
  constexpr double kAsGoodAsCertain = 0.99999;
  for (int t = 0; t < kPeriods; ++t) {
    for (int s = 0; s < chain_.nS; ++s) {
      const auto qPosterior = [&](double x) {
        double value = qTermsWithoutTopics(t, s, prior, x);
        forEachTopic([&](int k) {
          if (chain_.slots.K_id[k] != s) return;
          const double exponent = -U[t] * JJ[k];
          value += x > kAsGoodAsCertain ? exponent : std::log(x * std::exp(exponent) + 1 - x);
        });
        return value;
      };
      q_[t][s] = sliceSample(qPosterior, q_[t][s], kPresenceBounds, chain_.rng);
    }
  }
}

// Draws the presence also of the topics that have customers in the period.
void TwoPeriodSources::sampleQ_1(BetaPrior prior) {
  constexpr int kPasses = 2;
  for (int t = 0; t < kPeriods; ++t) {
    for (int s = 0; s < chain_.nS; ++s) {
      for (int pass = 0; pass < kPasses; ++pass) {
        BetaPrior counts = prior;
        forEachTopic([&](int k) {
          if (chain_.slots.K_id[k] == s) ++(drawPresence(t, k) ? counts.kept : counts.dropped);
        });
        const auto qPosterior_1 = [&](double x) { return qTermsWithoutTopics(t, s, counts, x); };
        q_[t][s] = sliceSample(qPosterior_1, q_[t][s], kPresenceBounds, chain_.rng);
      }
    }
  }
}

void TwoPeriodSources::samplea_slice() {
  double sumLogJ = 0;
  forEachTopic([&](int k) { sumLogJ += std::log(JJ[k]); });
  const auto posterior =
      aPosterior(sum(chain_.K_ct), sumLogJ, [this](int s, double x) { return massTerm(s, x); });
  chain_.setIndex(sliceSample(posterior, chain_.a, kIndexBounds, chain_.rng));
}

}  // namespace ngg
