// Two periods, each one bag of words, thin NGG sources. The presence probabilities and the index
// are fixed.
#include "collapsed_samplers/collapsed_sampler_base.h"
#include "collapsed_samplers/two_period_sources.h"

namespace ngg {
namespace {

class ThinnedCollapsedTwoPeriod final : public FlatCollapsedSampler<TwoPeriodSources> {
 public:
  using FlatCollapsedSampler::FlatCollapsedSampler;

  void sweep(Progress& progress) override {
    progress.flatCollapsedIteration(chain.topicCount(), chain.a, [&] { return tokens.calPerp(); });
    sources.sampleJ();
    sources.sampleEveryM(kFlatMassPrior);
    sources.sampleEveryU();
    tokens.sweepTokens();
    tokens.compact();
  }
};

}  // namespace

SamplerDefinition samplerDefinition() {
  return {.layout = flatCollapsedLayout(),
          .q = RoleOfQ::kKeepProbability,
          .twoPeriods = true,
          .fields = flatCollapsedFields(),
          .timed = true,
          .start = start<ThinnedCollapsedTwoPeriod>};
}

}  // namespace ngg
