/*
 * Checks the numerical helpers against closed forms, the standard library and one likelihood
 * worked out by hand. Each test stands alone and uses no random numbers.
 */
#include <cmath>
#include <limits>
#include <numbers>

#include "support/distributions.h"
#include "toolkit/likelihood.h"
#include "toolkit/quadrature.h"
#include "toolkit/special_functions.h"

namespace ngg::test {
namespace {

TEST(Quadrature, MeetsKnownIntegrals) {
  struct Case {
    Function f;
    Bounds range;
    double integral;
    double tolerance;
  };
  // The last integral is 2 / sqrt(1e-4) - 2 / sqrt(100) = 200 - 0.2 = 199.8.
  const std::vector<Case> cases{
      {[](double) { return 1; }, {0, 2}, 2, 1e-13},
      {[](double x) { return std::exp(-x); }, {0.001, 100}, std::exp(-0.001), 1e-8},
      {[](double x) { return 1 / (1 + x * x); }, {-1, 1}, std::numbers::pi / 2, 1e-9},
      {[](double x) { return std::log(x); }, {0, 1}, -1, 1e-9},
      {[](double x) { return std::pow(x, -1.5); }, {1e-4, 100}, 199.8, 1e-4}};
  for (const Case& c : cases) {
    EXPECT_NEAR(integrate(c.f, c.range.lower, c.range.upper), c.integral, c.tolerance);
  }
}

TEST(Quadrature, StopsEarlyAndCountsItsEvaluations) {
  int calls = 0;
  const Function f = [&](double x) {
    ++calls;
    return std::exp(-x);
  };
  // The two numbers are the half-width and the midpoint of the range from 0.001 to 100.
  const Integral result = DEIntegrator<Function>::IntegrateCore(f, 49.9995, 50.0005, 1e-7);
  EXPECT_EQ(result.evaluations, 49);
  EXPECT_EQ(calls, 49);
  EXPECT_LT(result.error_estimate, 1e-4);
}

TEST(SpecialFunctions, AgreeWithTheLibraryAndMarkTheirDomain) {
  for (const double x : {1e-4, 0.5, 1.0, 2.0, 7.3, 150.0}) {
    EXPECT_NEAR(gammaln(x), std::lgamma(x), 1e-9);
    // The ratio is tested because gamma(150) is about 4e260, far too large for an absolute
    // tolerance.
    EXPECT_NEAR(ngg::gamma(x) / std::tgamma(x), 1, 1e-9);
  }
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  EXPECT_EQ(gammaln(0), kInfinity);
  EXPECT_EQ(gammaln(kInfinity), kInfinity);
  EXPECT_TRUE(std::isnan(gammaln(-0.5)));
}

TEST(Likelihood, AppliesTheChainRuleAndRestoresTheCounts) {
  const Rows<double> counts{{2, 1}, {0, 1}};
  Rows<double> nw = counts;
  std::vector<double> nwsum{3, 1};
  const std::vector<int> lengths{2, 2};
  // The first table holds the labels and the second the words. Starting from empty counts, topic 1
  // gives word 1 twice, 0.5 / 1 and 1.5 / 2, then word 2 with 0.5 / 3, and topic 2 gives word 2
  // with 0.5 / 1.
  const double value =
      likelihood(nw, nwsum, {{1, 1}, {1, 2}}, {{1, 1}, {2, 2}}, lengths, 2, 0.5, 2);
  EXPECT_NEAR(value, std::log(0.5 / 1 * 1.5 / 2 * 0.5 / 3 * 0.5 / 1), 1e-12);
  EXPECT_EQ(nw, counts);
  EXPECT_EQ(nwsum, (std::vector<double>{3, 1}));
}

}  // namespace
}  // namespace ngg::test
