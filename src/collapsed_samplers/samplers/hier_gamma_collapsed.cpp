// Groups mix gamma processes with fixed weights; each document is a Dirichlet process over its
// group's measure. There is no index.
#include "collapsed_samplers/collapsed_sampler_base.h"
#include "collapsed_samplers/dirichlet_documents.h"
#include "collapsed_samplers/gamma_sources.h"

namespace ngg {
namespace {

class HierGammaCollapsed final
    : public HierarchicalCollapsedSampler<GammaSources, DirichletDocuments> {
 public:
  HierGammaCollapsed(Inputs& inputs, Random& rng)
      : HierarchicalCollapsedSampler(inputs, rng, kInitialGroupMass, Split::kEveryGroup, inputs.q) {
  }

  void sweep(Progress& progress) override {
    sources.sampleEveryM(kHierarchicalMassPrior, progress);
    sampleEveryU(progress);
    updateBeta(progress);
    iterationLine(progress);
    hierarchy.sweepDocuments();
    chain.compact();
  }
};

}  // namespace

SamplerDefinition samplerDefinition() {
  return {.layout = hierarchicalCollapsedLayout().without({"a", "gamma_a"}),
          .q = RoleOfQ::kMixingWeight,
          .fields = without(hierarchicalCollapsedFields(), {"a", "a_b", "u"}),
          .start = start<HierGammaCollapsed>};
}

}  // namespace ngg
