/*
 * Tests the adaptive rejection sampler through its plain call, its one-draw wrapper and its
 * envelope. Most distribution checks compare many draws with the exact density by a
 * Kolmogorov-Smirnov test, and the failure tests change single arguments of a call that would
 * succeed. The fixture resets the random generator before each test. Draws that come from a Markov
 * chain are thinned first, because the test statistic assumes independent draws.
 */
#include "toolkit/arms.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <sstream>

#include "support/distributions.h"

namespace ngg::test {
namespace {

using enum ArmsCode;

constexpr int kDraws = 20000;

double normal(double x, void* /*data*/) { return -x * x / 2; }
// The peaks lie near plus and minus the square root of 2, where the first term vanishes. The
// second term makes the right one about exp(0.94) = 2.6 times as high, and the dip between them is
// not log-concave.
double twoModes(double x, void* /*data*/) { return -std::pow(x * x - 2, 2) / 2 + x / 3; }

// The arguments of a call that succeeds.
struct ArmsCall {
  std::vector<double> points{-2, -0.5, 0.7, 2};
  double lower = -6;
  double upper = 6;
  log_density_fn density = normal;
  double convexity = 1;
  int capacity = 100;
  bool metropolis = false;
  double previous = 0;
  // 99 lies outside the bounds, so a test can tell a sample that was never written from a real
  // draw.
  std::vector<double> samples = std::vector<double>(1, 99);
  std::vector<double> centiles = {};
  std::vector<double> centileValues = std::vector<double>(3);
  int evaluations = 0;

