// The collapsed samplers' updates that no sweep calls.
#include <gmock/gmock.h>

#include <cmath>

#include "collapsed_samplers/flat_mixed_sources.h"
#include "collapsed_samplers/gamma_sources.h"
#include "collapsed_samplers/linked_sources.h"
#include "collapsed_samplers/two_period_sources.h"
#include "support/distributions.h"
#include "support/samplers.h"
#include "toolkit/slice_sampler.h"

namespace ngg::test {
namespace {

constexpr int kDraws = 3000;
constexpr double kA = 0.3;  // the index of a Call

// Two of these are alike, and so are the numbers that they draw: a test can update one by the model
// and the other by a plain formula.
template <class Sources>
struct State {
  template <class... More>
  explicit State(const Call& call, More... more)
      : inputs(call.read()), sources(chain, inputs.q, more...) {
    chain.compact();
    seedGenerators(1);
  }

  // The order of these members matters: chain is built from inputs and rng, and sources from
  // chain, and members are initialised in the order of their declaration.
  Inputs inputs;
  Random rng = seededRandom(1);
  CollapsedChain chain{inputs, rng};
  Sources sources;
};

// Of a state whose u are all 100.
double W(const Inputs& inputs, int s) {
  double total = 1;
  for (const std::vector<double>& q : inputs.q) total += 100 * q[s];
  return total;
}

// Of the two-period model with both u at 100: -log E exp(-u · measure) + constant, per unit of
// mass.
double twoPeriodMass(double q0, double q1, double a) {
  return (q0 * (1 - q1) + q1 * (1 - q0)) * std::pow(101, a) + q0 * q1 * std::pow(201, a);
}
// At index 0 every power is 1, so the subtraction leaves the mean of base^a - 1; with q0 = q1 = 1
// that is 201^0.3 - 1.
double twoPeriodLaplace(double q0, double q1) {
  return twoPeriodMass(q0, q1, kA) - twoPeriodMass(q0, q1, 0);
}

template <class Sources, class Laplace>
void expectOneMass(State<Sources>&& x, double shape, Laplace laplace) {
  // The prior's rate of 0.7 grows by the Laplace exponent of both sources. The expected value is
  // the first draw of a new generator with seed 1, so nothing may draw from the state's rng before
  // sampleM_ave.
  const double rate = 0.7 + laplace(x.inputs, 0) + laplace(x.inputs, 1);
  x.sources.sampleM_ave({2, 0.7});
  EXPECT_THAT(x.chain.M,
              testing::Each(testing::DoubleNear(seededRandom(1).randgamma(shape, rate), 1e-12)));
}

TEST(OneMassForAllSources, IsAGammaDrawGivenTheThreeTopics) {
  const std::vector<double> qq{0.5, 4};
  // The shape is the prior's 2 plus the three topics; the first two models add 1 more, the other
  // two do not.
  expectOneMass(State<NggSources>(Call("hier_mixed_collapsed")), 2 + 3 + 1,
                [](const Inputs& in, int s) { return std::pow(W(in, s), kA) - 1; });
  expectOneMass(State<LinkedSources>(Call("hier_mixed_collapsed_scaled"), qq), 2 + 3 + 1,
                [&](const Inputs& in, int s) { return qq[s] * (std::pow(W(in, s), kA) - 1); });
  expectOneMass(State<GammaSources>(Call("hier_gamma_collapsed")), 2 + 3,
                [](const Inputs& in, int s) { return std::log(W(in, s)); });
  expectOneMass(State<TwoPeriodSources>(Call("hier_thinned_collapsed_twoperiod")), 2 + 3,
                [](const Inputs& in, int s) { return twoPeriodLaplace(in.q[0][s], in.q[1][s]); });
}

// With one group, the weights of the sources are independent given the rest.
template <class Sources, class SourceTerm>
void expectWeightPosterior(const char* name, SourceTerm sourceTerm) {
  State<Sources> x(Call(name, {.groups = 1}));
  const auto next = [&] {
    x.sources.sampleQ({2, 3});
    return std::log(x.sources.q()[0][1]);
  };
  const double n = x.chain.slots.n[1];
  const auto posterior = [&](double y) {
    // The log density of y = log q under a Gamma prior of shape 2 and rate 3. The prior gives
    // q^(2-1), the customers q^n and the change of variable one more q, hence n + 2.
    return (n + 2) * y - 3 * std::exp(y) -
           sourceTerm(x.chain.M[1], n, x.chain.K_ct[1], 1 + 100 * std::exp(y));
  };
  EXPECT_TRUE(follows(drawn(kDraws, next), posterior, kLogWeightBounds)) << name;
  EXPECT_NEAR(x.sources.aux.sumQU(1), 100 * x.sources.q()[0][1], 1e-9);
}

TEST(GroupWeights, FollowTheirPosterior) {
  expectWeightPosterior<NggSources>("hier_mixed_collapsed",
                                    [](double M, double n, int K, double W) {
                                      return M * std::pow(W, kA) + (n - K * kA) * std::log(W);
                                    });
  expectWeightPosterior<GammaSources>(
      "hier_gamma_collapsed",
      [](double M, double n, int /*K*/, double W) { return (n + M) * std::log(W); });
}

class FlatIndex : public testing::Test {
 protected:
  using enum FlatMixedSources::Mode;

