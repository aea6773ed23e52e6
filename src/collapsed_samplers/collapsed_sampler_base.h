#pragma once

#include <utility>

#include "collapsed_samplers/flat_sweep.h"
#include "collapsed_samplers/hierarchy.h"

namespace ngg {

// What every collapsed sampler has: the chain and a kind of Sources.
template <class Sources>
class CollapsedSampler : public Sampler {
 public:
  void describe(Sample& sample) const override {
    chain.describe(sample, chain.topicCount());
    sources.describe(sample);
  }

  void rebuildSums() override { sources.rebuildSums(); }

 protected:
  template <class... Arguments>
  CollapsedSampler(Inputs& inputs, Random& rng, Arguments... sourceArguments)
      : chain(inputs, rng), sources(chain, std::move(sourceArguments)...) {}

  CollapsedChain chain;
  Sources sources;
};

// The documents' tokens are the customers of the sources.
template <class Sources>
class FlatCollapsedSampler : public CollapsedSampler<Sources> {
 public:
  FlatCollapsedSampler(Inputs& inputs, Random& rng)
      : CollapsedSampler<Sources>(inputs, rng, std::move(inputs.q)),
        tokens(this->chain, this->sources) {}

  void describe(Sample& sample) const override {
    CollapsedSampler<Sources>::describe(sample);
    sample["u"] = row(this->sources.auxiliaries());
  }

 protected:
  FlatSweep tokens;
};

inline constexpr double kInitialGroupMass = 10.0;

// Groups are the units, and below them lies a kind of Documents.
template <class Sources, class Documents>
class HierarchicalCollapsedSampler : public CollapsedSampler<Sources> {
 public:
  void describe(Sample& sample) const override {
    CollapsedSampler<Sources>::describe(sample);
    documents.describe(sample, this->chain.topicCount());
    sample["u_mid"] = row(this->sources.auxiliaries());
  }

 protected:
  template <class Settings, class... Arguments>
  HierarchicalCollapsedSampler(Inputs& inputs, Random& rng, const Settings& documentSettings,
                               Split split, Arguments... sourceArguments)
      : CollapsedSampler<Sources>(inputs, rng, std::move(sourceArguments)...),
        documents(this->chain, inputs, documentSettings),
        hierarchy(this->chain, this->sources, documents, split) {}

  // Scores with base weights that match the slots, wherever in the sweep it is called.
  void iterationLine(Progress& progress) {
    progress.hierarchicalCollapsedIteration(this->chain.topicCount(), [&] {
      hierarchy.updateBeta();
      return documents.CalTrTeLik();
    });
  }

  void sampleEveryU(Progress& progress) {
    this->sources.sampleEveryU();
    progress.finished("sampling u");
  }

  void updateBeta(Progress& progress) {
    hierarchy.updateBeta();
    progress.finished("updating beta");
  }

  Documents documents;
  Hierarchy hierarchy;
};

}  // namespace ngg
