// Documents thin the sources, with keep probabilities under a fixed Beta prior and a fixed index.
#include "slice_samplers/slice_sampler_base.h"
#include "slice_samplers/sourcewise_thinning.h"

namespace ngg {
namespace {

// Samples thinned documents under a Beta(0.5, 0.5) prior that stays the same throughout. q and r
// are redrawn before the report and the word step; auxiliaries, jumps and slots follow, and M
// comes last. No step updates the index, so a keeps its starting value.
constexpr BetaPrior kKeepPrior{0.5, 0.5};

class ThinnedSliceFixedPrior final : public SliceSampler<SourcewiseThinning, FlatTokens> {
 public:
  ThinnedSliceFixedPrior(Inputs& inputs, Random& rng) : SliceSampler(inputs, rng) {
    startJumpsAndSlices();
    model.sampleR_1();
  }

  void sweep(Progress& progress) override {
    model.sampleQ_beta(kKeepPrior);
    progress.acceptanceRate("Q", 1);  // every draw is stored
    model.sampleR_1();
    progress.sliceIteration(chain.Kprint, chain.a, [&] { return model.calPerp(customers); });
    customers.sweepWords(model);
    // The prior's rate of 0.1 keeps the proposal's rate positive even for a document whose mass is
    // 0.
    progress.acceptanceRate("U", model.sampleAuxiliariesAndJumps(kVaguePrior));
    compactAndTruncate();
    model.appendNewJumps(progress, [&](int s) { return model.SimuPoiP_1(s); });
    model.sampleEveryM(kVaguePrior);
  }
};

}  // namespace

SamplerDefinition samplerDefinition() {
  return {.layout = flatSliceLayout().followedBy("unused").ignoring({"K_ct", "unused"}),
          .q = RoleOfQ::kKeepProbability,
          .fields = flatSliceFields(),
          .timed = true,
          .start = start<ThinnedSliceFixedPrior>};
}

}  // namespace ngg
