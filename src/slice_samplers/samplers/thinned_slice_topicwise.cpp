// Documents thin the sources, with one keep probability per topic and a fixed index.
#include "slice_samplers/slice_sampler_base.h"
#include "slice_samplers/topicwise_thinning.h"

namespace ngg {
namespace {

class ThinnedSliceTopicwise final : public SliceSampler<TopicwiseThinning, FlatTokens> {
 public:
  ThinnedSliceTopicwise(Inputs& inputs, Random& rng) : SliceSampler(inputs, rng) {
    startJumpsAndSlices();
    model.sampleR();
  }

  void sweep(Progress& progress) override {
    model.sampleQ_beta();
    progress.acceptanceRate("Q", 0);  // a Gibbs step, which counts nothing
    model.sampleR();
    customers.sweepWords(model);
    progress.sliceIteration(chain.Kprint, chain.a, [&] { return model.calPerp(customers); });
    progress.acceptanceRate("U", model.sampleAuxiliariesAndJumps(kFlatPrior));
    compactAndTruncate();
    model.appendNewJumps(progress, [&](int s) { return model.SimuPoiP(s); });
    model.sampleEveryM(kVaguePrior);
  }
};

}  // namespace

SamplerDefinition samplerDefinition() {
  return {.layout = flatSliceLayout().ignoring({"K_ct"}),
          .q = RoleOfQ::kSlotKeepProbability,
          .fields = flatSliceFields(),
          .start = start<ThinnedSliceTopicwise>};
}

}  // namespace ngg
