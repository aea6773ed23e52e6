// Documents mix the sources, with weights that are resampled.
#include "slice_samplers/mixed_model.h"
#include "slice_samplers/slice_sampler_base.h"

namespace ngg {
namespace {

// Resamples how strongly each document weighs each source, over one set of jumps that the
// documents share. A sweep updates those weights, reports, reassigns the words, then redraws
// auxiliaries and jumps before it replaces the empty slots and updates M and the index.
constexpr GammaPrior kWeightPrior{1.0, 1.0};

class MixedSlice final : public SliceSampler<MixedModel, FlatTokens> {
 public:
  MixedSlice(Inputs& inputs, Random& rng) : SliceSampler(inputs, rng) { startJumpsAndSlices(); }

  void sweep(Progress& progress) override {
    progress.acceptanceRate("Q", model.sampleQ(kWeightPrior));
    progress.sliceIteration(chain.Kprint, chain.a, [&] { return model.CalTrTeLik(customers); });
    customers.sweepWords(model);
    progress.acceptanceRate("U", model.sampleAuxiliariesAndJumps(kVaguePrior));
    // Emptied topics and untaken new jumps both have nj 0 and go: if 9 of 40 slots are occupied,
    // 25 appended jumps then give K_t = 34 while Kprint stays 9.
    compactAndTruncate();
    model.appendNewJumps(progress, [&](int s) { return model.SimuPoiP(s); });
    model.sampleEveryM(kVaguePrior);
    model.samplea_slice();
  }
};

}  // namespace

SamplerDefinition samplerDefinition() {
  return {.layout = flatSliceLayout(),
          .q = RoleOfQ::kMixingWeight,
          .fields = without(flatSliceFields(), {"r"}),
          .start = start<MixedSlice>};
}

}  // namespace ngg
