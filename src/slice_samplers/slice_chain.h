#pragma once

#include <vector>

#include "shared_model/chain.h"

namespace ngg {

// The state of a slice sampler. Every slot has an explicit jump; the slots in use are the topics
// that the last compaction kept, followed by the new jumps, which have no customers yet.
struct SliceChain : Chain {
  SliceChain(Inputs& inputs, Random& random)
      : Chain(inputs, random), L(nS), maxExJ(inputs.maxExJ), Kprint(slots.K_t) {
    slots.attach(JJ);
  }

  std::vector<double> JJ;  // [k] jump of a slot
  std::vector<double> L;   // [s] truncation level: smaller jumps enter only through an integral
  const int maxExJ;
  int Kprint;  // the topics that the last compaction kept, which are printed and saved

  // Removes the slots without customers.
  void compact() {
    slots.compact([&](int k) { return slots.nj[k] >= 1; });
    Kprint = slots.K_t;
  }

  // A free slot never takes a customer. One is drawn only when all weights are zero.
  int destination(int from, int drawn) const { return slots.K_id[drawn] >= 0 ? drawn : from; }
};

// Stands for every document or group where a function takes one of them.
inline constexpr int kEveryUnit = -1;

// Calls visit(unit) for the one unit, or for all in order.
template <class Visit>
void forUnits(int unit, int units, Visit visit) {
  if (unit >= 0) return visit(unit);
  for (int each = 0; each < units; ++each) visit(each);
}

}  // namespace ngg
