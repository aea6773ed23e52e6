#pragma once

#include <vector>

#include "shared_model/ngg_documents.h"
#include "slice_samplers/slice_chain.h"

namespace ngg {

// The customers of a hierarchical slice sampler: the tables of the documents. Their slice variables
// only set the truncation levels; a word may take any slot in use.
class DocumentTables : Pinned {
 public:
  struct Settings {
    int wordCountOffset;  // uuterms sees nw[d] + this many words
  };

  DocumentTables(SliceChain& chain, Inputs& inputs, Settings settings);

  NggDocuments documents;
  Rows<double> us;  // [g] slice variables of a group's tables: by document, then by slot

  // us ~ Uniform(0, jump of the table's slot).
  void SampleUS(int group = kEveryUnit);
  std::vector<double> smallestSlices() const;

  // Each document's u, words and tables, then Mg and the topic counts.
  void sweepDocuments();

  void describe(Sample& sample) const;

 private:
  // Calls visit(k) with the slot of each table of a group, in the order of `us`.
  template <class Visit>
  void forEachTable(int g, Visit visit) const;

  SliceChain& chain_;
};

}  // namespace ngg
