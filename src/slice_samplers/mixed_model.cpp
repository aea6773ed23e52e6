#include "slice_samplers/mixed_model.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "shared_model/predictive_weights.h"

namespace ngg {

MixedModel::MixedModel(SliceChain& chain, Inputs& inputs)
    : SliceModel(chain, inputs, std::move(inputs.q)), largeJumps_(chain.nS) {}

void MixedModel::SampleL(std::span<const double> smallestSlice) {
  constexpr double kNoSlice = 100000;
  constexpr double kMargin = 10;
  const double overall = std::min(std::ranges::min(smallestSlice), kNoSlice);
  for (int s = 0; s < chain_.nS; ++s) {
    chain_.L[s] = (smallestSlice[s] < kNoSlice ? smallestSlice[s] : overall) / kMargin;
  }
}

// The integral of NGG1 over all jumps, in closed form, less that over the large ones.
double MixedModel::smallJumpIntegral(int s, double sumQU) {
  constexpr double kLeastIntegral = 1e-10;
  const double a = chain_.a;
  const double allJumps = (std::pow(1 + sumQU, a) - 1) * chain_.gamma_a / a;
  return std::max(allJumps - largeJumps_[s](chain_.L[s], {sumQU, a}), kLeastIntegral);
}

// JJ[k] | rest ~ Gamma(nj[k] - a, 1 + sumQU of its source).
void MixedModel::sampleJ() {
  drawOccupiedJumps([&](int k) { return aux.sumQU(chain_.slots.K_id[k]); });
}

JumpIntensity MixedModel::intensity(int s) const {
  JumpIntensity nu = priorIntensity(s);
  nu.rate = 1 + aux.sumQU(s);
  return nu;
}

// Proposes from the Gamma part of the conditional. The test does not divide that density out.
double MixedModel::sampleQ(GammaPrior prior) {
  const SlotTable& slots = chain_.slots;
  double countQ = 0;
  for (int s = 0; s < chain_.nS; ++s) {
    const double J_s = weightedJumps([&](int k) { return slots.K_id[k] == s ? 1.0 : 0.0; });
    for (int j = 0; j < chain_.units; ++j) {
      const double u = aux.u()[j];
      const double shape = prior.shape + slots.n_ts[j][s];
      const double rate = prior.rate + J_s * u;
      const double q0 = aux.q()[j][s];
      const double q1 = chain_.rng.randgamma(shape, rate);
      const double inte_tmp = smallJumpIntegral(s, aux.others(j, s) + q1 * u);
      const double R = (shape - 1) * std::log(q1 / q0) +
                       integralWeight(s) * (integral[s] - inte_tmp) - (q1 - q0) * rate;
      if (std::log(chain_.rng.uniform()) <= R) {
        aux.setQ(j, s, q1);
        integral[s] = inte_tmp;
        ++countQ;
      }
    }
  }
  return countQ / (static_cast<double>(chain_.nS) * chain_.units);
}

// Over documents the count is that of the input K_ct, which nothing updates there.
double MixedModel::indexTopicCount() const {
  return units() == Units::kDocuments ? sum(chain_.K_ct) : chain_.slots.K_t;
}

// Over the large jumps, unlike the small-jump integral that it stands in for.
double MixedModel::indexUnitTerm(int s, double x) const {
  return integrate(NGG1{aux.sumQU(s), x}, chain_.L[s], kLargestJump);
}

// The weights of a unit's next customer with the jumps integrated out. The first slot without
// customers carries the mass of the unseen topics; if there is none, that mass is returned.
double MixedModel::predict(int unit, std::span<double> weights) const {
  const SlotTable& slots = chain_.slots;
  const std::vector<double>& q = aux.q()[unit];
  const double a = chain_.a;
  double unseenMass = 0;
  for (int s = 0; s < chain_.nS; ++s) {
    unseenMass += a * q[s] * chain_.M[s] / std::pow(1 + aux.sumQU(s), 1 - a);
  }
  const auto occupied = [&](int k) {
    return (slots.nj[k] - a) * q[slots.K_id[k]] / (1 + aux.sumQU(slots.K_id[k]));
  };
  const int unseenSlot = slots.firstEmpty();
  predictiveWeights(slots, occupied, unseenSlot, unseenMass, weights);
  return unseenSlot < slots.K_t ? 0 : unseenMass;
}

Perplexity MixedModel::CalTrTeLik(FlatTokens& tokens) {
  return tokens.perplexity(*this, FlatTokens::Tie::kIncluded,
                           [&](int d, std::span<double> weights) { predict(d, weights); });
}

Perplexity MixedModel::calPerp() {
  return scoreDocuments(chain_, chain_.slots.K_t,
                        [&](int d, std::span<double> weights) { predict(d, weights); });
}

void MixedModel::updateBeta(DocumentLevel& documents) const {
  for (int g = 0; g < chain_.units; ++g) {
    const std::span<double> beta = documents.baseWeights(g);
    const auto q = slotWeights(g);
    for (int k = 0; k < length(beta); ++k) beta[k] = q(k) * chain_.JJ[k];
    normalise(beta);
  }
}

void MixedModel::updateBeta_1(DocumentLevel& documents) const {
  for (int g = 0; g < chain_.units; ++g) {
    const std::span<double> beta = documents.baseWeights(g);
    const double massWithoutSlot = predict(g, beta);
    normalise(beta, massWithoutSlot);
  }
}

}  // namespace ngg
