/*
 * Keeps each source's weighted sum of u current while single values of u or q change. A setter
 * gets the sum without the changed unit from others, adds the new term and stores the result. If
 * the subtraction would leave too little, the other units are summed again.
 */
#include "shared_model/weighted_auxiliaries.h"

#include <utility>

namespace ngg {

WeightedAuxiliaries::WeightedAuxiliaries(Rows<double> q, std::vector<double> u)
    : q_(std::move(q)), u_(std::move(u)), sumQU_(q_.front().size()), peak_(sumQU_.size()) {
  rebuild();
}

void WeightedAuxiliaries::setU(int unit, double value) {
  for (int s = 0; s < length(sumQU_); ++s) store(s, others(unit, s) + weight(unit, s) * value);
  // Written last, because others subtracts the term with the old u.
  u_[unit] = value;
}

void WeightedAuxiliaries::setQ(int unit, int s, double value) {
  const double rest = others(unit, s);
  q_[unit][s] = value;
  store(s, rest + weight(unit, s) * u_[unit]);
}

void WeightedAuxiliaries::rebuild() {
  for (int s = 0; s < length(sumQU_); ++s) sumOthersAfresh(length(u_) - 1, s);
}

// Renews sumQU[s] on the way.
double WeightedAuxiliaries::sumOthersAfresh(int unit, int s) {
  double rest = 0;
  for (int other = 0; other < length(u_); ++other) {
    if (other != unit) rest += weight(other, s) * u_[other];
  }
  peak_[s] = sumQU_[s] = rest + weight(unit, s) * u_[unit];
  return rest;
}

// After a peak of 500, a remainder below 0.5 is summed afresh.
void WeightedAuxiliaries::store(int s, double total) {
  sumQU_[s] = total;
  peak_[s] = std::max(peak_[s], total);
}

}  // namespace ngg
