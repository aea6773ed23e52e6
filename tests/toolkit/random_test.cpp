/*
 * Compares draws from Random with log densities, exact means and fixed values. Continuous variates
 * go through drawn and follows, which set a sample against an unnormalised log density over a
 * given range. Counts and categorical draws are averaged and compared within a tolerance. Fixed
 * seeds make each run repeatable, so the tolerances cannot fail by chance from one run to the
 * next.
 */
#include "toolkit/random.h"

#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "support/distributions.h"
#include "toolkit/rows.h"
#include "toolkit/special_functions.h"

namespace ngg::test {
namespace {

constexpr int kDraws = 40000;

// Of log x and of logit x: on these scales the densities are smooth for every shape.
Function logGammaDensity(double shape, double rate) {
  return [=](double y) { return shape * y - rate * std::exp(y); };
}
Function logitBetaDensity(double a, double b) {
  return [=](double y) { return a * y - (a + b) * std::log1p(std::exp(y)); };
}

TEST(Random, BorrowsTheProcessStreamAndHandsItBack) {
  srand48(7);
  const std::vector<double> expected = drawn(3, drand48);
  {
    // The inner block ends rng before drand48 is called again, and that call must yield the third
    // value of the stream, not the first.
    Random rng = seededRandom(7);
    EXPECT_EQ(rng.uniform(), expected[0]);
    EXPECT_EQ(rng.uniform(), expected[1]);
  }
  EXPECT_EQ(drand48(), expected[2]);
}

TEST(Random, VariatesFollowTheirDistributions) {
  Random rng = seededRandom(1);
  for (const double shape : {0.1, 0.7, 1.0, 1.2, 6.0, 300.0}) {
    // A small shape has a long left tail: at shape 0.1 the density falls only as exp(0.1 y), hence
    // the lower bound of -150.
    EXPECT_TRUE(follows(drawn(kDraws, [&] { return std::log(rng.randgamma(shape, 4)); }),
                        logGammaDensity(shape, 4), {shape < 1 ? -150.0 : -20.0, 6}))
        << "Gamma of shape " << shape;
  }
  for (const auto& shapes : {std::pair{0.5, 0.5}, {1.0, 10.0}, {7.0, 2.5}}) {
    const auto draw = [&] { return logit(rng.randbeta(shapes.first, shapes.second)); };
    EXPECT_TRUE(
        follows(drawn(kDraws, draw), logitBetaDensity(shapes.first, shapes.second), {-30, 30}))
        << "Beta of first shape " << shapes.first;
  }
  // The divisor 8 is twice the variance 4, so the second argument of Normal is a standard
  // deviation.
  EXPECT_TRUE(follows(drawn(kDraws, [&] { return rng.Normal(3, 2); }),
                      [](double x) { return -(x - 3) * (x - 3) / 8; }, {-12, 18}));
}

TEST(Random, DirichletFillsEveryStrideWithBetaMarginals) {
  Random rng = seededRandom(2);
  // Three components at stride 2 use indices 0, 2 and 4. The -1 and 9 entries lie between them and
  // must be neither read as shapes nor overwritten.
  const std::array alpha{2.0, -1.0, 0.5, -1.0, 3.0};
  std::array out{0.0, 9.0, 0.0, 9.0, 0.0};
  const auto middle = [&] {
    rng.randdir(out, alpha, 3, 2);
    return logit(out[2]);
  };
  // One component of a Dirichlet is Beta with its own shape against the sum of the others, here
  // 0.5 against 2 + 3.
  EXPECT_TRUE(follows(drawn(kDraws, middle), logitBetaDensity(0.5, 5), {-40, 20}));
  EXPECT_NEAR(sum(out), 1 + 9 + 9, 1e-12);
}

TEST(Random, TrivialDrawsTakeNoUniform) {
  Random rng = seededRandom(3);
  EXPECT_EQ(rng.randgamma(0, 1), 0);
  EXPECT_EQ(rng.randgamma(-1, 1), 0);
  EXPECT_EQ(rng.randnumtable(2, 0.5, 0), 0);
  EXPECT_EQ(rng.randnumtable(2, 0.5, 1), 1);
  // Equality with the first uniform of a fresh generator shows that the four calls above consumed
  // nothing.
  EXPECT_EQ(rng.uniform(), seededRandom(3).uniform());
}

TEST(Random, BetaKeepsItsMeanWhenBothGammasUnderflow) {
  Random rng = seededRandom(4);
  // Shapes this small put nearly every gamma draw below the smallest double, where the plain ratio
  // would be 0/0. The mean must still be 1e-6 / 4e-6 = 0.25.
  EXPECT_NEAR(sum(drawn(kDraws, [&] { return rng.randbeta(1e-6, 3e-6); })) / kDraws, 0.25, 0.01);
}

TEST(Random, TableCountsHaveTheirMean) {
  Random rng = seededRandom(5);
  constexpr int kCustomers = 12;
  constexpr double kAlpha = 1.5;
  for (const double sigma : {0.0, 0.6}) {
    std::vector<double> P(kCustomers + 1);  // [t] of t tables, customer by customer
    P[1] = 1;
    for (int i = 1; i < kCustomers; ++i) {
      // Going down in t keeps mass just moved to t + 1 from moving again for the same customer.
      // With sigma 0 and i = 1, opens is 1.5 / 2.5 = 0.6, leaving P[1] = 0.4 and P[2] = 0.6.
      for (int t = i; t >= 1; --t) {
        const double opens = P[t] * kAlpha / (kAlpha + i - sigma * t);
        P[t + 1] += opens;
        P[t] -= opens;
      }
    }
    double mean = 0;
    for (int t = 1; t <= kCustomers; ++t) mean += t * P[t];
    const auto draw = [&] {
      return sigma == 0 ? rng.randnumtable(kAlpha, kCustomers)
                        : rng.randnumtable(kAlpha, sigma, kCustomers);
    };
    EXPECT_NEAR(sum(drawn(kDraws, draw)) / kDraws, mean, 0.025);
  }
}

TEST(Random, CategoricalDrawFollowsItsWeights) {
  Random rng = seededRandom(6);
  const std::array weights{0.0, 2.0, 0.0, 5.0, 3.0, 0.0};
  std::array<double, weights.size()> shares{};
  // Each draw adds 10 / kDraws because the weights sum to 10, so shares compare with them
  // directly.
  for (int i = 0; i < kDraws; ++i) shares.at(rng.randmult(weights)) += 10.0 / kDraws;
  EXPECT_THAT(shares, testing::Pointwise(testing::DoubleNear(0.08), weights));
  EXPECT_EQ(shares[0] + shares[2] + shares[5], 0);

  EXPECT_EQ(rng.randmult(std::array{0.0, 0.0}), 0);
  // A target just above the total of 10 must stop at index 4, the last positive weight, not at
  // index 5.
  EXPECT_EQ(indexReaching(10.000001, weights), 4) << "rounding must not reach a zero weight";
  EXPECT_THROW(rng.randmult(std::array{1.0, std::numeric_limits<double>::quiet_NaN()}), NotFinite);
}

TEST(Random, CategoricalDrawReportsAUniformOfZero) {
  std::array<unsigned short, 3> stateBeforeZero{0x2AA9, 0x0E46, 0x615C};
  seed48(stateBeforeZero.data());
  std::string lines;
  // This generator is given no seed, so it continues from the state set by seed48, which must
  // therefore come first.
  Random rng([&](const std::string& line) { lines += line; });
  EXPECT_EQ(rng.randmult(std::array{0.0, 1.0}), 0);
  EXPECT_EQ(lines, "rand = 0.000000\n");
}

}  // namespace
}  // namespace ngg::test
