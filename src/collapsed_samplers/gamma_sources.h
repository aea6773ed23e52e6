#pragma once

#include <cmath>
#include <utility>

#include "collapsed_samplers/mixed_sources.h"

namespace ngg {

// Mixed sources that are gamma processes, with the Lévy intensity M[s] e^(-x) / x.
class GammaSources final : public MixedSources {
 public:
  GammaSources(CollapsedChain& chain, Rows<double> q) : MixedSources(chain, std::move(q)) {}

  // Unlike those of NGG sources, these weights are not divided by 1 + sumQU[s].
  double discount(int /*s*/) const override { return 0; }
  double topicFactor(int unit, int s) const override { return aux.weight(unit, s); }
  double unseenMass(int unit, int s) const override { return aux.weight(unit, s) * chain_.M[s]; }

 private:
  double laplaceExponent(int s) const override { return std::log(1 + aux.sumQU(s)); }
  double sourceTerm(int s, double W) const override {
    return (chain_.slots.n[s] + chain_.M[s]) * std::log(W);
  }
};

}  // namespace ngg
