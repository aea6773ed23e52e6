// Documents thin the sources, with keep probabilities under a Beta prior that is itself resampled.
#include "slice_samplers/slice_sampler_base.h"
#include "slice_samplers/sourcewise_thinning.h"

namespace ngg {
namespace {

// Samples thinned documents while the prior of the keep probabilities moves with the chain. Each
// sweep goes from q and r through the words to the auxiliaries and jumps, then swaps the slots
// without customers for new jumps and finishes with M and the index.
constexpr double kAqPriorShape = 11;

class ThinnedSliceHyper final : public SliceSampler<SourcewiseThinning, FlatTokens> {
 public:
  ThinnedSliceHyper(Inputs& inputs, Random& rng)
      : SliceSampler(inputs, rng), keepPrior_(rng, kAqPriorShape) {
    startJumpsAndSlices();
    model.sampleR_1();
  }

  void sweep(Progress& progress) override {
    model.sampleQ_beta(keepPrior_);
    progress.acceptanceRate("Q", 0);  // a Gibbs step, which counts nothing
    model.sampleR_1();
    progress.sliceIteration(chain.Kprint, chain.a, [&] { return model.calPerp(customers); });
    customers.sweepWords(model);
    progress.acceptanceRate("U", model.sampleAuxiliariesAndJumps(kVaguePrior));
    compactAndTruncate();
    model.appendNewJumps(progress, [&](int s) { return model.SimuPoiP_1(s); });
    model.sampleEveryM(kVaguePrior);
    // Conditions on the M drawn just above; the new index first shows in the next sweep's report.
    model.samplea_slice();
  }

 private:
  // A member, so that the hyperparameters carry over from one sweep to the next.
  BetaHyperparameters keepPrior_;
};

}  // namespace

SamplerDefinition samplerDefinition() {
  return {.layout = flatSliceLayout().ignoring({"K_ct"}),
          .q = RoleOfQ::kKeepProbability,
          .fields = flatSliceFields(),
          .start = start<ThinnedSliceHyper>};
}

}  // namespace ngg
