// Every document scales every topic by a Gamma weight of its own.
#include "slice_samplers/gamma_weighted_model.h"
#include "slice_samplers/slice_sampler_base.h"

namespace ngg {
namespace {

// Drives a flat-token slice sampler: each sweep settles the weights and jumps, updates M and the
// index, and only then redraws the slices and reassigns the words. It ends by compacting and
// appending new jumps, which the next sweep's word step can fill.
constexpr int kWeightRounds = 3;

class GammaWeightedSlice final : public SliceSampler<GammaWeightedModel, FlatTokens> {
 public:
  GammaWeightedSlice(Inputs& inputs, Random& rng) : SliceSampler(inputs, rng) {
    startJumpsAndSlices();
    model.drawPriorR(0, chain.slots.Kcap);
    model.sampleR();
  }

  void sweep(Progress& progress) override {
    for (int round = 0; round < kWeightRounds; ++round) {
      model.sampleQ();
      model.sampleR();
      model.sampleJ();
    }
    // Counts slots up to K_t, so the new jumps from the end of the previous sweep count too.
    model.sampleEveryM(kVaguePrior);
    model.samplea_slice();
    drawSlicesAndLevels();
    customers.sweepWords(model);
    progress.sliceIteration(chain.Kprint, chain.a, [&] { return model.CalTrTeLik(customers); });
    progress.acceptanceRate("U", model.sampleEveryU(kFlatPrior));
    compactAndTruncate();
    model.appendNewJumps(progress, [&](int s) { return model.SimuPoiP_1(s); });
  }
};

}  // namespace

SamplerDefinition samplerDefinition() {
  return {.layout = flatSliceLayout().ignoring({"K_ct"}),
          .q = RoleOfQ::kSlotShape,
          .fields = flatSliceFields(),
          .start = start<GammaWeightedSlice>};
}

}  // namespace ngg