  // The log posterior of the index from the topics of source s: slots s, s + 2, ...
  double posterior(int s, double a) const {
    double value = -x.chain.M[s] * std::pow(W(x.inputs, s), a);
    for (int k = s; k < 3; k += 2) {
      value += std::log(a) - std::lgamma(1 - a) + std::lgamma(x.chain.slots.nj[k] - a) +
               a * std::log(W(x.inputs, s));
    }
    return value;
  }

  State<FlatMixedSources> x{Call("mixed_collapsed")};
};

TEST_F(FlatIndex, MetropolisStepsFollowThePosterior) {
  // The shared mode runs first, so the two indices enter the second mode equal and have to part
  // there.
  for (const auto mode : {kSharedIndex, kIndexPerSource}) {
    const auto next = [&] {
      // Successive Metropolis states are correlated, so one in 30 is recorded.
      for (int step = 0; step < 30; ++step) x.sources.samplea(mode);
      return x.sources.a[1];
    };
    const auto density = [&](double a) {
      return posterior(1, a) + (mode == kSharedIndex ? posterior(0, a) : 0);
    };
    EXPECT_TRUE(follows(drawn(kDraws, next), density, {0, 0.99}));
    EXPECT_EQ(x.sources.a[0] == x.sources.a[1], mode == kSharedIndex);
  }
}

TEST_F(FlatIndex, IsSliceSampledPerSourceThatHasTopics) {
  Random twin = seededRandom(1);
  // Without topics, source 0 must keep its index and use no random numbers, or the twin, which
  // only follows source 1, would fall out of step.
  x.chain.K_ct[0] = 0;
  double a = kA;
  for (int round = 0; round < 10; ++round) {
    x.sources.samplea_slice(kIndexPerSource);
    a = sliceSample([&](double z) { return posterior(1, z); }, a, kIndexBounds, twin);
    ASSERT_THAT(x.sources.a, testing::ElementsAre(kA, testing::DoubleNear(a, 1e-9)));
  }
}

TEST_F(FlatIndex, IsDrawnByAdaptiveRejectionGivenFreshJumps) {
  std::vector<double> jumps(4);
  x.sources.samplea_arms(jumps);

  Random twin = seededRandom(1);
  // Rewinds the generators behind armsSample to where the constructor left them for samplea_arms;
  // the gamma draws come from twin instead.
  seedGenerators(1);
  double a = kA;
  // One call makes two rounds, each drawing a jump per topic from a gamma of shape n - a and then
  // the index given those jumps.
  for (int round = 0; round < 2; ++round) {
    double sumLogJ = 0;
    for (int k = 0; k < 3; ++k) {
      sumLogJ += std::log(twin.randgamma(x.chain.slots.nj[k] - a, W(x.inputs, k % 2) - 1));
    }
    const auto density = [&](double z) {
      return 3 * (std::log(z) - std::lgamma(1 - z)) - z * sumLogJ -
             x.chain.M[0] * std::pow(W(x.inputs, 0), z) -
             x.chain.M[1] * std::pow(W(x.inputs, 1), z);
    };
    a = armsSample(density, a, kIndexBounds);
  }
  EXPECT_NE(a, kA);
  EXPECT_THAT(x.sources.a, testing::Each(testing::DoubleNear(a, 1e-6)));
}

class TwoPeriods : public testing::Test {
 protected:
  TwoPeriods() { x.sources.JJ = {0.004, 0.02, 0.01, 0}; }

