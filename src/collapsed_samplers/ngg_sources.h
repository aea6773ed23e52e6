#pragma once

#include <vector>

#include "collapsed_samplers/mixed_sources.h"

namespace ngg {

// Mixed sources that are NGG measures, each of the mass qq[s] M[s].
class NggSources : public MixedSources {
 public:
  // An empty qq stands for factors of 1.
  NggSources(CollapsedChain& chain, Rows<double> q, std::vector<double> qq = {});

  double topicFactor(int unit, int s) const override;
  double unseenMass(int unit, int s) const override { return unseenMassAt(unit, s, discount(s)); }

  void sampleM_ave(GammaPrior prior) override;

  // Twice: draws the topics' jumps afresh, then the index given them.
  void samplea_slice();

 protected:
  double laplaceExponent(int s) const override { return massTerm(s, discount(s)) - qq_[s]; }
  double sourceTerm(int s, double W) const override { return sourceTermAt(s, W, discount(s)); }

  // The formulas with the index as an argument.
  double unseenMassAt(int unit, int s, double a) const;
  double sourceTermAt(int s, double W, double a) const;
  double massTerm(int s, double a) const { return qq_[s] * std::pow(1 + aux.sumQU(s), a); }
  auto aPosteriorGiven(double K, double sumLogJ) const {
    return aPosterior(K, sumLogJ, [this](int s, double x) { return massTerm(s, x); });
  }

 private:
  std::vector<double> qq_;
};

}  // namespace ngg
