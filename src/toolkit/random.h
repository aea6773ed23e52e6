#pragma once

#include <cstdint>
#include <span>

#include "toolkit/error.h"
#include "toolkit/pair.h"
#include "toolkit/text.h"

namespace ngg {

// Random variates from the process's drand48 stream. The order in which each one consumes uniforms
// is part of every chain: do not change it.
//
// A sweep takes tens of uniforms per token, so a Random borrows the generator's state, steps it
// inline, and hands it back when destroyed. Nothing else may call drand48 in the meantime.
class Random {
 public:
  // `diagnostics` is told when a categorical draw meets a uniform outside (0, 1).
  explicit Random(LineSink diagnostics);
  ~Random();
  Random(const Random&) = delete;
  Random& operator=(const Random&) = delete;

  // What drand48() would return: uniform on [0, 1).
  double uniform() {
    state_ = state_ * kMultiplier + kIncrement;
    return static_cast<double>(static_cast<std::int64_t>(state_ & kStateMask)) * 0x1p-48;
  }

  // Gamma with mean shape / rate; 0, without a draw, when shape <= 0.
  double randgamma(double shape, double rate);

  double randbeta(double a, double b);

  // The first index whose cumulative weight reaches a uniform share of the total.
  // Weights are unnormalised and non-negative; if all are zero the index is 0.
  int randmult(std::span<const double> weights);

  // The uniform of randmult, for callers that search their weights themselves.
  double categoricalUniform() {
    const double U = uniform();
    if (U <= 0) reportUniform(U);
    return U;
  }

  // Tables occupied by n customers, when a new table weighs alpha and an occupied one its
  // customers less sigma.
  int randnumtable(double alpha, double sigma, int n) {
    if (n == 0) return 0;
    double t = 1;
    double sigma_t = sigma;
    for (int i = 1; i < n; ++i) {
      // U < alpha / (alpha + i - sigma t), solved for sigma t: no customer waits for a product.
      const double threshold = alpha + i - alpha / uniform();
      t += ifLess(threshold, sigma_t, 1);
      sigma_t += ifLess(threshold, sigma_t, sigma);
    }
    return static_cast<int>(t);
  }
  int randnumtable(double alpha, int n) { return randnumtable(alpha, 0, n); }

  // Dirichlet(alpha) into `out`; both hold their n entries `stride` apart.
  void randdir(std::span<double> out, std::span<const double> alpha, int n, int stride);

  // Normal with mean mu and standard deviation sigma.
  double Normal(double mu, double sigma);

 private:
  // The linear congruence that POSIX prescribes for drand48.
  static constexpr std::uint64_t kMultiplier = 0x5DEECE66D;
  static constexpr std::uint64_t kIncrement = 0xB;
  static constexpr std::uint64_t kStateMask = (std::uint64_t{1} << 48) - 1;

  [[gnu::cold]] void reportUniform(double U) const;
  double gammaBelowOne(double shape);
  double gammaAboveOne(double shape);

  std::uint64_t state_ = 0;
  LineSink diagnostics_;
};

inline double shareOf(double total, double U) {
  requireFinite(total, "the weights of a draw");
  return U * total;
}

// The first index whose cumulative weight reaches `share`. If rounding leaves the total short of
// it, the last index of positive weight.
inline int indexReaching(double share, std::span<const double> weights) {
  const int n = static_cast<int>(weights.size());
  for (int i = 0; i < n; ++i) {
    share -= weights[i];
    if (share <= 0) return i;
  }
  int last = n - 1;
  while (last > 0 && weights[last] <= 0) --last;
  return last;
}

}  // namespace ngg
