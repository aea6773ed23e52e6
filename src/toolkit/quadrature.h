// Tanh-sinh (double-exponential) quadrature over a finite interval [d - c, d + c].
#pragma once

#include <array>
#include <cmath>
#include <limits>

namespace ngg {

// Level 0 has the nodes t = 0, 1, 2, 3; level k > 0 the odd multiples of 2^-k below 3.
// Level k fills the table entries from kLevelOffsets[k] up to kLevelOffsets[k + 1].
inline constexpr int kQuadratureLevels = 7;
inline constexpr std::array<int, kQuadratureLevels + 1> kLevelOffsets{0, 4, 7, 13, 25, 49, 97, 193};
using QuadratureTable = std::array<double, kLevelOffsets.back()>;

const QuadratureTable& doubleExponentialAbcissas();  // tanh(π/2 sinh t)
const QuadratureTable& doubleExponentialWeights();   // its derivative in t

// The target error of every integral in the samplers.
inline constexpr double kIntegralTargetError = 1e-7;

// Calls visit(x, weight) for the nodes that `level` adds.
template <class Visit>
void forEachNode(int level, double c, double d, Visit visit) {
  const QuadratureTable& A = doubleExponentialAbcissas();
  const QuadratureTable& W = doubleExponentialWeights();
  for (int i = kLevelOffsets[level]; i < kLevelOffsets[level + 1]; ++i) {
    visit(d + c * A[i], W[i]);
    if (i > 0) visit(d - c * A[i], W[i]);
  }
}

struct Integral {
  double value;
  int evaluations;
  double error_estimate;
};

// The level loop. levelSum(k) is the sum of weight * f(x) over the nodes that level k adds.
template <class LevelSum>
Integral integrateLevels(LevelSum levelSum, double c, double target_error) {
  double error_estimate = std::numeric_limits<double>::max();
  double I = levelSum(0);
  double h = 1;
  double e_prev = 0;
  int level = 0;
  while (level + 1 < kQuadratureLevels) {
    h /= 2;
    const double added = h * levelSum(++level);
    const double e = std::abs(I / 2 - added);
    I = I / 2 + added;
    if (level >= 2) {
      if (e == 0) break;
      // While each level doubles the correct digits, the next change would be about e².
      const double r = std::log(e) / std::log(e_prev);
      error_estimate = 1.9 < r && r < 2.1 ? e * e : e;
      if (error_estimate < 0.1 * c * target_error) break;
    }
    e_prev = e;
  }
  return {c * I, 2 * kLevelOffsets[level + 1] - 1, c * error_estimate};
}

template <class F>
struct DEIntegrator {
  static Integral IntegrateCore(const F& f, double c, double d, double target_error) {
    const auto levelSum = [&](int level) {
      double S = 0;
      forEachNode(level, c, d, [&](double x, double weight) { S += weight * f(x); });
      return S;
    };
    return integrateLevels(levelSum, c, target_error);
  }
};

template <class F>
double integrate(const F& f, double lo, double hi) {
  return DEIntegrator<F>::IntegrateCore(f, (hi - lo) / 2, (lo + hi) / 2, kIntegralTargetError)
      .value;
}

}  // namespace ngg
