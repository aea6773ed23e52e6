#include "toolkit/quadrature.h"

#include <numbers>

namespace ngg {
namespace {

constexpr long double kHalfPi = std::numbers::pi_v<long double> / 2;

// Extended precision matters: the outermost nodes lie within 1e-13 of an end of the interval, where
// our integrands are steepest, so the last bit of an abscissa shows in the integral.
template <class Formula>
QuadratureTable tabulate(Formula formula) {
  QuadratureTable table{};
  for (int level = 0; level < kQuadratureLevels; ++level) {
    for (int i = 0; kLevelOffsets[level] + i < kLevelOffsets[level + 1]; ++i) {
      const long double t = level == 0 ? i : std::ldexp(2.0L * i + 1, -level);
      table[kLevelOffsets[level] + i] = static_cast<double>(formula(t));
    }
  }
  return table;
}

}  // namespace

const QuadratureTable& doubleExponentialAbcissas() {
  static const QuadratureTable table =
      tabulate([](long double t) { return std::tanh(kHalfPi * std::sinh(t)); });
  return table;
}

const QuadratureTable& doubleExponentialWeights() {
  static const QuadratureTable table = tabulate([](long double t) {
    const long double inner = std::cosh(kHalfPi * std::sinh(t));
    return kHalfPi * std::cosh(t) / (inner * inner);
  });
  return table;
}

}  // namespace ngg
