// Documents mix NGG sources, with weights that are resampled.
#include "collapsed_samplers/collapsed_sampler_base.h"
#include "collapsed_samplers/flat_mixed_sources.h"

namespace ngg {
namespace {

class MixedCollapsed final : public FlatCollapsedSampler<FlatMixedSources> {
 public:
  using FlatCollapsedSampler::FlatCollapsedSampler;

  void sweep(Progress& progress) override {
    // Reports before anything is resampled, so the line shows the state that the previous sweep
    // left, or the starting state in the first one. calPerp goes in as a callable, which leaves it
    // to the callee whether and when to compute it.
    progress.flatCollapsedIteration(chain.topicCount(), sources.a[0],
                                    [&] { return tokens.calPerp(); });
    sources.sampleEveryM(kFlatMassPrior);
    sources.sampleEveryU();
    sources.sampleQ(kWeightPrior);
    sources.samplea_slice(FlatMixedSources::Mode::kSharedIndex);
    tokens.sweepTokens();
    tokens.compact();
  }
};

}  // namespace

SamplerDefinition samplerDefinition() {
  return {.layout = flatCollapsedLayout(),
          .q = RoleOfQ::kMixingWeight,
          .fields = flatCollapsedFields(),
          .start = start<MixedCollapsed>};
}

}  // namespace ngg
