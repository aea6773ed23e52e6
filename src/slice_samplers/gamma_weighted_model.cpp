#include "slice_samplers/gamma_weighted_model.h"

#include <cmath>
#include <utility>

#include "slice_samplers/log_product.h"

namespace ngg {

GammaWeightedModel::GammaWeightedModel(SliceChain& chain, Inputs& inputs)
    : SliceModel(chain, inputs, filledRows(chain.units, chain.nS, aq / bq)),
      q(std::move(inputs.q_slot)),
      r(chain.units) {
  chain.slots.attach(q);
  chain.slots.attach(r);
}

void GammaWeightedModel::drawPriorR(int first, int end) {
  for (std::vector<double>& weights : r) {
    for (int k = first; k < end; ++k) weights[k] = chain_.rng.randgamma(q[k], 1);
  }
}

void GammaWeightedModel::drawFromPrior(int first, int end) {
  for (int k = first; k < end; ++k) q[k] = chain_.rng.randgamma(aq, bq);
  drawPriorR(first, end);
}

// r[d][k] | rest ~ Gamma(q[k] + nj_t[d][k], 1 + u[d] JJ[k]).
void GammaWeightedModel::sampleR(int d) {
  const SlotTable& slots = chain_.slots;
  forUnits(d, chain_.units, [&](int j) {
    const double u = aux.u()[j];
    for (int k = 0; k < slots.K_t; ++k) {
      r[j][k] = chain_.rng.randgamma(q[k] + slots.nj_t[j][k], 1 + u * chain_.JJ[k]);
    }
  });
}

// Σ over documents of log(1 + u[d] jump).
double GammaWeightedModel::logExposure(double jump) const {
  LogProduct product;
  for (const double u : aux.u()) product.multiplyBy(1 + u * jump);
  return product.log();
}

// With r integrated out, q[k] | t ~ Gamma(aq + t, bq + logExposure), where t counts the tables that
// the slot's customers fill in one restaurant of concentration q[k] per document.
void GammaWeightedModel::sampleQ() {
  const SlotTable& slots = chain_.slots;
  std::vector<int> restaurants;
  for (int k = 0; k < slots.K_t; ++k) {
    const double rate = bq + logExposure(chain_.JJ[k]);
    if (slots.nj[k] == 0) {
      q[k] = chain_.rng.randgamma(aq, rate);
      continue;
    }
    restaurants.clear();
    for (const std::vector<int>& customers : slots.nj_t) {
      if (customers[k] > 0) restaurants.push_back(customers[k]);
    }
    constexpr int kPasses = 2;
    for (int pass = 0; pass < kPasses; ++pass) {
      double t = 0;
      for (const int customers : restaurants) t += chain_.rng.randnumtable(q[k], customers);
      q[k] = chain_.rng.randgamma(aq + t, rate);
    }
  }
}

// JJ[k] | rest ~ Gamma(nj[k] - a, 1 + Σ u[d] r[d][k]).
void GammaWeightedModel::sampleJ() {
  const std::vector<double> exposure = exposures(r);
  drawOccupiedJumps([&](int k) { return exposure[k]; });
}

// With r and q integrated out, e^T(x) = (bq / (bq + Σ log(1 + x u[d])))^aq.
JumpIntensity GammaWeightedModel::intensity(int s) const {
  JumpIntensity nu = priorIntensity(s);
  nu.T = [this](double x) { return aq * std::log(bq / (bq + logExposure(x))); };
  return nu;
}

double GammaWeightedModel::indexJumpTerm() const {
  double sumLogJ = 0;
  for (int k = 0; k < chain_.slots.K_t; ++k) sumLogJ += std::log(chain_.JJ[k]);
  return sumLogJ;
}

Perplexity GammaWeightedModel::CalTrTeLik(FlatTokens& tokens) {
  const auto weighHeldOut = [&](int d, std::span<double> weights) {
    for (int k = 0; k < length(weights); ++k) weights[k] = r[d][k] * chain_.JJ[k];
  };
  return tokens.perplexity(*this, FlatTokens::Tie::kExcluded, weighHeldOut);
}

void GammaWeightedModel::describe(Sample& sample) const {
  SliceModel::describe(sample);
  sample["q"] = row(q, chain_.Kprint);
  sample["r"] = matrix(r, chain_.Kprint);
}

}  // namespace ngg
