#pragma once

#include <array>

#include "toolkit/bounds.h"
#include "toolkit/special_functions.h"

namespace ngg {

// Bounds on logit(U) from a table. U < p is the same as logit(U) < logit(p), and the log odds of
// keeping a slot are much cheaper to bound than the probability is to compute, so these settle all
// but about one such test in a thousand.
class LogitBounds {
 public:
  LogitBounds() {
    for (int i = 0; i <= kCells; ++i) edges_[i] = logit(static_cast<double>(i) / kCells);
  }

  Bounds operator()(double U) const {
    const int cell = static_cast<int>(U * kCells);
    return {edges_[cell], edges_[cell + 1]};
  }

 private:
  static constexpr int kCells = 1024;
  std::array<double, kCells + 1> edges_{};
};

}  // namespace ngg
