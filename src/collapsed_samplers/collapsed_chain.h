#pragma once

#include "shared_model/chain.h"

namespace ngg {

// The state of a collapsed sampler. The jumps are integrated out, and one *new-topic slot* stands
// for all topics not seen yet.
struct CollapsedChain : Chain {
  // Starts with the input's slots up to the last that has words. Attach what follows the slots,
  // then call compact().
  CollapsedChain(Inputs& inputs, Random& random)
      : CollapsedChain(inputs, random, inputs.trimmedTopicCount()) {}

  // The number of topics that is printed and saved.
  int topicCount() const { return K_c.back(); }

  // Removes the slots without words, but never the last slot in use. A free slot follows that.
  void compact();

  // Takes the slot after the last into use, and makes sure of a free one after that.
  void appendSlot();

 private:
  CollapsedChain(Inputs& inputs, Random& random, int topics);
  void provideSpareSlot();
};

}  // namespace ngg
