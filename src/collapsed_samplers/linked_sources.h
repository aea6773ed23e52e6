#pragma once

#include "collapsed_samplers/ngg_sources.h"
#include "toolkit/arms.h"

namespace ngg {

// The NGG sources of the scaled and the superposed samplers. This is all that they change.
class LinkedSources final : public NggSources {
 public:
  using NggSources::NggSources;

  // A weight of 0 or less is a missing link: the group's words cannot take the source's topics.
  bool linked(int unit, int s) const override { return aux.q()[unit][s] > 0; }

  // The unseen topics sit in the new-topic slot even if an earlier slot has no tables.
  int unseenSlot() const override { return chain_.slots.K_t - 1; }

  // The source draw and uterms use the documents' index a_b, not a.
  double sourceWeight(int unit, int s) const override { return unseenMassAt(unit, s, chain_.a_b); }

  // Only links are resampled, and the density lacks the Jacobian of the logarithm.
  void sampleQ(GammaPrior prior) override {
    for (int g = 0; g < chain_.units; ++g) {
      for (int s = 0; s < chain_.nS; ++s) {
        if (!linked(g, s)) continue;
        const auto density = qterms(g, s, {prior.shape - 1, prior.rate});
        aux.setQ(g, s, std::exp(armsSample(density, std::log(aux.q()[g][s]), kLogWeightBounds)));
      }
    }
  }

 private:
  double sourceTermInU(int s, double W) const override { return sourceTermAt(s, W, chain_.a_b); }
};

}  // namespace ngg
