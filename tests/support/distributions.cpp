/*
 * Judges whether random draws follow a given log density, which need not be normalised. A midpoint
 * sum over equal cells turns the density into a table of its cumulative integral, and the sorted
 * draws are compared with that table one by one. The same integration is offered on its own for
 * tests that need just the total.
 */
#include "support/distributions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "toolkit/rows.h"

namespace ngg::test {
namespace {

constexpr int kCells = 100000;

// [i] the integral over the first i cells.
std::vector<double> cumulativeIntegral(const Function& f, Bounds range) {
  const double width = (range.upper - range.lower) / kCells;
  std::vector<double> cumulative(kCells + 1);
  for (int i = 0; i < kCells; ++i) {
    cumulative[i + 1] = cumulative[i] + width * f(range.lower + (i + 0.5) * width);
  }
  return cumulative;
}

}  // namespace

// srand48 sets one state for the whole process, so a second call also restarts the sequence for
// any earlier user of it.
Random seededRandom(int seed, LineSink diagnostics) {
  srand48(seed);
  return Random(std::move(diagnostics));
}

double integralOf(const Function& f, Bounds range) { return cumulativeIntegral(f, range).back(); }

testing::AssertionResult follows(std::vector<double> draws, const Function& logDensity,
                                 Bounds range) {
  if (draws.empty() || std::isnan(sum(draws))) return testing::AssertionFailure() << "no numbers";
  std::ranges::sort(draws);
  // Subtracting the log density at the median draw keeps exp within range where the draws lie. The
  // factor cancels when the table is divided by its last entry.
  const double typical = logDensity(draws[draws.size() / 2]);
  const std::vector<double> cumulative =
      cumulativeIntegral([&](double x) { return std::exp(logDensity(x) - typical); }, range);
  const double n = length(draws);
  for (int i = 0; i < n; ++i) {
    const double share = std::clamp((draws[i] - range.lower) / (range.upper - range.lower), 0., 1.);
    const double expected = cumulative[std::lround(share * kCells)] / cumulative.back();
    // A Kolmogorov-Smirnov bound: 10000 draws may stray by 0.0195. A NaN fails the comparison and
    // so fails the test.
    if (std::abs(expected - (i + 0.5) / n) < 1.95 / std::sqrt(n)) continue;
    return testing::AssertionFailure()
           << i / n << " of the draws lie below " << draws[i] << ", but should be " << expected;
  }
  return testing::AssertionSuccess();
}

}  // namespace ngg::test
