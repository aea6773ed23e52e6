#pragma once

#include <span>

#include "shared_model/slot_table.h"

namespace ngg {

// Weighs the first weights.size() slots for a unit's next customer. A slot with customers weighs
// occupied(k). Of the others only `unseenSlot` has weight: it stands for all topics not seen yet.
template <class Occupied>
void predictiveWeights(const SlotTable& slots, Occupied occupied, int unseenSlot, double unseenMass,
                       std::span<double> weights) {
  for (int k = 0; k < length(weights); ++k) weights[k] = slots.nj[k] != 0 ? occupied(k) : 0;
  if (unseenSlot < length(weights)) weights[unseenSlot] = unseenMass;
}

// Divides by the sum of the weights and `outside`. Weights that are all zero stay so.
inline void normalise(std::span<double> weights, double outside = 0) {
  const double total = sum(weights) + outside;
  if (total == 0) return;
  for (double& weight : weights) weight /= total;
}

}  // namespace ngg
