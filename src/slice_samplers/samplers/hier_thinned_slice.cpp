// Groups thin the sources; each document is an NGG measure over its group's.
#include "slice_samplers/document_tables.h"
#include "slice_samplers/slice_sampler_base.h"
#include "slice_samplers/sourcewise_thinning.h"

namespace ngg {
namespace {

// Alternates between the thinning of the sources, the documents below the groups, and the group
// jumps. The keep probabilities and r are refreshed first, so the report and the base weights
// combine them with the previous sweep's jumps.
constexpr DocumentTables::Settings kDocuments{.wordCountOffset = 0};
// The density peaks at 0 and 1, which favours keeping nearly everything or nearly nothing.
constexpr BetaPrior kKeepPrior{0.5, 0.5};

class HierThinnedSlice final : public SliceSampler<SourcewiseThinning, DocumentTables> {
 public:
  HierThinnedSlice(Inputs& inputs, Random& rng) : SliceSampler(inputs, rng, kDocuments) {
    startJumpsAndSlices();
    model.sampleR_1();
  }

  void sweep(Progress& progress) override {
    model.sampleQ_betaMetropolis(kKeepPrior);
    model.sampleR_1();
    progress.sliceIteration(chain.Kprint, chain.a, [&] {
      model.updateBeta_1(customers.documents);
      return customers.documents.CalTrTeLik();
    });
    model.updateBeta(customers.documents);
    customers.sweepDocuments();
    // With prior shape 1 and rate 0, a group whose n_t is 50 gets a proposal of shape 1 + 50 - 1 =
    // 50, and a rate equal to its mass.
    progress.acceptanceRate("U", model.sampleAuxiliariesAndJumps(kFlatPrior));
    compactAndTruncate();
    model.appendNewJumps(progress, [&](int s) { return model.SimuPoiP_1(s); });
    model.sampleEveryM(kVaguePrior);
    model.samplea_slice();
  }
};

}  // namespace

SamplerDefinition samplerDefinition() {
  return {.layout = hierarchicalSliceLayout(),
          .q = RoleOfQ::kKeepProbability,
          .fields = hierarchicalSliceFields(),
          .timed = true,
          .start = start<HierThinnedSlice>};
}

}  // namespace ngg
