// Groups mix the sources with fixed weights; each document is an NGG measure over its group's.
#include "slice_samplers/document_tables.h"
#include "slice_samplers/mixed_model.h"
#include "slice_samplers/slice_sampler_base.h"

namespace ngg {
namespace {

// Runs a two-level sampler: the group jumps give base weights, the documents are resampled against
// those, and the group-level updates follow. No step here updates q, so the mixing weights keep
// their starting values.
constexpr DocumentTables::Settings kDocuments{.wordCountOffset = -1};

class HierMixedSlice final : public SliceSampler<MixedModel, DocumentTables> {
 public:
  HierMixedSlice(Inputs& inputs, Random& rng) : SliceSampler(inputs, rng, kDocuments) {
    startJumpsAndSlices();
  }

  void sweep(Progress& progress) override {
    progress.sliceIteration(chain.Kprint, chain.a, [&] {
      model.updateBeta_1(customers.documents);
      return customers.documents.CalTrTeLik();
    });
    // Must follow the report, whose callable puts the predictive weights into the same documents
    // object that sweepDocuments works on.
    model.updateBeta(customers.documents);
    customers.sweepDocuments();
    // Over two passes, 15 accepted moves among 10 groups give a rate of 15 / 20 = 0.75.
    progress.acceptanceRate("U", model.sampleAuxiliariesAndJumps(kVaguePrior));
    compactAndTruncate();
    model.appendNewJumps(progress, [&](int s) { return model.SimuPoiP(s); });
    model.sampleEveryM(kVaguePrior);
    model.samplea_slice();
  }
};

}  // namespace

SamplerDefinition samplerDefinition() {
  return {.layout = hierarchicalSliceLayout(),
          .q = RoleOfQ::kMixingWeight,
          .fields = without(hierarchicalSliceFields(), {"r"}),
          .start = start<HierMixedSlice>};
}

}  // namespace ngg
