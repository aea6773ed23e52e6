#pragma once

#include <algorithm>
#include <vector>

#include "toolkit/rows.h"

namespace ngg {

// The units' auxiliary variables u, their weights q on the sources, and per source
//
//   sumQU[s] = Σ over units of q[unit][s] u[unit],
//
// in which a negative q (a missing link) counts as 0.
//
// Invariant: sumQU equals that sum up to rounding, and is never negative. It is adjusted term by
// term, and summed afresh wherever a subtraction would cancel most of its digits.
class WeightedAuxiliaries {
 public:
  WeightedAuxiliaries(Rows<double> q, std::vector<double> u);

  const Rows<double>& q() const { return q_; }
  const std::vector<double>& u() const { return u_; }
  double weight(int unit, int s) const { return std::max(q_[unit][s], 0.0); }
  double sumQU(int s) const { return sumQU_[s]; }

  // sumQU[s] without the term of one unit.
  double others(int unit, int s) {
    const double rest = sumQU_[s] - weight(unit, s) * u_[unit];
    return rest >= kLeastShareOfPeak * peak_[s] ? rest : sumOthersAfresh(unit, s);
  }

  void setU(int unit, double value);
  void setQ(int unit, int s, double value);
  void rebuild();

 private:
  static constexpr double kLeastShareOfPeak = 1e-3;

  double sumOthersAfresh(int unit, int s);
  void store(int s, double total);

  Rows<double> q_;
  std::vector<double> u_;
  std::vector<double> sumQU_;
  // The largest sumQU since it was summed afresh, which is the scale of its error.
  std::vector<double> peak_;
};

}  // namespace ngg
