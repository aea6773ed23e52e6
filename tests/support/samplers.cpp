/*
 * Builds complete, consistent inputs for each sampler in a table, runs the sampler on them and
 * checks the samples it saves. A Call first makes documents with random labels, then derives the
 * counts from those labels, so that the chain starts from a valid state. The same two counting
 * functions serve expectCountsAgree, which recounts a saved sample and compares. Labels and words
 * are numbered from 1 in the arrays, sources and groups from 0. A saved sample can also be put
 * back into a Call to continue the chain.
 */
#include "support/samplers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

#include "run_frame/host/read_inputs.h"

namespace ngg::test {
namespace {

// The table is static because each Call keeps a pointer to its entry.
const std::vector<SamplerInfo>& allSamplers() {
  using enum RoleOfQ;
  static const Layout collapsed = hierarchicalCollapsedLayout();
  static const std::vector<SamplerInfo> samplers{
      {"thinned_slice_hyper", flatSliceLayout(), kKeepProbability},
      {"thinned_slice_fixedprior", flatSliceLayout().followedBy("unused"), kKeepProbability},
      {"thinned_slice_topicwise", flatSliceLayout(), kSlotKeepProbability},
      {"gamma_weighted_slice", flatSliceLayout(), kSlotShape},
      {"mixed_slice", flatSliceLayout(), kMixingWeight},
      {"hier_mixed_slice", hierarchicalSliceLayout(), kMixingWeight},
      {"hier_thinned_slice", hierarchicalSliceLayout(), kKeepProbability},
      {"mixed_collapsed", flatCollapsedLayout(), kMixingWeight},
      {"thinned_collapsed_twoperiod", flatCollapsedLayout(), kKeepProbability},
      {"hier_mixed_collapsed", collapsed, kMixingWeight},
      {"hier_mixed_collapsed_scaled", collapsed.followedBy("qq"), kLinkWeight},
      {"hier_superposed_collapsed", collapsed, kLinkWeight},
      {"hier_superposed_collapsed_scaled", collapsed.followedBy("qq"), kLinkWeight},
      {"hier_gamma_collapsed", collapsed.without({"a", "gamma_a"}), kMixingWeight},
      {"hier_thinned_collapsed_twoperiod", collapsed, kKeepProbability}};
  return samplers;
}

// An unknown name gives the index one past the end, for which at() throws.
const SamplerInfo& samplerNamed(const std::string& name) {
  return allSamplers().at(std::ranges::find(allSamplers(), name, &SamplerInfo::name) -
                          allSamplers().begin());
}

int whole(double value) { return static_cast<int>(value); }

template <class Element>
Array tabulated(int rows, int cols, Element element) {
  Array array = Array::zeros(rows, cols);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) array(i, j) = element(i, j);
  }
  return array;
}

Array filled(int count, double value) { return Array::row(std::vector<double>(count, value)); }

// The counts that follow from the labels, with any extra indicators, of the call's words.
Named wordCounts(const Named& in, const Array& s, int K) {
  Array mu = Array::zeros(K, in.at("mu").cols);
  Array sum_mu = Array::zeros(1, K);
  Array nd_nk = Array::zeros(K, s.size());
  for (int d = 0; d < s.size(); ++d) {
    for (int i = 0; i < s.cells[d].size(); ++i) {
      const int k = whole(s.cells[d][i]) - 1;
      ++nd_nk(k, d);
      // The label after the observed words is the extra indicator. It adds to its document's
      // count, but the word at that position is held out and must stay out of mu and sum_mu.
      if (i == in.at("nw")[d]) continue;
      ++mu(k, whole(in.at("words").cells[d][i]) - 1);
      ++sum_mu[k];
    }
  }
  return {{"mu", mu}, {"sum_mu", sum_mu}, {"nd_nk", nd_nk}};
}

