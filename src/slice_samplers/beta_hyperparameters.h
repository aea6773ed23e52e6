#pragma once

#include <map>

#include "toolkit/random.h"

namespace ngg {

// What a set of keep probabilities, each with its counts of kept and dropped slots, says about the
// parameters of their Beta prior. Equal counts are tallied, so the cost of an evaluation does not
// grow with the number of documents.
class BetaEvidence {
 public:
  void add(double q, int count1, int count2);

  // The parts of Σ log Beta(q; count1 + aq, count2 + bq) that vary with aq, and with bq.
  double inAq(double aq, double bq) const { return terms(kept_, aq, bq); }
  double inBq(double aq, double bq) const { return terms(dropped_, bq, aq); }

 private:
  using Tally = std::map<int, int>;  // count to frequency
  struct Side {
    double sumLog = 0;
    Tally counts;
  };

  double terms(const Side& side, double x, double other) const;

  Side kept_;
  Side dropped_;
  Tally totals_;
};

// The parameters of the Beta(aq, bq) prior of the keep probabilities.
class BetaHyperparameters {
 public:
  // Starts both at a Gamma(2, 1) draw. From then on their priors have rate 1, and bq's shape 2.
  BetaHyperparameters(Random& rng, double aqPriorShape);

  double aq;
  double bq;

  double mean() const { return aq / (aq + bq); }
  void sampleaq(const BetaEvidence& evidence);
  void samplebq(const BetaEvidence& evidence);

 private:
  Random& rng_;
  double aqPriorShape_;
};

}  // namespace ngg
