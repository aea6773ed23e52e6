// Two periods thin NGG sources; each document is an NGG measure over its period's. The presence
// probabilities and the index are fixed.
#include "collapsed_samplers/collapsed_sampler_base.h"
#include "collapsed_samplers/two_period_sources.h"
#include "shared_model/ngg_documents.h"

namespace ngg {
namespace {

// The index is given as a pointer to member, which a constant can hold before any chain exists.
constexpr NggDocuments::Settings kDocuments{.initialMg = kInitialGroupMass,
                                            .index = &Chain::a_b,
                                            .wordCountOffset = 0,
                                            .logU = kTwoPeriodLogAuxiliaryBounds};

class HierThinnedCollapsedTwoPeriod final
    : public HierarchicalCollapsedSampler<TwoPeriodSources, NggDocuments> {
 public:
  HierThinnedCollapsedTwoPeriod(Inputs& inputs, Random& rng)
      : HierarchicalCollapsedSampler(inputs, rng, kDocuments, Split::kEveryGroup, inputs.q) {}

  void sweep(Progress& progress) override {
    // Must come before the update of U: uterms reads sumzj, which sampleJ sets from the customer
    // counts that the previous sweep left. As this sweep calls neither samplea_slice nor sampleQ,
    // sumzj is all that it needs from the jumps.
    sources.sampleJ();
    sources.sampleEveryM(kHierarchicalMassPrior, progress);
    sampleEveryU(progress);
    updateBeta(progress);
    iterationLine(progress);
    hierarchy.sweepDocuments();
    chain.compact();
  }
};

}  // namespace

// Other samplers define a function of this same name and signature, so a program can link just one
// of them.
SamplerDefinition samplerDefinition() {
  return {.layout = hierarchicalCollapsedLayout(),
          .q = RoleOfQ::kKeepProbability,
          .twoPeriods = true,
          .fields = hierarchicalCollapsedFields(),
          .timed = true,
          .start = start<HierThinnedCollapsedTwoPeriod>};
}

}  // namespace ngg
