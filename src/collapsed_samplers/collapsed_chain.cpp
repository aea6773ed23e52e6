#include "collapsed_samplers/collapsed_chain.h"

#include <algorithm>

namespace ngg {

CollapsedChain::CollapsedChain(Inputs& inputs, Random& random, int topics) : Chain(inputs, random) {
  // What the caller put beyond the topics is padding, such as the source 0 of a short K_id.
  std::fill(slots.K_id.begin() + topics, slots.K_id.end(), -1);
  std::fill(slots.nj.begin() + topics, slots.nj.end(), 0);
  for (std::vector<int>& customers : slots.nj_t) {
    std::fill(customers.begin() + topics, customers.end(), 0);
  }
  slots.K_t = topics;
}

void CollapsedChain::compact() {
  slots.compact([&](int k) { return slots.words.sum_mu(k) != 0 || k == slots.K_t - 1; });
  provideSpareSlot();
}

void CollapsedChain::appendSlot() {
  ++slots.K_t;
  provideSpareSlot();
}

void CollapsedChain::provideSpareSlot() {
  slots.reserve(slots.K_t + 1);
  slots.words.index(slots.K_t + 1);
}

}  // namespace ngg