  // The log density of q[t][s] under a Beta prior, apart from what the topics say.
  double withoutTopics(int t, int s, BetaPrior prior, double z) const {
    return (prior.kept - 1) * std::log(z) + (prior.dropped - 1) * std::log(1 - z) -
           x.chain.M[s] * twoPeriodLaplace(z, q[1 - t][s]);
  }
  // The chance that a kept jump goes unused at u = 100: a jump of 0.01 gives exp(-1), about 0.37.
  double unused(int k) const { return std::exp(-100 * x.sources.JJ[k]); }

  template <class Redraw>
  void expectEveryQ(Redraw redraw) {
    // Each redraw reads the other period's current q, so this order of periods and sources must be
    // the model's own, for the conditioning as well as for the random numbers.
    for (int t = 0; t < 2; ++t) {
      for (int s = 0; s < 2; ++s) {
        redraw(t, s);
        EXPECT_NEAR(x.sources.q()[t][s], q[t][s], 1e-9);
      }
    }
    EXPECT_NE(q, x.inputs.q);
  }

  static constexpr Bounds kBounds{1e-10, 0.999999};
  State<TwoPeriodSources> x{Call("thinned_collapsed_twoperiod")};
  Rows<double> q = x.inputs.q;
  Random twin = seededRandom(1);
};

TEST_F(TwoPeriods, PresenceProbabilitiesWithThePresenceIntegratedOut) {
  x.sources.sampleQ({2, 3});
  expectEveryQ([&](int t, int s) {
    const auto density = [&](double z) {
      double value = withoutTopics(t, s, {2, 3}, z);
      for (int k = s; k < 3; k += 2) value += std::log(z * unused(k) + 1 - z);
      return value;
    };
    q[t][s] = sliceSample(density, q[t][s], kBounds, twin);
  });
}

TEST_F(TwoPeriods, PresenceProbabilitiesWithThePresenceDrawn) {
  x.sources.sampleQ_1({2, 3});
  expectEveryQ([&](int t, int s) {
    // The model makes two passes per q, each drawing who keeps the topics and then q given the
    // counts. With q = 0.5 and a jump of 0.01 a topic is kept with probability 0.18 / 0.68, about
    // 0.27.
    for (int pass = 0; pass < 2; ++pass) {
      BetaPrior counts{2, 3};
      for (int k = s; k < 3; k += 2) {
        const double present = q[t][s] * unused(k);
        ++(twin.uniform() < present / (present + 1 - q[t][s]) ? counts.kept : counts.dropped);
      }
      const auto density = [&](double z) { return withoutTopics(t, s, counts, z); };
      q[t][s] = sliceSample(density, q[t][s], kBounds, twin);
    }
  });
}

TEST_F(TwoPeriods, IndexGivenTheJumps) {
  const auto density = [&](double z) {
    // Only the three topics count; the fourth jump is 0 and its logarithm would be infinite.
    return 3 * (std::log(z) - std::lgamma(1 - z)) - z * std::log(0.004 * 0.02 * 0.01) -
           x.chain.M[0] * twoPeriodMass(q[0][0], q[1][0], z) -
           x.chain.M[1] * twoPeriodMass(q[0][1], q[1][1], z);
  };
  double a = kA;
  for (int round = 0; round < 10; ++round) {
    x.sources.samplea_slice();
    ASSERT_NEAR(x.chain.a, a = sliceSample(density, a, kIndexBounds, twin), 1e-9);
  }
  // gamma_a caches Γ(1 - a) and must change with the index.
  EXPECT_NEAR(x.chain.gamma_a, std::tgamma(1 - a), 1e-8);
}

}  // namespace
}  // namespace ngg::test
