// Groups mix the NGG sources that they are linked to, with weights that are resampled; qq scales
// the sources' masses.
#include "collapsed_samplers/collapsed_sampler_base.h"
#include "collapsed_samplers/linked_sources.h"
#include "shared_model/ngg_documents.h"

namespace ngg {
namespace {

constexpr NggDocuments::Settings kDocuments{.initialMg = kInitialGroupMass,
                                            .index = &Chain::a,
                                            .wordCountOffset = -1,
                                            .logU = kLogAuxiliaryBounds};

class HierMixedCollapsedScaled final
    : public HierarchicalCollapsedSampler<LinkedSources, NggDocuments> {
 public:
  // With kLinkedGroups, a group not linked to a new topic's source gives that topic a base weight
  // of 0 and passes its whole unseen mass to the next slot.
  HierMixedCollapsedScaled(Inputs& inputs, Random& rng)
      : HierarchicalCollapsedSampler(inputs, rng, kDocuments, Split::kLinkedGroups, inputs.q,
                                     inputs.qq) {}

  void sweep(Progress& progress) override {
    // Reports on the state before this sweep's draws. The scoring callback updates beta itself, as
    // the last compaction may have moved slots.
    iterationLine(progress);
    sources.sampleEveryM(kHierarchicalMassPrior);
    sampleEveryU(progress);
    // Follows the draws of u, which the density of q reads. A link is never lost here, since the
    // exponential of a bounded draw stays above 0.
    sources.sampleQ(kWeightPrior);
    progress.finished("sampling q");
    sources.samplea_slice();
    updateBeta(progress);
    hierarchy.sweepDocuments();
    chain.compact();
  }
};

}  // namespace

SamplerDefinition samplerDefinition() {
  return {.layout = hierarchicalCollapsedLayout().followedBy("qq"),
          .q = RoleOfQ::kLinkWeight,
          .fields = hierarchicalCollapsedFields(),
          .start = start<HierMixedCollapsedScaled>};
}

}  // namespace ngg
