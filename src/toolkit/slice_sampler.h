// Univariate slice sampling by doubling (Neal 2003), with three departures: a draw outside the
// slice ends the update instead of shrinking the bracket, doubling has no limit, and the width
// adapts from one update to the next, which biases the result a little (see docs/caveats.md).
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "toolkit/bounds.h"
#include "toolkit/random.h"

namespace ngg {
namespace detail {

inline double automaticWidth(double x, double lower, double upper) {
  if (std::isfinite(lower) && std::isfinite(upper)) return (upper - lower) / 4;
  return std::max(std::abs(x) / 4, 0.1);
}

// Whether doubling from x1, with width w at level y, could have produced the bracket (L, R) that
// doubling from x did.
template <class G>
bool doublingAccepts(const G& g, double x, double x1, double y, double L, double R, double w) {
  bool separated = false;
  while (R - L > 1.1 * w) {
    const double M = (L + R) / 2;
    separated = separated || (x < M) != (x1 < M);
    (x1 < M ? R : L) = M;
    if (separated && y >= g(L) && y >= g(R)) return false;
  }
  return true;
}

}  // namespace detail

// Returns x after `sample_count` updates. `log_density` is called only strictly between the bounds,
// and NaN counts as outside the slice. A `width` of 0 or less is chosen automatically.
template <class P, class Uniform>
double slice_sampler1d(const P& log_density, double x, Uniform uniform01, double lower,
                       double upper, double width, unsigned sample_count) {
  constexpr double kOutside = -std::numeric_limits<double>::infinity();
  constexpr double kKeepsLogFinite = 1e-100;
  const auto g = [&](double z) {
    const double value = lower < z && z < upper ? log_density(z) : kOutside;
    return std::isnan(value) ? kOutside : value;
  };

  double w = width > 0 ? width : detail::automaticWidth(x, lower, upper);
  double gx = g(x);
  for (unsigned update = 0; update < sample_count; ++update) {
    const double y = gx + std::log(uniform01() + kKeepsLogFinite);

    double L = x - uniform01() * w;
    double R = L + w;
    double gL = g(L);
    double gR = g(R);
    while (y < gL || y < gR) {
      if (uniform01() < 0.5) {
        L -= R - L;
        gL = g(L);
      } else {
        R += R - L;
        gR = g(R);
      }
    }

    double left = L;
    double right = R;
    for (;;) {
      const double x1 = left + uniform01() * (right - left);
      const double gx1 = g(x1);
      if (gx1 <= y) break;
      if (detail::doublingAccepts(g, x, x1, y, L, R, w)) {
        x = x1;
        gx = gx1;
        break;
      }
      (x1 < x ? left : right) = x1;
    }
    w = (4 * w + (right - left)) / 5;
  }
  return x;
}

// The settings of every slice update in the samplers: automatic width, ten updates.
template <class P>
double sliceSample(const P& log_density, double x, Bounds bounds, Random& rng) {
  constexpr unsigned kUpdates = 10;
  const auto uniform01 = [&rng] { return rng.uniform(); };
  return slice_sampler1d(log_density, x, uniform01, bounds.lower, bounds.upper, 0, kUpdates);
}

}  // namespace ngg
