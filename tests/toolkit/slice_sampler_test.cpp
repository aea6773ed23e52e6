/*
 * Runs Markov chains with the slice sampler and compares the visited points with the target log
 * density, or with its mean. Each chain keeps its position in x, which the lambdas capture by
 * reference, so one update starts where the last ended. The targets include bounded, unbounded,
 * bimodal and broken densities, the last kind giving minus infinity or NaN.
 */
#include "toolkit/slice_sampler.h"

#include <cmath>
#include <limits>

#include "support/distributions.h"
#include "toolkit/rows.h"

namespace ngg::test {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr int kDraws = 5000;

TEST(SliceSampler, SingleUpdatesFollowTheDensityAndStayWithinTheBounds) {
  const std::vector<Density> cases{
      {"Beta", [](double x) { return 2 * std::log(x) + 4 * std::log(1 - x); }, {1e-10, 0.9999}},
      {"cut normal", [](double x) { return -x * x / 2; }, {0.5, 4}},
      {"two modes", [](double x) { return -std::pow(x * x - 1, 2) + x / 2; }, {-3, 3}},
      // Without the acceptance test of the doubling, the narrow piece gets twice its share.
      {"gap", [](double x) { return x < 3 || x > 3.6 ? 0 : -kInfinity; }, {0, 4}}};
  Random rng = seededRandom(1);
  const auto uniform = [&] { return rng.uniform(); };
  for (const Density& c : cases) {
    // The wrapper sees each evaluation made by the sampler, so a probe on or beyond a bound fails
    // even if that point is later rejected.
    const auto checked = [&](double x) {
      EXPECT_TRUE(c.bounds.lower < x && x < c.bounds.upper);
      return c.logDensity(x);
    };
    // The start must lie inside the bounds of each case and have a finite log density; 0.7 does
    // for all four.
    double x = 0.7;
    const auto next = [&] {
      // Successive updates are correlated, so only each fiftieth point is kept, bringing the
      // sample closer to independent draws.
      for (int i = 0; i < 50; ++i) {
        x = slice_sampler1d(checked, x, uniform, c.bounds.lower, c.bounds.upper, 0, 1);
      }
      return x;
    };
    EXPECT_TRUE(follows(drawn(kDraws, next), c.logDensity, c.bounds)) << c.name;
  }
}

// Adapting the width between updates biases the chain a little (see docs/caveats.md).
TEST(SliceSampler, TenAdaptiveUpdatesStayCloseToTheDensity) {
  Random rng = seededRandom(4);
  const auto beta = [](double x) { return 2 * std::log(x) + 4 * std::log(1 - x); };
  double x = 0.9;
  const auto next = [&] { return x = sliceSample(beta, x, {1e-10, 0.9999}, rng); };
  // The density is proportional to x^2 (1 - x)^4, a Beta with shapes 3 and 5, whose mean is 3/8.
  EXPECT_NEAR(sum(drawn(10 * kDraws, next)) / (10 * kDraws), 3.0 / 8, 0.005);
}

TEST(SliceSampler, DoublesItsWayAcrossAnUnboundedDensity) {
  Random rng = seededRandom(2);
  const auto uniform = [&] { return rng.uniform(); };
  // This is a normal with standard deviation 10, so the range of -60 to 60 passed to follows spans
  // six deviations each way.
  const auto wide = [](double x) { return -x * x / 200; };
  double x = 0;
  const auto next = [&] {
    for (int i = 0; i < 20; ++i) x = slice_sampler1d(wide, x, uniform, -kInfinity, kInfinity, 1, 1);
    return x;
  };
  EXPECT_TRUE(follows(drawn(kDraws, next), wide, {-60, 60}));
}

TEST(SliceSampler, NeverMovesToWhereTheDensityIsUndefined) {
  Random rng = seededRandom(3);
  // With no point of finite density to move to, the sampler must return its start unchanged and
  // must not loop forever.
  EXPECT_EQ(sliceSample([](double) { return -kInfinity; }, 0.3, {0, 1}, rng), 0.3);
  const auto halfNaN = [](double x) { return std::log(x); };
  double x = 0.5;
  // log is NaN below zero, which covers half the interval. ASSERT ends the test at the first bad
  // move, before the chain could go on from an undefined point.
  for (int i = 0; i < 200; ++i) ASSERT_GT(x = sliceSample(halfNaN, x, {-1, 1}, rng), 0);
}

}  // namespace
}  // namespace ngg::test
