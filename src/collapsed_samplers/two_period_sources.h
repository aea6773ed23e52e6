#pragma once

#include <array>
#include <vector>

#include "collapsed_samplers/source_level.h"

namespace ngg {

// NGG sources seen in two periods, t = 0 and 1. An atom of source s is present in period t with the
// probability q[t][s], and a period's measure is the sum of the atoms present in it.
class TwoPeriodSources final : public SourceLevel {
 public:
  TwoPeriodSources(CollapsedChain& chain, Rows<double> q);

  std::vector<double> U;          // [t] auxiliary variable of a period: u, or u_mid
  std::vector<double> JJ;         // [k] jumps, which serve only to update U, q and the index
  std::array<double, 2> sumzj{};  // [t] sum of the jumps of the topics present in a period

  double topicFactor(int t, int s) const override { return seenFrom(t, s, -1); }
  double unseenMass(int t, int s) const override;
  const std::vector<double>& auxiliaries() const override { return U; }
  const Rows<double>& q() const override { return q_; }

  // Draws every topic's jump and presence afresh, and sumzj from them.
  void sampleJ();
  void sampleU(int t) override;
  // The log density of x = log U[t].
  double uterms(int t, double x) const;

  // Resample every q, with the topics' presence integrated out and with it drawn.
  void sampleQ(BetaPrior prior);
  void sampleQ_1(BetaPrior prior);
  void samplea_slice();

 private:
  // Probabilities that an atom of source s is present in period t only, and in both.
  double onlyIn(int t, int s) const { return (1 - q_[1 - t][s]) * q_[t][s]; }
  double inBoth(int s) const { return q_[0][s] * q_[1][s]; }

  double seenFrom(int t, int s, double power) const { return seenFrom(t, s, power, U[t]); }
  double seenFrom(int t, int s, double power, double U_t) const;
  double massTerm(int s, double power) const;
  double laplaceExponent(int s) const override { return massTerm(s, chain_.a) - massTerm(s, 0); }

  bool drawPresence(int t, int k);
  double qTermsWithoutTopics(int t, int s, BetaPrior prior, double x) const;

  Rows<double> q_;
};

}  // namespace ngg
