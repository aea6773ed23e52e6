// The fifteen samplers as the tests see them, and complete calls on small corpora.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "run_frame/sampler.h"
#include "support/host.h"

namespace ngg::test {

struct SamplerInfo {
  std::string name;
  Layout layout;
  RoleOfQ q;

  bool collapsed() const { return layout.family == Family::kCollapsed; }
  bool hierarchical() const { return layout.hierarchical(); }
  bool twoPeriods() const { return name.ends_with("twoperiod"); }
};

std::vector<std::string> samplerNames(const std::function<bool(const SamplerInfo&)>& keep =
                                          [](const SamplerInfo&) { return true; });

// The base of tests that run once per sampler, and what names their runs.
using PerSampler = testing::TestWithParam<std::string>;
inline std::string bySampler(const testing::TestParamInfo<std::string>& info) { return info.param; }

// A corpus in which every document draws its words from one of `planted` equal blocks of the
// vocabulary, and a random start on it. Every third document is a test document, with as many words
// held out as observed.
struct Scenario {
  std::vector<int> lengths = {12, 9, 14, 0, 1, 11, 16, 7};  // observed words per document
  int V = 12;
  int planted = 3;
  int topics = 3;
  int sources = 2;
  int groups = 2;
};

// Inputs or sample fields by name.
using Named = std::map<std::string, Array, std::less<>>;

struct Result : Outcome {
  std::vector<Named> samples;

  const Array& lik_tr() const { return outputs.at(1); }
  const Array& lik_te() const { return outputs.at(2); }
};

// Seeds drand48 and rand.
void seedGenerators(int seed);

struct Call {
  explicit Call(const std::string& name, const Scenario& scenario = {});

  const SamplerInfo* sampler;
  Named in;  // holds the inputs of every layout

  Array& operator[](const std::string& name) { return in.at(name); }
  const Array& operator[](const std::string& name) const { return in.at(name); }
  Call& set(const std::string& name, double value);
  Call& sweeps(int burnin, int numSamples);
  // Takes over the state of a saved sample, with no spare slot.
  Call& continueFrom(const Named& sample);
  // Adds a slot without customers, which has the given source (-1: it is free).
  Call& addEmptySlot(int source);

  std::vector<const Array*> positional() const;
  Result run(int seed = 1, long failingAllocation = 0) const;
  // What the run frame would start the chain from.
  Inputs read() const;
};

// Checks every count of a sample against its labels, its tables and the call's words.
void expectCountsAgree(const Call& call, const Named& sample);

}  // namespace ngg::test
