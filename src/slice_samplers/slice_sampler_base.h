#pragma once

#include "slice_samplers/slice_chain.h"

namespace ngg {

// What a slice sampler is made of: the chain, a Model of its sources and units, and the Customers
// that carry the slice variables (FlatTokens or DocumentTables).
template <class Model, class Customers>
class SliceSampler : public Sampler {
 public:
  void describe(Sample& sample) const override {
    chain.describe(sample, chain.Kprint);
    customers.describe(sample);
    model.describe(sample);
  }

  void rebuildSums() override { model.aux.rebuild(); }

 protected:
  template <class... Settings>
  SliceSampler(Inputs& inputs, Random& rng, const Settings&... customerSettings)
      : chain(inputs, rng), model(chain, inputs), customers(chain, inputs, customerSettings...) {}

  void drawSlicesAndLevels() {
    customers.SampleUS();
    model.SampleL(customers.smallestSlices());
  }

  void startJumpsAndSlices() {
    model.drawInitialJumps();
    drawSlicesAndLevels();
    model.CalIntegral();
  }

  void compactAndTruncate() {
    chain.compact();
    drawSlicesAndLevels();
    model.CalIntegral();
  }

  SliceChain chain;
  Model model;
  Customers customers;
};

}  // namespace ngg