// The counts that follow from the customers of each slot in each document.
Named customerCounts(const Call& call, const Array& customers, const Array& K_id) {
  const int K = customers.rows;
  const int nS = call["M"].size();
  // A unit is a group in a hierarchical sampler and a document in a flat one.
  const int units = call.sampler->hierarchical() ? call["ng"].size() : customers.cols;
  Named counts{{"nj", Array::zeros(1, K)},         {"nj_t", Array::zeros(units, K)},
               {"n", Array::zeros(1, nS)},         {"n_ts", Array::zeros(units, nS)},
               {"n_t", Array::zeros(1, units)},    {"nd_t", Array::zeros(1, customers.cols)},
               {"Kc", Array::zeros(1, units + 1)}, {"Kct", Array::zeros(1, nS)}};
  for (int d = 0; d < customers.cols; ++d) {
    const int unit = call.sampler->hierarchical() ? whole(call["G_id"][d]) : d;
    for (int k = 0; k < K; ++k) {
      const double count = customers(k, d);
      // Leaving here also keeps the source of a slot without customers, which may be -1, from
      // being used as an index.
      if (count == 0) continue;
      const int s = whole(K_id[k]);
      // Both tests for a first customer must come before the totals grow, or no slot would ever be
      // counted.
      if (counts["nj"][k] == 0) ++counts["Kct"][s];
      if (counts["nj_t"](unit, k) == 0) ++counts["Kc"][unit];
      for (double* total : {&counts["nj"][k], &counts["nj_t"](unit, k), &counts["n"][s],
                            &counts["n_ts"](unit, s), &counts["n_t"][unit], &counts["nd_t"][d]}) {
        *total += count;
      }
    }
  }
  // The entry after the last unit holds the number of slots in use overall.
  counts["Kc"][units] = K;
  // In a flat sampler n_t leaves out the extra indicator, while nd_t includes it: a test document
  // with 9 observed words has 9 in n_t and 10 in nd_t.
  if (!call.sampler->hierarchical()) counts["n_t"] = call["nw"];
  return counts;
}

// The saved labels, each test document's followed by the one customer that they leave over.
Array withExtraIndicators(const Call& call, const Named& sample) {
  Array s = sample.at("s");
  if (!call.sampler->layout.hasExtraIndicators()) return s;
  for (int d = 0; d < s.size(); ++d) {
    if (call["tag_tr"][d] == 1) continue;
    std::vector<double> labels = s.cells[d].values;
    // Finds the first topic whose saved count differs from the number of its labels. With counts 3
    // and 2 and the labels 1, 1, 1, 2, topic 2 has one customer too many, so 2 is appended.
    // Without such a surplus the search would run past the last topic.
    int k = 0;
    while (sample.at("nj_t")(d, k) == whole(std::ranges::count(labels, k + 1))) ++k;
    labels.push_back(k + 1);
    s.cells[d] = Array::row(labels);
  }
  return s;
}

// Sample fields and inputs differ in the names that start with K: Kid becomes K_id and Kct becomes
// K_ct.
void takeOver(Named& in, const Named& fields) {
  for (const auto& [name, value] : fields) {
    in[name.starts_with('K') ? "K_" + name.substr(1) : name] = value;
  }
}

