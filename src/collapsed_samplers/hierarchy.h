#pragma once

#include "collapsed_samplers/source_level.h"
#include "shared_model/document_level.h"

namespace ngg {

// The groups in which a new topic takes its share of the unseen-topic mass.
enum class Split { kEveryGroup, kLinkedGroups };

// Joins the documents of a hierarchical collapsed sampler to its sources. The last slot in use is
// the new-topic slot: a word that is drawn to it creates a topic there.
class Hierarchy : Pinned {
 public:
  Hierarchy(CollapsedChain& chain, SourceLevel& sources, DocumentLevel& documents, Split split);

  // The groups' base weights, from the current state of the sources.
  void updateBeta();

  // Each document's u, words and tables, then Mg and the topic counts.
  void sweepDocuments() { documents_.sweep(*this); }

  // For DocumentLevel::sweep.
  static int destination(int /*from*/, int drawn) { return drawn; }
  bool firstWord(int d, int k, int tables);

 private:
  void openToLinkedGroups(int k);
  void createTopic(int k);

  CollapsedChain& chain_;
  SourceLevel& sources_;
  DocumentLevel& documents_;
  Split split_;
};

}  // namespace ngg
