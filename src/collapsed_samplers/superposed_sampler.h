#pragma once

#include "collapsed_samplers/collapsed_sampler_base.h"
#include "collapsed_samplers/linked_sources.h"
#include "shared_model/ngg_documents.h"

namespace ngg {

// The sweep of both superposed samplers: a group is the sum of the sources that it is linked to,
// and the links never change.
class SuperposedSampler : public HierarchicalCollapsedSampler<LinkedSources, NggDocuments> {
 public:
  void sweep(Progress& progress) override {
    iterationLine(progress);
    sources.sampleEveryM(kHierarchicalMassPrior);
    sampleEveryU(progress);
    sources.samplea_slice();
    updateBeta(progress);
    hierarchy.sweepDocuments();
    chain.compact();
  }

 protected:
  SuperposedSampler(Inputs& inputs, Random& rng, Split split, Rows<double> q,
                    std::vector<double> qq)
      : HierarchicalCollapsedSampler(inputs, rng, kDocuments, split, std::move(q), std::move(qq)) {}

 private:
  static constexpr NggDocuments::Settings kDocuments{.initialMg = kInitialGroupMass,
                                                     .index = &Chain::a,
                                                     .wordCountOffset = 0,
                                                     .logU = kLogAuxiliaryBounds};
};

}  // namespace ngg
