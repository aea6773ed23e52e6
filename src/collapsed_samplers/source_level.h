#pragma once

#include <span>
#include <vector>

#include "collapsed_samplers/collapsed_chain.h"
#include "shared_model/priors.h"

namespace ngg {

// The priors of the source masses.
inline constexpr GammaPrior kFlatMassPrior{0.1, 0.1};
inline constexpr GammaPrior kHierarchicalMassPrior{5.0, 0.1};

// The sources of a collapsed sampler, and how its units combine them. A unit's next customer weighs
//
//   a topic k of source s     by (nj[k] - discount(s)) topicFactor(unit, s),
//   all unseen topics         by Σ_s unseenMass(unit, s).
class SourceLevel : Pinned {
 public:
  virtual ~SourceLevel() = default;

  virtual double discount(int /*s*/) const { return chain_.a; }
  virtual double topicFactor(int unit, int s) const = 0;
  virtual double unseenMass(int unit, int s) const = 0;

  // The weight of source s when a unit creates a topic.
  virtual double sourceWeight(int unit, int s) const { return unseenMass(unit, s); }
  // Whether a group's words may take the topics of source s at all.
  virtual bool linked(int /*unit*/, int /*s*/) const { return true; }
  // The slot that carries the unseen topics.
  virtual int unseenSlot() const { return chain_.slots.firstEmpty(); }

  virtual const std::vector<double>& auxiliaries() const = 0;  // [unit] u or u_mid
  virtual const Rows<double>& q() const = 0;                   // [unit][s]

  // The weights above for the first weights.size() slots.
  void weighSlots(int unit, std::span<double> weights) const;
  double totalUnseenMass(int unit) const;
  int drawSource(int unit);

  // M[s] | rest ~ Gamma(shape + K_ct[s], rate + laplaceExponent(s)).
  void sampleM(int s, GammaPrior prior);
  void sampleEveryM(GammaPrior prior);
  void sampleEveryM(GammaPrior prior, Progress& progress);  // prints each
  // One mass for all sources.
  virtual void sampleM_ave(GammaPrior prior);

  virtual void sampleU(int unit) = 0;
  void sampleEveryU();

  virtual void rebuildSums() {}
  virtual void describe(Sample& sample) const { sample["q"] = matrix(q(), chain_.nS); }

 protected:
  explicit SourceLevel(CollapsedChain& chain) : chain_(chain) {}

  // -log E exp(-Σ over units of u times the unit's share of source s), per unit of M[s].
  virtual double laplaceExponent(int s) const = 0;

  // Calls visit(k) for the slots with customers, in order.
  template <class Visit>
  void forEachTopic(Visit visit) const {
    for (int k = 0; k < chain_.slots.K_t; ++k) {
      if (chain_.slots.nj[k] > 0) visit(k);
    }
  }

  // The log density of the index given the jumps of K topics, as a function of x:
  // K (log x - gammaln(1 - x)) - x sumLogJ - Σ_s M[s] massTerm(s, x).
  template <class MassTerm>
  auto aPosterior(double K, double sumLogJ, MassTerm massTerm) const {
    return [=, this](double x) {
      double value = logTopicFactor(K, x) - x * sumLogJ;
      for (int s = 0; s < chain_.nS; ++s) value -= chain_.M[s] * massTerm(s, x);
      return value;
    };
  }

  CollapsedChain& chain_;
};

}  // namespace ngg
