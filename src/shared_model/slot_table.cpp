/*
 * Takes over the slot arrays and grows or compacts them together through the followers that attach
 * registers, with the word counts handled apart.
 */
#include "shared_model/slot_table.h"

#include <climits>
#include <new>
#include <utility>

namespace ngg {

SlotTable::SlotTable(Inputs& inputs)
    : K_t(inputs.Kcap),
      Kcap(inputs.Kcap),
      K_id(std::move(inputs.K_id)),
      nj(std::move(inputs.nj)),
      nj_t(std::move(inputs.nj_t)),
      n(std::move(inputs.n)),
      n_ts(std::move(inputs.n_ts)),
      s(std::move(inputs.s)),
      words(std::move(inputs.mu), std::move(inputs.sum_mu), inputs.eta) {
  attach(K_id, -1);
  attach(nj);
  attach(nj_t);
}

int SlotTable::firstEmpty(int from) const {
  while (from < K_t && nj[from] != 0) ++from;
  return from;
}

bool SlotTable::reserve(int slots) {
  if (slots <= Kcap) return false;
  // Keeps the doubling below from overflowing an int. From a capacity of 100, a need for 250 gives
  // 400.
  if (slots > INT_MAX / 4) throw std::bad_alloc();
  while (Kcap < slots) Kcap *= 2;
  words.grow(Kcap);
  for (const Follower& follower : followers_) follower.grow();
  return true;
}

void SlotTable::compactBy(const Compaction& compaction) {
  words.compact(compaction);
  if (compaction.kept() == K_t) return;
  for (const Follower& follower : followers_) follower.compact(compaction);
  K_t = compaction.kept();
  // If only trailing slots went, the labels still hold. Keeping slots 0, 1 and 3 of four instead
  // turns label 3 into 2.
  if (compaction.firstMoved == K_t) return;
  for (std::vector<int>& labels : s) {
    // A label on a removed slot would become -1, so a slot that still has tokens must be kept.
    for (int& label : labels) label = compaction.newLabel[label];
  }
}

}  // namespace ngg
