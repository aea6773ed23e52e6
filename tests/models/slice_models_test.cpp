// The slice samplers' updates that a whole chain does not reach, or does not pin down.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "slice_samplers/gamma_weighted_model.h"
#include "slice_samplers/mixed_model.h"
#include "slice_samplers/sourcewise_thinning.h"
#include "slice_samplers/topicwise_thinning.h"
#include "support/distributions.h"
#include "support/samplers.h"
#include "toolkit/slice_sampler.h"

namespace ngg::test {
namespace {

// A flat chain with two new jumps after its three topics. Two of these are alike, and so are the
// numbers that they draw: a test updates one by the model and the other by a plain formula.
template <class Model>
struct State {
  // The steps follow their dependencies: slices are drawn once the jumps exist, and the levels
  // from the smallest slices. The lambda replaces the simulation and gives source 0 a jump of 0.05
  // and source 1 one of 0.35.
  explicit State(const Call& call) : inputs(call.read()) {
    model.drawInitialJumps();
    Progress progress(0, inputs.schedule, log, traces);
    model.appendNewJumps(progress, [](int s) { return std::vector{0.05 + 0.3 * s}; });
    tokens.SampleUS();
    model.SampleL(tokens.smallestSlices());
  }

  Inputs inputs;
  Log log{{[](const std::string&) {}, nullptr}};
  Traces traces;
  Random rng = seededRandom(1);
  SliceChain chain{inputs, rng};
  Model model{chain, inputs};
  FlatTokens tokens{chain, inputs};
};

// Compares the number and the sizes of many simulations' jumps with the intensity
// M a / Γ(1 - a) x^(-1-a) e^(-x) unseen(x) of source 1.
template <class Simulator>
void expectPoissonProcess(SliceChain& chain, Simulator simulator, const Function& unseen) {
  constexpr int kRuns = 3000;
  constexpr double kLevel = 1e-3;
  chain.L[1] = kLevel;
  const auto ofLogJump = [&](double y) {
    const double x = std::exp(y);
    // In y = log x the change of variable turns x^(-1-a) into exp(-a y).
    return chain.M[1] * chain.a / chain.gamma_a * std::exp(-chain.a * y - x) * unseen(x);
  };
  std::vector<double> logJumps;
  for (int run = 0; run < kRuns; ++run) {
    for (const double jump : simulator(1)) logJumps.push_back(std::log(jump));
  }
  const Bounds range{std::log(kLevel), 4};
  const double expected = kRuns * integralOf(ofLogJump, range);
  // The total is a Poisson count, whose variance equals its mean: with 10000 expected, 400 either
  // way is allowed.
  EXPECT_NEAR(length(logJumps), expected, 4 * std::sqrt(expected));
  EXPECT_TRUE(follows(
      logJumps, [&](double y) { return std::log(ofLogJump(y)); }, range));
}

template <class Factor>
Function productOverUnits(const std::vector<double>& u, Factor factor) {
  // Captures by value, so the function keeps its own copy of u and can outlive the arguments;
  // whatever the factor refers to is still read at each call.
  return [=](double x) {
    double product = 1;
    for (int d = 0; d < length(u); ++d) product *= factor(d, x * u[d]);
    return product;
  };
}

// A cap this high keeps the limit on new jumps from cutting the simulated process short.
Call roomyCall(const char* name) { return Call(name).set("maxExJ", 1000); }

TEST(NewJumps, OfTheThinnedModelFollowTheirIntensityUnderBothEnvelopes) {
  State<SourcewiseThinning> x(roomyCall("thinned_slice_hyper"));
  // The two extremes: a unit that keeps every jump of source 1 and one that keeps none.
  x.model.aux.setQ(0, 1, 1);
  x.model.aux.setQ(1, 1, 0);
  const Function unseen = productOverUnits(x.model.aux.u(), [&](int d, double xu) {
    const double q = x.model.aux.q()[d][1];
    return 1 - q + q * std::exp(-xu);
  });
  expectPoissonProcess(
      x.chain, [&](int s) { return x.model.SimuPoiP(s); }, unseen);
  expectPoissonProcess(
      x.chain, [&](int s) { return x.model.SimuPoiP_1(s); }, unseen);

  // Where every q is 0 or 1, drawing who keeps a jump is the same as integrating it out.
  for (int d = 0; d < x.chain.units; ++d) x.model.aux.setQ(d, 1, d % 2);
  expectPoissonProcess(
      x.chain, [&](int s) { return x.model.SimuPoiP_sub(s); }, unseen);
  expectPoissonProcess(
      x.chain, [&](int s) { return x.model.SimuPoiP_sub_1(s); }, unseen);
}

TEST(NewJumps, OfTheOtherModelsFollowTheirIntensities) {
  State<TopicwiseThinning> t(roomyCall("thinned_slice_topicwise"));
  const std::vector<double> u = t.model.aux.u();
  const double Eq = t.model.prior().mean();
  // SimuPoiP works with the first-order form of the product that SimuPoiP_1 uses in full, cut off
  // at 0 once x passes 1 / (Eq · sum of u).
  expectPoissonProcess(
      t.chain, [&](int s) { return t.model.SimuPoiP(s); },
      [&](double x) { return std::max(0.0, 1 - Eq * sum(u) * x); });
  expectPoissonProcess(
      t.chain, [&](int s) { return t.model.SimuPoiP_1(s); },
      productOverUnits(u, [&](int, double xu) { return 1 - Eq + Eq * std::exp(-xu); }));

  // u is still that of the topicwise state, so the calls of this model and the next must start
  // from the same u.
  State<GammaWeightedModel> g(roomyCall("gamma_weighted_slice"));
  const Function exposure = productOverUnits(u, [](int, double xu) { return 1 + xu; });
  // The power is the mean of exposure^(-g) for a Gamma g of shape 0.1 and rate 5.
  expectPoissonProcess(
      g.chain, [&](int s) { return g.model.SimuPoiP(s); },
      [&](double x) { return std::pow(5 / (5 + std::log(exposure(x))), 0.1); });

  State<MixedModel> m(roomyCall("mixed_slice"));
  expectPoissonProcess(
      m.chain, [&](int s) { return m.model.SimuPoiP(s); },
      productOverUnits(u, [&](int d, double xu) { return std::exp(-m.model.aux.q()[d][1] * xu); }));
}

TEST(NewJumps, OnlyTheLargestAreKeptInRingOrder) {
  const JumpIntensity nu{.M = 2, .a = 0.3, .gamma_a = std::tgamma(0.7)};
  const auto simulate = [&](int maxExJ) {
    Random rng = seededRandom(1);
    return simulateJumps(nu, Envelope::kPowerLaw, 1e-3, maxExJ, rng);
  };
  const std::vector<double> all = simulate(1000);
  ASSERT_GT(length(all), 3);
  std::vector<double> ring(3);
  // Jump i overwrites place i % 3, so of seven jumps the last three end up in the order 6, 4, 5,
  // counted from 0. They are the largest because the simulation climbs from the level.
  for (int i = 0; i < length(all); ++i) ring[i % 3] = all[i];
  EXPECT_EQ(simulate(3), ring);
}

// From this level some 1e12 jumps are expected, and a plain exponential step rounds to 0.
TEST(NewJumps, ATinyLevelEndsAndLeavesTheLargestJumpItsDistribution) {
  const JumpIntensity nu{.M = 1, .a = 0.8, .gamma_a = std::tgamma(0.2)};
  Random rng = seededRandom(1);
  for (const Envelope envelope : {Envelope::kExponential, Envelope::kPowerLaw}) {
    constexpr int kRuns = 100;
    // The number of jumps above 0.1 is Poisson with this mean, so there are none with probability
    // exp(-above). With room for one jump, the largest is the one that is kept.
    const double above = integralOf([&](double x) { return nu(x); }, {0.1, 40});
    const auto staysBelow = [&] { return simulateJumps(nu, envelope, 1e-16, 1, rng).at(0) < 0.1; };
    // The standard error of 100 runs is at most 0.05, so this allows three of them.
    EXPECT_NEAR(sum(drawn(kRuns, staysBelow)) / kRuns, std::exp(-above), 0.15);
  }
}

// Applies `update` to one state. Its twin redraws the slots that are left to chance from the plain
// keepProbability, `passes` times per document; the models decide most of these from bounds.
template <class Model, class Update, class Plain>
void expectSamePresence(const char* name, int passes, Update update, Plain keepProbability) {
  State<Model> x{Call(name)};
  State<Model> twin{Call(name)};
  const SlotTable& slots = twin.chain.slots;
  for (int round = 0; round < 2000; ++round) {
    update(x.model);
    for (int d = 0; d < twin.chain.units; ++d) {
      std::vector<int>& r = twin.model.r[d];
      // A slot with customers is present for certain; the rest start out absent in each document
      // and round.
      for (int k = 0; k < slots.K_t; ++k) r[k] = static_cast<int>(slots.nj_t[d][k] > 0);
      for (int i = 0; i < passes * slots.K_t; ++i) {
        // Two passes visit all slots in turn and then all again, so the second sees the outcome of
        // the first.
        const int k = i % slots.K_t;
        if (slots.nj_t[d][k] > 0) continue;
        // Taken out before the sum, so D holds only the other jumps present.
        r[k] = 0;
        double D = 0;
        for (int other = 0; other < slots.K_t; ++other) D += r[other] * twin.chain.JJ[other];
        double q = twin.model.aux.q()[d][slots.K_id[k]];
        if constexpr (std::is_same_v<Model, TopicwiseThinning>) q = twin.model.q[k];
        const double p =
            keepProbability(q, twin.chain.JJ[k], D, twin.chain.n_t[d], twin.model.aux.u()[d]);
        // One uniform per free slot and pass. The model must consume as many even where a bound
        // decides, or the later rounds would disagree.
        r[k] = static_cast<int>(twin.rng.uniform() < p);
      }
    }
    ASSERT_EQ(x.model.r, twin.model.r) << name << ", round " << round;
  }
}

TEST(Presence, IsDecidedAsByThePlainFormulas) {
  const auto givenU = [](double q, double J, double /*D*/, int /*n*/, double u) {
    return q * std::exp(-J * u) / (q * std::exp(-J * u) + 1 - q);
  };
  // With u integrated out, keeping the slot costs a factor (D / (D + J))^n: q = 0.5, J = D and n =
  // 1 give 1 / (2 + 1), one third. An n of 0 gives q back.
  const auto withoutU = [](double q, double J, double D, int n, double /*u*/) {
    return 1 / ((1 - q) / q * std::pow((D + J) / D, n) + 1);
  };
  const auto sampleR = [](ThinnedModel& model) { model.sampleR(); };
  const auto sampleR_1 = [](ThinnedModel& model) { model.sampleR_1(); };
  expectSamePresence<SourcewiseThinning>("thinned_slice_hyper", 1, sampleR, givenU);
  expectSamePresence<SourcewiseThinning>("thinned_slice_hyper", 2, sampleR_1, withoutU);
  expectSamePresence<TopicwiseThinning>("thinned_slice_topicwise", 1, sampleR, givenU);
  expectSamePresence<TopicwiseThinning>("thinned_slice_topicwise", 2, sampleR_1, withoutU);
}

// weight(d, i, k) is that of slot k for word i of document d.
template <class Weight>
void expectPerplexity(const Perplexity& actual, const SliceChain& chain, Weight weight) {
  std::array<std::vector<double>, 2> logP;
  const Corpus& corpus = chain.corpus;
  for (int d = 0; d < chain.units; ++d) {
    const bool test = corpus.isTest(d);
    // A test document is scored only on the words after its first nw, a training document on all
    // its words.
    for (int i = test ? corpus.nw[d] : 0; i < corpus.nw_all[d]; ++i) {
      double total = 0;
      double p = 0;
      for (int k = 0; k < chain.slots.K_t; ++k) {
        total += weight(d, i, k);
        p += weight(d, i, k) * chain.slots.words.phi(k, corpus.words[d][i]);
      }
      logP[test ? 1 : 0].push_back(std::log(p / total));
    }
  }
  EXPECT_NEAR(actual.training, std::exp(-sum(logP[0]) / length(logP[0])), 1e-10);
  EXPECT_NEAR(actual.heldOut, std::exp(-sum(logP[1]) / length(logP[1])), 1e-10);
}

TEST(Perplexity, OfTheThinnedModelByTheKeptJumps) {
  State<SourcewiseThinning> x{Call("thinned_slice_hyper")};
  x.model.sampleR_1();
  const std::vector<double>& JJ = x.chain.JJ;
  const auto weight = [&](int d, int i, int k) -> double {
    // Held-out words weigh the kept slots by their jumps, above the last slice of the document;
    // training words weigh those above their own slice alike.
    if (x.chain.corpus.isTest(d))
      return JJ[k] > x.tokens.us[d].back() ? x.model.r[d][k] * JJ[k] : 0;
    if (x.tokens.us[d][i] == 1e9) return k == x.chain.slots.s[d][i] ? 1 : 0;
    return JJ[k] > x.tokens.us[d][i] ? x.model.r[d][k] : 0;
  };
  x.tokens.us[0][0] = 1e9;    // no slot is available, so the token's own topic scores it
  x.tokens.us[0][1] = JJ[3];  // a tie does not count
  expectPerplexity(x.model.CalTrTeLik(x.tokens), x.chain, weight);
}

TEST(Perplexity, OfTheMixedModelByItsPredictiveWeights) {
  State<MixedModel> x{Call("mixed_slice")};
  const SlotTable& slots = x.chain.slots;
  const WeightedAuxiliaries& aux = x.model.aux;
  const double a = x.chain.a;
  expectPerplexity(x.model.calPerp(), x.chain, [&](int d, int /*i*/, int k) {
    const auto share = [&](int s) { return aux.q()[d][s] / (1 + aux.sumQU(s)); };
    const auto unseen = [&](int s) {
      return a * x.chain.M[s] * share(s) * std::pow(1 + aux.sumQU(s), a);
    };
    // Slots 0 to 2 carry the topics, each discounted by a. Slot 3 stands for the unseen topics of
    // both sources together, so slot 4 gets nothing.
    if (k < 3) return (slots.nj[k] - a) * share(slots.K_id[k]);
    return k == 3 ? unseen(0) + unseen(1) : 0;
  });
}

using KeepCounts = std::vector<std::tuple<double, int, int>>;  // q, kept, dropped

void expectEvidenceOf(const KeepCounts& data, const BetaEvidence& evidence) {
  const auto plain = [&](double aq, double bq) {
    double total = 0;
    for (const auto& [q, kept, dropped] : data) {
      // The log density of Beta(kept + aq, dropped + bq) at q. For q = 0.5, counts 1 and 0 and aq
      // = bq = 1 it is log(2 · 0.5) = 0.
      total += (kept + aq - 1) * std::log(q) + (dropped + bq - 1) * std::log(1 - q) +
               std::lgamma(kept + dropped + aq + bq) - std::lgamma(kept + aq) -
               std::lgamma(dropped + bq);
    }
    return total;
  };
  // Only differences are compared, as terms that do not vary with the argument may be missing.
  EXPECT_NEAR(evidence.inAq(3, 2) - evidence.inAq(0.4, 2), plain(3, 2) - plain(0.4, 2), 1e-8);
  EXPECT_NEAR(evidence.inBq(2, 3) - evidence.inBq(2, 0.4), plain(2, 3) - plain(2, 0.4), 1e-8);
}

TEST(BetaEvidence, VariesLikeTheSumOfLogBetaDensities) {
  BetaEvidence evidence;
  const KeepCounts data{{0.2, 1, 4}, {0.7, 3, 2}, {0.5, 1, 0}};
  for (const auto& [q, kept, dropped] : data) evidence.add(q, kept, dropped);
  expectEvidenceOf(data, evidence);
}

TEST(TopicwiseThinning, TakesItsEvidenceFromTheSlotsWithCustomers) {
  State<TopicwiseThinning> x{Call("thinned_slice_topicwise")};
  for (int d = 0; d < x.chain.units; ++d) {
    // Of the eight documents, those numbered above k keep slot k: 7, 6 and 5 for the three topics.
    // Slots 3 and 4 are kept by some as well, but have no customers and must not count.
    for (int k = 0; k < x.chain.slots.K_t; ++k) x.model.r[d][k] = static_cast<int>(d > k);
  }
  expectEvidenceOf({{0.3, 7, 1}, {0.7, 6, 2}, {0.5, 5, 3}}, x.model.evidence());
}

TEST(TopicwiseThinning, UpdatesItsPriorAndTheIndexByTheirPosteriors) {
  State<TopicwiseThinning> x{Call("thinned_slice_topicwise")};
  State<TopicwiseThinning> twin{Call("thinned_slice_topicwise")};
  const double Eq = twin.model.prior().mean();

  // Each of ten updates takes three uniforms and misses the slice, for its bracket is so wide.
  x.model.sampleaq();
  x.model.samplebq();
  EXPECT_EQ(x.model.prior().mean(), Eq);
  // Moves the twin past the 60 uniforms that the two updates took.
  drawn(2 * 10 * 3, [&] { return twin.rng.uniform(); });

  const SliceChain& c = twin.chain;
  const auto posterior = [&](double a) {
    double value = c.slots.K_t * (std::log(a) - std::lgamma(1 - a)) - a * std::log(sum(c.JJ));
    for (int s = 0; s < c.nS; ++s) {
      // Below the level L the integral of x^(-a) has the closed form L^(1-a) / (1 - a): L = 0.01
      // and a = 0.5 give 0.1 / 0.5 = 0.2.
      const double small = Eq * sum(twin.model.aux.u()) * std::pow(c.L[s], 1 - a) / (1 - a);
      const double large =
          integrate([&](double y) { return std::pow(y, -1 - a) * std::exp(-y); }, c.L[s], 100);
      value -= a * c.M[s] * (small + large) / std::tgamma(1 - a);
    }
    return value;
  };
  double a = c.a;
  for (int round = 0; round < 10; ++round) {
    x.model.samplea_slice();
    a = sliceSample(posterior, a, kIndexBounds, twin.rng);
    ASSERT_NEAR(x.chain.a, a, 1e-9);
  }
  EXPECT_NE(a, c.a);
  EXPECT_NEAR(x.chain.gamma_a, std::tgamma(1 - a), 1e-8);
}

}  // namespace
}  // namespace ngg::test
