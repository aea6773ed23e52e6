// What a sampler supplies to the run frame.
#pragma once

#include <memory>
#include <utility>

#include "run_frame/inputs.h"
#include "run_frame/layout.h"
#include "run_frame/progress.h"
#include "run_frame/sample.h"
#include "toolkit/random.h"

namespace ngg {

// For the parts of a chain, which refer to each other and so must stay where they are.
class Pinned {
 public:
  Pinned() = default;
  Pinned(const Pinned&) = delete;
  Pinned& operator=(const Pinned&) = delete;

 protected:
  ~Pinned() = default;
};

// One chain. Its constructor builds the initial state.
class Sampler : Pinned {
 public:
  virtual ~Sampler() = default;

  virtual void sweep(Progress& progress) = 0;
  virtual void describe(Sample& sample) const = 0;

  // Called between sweeps now and then, to rid running sums of their rounding.
  virtual void rebuildSums() {}
};

// What the input q means, which decides its shape and its range.
enum class RoleOfQ {
  kKeepProbability,      // [unit][s], in [0, 1]
  kMixingWeight,         // [unit][s], not negative
  kLinkWeight,           // [unit][s]; 0 or less marks a missing link
  kSlotKeepProbability,  // [k], in [0, 1]
  kSlotShape,            // [k], not negative
};

struct SamplerDefinition {
  Layout layout;
  RoleOfQ q;
  bool twoPeriods = false;  // there must be exactly two units
  Names fields;
  bool timed = false;  // has the fourth output, elapsedTime
  std::unique_ptr<Sampler> (*start)(Inputs inputs, Random& rng);
};

template <class Concrete>
std::unique_ptr<Sampler> start(Inputs inputs, Random& rng) {
  return std::make_unique<Concrete>(inputs, rng);  // its parts move what they keep out of `inputs`
}

// Each module links exactly one sampler's file, which defines this.
SamplerDefinition samplerDefinition();

}  // namespace ngg
