#include "slice_samplers/slice_model.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "toolkit/quadrature.h"
#include "toolkit/slice_sampler.h"

namespace ngg {

// log of (x / Γ(1 - x))^K e^(-x jumpTerm) exp(-Σ_s x M[s] / Γ(1 - x) (unit term + prior mass)).
struct SliceModel::aPosterior {
  const SliceModel& model;
  double K;
  double jumpTerm;

  double operator()(double x) const {
    double mass = 0;
    for (int s = 0; s < model.chain_.nS; ++s) {
      mass += model.chain_.M[s] * (model.indexUnitTerm(s, x) + model.priorMassAbove(s, x));
    }
    return logTopicFactor(K, x) - x * jumpTerm - x * mass / gamma(1 - x);
  }
};

SliceModel::SliceModel(SliceChain& chain, Inputs& inputs, Rows<double> meanWeights)
    : aux(std::move(meanWeights), std::move(inputs.u)),
      integral(chain.nS),
      chain_(chain),
      units_(inputs.ng.empty() ? Units::kDocuments : Units::kGroups),
      inte_tmp_(chain.nS) {}

// As if every unit gave every slot the weight 1. A slot without customers keeps the jump 0.
void SliceModel::drawInitialJumps() {
  drawOccupiedJumps([sumU = sum(aux.u())](int /*k*/) { return sumU; });
}

void SliceModel::SampleL(std::span<const double> smallestSlice) {
  constexpr double kHighestLevel = 1e300;  // keeps the level finite when every u has reached 0
  const double maxU = std::ranges::max(aux.u());
  for (int s = 0; s < chain_.nS; ++s) {
    chain_.L[s] = std::min({levelScale() / maxU, smallestSlice[s], kHighestLevel});
  }
}

void SliceModel::CalIntegral() {
  for (int s = 0; s < chain_.nS; ++s) integral[s] = smallJumpIntegral(s, aux.sumQU(s));
}

double SliceModel::firstOrder(int s, double sumQU, double a) const {
  return sumQU * std::pow(chain_.L[s], 1 - a) / (1 - a);
}

// ∫ x^(-1-a) e^(-x) dx above the truncation level.
double SliceModel::priorMassAbove(int s, double a) const {
  const auto density = [a](double x) { return std::exp(-(1 + a) * std::log(x) - x); };
  return integrate(density, chain_.L[s], kLargestJump);
}

// Proposes from the Gamma part of the conditional. The test does not divide that density out.
bool SliceModel::sampleU_Gibbs(int unit, GammaPrior prior) {
  const bool extraIndicator = units_ == Units::kDocuments && chain_.corpus.isTest(unit);
  const double shape = prior.shape + chain_.n_t[unit] - (extraIndicator ? 0 : 1);
  const double rate = prior.rate + unitMass(unit);
  const double u0 = aux.u()[unit];
  const double u1 = chain_.rng.randgamma(shape, rate);

  double l = 0;
  for (int s = 0; s < chain_.nS; ++s) {
    inte_tmp_[s] = smallJumpIntegral(s, aux.others(unit, s) + aux.weight(unit, s) * u1);
    l -= integralWeight(s) * (inte_tmp_[s] - integral[s]);
  }
  const double R = l + (shape - 1) * std::log(u1 / u0) - rate * (u1 - u0);
  const double logU = std::log(chain_.rng.uniform());
  const bool accepted = std::isnan(R) ? acceptsUndefinedRatio() : logU <= R;
  // The proposal is infinite when all the unit's jumps have underflowed.
  if (!accepted || !std::isfinite(u1)) return false;

  aux.setU(unit, u1);
  integral = inte_tmp_;
  return true;
}

double SliceModel::countAcceptedU(GammaPrior prior) {
  double countU = 0;
  for (int unit = 0; unit < chain_.units; ++unit) countU += sampleU_Gibbs(unit, prior) ? 1 : 0;
  return countU;
}

double SliceModel::sampleEveryU(GammaPrior prior) { return countAcceptedU(prior) / chain_.units; }

double SliceModel::sampleAuxiliariesAndJumps(GammaPrior prior) {
  constexpr int kPasses = 2;
  double countU = 0;
  for (int pass = 0; pass < kPasses; ++pass) {
    countU += countAcceptedU(prior);
    sampleJ();
  }
  return countU / (static_cast<double>(kPasses) * chain_.units);
}

// M[s] | rest ~ Gamma(shape + slots of s,
//                     rate + a (integral[s] + prior mass above L[s]) / gamma_a).
void SliceModel::sampleM_Gibbs(int s, GammaPrior prior) {
  const std::vector<int>& K_id = chain_.slots.K_id;
  const auto Ks = static_cast<double>(std::count(K_id.begin(), K_id.begin() + chain_.slots.K_t, s));
  const double exposure = chain_.a * (integral[s] + priorMassAbove(s, chain_.a)) / chain_.gamma_a;
  chain_.M[s] = chain_.rng.randgamma(prior.shape + Ks, prior.rate + exposure);
}

void SliceModel::sampleEveryM(GammaPrior prior) {
  for (int s = 0; s < chain_.nS; ++s) sampleM_Gibbs(s, prior);
}

// The log of the sum of the jumps, not the sum of their logs.
double SliceModel::indexJumpTerm() const {
  return std::log(sum(std::span(chain_.JJ).first(chain_.slots.K_t)));
}

void SliceModel::samplea_slice() {
  const aPosterior posterior{*this, indexTopicCount(), indexJumpTerm()};
  chain_.setIndex(sliceSample(posterior, chain_.a, kIndexBounds, chain_.rng));
}

std::vector<double> SliceModel::simulate(const JumpIntensity& nu, int s, Envelope envelope) {
  return simulateJumps(nu, envelope, chain_.L[s], chain_.maxExJ, chain_.rng);
}

void SliceModel::appendSlots(int s, std::span<const double> jumps) {
  SlotTable& slots = chain_.slots;
  if (slots.reserve(slots.K_t + length(jumps))) capacityGrew();
  for (const double jump : jumps) {
    const int k = slots.K_t++;
    chain_.JJ[k] = jump;
    slots.K_id[k] = s;
    slotAppended(k);
  }
}

void SliceModel::describe(Sample& sample) const {
  sample[units_ == Units::kDocuments ? "u" : "u_mid"] = row(aux.u());
  sample["q"] = matrix(aux.q(), chain_.nS);
  sample["L"] = row(chain_.L);
}

}  // namespace ngg
