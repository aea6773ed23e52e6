#pragma once

#include <cmath>
#include <vector>

#include "collapsed_samplers/source_level.h"
#include "shared_model/weighted_auxiliaries.h"

namespace ngg {

inline constexpr Bounds kLogWeightBounds{-20.0, 20.0};
inline constexpr GammaPrior kWeightPrior{1.0, 1.0};

// Units that mix the sources with the weights q. The units' u and q meet source s only in
// W = 1 + sumQU[s], so a subclass, which says what kind of measure a source is, supplies the
// source's term as a function of W.
class MixedSources : public SourceLevel {
 public:
  WeightedAuxiliaries aux;

  const std::vector<double>& auxiliaries() const override { return aux.u(); }
  const Rows<double>& q() const override { return aux.q(); }
  void rebuildSums() override { aux.rebuild(); }

  // Both by adaptive rejection sampling of the logarithm.
  void sampleU(int unit) override;
  virtual void sampleQ(GammaPrior prior);

  // The log density of x = log u[unit], as a function of x.
  auto uterms(int unit) {
    for (int s = 0; s < chain_.nS; ++s) others_[s] = aux.others(unit, s);
    return [this, unit](double x) {
      const double u = std::exp(x);
      double value = chain_.n_t[unit] * x;
      for (int s = 0; s < chain_.nS; ++s) {
        const double q = aux.q()[unit][s];
        if (q > 0) value -= sourceTermInU(s, 1 + others_[s] + q * u);
      }
      return value;
    };
  }

  // The log density of x = log q[unit][s], as a function of x.
  auto qterms(int unit, int s, GammaPrior prior) {
    return [=, this, others = aux.others(unit, s)](double x) {
      const double q = std::exp(x);
      return x * (chain_.slots.n_ts[unit][s] + prior.shape) - prior.rate * q -
             sourceTerm(s, 1 + others + q * aux.u()[unit]);
    };
  }

 protected:
  MixedSources(CollapsedChain& chain, Rows<double> q);

  // Minus the log of the factor that source s contributes to the posterior.
  virtual double sourceTerm(int s, double W) const = 0;
  virtual double sourceTermInU(int s, double W) const { return sourceTerm(s, W); }

  // Replaces every q by redraw(its log density, its logarithm), unit by unit.
  template <class Redraw>
  void redrawEveryQ(GammaPrior prior, Redraw redraw) {
    for (int unit = 0; unit < chain_.units; ++unit) {
      for (int s = 0; s < chain_.nS; ++s) {
        const double x = redraw(qterms(unit, s, prior), std::log(aux.q()[unit][s]));
        aux.setQ(unit, s, x == kLogWeightBounds.lower ? 0 : std::exp(x));
      }
    }
  }

 private:
  std::vector<double> others_;  // [s] sumQU without the unit of the latest uterms
};

}  // namespace ngg
