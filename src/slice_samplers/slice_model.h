#pragma once

#include <array>
#include <span>
#include <vector>

#include "shared_model/priors.h"
#include "shared_model/weighted_auxiliaries.h"
#include "slice_samplers/new_jumps.h"
#include "slice_samplers/slice_chain.h"

namespace ngg {

inline constexpr GammaPrior kVaguePrior{0.1, 0.1};
inline constexpr GammaPrior kFlatPrior{1.0, 0.0};

// The sources and the units of a slice sampler, with the updates that all its models share.
// A subclass says how a unit weighs a jump.
//
// `aux` holds the units' auxiliary variables (u, or u_mid for groups) and, as its q, the weight
// that a unit expects to give a jump of a source that no slot represents.
class SliceModel : Pinned {
 public:
  virtual ~SliceModel() = default;

  WeightedAuxiliaries aux;
  std::vector<double> integral;  // [s] small-jump integral, as of CalIntegral or an accepted move

  void drawInitialJumps();

  // Sets the truncation levels, given each source's smallest slice variable (infinity if none).
  virtual void SampleL(std::span<const double> smallestSlice);
  void CalIntegral();

  // Redraws the jumps of the slots with customers.
  virtual void sampleJ() = 0;

  // One Metropolis-Hastings update of a unit's auxiliary variable. Returns whether it moved.
  bool sampleU_Gibbs(int unit, GammaPrior prior);
  // One for every unit. Returns the acceptance rate.
  double sampleEveryU(GammaPrior prior);
  // Twice: every unit, then sampleJ. Returns the acceptance rate.
  double sampleAuxiliariesAndJumps(GammaPrior prior);

  void sampleM_Gibbs(int s, GammaPrior prior);
  void sampleEveryM(GammaPrior prior);

  void samplea_slice();

  // The new jumps of source s, against an exponential envelope and against a power law.
  virtual std::vector<double> SimuPoiP(int s) { return simulate(intensity(s), s, kExponential); }
  std::vector<double> SimuPoiP_1(int s) { return simulate(intensity(s), s, kPowerLaw); }

  // Appends simulator(s) as new slots, source by source.
  template <class Simulator>
  void appendNewJumps(Progress& progress, Simulator simulator) {
    for (int s = 0; s < chain_.nS; ++s) {
      const std::vector<double> jumps = simulator(s);
      progress.extraJumps(length(jumps));
      appendSlots(s, jumps);
    }
  }

  virtual void describe(Sample& sample) const;

 protected:
  using enum Envelope;

  enum class Units { kDocuments, kGroups };
  Units units() const { return units_; }

  SliceModel(SliceChain& chain, Inputs& inputs, Rows<double> meanWeights);

  // Σ over the slots of the unit's weight on the slot times its jump.
  virtual double unitMass(int unit) = 0;
  virtual JumpIntensity intensity(int s) const = 0;

  // ∫ (1 - e^(-sumQU x)) x^(-1-a) e^(-x) dx below L[s]; by default to first order in x.
  virtual double smallJumpIntegral(int s, double sumQU) { return firstOrder(s, sumQU, chain_.a); }
  // Whether sampleU_Gibbs accepts a log ratio that is not a number, as when u stays at 0.
  virtual bool acceptsUndefinedRatio() const { return units_ == Units::kDocuments; }
  // The level of a source, times the largest u, when no slice variable lowers it.
  virtual double levelScale() const { return 0.001; }

  // The three parts in which the posteriors of the index differ: see aPosterior.
  virtual double indexTopicCount() const { return chain_.slots.K_t; }
  virtual double indexJumpTerm() const;
  virtual double indexUnitTerm(int s, double x) const { return firstOrder(s, aux.sumQU(s), x); }

  virtual void capacityGrew() {}
  virtual void slotAppended(int /*k*/) {}

  // The intensity of source s before any unit thins it.
  JumpIntensity priorIntensity(int s) const { return {chain_.M[s], chain_.a, chain_.gamma_a}; }
  std::vector<double> simulate(const JumpIntensity& nu, int s, Envelope envelope);
  // a M[s] / gamma_a, the weight of a source's small-jump integral in the log posterior.
  double integralWeight(int s) const { return chain_.a * chain_.M[s] / chain_.gamma_a; }

  // Σ weight(k) JJ[k] over the slots in use, in four running sums that do not wait for each other.
  template <class Weight>
  double weightedJumps(Weight weight) const {
    std::array<double, 4> sums{};
    const int K_t = chain_.slots.K_t;
    int k = 0;
    while (k + length(sums) <= K_t) {
      for (double& partial : sums) {
        partial += weight(k) * chain_.JJ[k];
        ++k;
      }
    }
    for (; k < K_t; ++k) sums[0] += weight(k) * chain_.JJ[k];
    return sum(sums);
  }

  // [k] Σ over units of r[unit][k] u[unit].
  template <class Weight>
  std::vector<double> exposures(const Rows<Weight>& r) const {
    std::vector<double> totals(chain_.slots.K_t);
    for (int unit = 0; unit < chain_.units; ++unit) {
      const double u = aux.u()[unit];
      for (int k = 0; k < length(totals); ++k) totals[k] += r[unit][k] * u;
    }
    return totals;
  }

  // JJ[k] ~ Gamma(nj[k] - a, 1 + exposure(k)) for the slots with customers.
  template <class Exposure>
  void drawOccupiedJumps(Exposure exposure) {
    const SlotTable& slots = chain_.slots;
    for (int k = 0; k < slots.K_t; ++k) {
      if (slots.nj[k] == 0) continue;
      chain_.JJ[k] = chain_.rng.randgamma(slots.nj[k] - chain_.a, 1 + exposure(k));
    }
  }

  SliceChain& chain_;

 private:
  struct aPosterior;

  // Runs sampleU_Gibbs for every unit, and counts those that moved.
  double countAcceptedU(GammaPrior prior);
  double firstOrder(int s, double sumQU, double a) const;
  double priorMassAbove(int s, double a) const;
  void appendSlots(int s, std::span<const double> jumps);

  Units units_;
  std::vector<double> inte_tmp_;  // [s] small-jump integral under a proposal
};

// Where the integrals over the jumps above the truncation level end.
inline constexpr double kLargestJump = 100;

}  // namespace ngg
