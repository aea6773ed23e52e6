// Whole chains of the modules.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "support/samplers.h"

namespace ngg::test {
namespace {

int topicsWithCustomers(const Named& sample) {
  return static_cast<int>(
      std::ranges::count_if(sample.at("nj").values, [](double nj) { return nj > 0; }));
}

std::uint32_t labelChecksum(const Named& sample) {
  std::uint32_t checksum = 0;
  for (const Array& labels : sample.at("s").cells) {
    // Depends on the order of the labels, not just on their counts: 1, 2 gives 33 and 2, 1 gives
    // 63. Overflow wraps, as the checksum is unsigned.
    for (const double label : labels.values) checksum = 31 * checksum + static_cast<int>(label);
  }
  return checksum;
}

struct SeededOutcome {
  std::uint32_t labels;
  double firstMass;
  double lastLikTr;
  double lastLikTe;
};

// The call is taken by value, so setting the sweeps leaves the caller's untouched. Labels must
// match exactly; the other three are compared as ratios, which makes 1e-4 a relative tolerance.
void expectOutcome(Call call, const SeededOutcome& expected) {
  const Result result = call.sweeps(11, 1).run();
  ASSERT_EQ(result.errorMessage, "");
  EXPECT_EQ(labelChecksum(result.samples[0]), expected.labels);
  EXPECT_NEAR(result.samples[0].at("M")[0] / expected.firstMass, 1, 1e-4);
  EXPECT_NEAR(result.lik_tr().values.back() / expected.lastLikTr, 1, 1e-4);
  EXPECT_NEAR(result.lik_te().values.back() / expected.lastLikTe, 1, 1e-4);
}

using Chains = PerSampler;
// Chains and the aliases below are all PerSampler under another name; separate names let each
// suite run over its own selection of samplers.
INSTANTIATE_TEST_SUITE_P(All, Chains, testing::ValuesIn(samplerNames()), bySampler);

TEST_P(Chains, CountsAgreeWithLabelsThroughGrowthAndCompaction) {
  // The lengths include an empty document and one of a single word, and the run starts from just
  // two topics so that it has to grow.
  Call call(GetParam(), {.lengths = {30, 25, 0, 1, 40, 22, 17, 35}, .V = 30, .topics = 2});
  const Result result = call.set("a", 0.5).set("maxExJ", 20).sweeps(0, 150).run();
  ASSERT_EQ(result.errorMessage, "");

  int most = 0;
  bool shrank = false;
  for (const Named& sample : result.samples) {
    expectCountsAgree(call, sample);
    // Compared with the largest count so far before that is raised: 3, 5, 4 topics set shrank at
    // the 4.
    shrank = shrank || topicsWithCustomers(sample) < most;
    most = std::max(most, topicsWithCustomers(sample));
  }
  EXPECT_GT(most, 2) << "the topics should have outgrown the capacity of the input";
  EXPECT_TRUE(shrank);
}

TEST_P(Chains, EverySavedSampleContinues) {
  Call first(GetParam());
  const Result saved = first.sweeps(0, 40).run();
  ASSERT_EQ(length(saved.samples), 40);
  for (const Named& sample : saved.samples) {
    // Each sample continues from a fresh copy of the call, so no continuation inherits the state
    // of another.
    Call next = first;
    const Result result = next.continueFrom(sample).sweeps(2, 1).run();
    ASSERT_EQ(result.errorMessage, "");
    expectCountsAgree(next, result.samples[0]);
  }
}

// Users rely on the chain itself. If this fails, a formula, a constant or the order of the draws
// has changed; update the table only if that is what you meant to do.
TEST_P(Chains, ASeededRunKeepsItsOutcome) {
  // Per sampler: the checksum of the labels, the first mass, and the last training and held-out
  // values. A sampler without an entry makes at() throw, so a new one cannot pass unnoticed.
  const std::map<std::string, SeededOutcome> outcomes{
      {"thinned_slice_hyper", {4055970751U, 5.351306, 3.721864, 41.00071}},
      {"thinned_slice_fixedprior", {3049218176U, 0.4600875, 5.366781, 24.89169}},
      {"thinned_slice_topicwise", {465118427U, 0.3534169, 3.85109, 21.65851}},
      {"gamma_weighted_slice", {451840123U, 8.212801, 3.683445, 26.39134}},
      {"mixed_slice", {3966891004U, 16.4636, 4.158203, 20.35048}},
      {"hier_mixed_slice", {1039740546U, 3.206644, 3.856973, 8.929711}},
      {"hier_thinned_slice", {3746801568U, 4.663548, 3.911902, 8.850014}},
      {"mixed_collapsed", {387282816U, 0.342405, 4.675585, 8.015374}},
      {"thinned_collapsed_twoperiod", {1229896544U, 0.4061713, 4.734274, 5.278591}},
      {"hier_mixed_collapsed", {468237639U, 36.83541, 3.908104, 9.328942}},
      {"hier_mixed_collapsed_scaled", {4023405495U, 34.40327, 3.833328, 9.004975}},
      {"hier_superposed_collapsed", {3627320421U, 33.01659, 4.106836, 8.559406}},
      {"hier_superposed_collapsed_scaled", {1699464131U, 65.97204, 3.824099, 5.78672}},
      {"hier_gamma_collapsed", {1504117863U, 7.549162, 3.912777, 7.361582}},
      {"hier_thinned_collapsed_twoperiod", {185613605U, 37.66871, 4.173595, 8.292752}},
  };
  expectOutcome(Call(GetParam()), outcomes.at(GetParam()));
}

// A q of 0 is a missing link, and a q of 1 decides a presence without taking a uniform.
TEST(Chain, ASeededRunWithQOfZeroAndOneKeepsItsOutcome) {
  const std::map<std::string, SeededOutcome> outcomes{
      {"thinned_slice_hyper", {1438916612U, 9.510763, 4.017048, 24.60198}},
      {"thinned_slice_fixedprior", {3676075276U, 1.062564, 3.52194, 23.0478}},
      {"hier_thinned_slice", {3925049470U, 7.745021, 3.888604, 4.885326}},
      {"thinned_collapsed_twoperiod", {3966566943U, 1.208435, 3.880411, 4.585277}},
      {"hier_thinned_collapsed_twoperiod", {2386246298U, 17.44634, 3.900567, 6.692773}},
      {"hier_mixed_collapsed_scaled", {798283405U, 42.82056, 4.080501, 11.33381}},
      {"hier_superposed_collapsed", {1911471379U, 40.98791, 4.442974, 7.727737}},
      {"hier_superposed_collapsed_scaled", {3816162180U, 73.31533, 3.944769, 7.915821}},
  };
  for (const auto& [name, expected] : outcomes) {
    SCOPED_TRACE(name);
    Call call(name, {.topics = 6});
    call["q"](0, 0) = call["q"](1, 1) = 1;
    call["q"](0, 1) = 0;
    expectOutcome(call, expected);
  }
}

using HierarchicalChains = PerSampler;
INSTANTIATE_TEST_SUITE_P(All, HierarchicalChains,
                         testing::ValuesIn(samplerNames(&SamplerInfo::hierarchical)), bySampler);

TEST_P(HierarchicalChains, RecoverPlantedTopicsAndLowerTheHeldOutPerplexity) {
  constexpr int kPlanted = 4;
  constexpr int kBlock = 10;
  Call call(
      GetParam(),
      {.lengths = std::vector(48, 40), .V = kPlanted * kBlock, .planted = kPlanted, .topics = 8});
  const Result result = call.set("eta", 0.05).set("likInterval", 99).sweeps(99, 1).run();
  ASSERT_EQ(result.errorMessage, "");
  // The first score, from the start of the chain, must lie above 30, where blind guessing among
  // the 40 words scores 40. Knowing the topic leaves 10 words, and so a perplexity of 10. With
  // likInterval at 99 the second score comes after 99 sweeps.
  EXPECT_GT(result.lik_te()[0], 3 * kBlock);
  EXPECT_LT(result.lik_te()[1], 1.2 * kBlock) << "the true model has " << kBlock;

  // Nearly every token sits in a topic with the words of one planted topic only.
  const Array& mu = result.samples[0].at("mu");
  double pure = 0;
  for (int k = 0; k < mu.rows; ++k) {
    std::vector<double> byBlock(kPlanted);
    // Integer division finds the planted topic of a word: word 23 belongs to block 2.
    for (int w = 0; w < mu.cols; ++w) byBlock[w / kBlock] += mu(k, w);
    pure += std::ranges::max(byBlock);
  }
  EXPECT_GT(pure / sum(mu.values), 0.98);
}

using SliceChains = PerSampler;
INSTANTIATE_TEST_SUITE_P(All, SliceChains,
                         testing::ValuesIn(samplerNames(std::not_fn(&SamplerInfo::collapsed))),
                         bySampler);

TEST_P(SliceChains, EmptyInputSlotsTakeNoCustomerAndLeaveThePerplexityFinite) {
  for (const int source : {-1, 0}) {
    Call call(GetParam());
    const Result result = call.addEmptySlot(source).addEmptySlot(source).sweeps(0, 1).run();
    ASSERT_EQ(result.errorMessage, "");
    // The three topics and both added slots: the chain did take the empty slots in, and did not
    // drop them on reading.
    EXPECT_THAT(result.console, testing::HasSubstr("In iteration 0, K = 5,"));
    EXPECT_LE(result.samples[0].at("nj").size(), 3);
    expectCountsAgree(call, result.samples[0]);
  }
}

TEST(SliceChain, ATokenWithoutAnyWeightDoesNotMoveToAFreeSlot) {
  Call call("hier_thinned_slice", {.lengths = {1}, .topics = 5, .sources = 5, .groups = 1});
  // Labels count from 1, sources from 0. With five topics and five sources a slot and its source
  // have the same number, so this is the source of the only token.
  const double source = call["s"].cells[0][0] - 1;
  // Slot 0 is about to be freed, so the token must not sit in it.
  ASSERT_GT(source, 0);
  call["K_id"][0] = -1;
  call["q"] = Array::row({0.5});  // the group keeps nothing of the other sources
  const Result result = call.sweeps(0, 1).run();
  ASSERT_EQ(result.errorMessage, "");
  // The token must still sit in a topic of its first source.
  EXPECT_EQ(result.samples[0].at("Kid").values, std::vector{source});
}

using CollapsedChains = PerSampler;
INSTANTIATE_TEST_SUITE_P(All, CollapsedChains,
                         testing::ValuesIn(samplerNames(&SamplerInfo::collapsed)), bySampler);

TEST_P(CollapsedChains, SpareSlotsAndTheirPaddingDoNotChangeTheChain) {
  const Call noSpare = Call(GetParam()).sweeps(0, 10);
  const Result expected = noSpare.run();
  ASSERT_EQ(expected.errorMessage, "");
  for (const int source : {-1, 0}) {
    Call padded = noSpare;
    for (int slot = 0; slot < 30; ++slot) padded.addEmptySlot(source);  // more than a sweep fills
    // The comparison is exact, so spare slots must neither use up random numbers nor disturb the
    // rounding.
    EXPECT_TRUE(padded.run().samples == expected.samples);
  }
}

// These score first in a sweep, right after the last sweep's compaction has moved the topics. With
// one source, the weights that a document gives the topics can be worked out from the sample.
TEST(CollapsedChain, ScoresWithBaseWeightsThatMatchTheCompactedSlots) {
  for (const char* name : {"hier_mixed_collapsed_scaled", "hier_superposed_collapsed_scaled",
                           "hier_superposed_collapsed"}) {
    Call call(name, {.lengths = {9, 8}, .topics = 6, .sources = 1, .groups = 1});
    const Result result = call.set("q", 1).set("qq", 1).sweeps(0, 30).run();
    ASSERT_EQ(result.errorMessage, "");
    // Sample j is the state that the next sweep scores before it changes anything, hence the shift
    // by one in lik_te.
    for (int j = 0; j + 1 < length(result.samples); ++j) {
      const Named& x = result.samples[j];
      const double a = x.at("a")[0];
      const double a_b = x.at("a_b")[0];
      // A sample without q stands for a link weight of 1.
      const double W = 1 + (x.contains("q") ? x.at("q")[0] : 1) * x.at("u_mid")[0];
      const double unseen = a * x.at("M")[0] * std::pow(W, a);
      // Each topic counts its customers less a, and the unseen topics add their own mass.
      const double groupTotal = sum(x.at("nj").values) - a * topicsWithCustomers(x) + unseen;
      // Spreads the document's mass for new choices over the group's topics in proportion to their
      // weights, so groupTotal has to be divided out.
      const double c_d = a_b * x.at("Mg")[0] * std::pow(1 + x.at("u")[1], a_b) / groupTotal;

      double logLikelihood = 0;
      // The first 8 words of the second document are for training, the 8 after them are scored.
      for (const double word : std::span(call["words"].cells[1].values).subspan(8)) {
        double total = c_d * unseen;
        double p = total / x.at("mu").cols;
        for (int k = 0; k < topicsWithCustomers(x); ++k) {
          // A topic that the document does not use has no count to discount, and the maximum with
          // 0 keeps it from going to -a_b.
          const double theta = std::max(x.at("nd_nk")(k, 1) - a_b, 0.0) + c_d * (x.at("nj")[k] - a);
          total += theta;
          // Words count from 1 in the input, from 0 in mu.
          p += theta * (0.2 + x.at("mu")(k, static_cast<int>(word) - 1)) /
               (0.2 * x.at("mu").cols + x.at("sum_mu")[k]);
        }
        logLikelihood += std::log(p / total);
      }
      EXPECT_NEAR(result.lik_te()[j + 1], std::exp(-logLikelihood / 8), 1e-8) << name << j;
    }
  }
}

TEST(CollapsedChain, AMissingLinkKeepsAGroupOffTheSourcesTopics) {
  for (const std::string& name :
       samplerNames([](const SamplerInfo& s) { return s.q == RoleOfQ::kLinkWeight; })) {
    Call call(name);
    // A negative weight, and not just 0, has to count as a missing link.
    call["q"](0, 1) = -2;
    const Result result = call.sweeps(0, 30).run();
    ASSERT_EQ(result.errorMessage, "");
    for (const Named& sample : result.samples) EXPECT_EQ(sample.at("n_ts")(0, 1), 0) << name;
  }
}

}  // namespace
}  // namespace ngg::test
