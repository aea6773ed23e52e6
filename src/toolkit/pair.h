#pragma once

#include <cstring>

namespace ngg {

// Two doubles in one register; every 64-bit processor adds and multiplies these in one step.
using Pair = double __attribute__((vector_size(2 * sizeof(double))));

inline Pair pairAt(const double* values) {
  Pair pair;
  std::memcpy(&pair, values, sizeof pair);
  return pair;
}

// `value` if x < y, else 0. Compilers turn the plain form into a branch, which is mispredicted
// all the time when the outcome is a coin toss.
inline double ifLess(double x, double y, double value) {
  return (Pair{x, x} < Pair{y, y} ? Pair{value, value} : Pair{})[0];
}

}  // namespace ngg