void addDocuments(Named& in, const SamplerInfo& sampler, const Scenario& scenario) {
  std::vector<int> lengths = scenario.lengths;
  // A flat sampler with two periods gets just two documents, which are its units.
  if (sampler.twoPeriods() && !sampler.hierarchical()) lengths.resize(2);
  const int documents = length(lengths);
  const int groups = sampler.twoPeriods() ? 2 : scenario.groups;
  // With 12 words and 3 planted blocks, a document draws from 1 to 4, 5 to 8 or 9 to 12.
  const int block = scenario.V / scenario.planted;
  // The engine has its default seed, so a scenario gives the same corpus each time, whatever seed
  // the run gets.
  std::minstd_rand engine;
  const auto below = [&](int n) { return static_cast<int>(engine() % n); };

  for (const char* name : {"nw", "nw_all", "tag_tr", "G_id"}) in[name] = filled(documents, 0);
  in["ng"] = filled(groups, 0);
  in["words"] = in["s"] = Array::cellRow(std::vector<Array>(documents));
  for (int d = 0; d < documents; ++d) {
    const bool test = d % 3 == 1;
    const int firstWord = below(scenario.planted) * block + 1;
    // Just the observed words have labels. A test document of 9 observed words has 18 words in all
    // and 9 labels, or 10 with the extra indicator.
    const int labels = lengths[d] + (test && sampler.layout.hasExtraIndicators() ? 1 : 0);
    in["nw"][d] = lengths[d];
    in["nw_all"][d] = lengths[d] * (test ? 2 : 1);
    in["tag_tr"][d] = test ? 0 : 1;
    in["G_id"][d] = d % groups;
    ++in["ng"][d % groups];
    in["words"].cells[d] =
        tabulated(1, whole(in["nw_all"][d]), [&](int, int) { return firstWord + below(block); });
    in["s"].cells[d] = tabulated(1, labels, [&](int, int) { return 1 + below(scenario.topics); });
  }
  in["n_t_all"] = in["n_t_tot"] = in["nw_all"];
}

}  // namespace

std::vector<std::string> samplerNames(const std::function<bool(const SamplerInfo&)>& keep) {
  std::vector<std::string> names;
  for (const SamplerInfo& sampler : allSamplers()) {
    if (keep(sampler)) names.push_back(sampler.name);
  }
  return names;
}

void seedGenerators(int seed) {
  srand48(seed);
  std::srand(seed);
}

Call::Call(const std::string& name, const Scenario& scenario) : sampler(&samplerNamed(name)) {
  const int K = scenario.topics;
  const int nS = scenario.sources;
  addDocuments(in, *sampler, scenario);
  // wordCounts takes the size of the vocabulary from the columns of mu, so the matrix must exist
  // before the counting.
  in["mu"] = Array::zeros(K, scenario.V);
  in["M"] = tabulated(1, nS, [](int, int s) { return 1.0 + s; });
  in["K_id"] = tabulated(1, K, [&](int, int k) { return k % nS; });
  takeOver(in, wordCounts(in, in["s"], K));
  // A third of the words, rounded up, become tables: 7 words give 3 tables, 1 word gives 1 and
  // none gives none. So a topic has a table exactly where it has words.
  in["nd_tk"] =
      tabulated(K, in["s"].size(), [&](int k, int d) { return std::ceil(in["nd_nk"](k, d) / 3); });
  takeOver(in, customerCounts(*this, in[sampler->hierarchical() ? "nd_tk" : "nd_nk"], in["K_id"]));

  // n_t comes from customerCounts and has one entry per unit, so this must follow the counting.
  const int units = in["n_t"].size();
  const bool perSlot =
      sampler->q == RoleOfQ::kSlotKeepProbability || sampler->q == RoleOfQ::kSlotShape;
  // The values cycle through 0.3, 0.5 and 0.7, which lie between 0 and 1 and so can serve as
  // probabilities as well as weights.
  in["q"] = tabulated(perSlot ? 1 : units, perSlot ? K : nS,
                      [](int i, int j) { return 0.3 + 0.2 * ((i + 2 * j) % 3); });
  in["u"] = in["u_mid"] = tabulated(1, units, [](int, int unit) { return 1 + 0.5 * unit; });
  in["qq"] = tabulated(1, nS, [](int, int s) { return 0.5 + s; });
  in["logPath"] = Array::text("");
  in["unused"] = {};
  set("eta", 0.2).set("a", 0.3).set("maxExJ", 5).set("lag", 1).set("likInterval", 1);
  set("output", 0).sweeps(2, 1);
}

