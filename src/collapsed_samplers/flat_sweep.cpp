/*
 * Moves the tokens of one document after another between topic slots. startDocument caches the
 * sources' terms, from which prior weighs a slot, so it must run before weights are set. The
 * callbacks leave and join keep the slot counts, K_c and K_ct in step, and open or close topics as
 * slots fill and empty.
 */
#include "collapsed_samplers/flat_sweep.h"

#include <utility>

#include "shared_model/perplexity.h"

namespace ngg {

FlatSweep::FlatSweep(CollapsedChain& chain, SourceLevel& sources)
    : chain_(chain), sources_(sources), discount_(chain.nS), topicFactor_(chain.nS) {
  compact();
}

void FlatSweep::sweepTokens() {
  for (int d = 0; d < chain_.units; ++d) {
    startDocument(d);
    weighAllSlots();
    chain_.reassignTokens(d, *this);
  }
}

Perplexity FlatSweep::calPerp() {
  return scoreDocuments(chain_, chain_.slots.K_t + 1, [&](int d, std::span<double> weights) {
    startDocument(d);
    for (int k = 0; k < length(weights); ++k) weights[k] = prior(k);
  });
}

void FlatSweep::startDocument(int d) {
  d_ = d;
  newTopicSlot_ = sources_.unseenSlot();
  for (int s = 0; s < chain_.nS; ++s) {
    discount_[s] = sources_.discount(s);
    topicFactor_[s] = sources_.topicFactor(d, s);
  }
  unseenMass_ = sources_.totalUnseenMass(d);
}

void FlatSweep::weighAllSlots() {
  chain_.tokenDraw.setPriors(chain_.slots.K_t + 1, [this](int k) { return prior(k); });
}

double FlatSweep::prior(int k) const {
  const SlotTable& slots = chain_.slots;
  // Only one empty slot carries the unseen mass, so it is not counted twice.
  if (slots.nj[k] == 0) return k == newTopicSlot_ ? unseenMass_ : 0;
  const int s = slots.K_id[k];
  return (slots.nj[k] - discount_[s]) * topicFactor_[s];
}

void FlatSweep::leave(int k) {
  SlotTable& slots = chain_.slots;
  slots.countCustomers(d_, k, -1);
  chain_.K_c[d_] -= static_cast<int>(slots.nj_t[d_][k] == 0);
  if (slots.nj[k] == 0) closeTopic(k);
}

void FlatSweep::join(int k) {
  SlotTable& slots = chain_.slots;
  // The source is set before the first token is counted, just as leave clears it only after the
  // last is gone.
  if (slots.nj[k] == 0) openTopic(k);
  slots.countCustomers(d_, k, 1);
  chain_.K_c[d_] += static_cast<int>(slots.nj_t[d_][k] == 1);
}

void FlatSweep::closeTopic(int k) {
  --chain_.K_ct[std::exchange(chain_.slots.K_id[k], -1)];
  // The lowest empty slot takes new topics: if 7 had that role and 3 empties, 3 takes over and the
  // weight of 7 becomes 0.
  if (k < newTopicSlot_) chain_.tokenDraw.setPrior(std::exchange(newTopicSlot_, k), 0);
}

void FlatSweep::openTopic(int k) {
  SlotTable& slots = chain_.slots;
  slots.K_id[k] = sources_.drawSource(d_);
  ++chain_.K_ct[slots.K_id[k]];
  // Must precede firstEmpty, which needs a free slot beyond k.
  if (k == slots.K_t) chain_.appendSlot();
  newTopicSlot_ = slots.firstEmpty(k + 1);
  weighAllSlots();
}

void FlatSweep::compact() {
  chain_.compact();
  chain_.K_c.back() = chain_.slots.K_t;
}

}  // namespace ngg