  ArmsCode operator()() {
    return arms(points, lower, upper, density, nullptr, convexity, capacity, metropolis, previous,
                samples, centiles, centileValues, evaluations);
  }
};

std::string displayed(const envelope& hull) {
  testing::internal::CaptureStdout();
  hull.display(stdout);
  return testing::internal::GetCapturedStdout();
}

class Arms : public testing::Test {
 protected:
  // Keeps draws made from rand independent of which tests ran before.
  void SetUp() override { std::srand(1); }
};

TEST_F(Arms, SingleDrawsFollowLogConcaveDensities) {
  const std::vector<Density> cases{
      {"normal", [](double x) { return -x * x / 2; }, {-20, 20}},
      {"flat", [](double) { return 0; }, {1, 2}},
      {"at a bound", [](double x) { return -3 * x; }, {0.001, 100}},
      {"narrow, with huge tails", [](double x) { return 40 * x - std::exp(x); }, {0.001, 100}},
      // Linear up to rounding over most of its range, which must not count as a convex stretch.
      {"long linear tail",
       [](double x) { return 5000 * x - 5012.3 * std::log(1 + 70 + 0.37 * std::exp(x)); },
       {0.001, 100}}};
  for (const Density& c : cases) {
    const auto draw = [&] { return armsSample(c.logDensity, c.bounds.upper, c.bounds); };
    EXPECT_TRUE(follows(drawn(kDraws, draw), c.logDensity, c.bounds)) << c.name;
  }
}

TEST_F(Arms, AdaptsSoThatManyDrawsCostFewEvaluations) {
  // For a standard normal density these centiles lie at -1.96, 0 and 1, as 84.13 percent of the
  // mass is below one standard deviation.
  ArmsCall call{.samples = std::vector<double>(kDraws), .centiles = {2.5, 50, 84.13}};
  ASSERT_EQ(call(), kSuccess);
  EXPECT_TRUE(follows(call.samples, [](double x) { return normal(x, nullptr); }, {-6, 6}));
  // Building a new envelope for each draw would take at least the four starting points every time,
  // so staying under 2000 evaluations for 20000 draws shows that the envelope is reused.
  EXPECT_LT(call.evaluations, kDraws / 10);
  EXPECT_THAT(call.centileValues,
              testing::Pointwise(testing::DoubleNear(0.03), std::array{-1.96, 0.0, 1.0}));
}

TEST_F(Arms, MetropolisStepSamplesWhatIsNotLogConcave) {
  ArmsCall call{.density = twoModes, .metropolis = true};
  const auto next = [&] {
    // Each call continues from the sample of the one before. Only the fourth is kept, which
    // weakens the dependence between the draws that are tested.
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(call(), kSuccess);
      call.previous = call.samples[0];
    }
    return call.previous;
  };
  EXPECT_TRUE(follows(drawn(kDraws, next), [](double x) { return twoModes(x, nullptr); }, {-6, 6}));
}

// The envelope has no room to adapt and stays below the modes, so only the chain can fill them.
TEST_F(Arms, MetropolisStepMovesItsChainOnWithinOneCall) {
  constexpr int kLag = 40;
  // Five starting points fill 2 * 5 + 1 = 11 envelope points, so this capacity leaves none for
  // adapting.
  ArmsCall call{.points = {-2.5, -2, 0, 2, 2.5},
                .density = twoModes,
                .convexity = 0,
                .capacity = 11,
                .metropolis = true,
                .samples = std::vector<double>(std::size_t{kLag} * kDraws)};
  ASSERT_EQ(call(), kSuccess);
  // Starting at -1 makes the first index 39 and the last 40 * 20000 - 1, the end of the samples.
  int i = -1;
  const auto next = [&] { return call.samples[i += kLag]; };
  EXPECT_TRUE(follows(drawn(kDraws, next), [](double x) { return twoModes(x, nullptr); }, {-6, 6}));
}

TEST_F(Arms, AFailureHasItsCodeAndLeavesTheSample) {
  const auto notANumber = [](double, void*) { return std::numeric_limits<double>::quiet_NaN(); };
  // The envelope sees only the whole numbers, where the height is 0, but nearly every draw falls
  // where it is -1e9 and is rejected.
  const auto spikesAtThePoints = [](double x, void*) { return x == std::round(x) ? 0 : -1e9; };
  // Codes from 1001 to 1008 come from bad arguments: four points need 2 * 4 + 1 = 9 places, so a
  // capacity of 8 is too small, and a lower bound of -2 coincides with the first point. The case
  // for 1005 also has too few points, so it fixes that centiles are checked before the number of
  // points. For 2000, the height -2 at 0 lies below both neighbours, which is convex and not
  // allowed without the Metropolis step.
  std::vector<std::pair<ArmsCall, int>> cases{
      {{.points = {0, 1}}, 1001},
      {{.capacity = 8}, 1002},
      {{.lower = -2}, 1003},
      {{.points = {0, 1, 1}}, 1004},
      {{.points = {0, 1}, .centiles = {101}}, 1005},
      {{.metropolis = true, .previous = 7}, 1007},
      {{.convexity = -1}, 1008},
      {{.points = {-1.5, 0, 1.5}, .density = twoModes}, 2000},
      {{.points = {-1, 0, 1}, .density = spikesAtThePoints, .capacity = 7, .metropolis = true},
       2001},
      {{.density = notANumber}, 1}};
  for (auto& [call, code] : cases) {
    EXPECT_EQ(static_cast<int>(call()), code);
    EXPECT_EQ(call.samples[0], 99) << code;
  }
}

TEST_F(Arms, ACentileThatFailsLeavesItsValue) {
  // The log density is -5000 at either bound, and its exponential is zero in double precision.
  for (const double centile : {0, 100}) {  // the envelope underflows at both bounds
    ArmsCall call{.lower = -50,
                  .upper = 50,
                  .density = [](double x, void*) { return -2 * x * x; },
                  .centiles = {centile},
                  .centileValues = {99}};
    EXPECT_EQ(call(), kOutsidePiece) << centile;
    EXPECT_EQ(call.centileValues[0], 99) << centile;
  }
}

TEST_F(Arms, DisplaysItsEnvelope) {
  std::array<point, 9> points{};
  // Three starting points, two bounds and two points between neighbouring starting points make the
  // 7 in use that the display must show.
  envelope hull(points, {nullptr, [](double, void*) { return 0.0; }}, 1, false);
  ASSERT_EQ(hull.initial(std::array{1.0, 2.0, 3.0}, 0, 4, 0), kSuccess);
  EXPECT_THAT(displayed(hull),
              testing::MatchesRegex("={56}\nenvelope attributes:\n"
                                    "points in use = 7, points available = 9\n"
                                    "function evaluations = 3\nconvexity adjustment = 1.000000\n"
                                    "-{56}\nx = 0.000000, y = 0.000000, ey = [0-9.]+, "
                                    "cum = 0.000000, f = 0\n(x = [^\n]*, f = [01]\n){6}={56}\n"));
}

TEST_F(Arms, DisplaysHeightsAndAreasRelativeToTheHighestPoint) {
  std::array<point, 100> points{};
  envelope hull(points, {nullptr, normal}, 1, false);
  ASSERT_EQ(hull.initial(std::array{-3.0, 0.5, 3.0}, -6, 6, 0), kSuccess);
  double x = 0;
  for (int i = 0; i < kDraws; ++i) ASSERT_EQ(hull.sample(x), kSuccess);  // the peak sinks

  std::vector<point> shown;
  std::istringstream lines(displayed(hull));
  for (std::string line; std::getline(lines, line);) {
    constexpr const char* kFormat = "x = %lf, y = %lf, ey = %lf, cum = %lf";
    point q{};
    // Lines that do not give all four numbers, such as the heading and the rules, are dropped.
    if (std::sscanf(line.c_str(), kFormat, &q.x, &q.y, &q.ey, &q.cum) == 4) shown.push_back(q);
  }
  ASSERT_FALSE(shown.empty());
  // Heights are displayed as exp(y - highest y + 50), so dividing by this scale gives back exp(y).
  const double scale = std::exp(50 - std::ranges::max(shown, {}, &point::y).y);
  for (const point& q : shown) ASSERT_NEAR(q.ey / scale / std::exp(q.y), 1, 1e-5) << q.x;
  // The last cumulative value is the whole area under the envelope. After so many draws it should
  // be within 5 percent of the normal integral, about 2.507.
  EXPECT_NEAR(shown.back().cum / scale / std::sqrt(2 * std::numbers::pi), 1, 0.05);
}

}  // namespace
}  // namespace ngg::test
