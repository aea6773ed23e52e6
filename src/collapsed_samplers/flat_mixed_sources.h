#pragma once

#include <span>
#include <vector>

#include "collapsed_samplers/ngg_sources.h"

namespace ngg {

// NGG sources that the documents mix directly. Each source has an index of its own, and u and q are
// slice sampled.
class FlatMixedSources final : public NggSources {
 public:
  enum class Mode { kSharedIndex, kIndexPerSource };

  FlatMixedSources(CollapsedChain& chain, Rows<double> q);

  std::vector<double> a;  // [s]

  double discount(int s) const override { return a[s]; }

  void sampleU(int unit) override;
  void sampleQ(GammaPrior prior) override;

  // Three ways to resample the index: by slice sampling, by a Metropolis step on its logit, and by
  // adaptive rejection given fresh jumps, which go into `jumps` (one place per slot in use).
  void samplea_slice(Mode mode);
  void samplea(Mode mode);
  void samplea_arms(std::span<double> jumps);

  // The log density of the shared index given the jumps of the slots with customers.
  double aterms(double x, std::span<const double> jumps) const;

  // Never rebuilt on a schedule; WeightedAuxiliaries keeps sumQU true by itself.
  void rebuildSums() override {}
  void describe(Sample& sample) const override;

 private:
  static constexpr int kEverySource = -1;

  double topicCount(int idx) const;
  double partitionLogLikelihood(int idx, double x) const;

  // Sets a[idx] = redraw(idx, a[idx]) for every source, or all of them to one shared redraw.
  template <class Redraw>
  void redrawIndex(Mode mode, Redraw redraw);
};

}  // namespace ngg
