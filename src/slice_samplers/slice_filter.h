#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "shared_model/token_draw.h"

namespace ngg {

// Admits the slots whose jump reaches a token's slice variable: a filter for TokenDraw.
struct SliceFilter {
  static constexpr bool kAdmitsAll = false;
  const double* jumps;
  const double* largestFrom;
  double level;

  bool admits(int k) const { return jumps[k] >= level; }
  bool admitsAnyFrom(int k) const { return largestFrom[k] >= level; }
  Pair admitted(int k, Pair weights) const { return pairAt(jumps + k) >= level ? weights : Pair{}; }

  // Σ of the admitted among `weights`, which fill whole blocks.
  double admittedSum(std::span<const double> weights) const {
    Pair sums{};
    for (int k = 0; k < length(weights) && admitsAnyFrom(k); k += kBlock) {
      const auto at = [&](int i) { return admitted(i, pairAt(&weights[i])); };
      sums += (at(k) + at(k + 2)) + (at(k + 4) + at(k + 6));
    }
    return sums[0] + sums[1];
  }
};

// The jumps of the slots in use, prepared for filtering. New jumps and young topics are small and
// come last, so most tokens can stop long before the last slot.
class SliceFilters {
 public:
  explicit SliceFilters(std::span<const double> JJ) : jumps_(JJ.begin(), JJ.end()) {
    jumps_.resize(wholeBlocks(length(JJ)));
    largestFrom_ = jumps_;
    for (int k = length(jumps_) - 2; k >= 0; --k) {
      largestFrom_[k] = std::max(largestFrom_[k], largestFrom_[k + 1]);
    }
  }

  SliceFilter atLeast(double level) const { return {jumps_.data(), largestFrom_.data(), level}; }

 private:
  std::vector<double> jumps_;
  std::vector<double> largestFrom_;  // [k] the largest jump of slots k, k + 1, ...
};

}  // namespace ngg
