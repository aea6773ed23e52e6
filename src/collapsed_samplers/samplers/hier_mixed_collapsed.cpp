// Groups mix NGG sources with fixed weights; each document is an NGG measure over its group's.
#include "collapsed_samplers/collapsed_sampler_base.h"
#include "collapsed_samplers/ngg_sources.h"
#include "shared_model/ngg_documents.h"

namespace ngg {
namespace {

// The documents take their index from a_b, whereas samplea_slice draws the sources' jumps with a.
constexpr NggDocuments::Settings kDocuments{.initialMg = kInitialGroupMass,
                                            .index = &Chain::a_b,
                                            .wordCountOffset = 0,
                                            .logU = kLogAuxiliaryBounds};

class HierMixedCollapsed final : public HierarchicalCollapsedSampler<NggSources, NggDocuments> {
 public:
  HierMixedCollapsed(Inputs& inputs, Random& rng)
      : HierarchicalCollapsedSampler(inputs, rng, kDocuments, Split::kEveryGroup, inputs.q) {}

  // The base weights depend on M, u and the index, so updateBeta follows those draws and precedes
  // the documents that use it. Compacting comes last, when words have left their slots; it keeps
  // the last slot in use even without words, because Hierarchy needs it for new topics.
  void sweep(Progress& progress) override {
    sources.sampleEveryM(kHierarchicalMassPrior, progress);
    sampleEveryU(progress);
    sources.samplea_slice();
    updateBeta(progress);
    iterationLine(progress);
    hierarchy.sweepDocuments();
    chain.compact();
  }
};

}  // namespace

SamplerDefinition samplerDefinition() {
  return {.layout = hierarchicalCollapsedLayout(),
          .q = RoleOfQ::kMixingWeight,
          .fields = hierarchicalCollapsedFields(),
          .start = start<HierMixedCollapsed>};
}

}  // namespace ngg
