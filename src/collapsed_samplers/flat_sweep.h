#pragma once

#include <vector>

#include "collapsed_samplers/source_level.h"

namespace ngg {

// The tokens of a flat collapsed sampler. They choose among slots 0 .. K_t inclusive, and the first
// of these without tokens is the new-topic slot, so an emptied topic is reused before slot K_t.
class FlatSweep : Pinned {
 public:
  FlatSweep(CollapsedChain& chain, SourceLevel& sources);

  void sweepTokens();
  void compact();  // and counts the topics
  Perplexity calPerp();

  // For Chain::reassignTokens, within the current document.
  double prior(int k) const;
  void leave(int k);
  int draw(int /*i*/, int w, int /*from*/) { return chain_.tokenDraw.draw(w, chain_.rng); }
  void join(int k);

 private:
  void startDocument(int d);
  void weighAllSlots();
  void closeTopic(int k);
  void openTopic(int k);

  CollapsedChain& chain_;
  SourceLevel& sources_;
  int newTopicSlot_ = 0;

  // What the sources say for the current document; it holds for all its tokens.
  int d_ = 0;
  std::vector<double> discount_;     // [s]
  std::vector<double> topicFactor_;  // [s]
  double unseenMass_ = 0;
};

}  // namespace ngg