Call& Call::set(const std::string& name, double value) {
  in[name] = Array::scalar(value);
  // gamma_a depends on a and is kept in step here: a = 0.5 gives the square root of pi, about
  // 1.772. Writing to in["a"] directly would leave it stale.
  if (name == "a") in["gamma_a"] = Array::scalar(std::tgamma(1 - value));
  return *this;
}

Call& Call::sweeps(int burnin, int numSamples) {
  return set("burnin", burnin).set("numSamples", numSamples);
}

Call& Call::continueFrom(const Named& sample) {
  takeOver(in, sample);
  // This replaces the labels that takeOver has just copied, since a saved sample lacks the extra
  // indicators.
  in["s"] = withExtraIndicators(*this, sample);
  // The sample may have brought its own a, so setting it again renews gamma_a.
  return set("a", in["a"][0]);
}

Call& Call::addEmptySlot(int source) {
  const int K = in["nj"].size();
  in["mu"] = in["mu"].resized(K + 1, in["mu"].cols);
  in["nj"] = in["nj"].resized(1, K + 1);
  in["K_id"] = in["K_id"].resized(1, K + 1);
  // The padding is 0, which is a real source, so the new entry must be set even for a free slot.
  in["K_id"][K] = source;
  return *this;
}

// The pointers lead into `in`, so they hold only while this Call lives, and every name in the
// layout must be present there.
std::vector<const Array*> Call::positional() const {
  std::vector<const Array*> arrays;
  for (const std::string_view name : sampler->layout.inputs)
    arrays.push_back(&in.find(name)->second);
  return arrays;
}

Result Call::run(int seed, long failingAllocation) const {
  seedGenerators(seed);
  Result result{callModule(sampler->name, positional(), /*outputs=*/3, failingAllocation), {}};
  if (result.outputs.empty()) return result;
  // One iterator can walk through all samples because the cells are stored element by element:
  // with 3 fields, cells 0 to 2 are the first sample and 3 to 5 the second.
  auto value = result.outputs[0].cells.begin();
  result.samples.resize(result.outputs[0].size());
  for (Named& sample : result.samples) {
    for (const std::string& field : result.outputs[0].fields) sample[field] = *value++;
  }
  return result;
}

Inputs Call::read() const {
  const std::vector<const Array*> inputs = positional();
  const std::vector<const mxArray*> arrays(inputs.begin(), inputs.end());
  return readInputs({.layout = sampler->layout, .q = sampler->q, .fields = {}, .start = nullptr},
                    Arguments(sampler->layout, arrays));
}

void expectCountsAgree(const Call& call, const Named& sample) {
  const bool hierarchical = call.sampler->hierarchical();
  Named expected = wordCounts(call.in, withExtraIndicators(call, sample), sample.at("nj").size());
  const Array words = expected["nd_nk"];
  const Array& customers = hierarchical ? sample.at("nd_tk") : words;
  // Where a document has 5 words of a topic it may have 1 to 5 tables, and where it has none it
  // must have none. In a flat sampler both sides are the same array.
  for (int i = 0; i < words.size(); ++i) {
    EXPECT_TRUE(std::min(words[i], 1.0) <= customers[i] && customers[i] <= words[i]);
  }

  expected.merge(customerCounts(call, customers, sample.at("Kid")));
  if (hierarchical) {  // these are counted before the compaction, emptied topics included
    expected.erase("Kct");
    expected["Kc"].values.back() = sample.at("Kc").values.back();
  }
  for (const auto& [name, counts] : expected) {
    // Samplers need not save every count, and one that is absent goes unchecked.
    if (!sample.contains(name)) continue;
    EXPECT_EQ(sample.at(name).values, counts.values) << name;
    // The values are compared as one flat list, so the number of rows is needed to tell a matrix
    // from its transpose.
    EXPECT_EQ(sample.at(name).rows, counts.rows) << name;
  }
}

}  // namespace ngg::test
