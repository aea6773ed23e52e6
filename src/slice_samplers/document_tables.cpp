/*
 * Gives each document table a slice variable below its slot's jump, and finds the smallest one per
 * source. The slices carry no labels: forEachTable fixes their order, for writing and reading
 * alike. A sweep redraws words and tables through the shared documents code, so the slices must be
 * drawn again before they are next read.
 */
#include "slice_samplers/document_tables.h"

#include <algorithm>
#include <limits>

namespace ngg {

DocumentTables::DocumentTables(SliceChain& chain, Inputs& inputs, Settings settings)
    : documents(chain, inputs,
                {.initialMg = 1.0,
                 .index = &Chain::a_b,
                 .wordCountOffset = settings.wordCountOffset,
                 .logU = kLogAuxiliaryBounds}),
      us(chain.units),
      chain_(chain) {}

template <class Visit>
void DocumentTables::forEachTable(int g, Visit visit) const {
  // Table counts {2, 0, 1} for a document visit slots 0, 0 and 2.
  for (const int d : documents.G_idx[g]) {
    for (int k = 0; k < chain_.slots.K_t; ++k) {
      for (int table = 0; table < documents.nd_tk[d][k]; ++table) visit(k);
    }
  }
}

void DocumentTables::SampleUS(int group) {
  forUnits(group, chain_.units, [&](int g) {
    us[g].clear();
    forEachTable(g, [&](int k) { us[g].push_back(chain_.rng.uniform() * chain_.JJ[k]); });
  });
}

std::vector<double> DocumentTables::smallestSlices() const {
  // A source without tables keeps infinity.
  std::vector<double> smallest(chain_.nS, std::numeric_limits<double>::infinity());
  for (int g = 0; g < chain_.units; ++g) {
    // Advances once per table, so the table counts must be those that SampleUS saw.
    auto slice = us[g].begin();
    forEachTable(g, [&](int k) {
      double& least = smallest[chain_.slots.K_id[k]];
      least = std::min(least, *slice++);
    });
  }
  return smallest;
}

void DocumentTables::sweepDocuments() {
  struct ExplicitJumps {
    const SliceChain& chain;

    int destination(int from, int drawn) const { return chain.destination(from, drawn); }
    static bool firstWord(int /*d*/, int /*k*/, int /*tables*/) { return false; }
  };
  documents.sweep(ExplicitJumps{chain_});
}

void DocumentTables::describe(Sample& sample) const {
  documents.describe(sample, chain_.Kprint);
  // Groups differ in their number of tables, so each row is written with its own length.
  std::vector<int> tables;
  for (const std::vector<double>& slices : us) tables.push_back(length(slices));
  sample["us"] = cells(us, tables);
}

}  // namespace ngg
