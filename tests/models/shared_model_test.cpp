// The structures that make the sweeps fast, against the plain formulas that they stand for.
#include <gtest/gtest.h>

#include <cmath>

#include "shared_model/token_draw.h"
#include "shared_model/weighted_auxiliaries.h"
#include "slice_samplers/slice_filter.h"
#include "support/distributions.h"

namespace ngg::test {
namespace {

TEST(TokenDraw, PicksWhatRandmultWouldFromThePlainWeights) {
  constexpr int kV = 5;
  constexpr double kEta = 0.1;
  // Slots in the index, and slots in all: within a block, at its end, and with late slots.
  for (const auto& sizes : {std::pair{1, 1}, {8, 8}, {3, 21}, {17, 17}, {40, 45}, {200, 203}}) {
    const int indexed = sizes.first;
    const int K = sizes.second;
    Random setup = seededRandom(K);
    const auto below = [&](int n) { return static_cast<int>(setup.uniform() * n); };
    // About a third of the priors and jumps are 0, so slots without weight occur too.
    const auto oftenZero = [&] { return below(3) == 0 ? 0 : setup.uniform(); };
    std::vector<double> prior = drawn(K, oftenZero);
    const std::vector<double> JJ = drawn(K, oftenZero);
    const SliceFilters filters(JJ);
    Rows<double> mu = filledRows<double>(K, kV);

    // The index starts with the first slots only; grow adds the rest as late slots.
    TopicWords words(filledRows<double>(kV, indexed), std::vector<double>(indexed), kEta);
    words.grow(K);
    TokenDraw tokenDraw(words);
    tokenDraw.setPriors(K, [&](int k) { return prior[k]; });
    Random fast = seededRandom(1);
    Random plain = seededRandom(1);

    for (int token = 0; token < 2000; ++token) {
      const int w = below(kV);
      const double level = token % 2 == 0 ? 0 : setup.uniform();
      std::vector<double> weights(K);
      for (int k = 0; k < K; ++k) {
        // A slot below the slice level keeps weight 0. At level 0 every slot passes, which is why
        // draw may then go without a filter.
        if (JJ[k] >= level) weights[k] = prior[k] * (kEta + mu[k][w]) / (kEta * kV + sum(mu[k]));
      }
      const int k =
          level == 0 ? tokenDraw.draw(w, fast) : tokenDraw.draw(w, fast, filters.atLeast(level));
      // Both generators start from the same seed, so the picks agree only while each side uses as
      // many uniforms as the other.
      ASSERT_EQ(k, plain.randmult(weights)) << K << " slots, token " << token;
      ASSERT_NEAR(tokenDraw.total(w, filters.atLeast(level)), sum(weights), 1e-12);

      // The drawn token is added and its prior changed on both sides, so later tokens test the
      // structures after updates.
      ++mu[k][w];
      words.add(k, w);
      tokenDraw.setPrior(k, prior[k] = 0.1 + setup.uniform());
    }
  }
}

TEST(WeightedAuxiliaries, SumQUSurvivesATermThatDwarfsTheOthers) {
  WeightedAuxiliaries aux({{0.5, -1}, {2, 3}, {0.25, 1}}, {1, 10, 4});
  EXPECT_EQ(aux.sumQU(1), 34) << "a missing link counts as 0";

  // Next to 2e43 the remaining 1.5 is lost to rounding, so taking the large term back out of a
  // running sum would leave 0.
  aux.setU(1, 1e43);
  EXPECT_EQ(aux.others(1, 0), 1.5);
  aux.setQ(1, 1, 0);
  EXPECT_EQ(aux.sumQU(1), 4);
  double u = 1e43;
  while (u > 1) aux.setU(1, u /= 7);  // no single step cancels much
  EXPECT_NEAR(aux.sumQU(0), 1.5 + 2 * u, 1e-11);
}

}  // namespace
}  // namespace ngg::test
