#include "slice_samplers/thinned_model.h"

#include <cmath>
#include <utility>

#include "shared_model/predictive_weights.h"
#include "slice_samplers/log_product.h"

namespace ngg {

ThinnedModel::ThinnedModel(SliceChain& chain, Inputs& inputs, Rows<double> meanKeepProbabilities)
    : SliceModel(chain, inputs, std::move(meanKeepProbabilities)), r(chain.units) {
  chain.slots.attach(r);
}

// Keeps just the slots that a unit must: those with its customers or a keep probability of 1.
// Returns the slots that are left to chance, in order.
std::span<const int> ThinnedModel::resetPresence(int unit) {
  const int K_t = chain_.slots.K_t;
  keep_.resize(K_t);
  undecided_.resize(K_t);
  keepProbabilities(unit, keep_);

  const std::vector<int>& customers = chain_.slots.nj_t[unit];
  std::vector<int>& kept = r[unit];
  int count = 0;
  for (int k = 0; k < K_t; ++k) {
    const int forced = static_cast<int>(customers[k] > 0) | static_cast<int>(keep_[k].q == 1);
    kept[k] = forced;
    undecided_[count] = k;
    count += (1 - forced) & static_cast<int>(keep_[k].q > 0);
  }
  return std::span(undecided_).first(count);
}

// With D the sum of the other kept jumps, the unit's n customers have the likelihood D^-n without
// the jump J and (D + J)^-n with it, so P(keep) = 1 / ((1 - q) / q ((D + J) / D)^n + 1).
void ThinnedModel::sampleR_1(int unit) {
  constexpr int kPasses = 2;
  forUnits(unit, chain_.units, [&](int d) {
    const std::span<const int> undecided = resetPresence(d);
    std::vector<int>& kept = r[d];
    const double n = chain_.n_t[d];
    double D = unitMass(d);
    for (int k = 0; k < length(keep_); ++k) {
      if (keep_[k].q == 0) kept[k] = 0;  // even with customers; its jump stays in D
    }

    for (int pass = 0; pass < kPasses; ++pass) {
      for (const int k : undecided) {
        const auto [q, logOdds] = keep_[k];
        const double J = chain_.JJ[k];
        const double U = chain_.rng.uniform();
        D -= kept[k] * J;
        // Keeping is n log(1 + J/D) < logOdds - logit(U), and J/(D + J/2) <= log(1 + J/D) <= J/D.
        const Bounds logitU = logitBounds_(U);
        double keep = ifLess(n * J, (logOdds - logitU.upper) * D, 1);
        const double drop = ifLess((logOdds - logitU.lower) * (D + J / 2), n * J, 1);
        if (keep == drop || D <= 0) [[unlikely]] {
          keep = U < 1 / ((1 - q) / q * std::pow((D + J) / D, n) + 1) ? 1 : 0;
        }
        kept[k] = static_cast<int>(keep);
        D += keep * J;
      }
    }
  });
}

// P(keep) = q e^(-J u) / (q e^(-J u) + 1 - q).
void ThinnedModel::sampleR(int unit) {
  forUnits(unit, chain_.units, [&](int d) {
    const double u = aux.u()[d];
    for (const int k : resetPresence(d)) {
      const double logOdds = keep_[k].logOdds - chain_.JJ[k] * u;
      const double U = chain_.rng.uniform();
      const Bounds logitU = logitBounds_(U);
      bool keep = logitU.upper < logOdds;
      const bool drop = logitU.lower > logOdds;
      if (keep == drop) keep = logit(U) < logOdds;
      r[d][k] = static_cast<int>(keep);
    }
  });
}

// Twice: r, then JJ[k] | rest ~ Gamma(nj[k] - a, 1 + Σ of u over the units that keep the slot).
void ThinnedModel::sampleJ() {
  constexpr int kRounds = 2;
  for (int round = 0; round < kRounds; ++round) {
    samplePresence();
    const std::vector<double> exposure = exposures(r);
    drawOccupiedJumps([&](int k) { return exposure[k]; });
  }
}

double ThinnedModel::unitMass(int unit) { return weightedJumps(slotWeights(unit)); }

// T(x) = Σ over units of log(1 - q + q e^(-x u)).
JumpIntensity ThinnedModel::intensity(int s) const {
  JumpIntensity nu = priorIntensity(s);
  nu.T = [this, s](double x) {
    LogProduct uncertain;
    double certain = 0;
    for (int d = 0; d < chain_.units; ++d) {
      const double q = aux.q()[d][s];
      if (q == 1) {
        certain -= x * aux.u()[d];
      } else if (q > 0) {
        uncertain.multiplyBy((1 - q) + q * std::exp(-x * aux.u()[d]));
      }
    }
    return certain + uncertain.log();
  };
  return nu;
}

JumpIntensity ThinnedModel::drawnIntensity(int s) {
  constexpr int kNoUnit = -1;
  JumpIntensity nu = intensity(s);
  nu.drawRate = [this, s] { return 1 + drawnExposure(s, kNoUnit); };
  return nu;
}

// Σ of u over the units that keep an unseen jump of source s. Each unit decides by a fresh uniform,
// except `sureKeeper`.
double ThinnedModel::drawnExposure(int s, int sureKeeper) {
  double total = 0;
  for (int d = 0; d < chain_.units; ++d) {
    const bool keeps = d == sureKeeper || chain_.rng.uniform() < aux.q()[d][s];
    total += static_cast<int>(keeps) * aux.u()[d];
  }
  return total;
}

Perplexity ThinnedModel::calPerp(FlatTokens& tokens) {
  const SlotTable& slots = chain_.slots;
  const double a = chain_.a;
  const std::vector<double> exposure = exposures(r);
  const auto occupied = [&](int k) { return (slots.nj[k] - a) / (1 + exposure[k]); };
  const int unseenSlot = slots.firstEmpty();

  const auto weighHeldOut = [&](int d, std::span<double> weights) {
    double unseenMass = 0;
    for (int s = 0; s < chain_.nS && unseenSlot < slots.K_t; ++s) {
      unseenMass += a * chain_.M[s] / std::pow(1 + drawnExposure(s, d), 1 - a);
    }
    predictiveWeights(slots, occupied, unseenSlot, unseenMass, weights);
  };
  return tokens.perplexity(*this, FlatTokens::Tie::kExcluded, weighHeldOut);
}

Perplexity ThinnedModel::CalTrTeLik(FlatTokens& tokens) {
  const auto weighHeldOut = [&](int d, std::span<double> weights) {
    for (int k = 0; k < length(weights); ++k) {
      weights[k] = chain_.JJ[k] > tokens.us[d].back() ? r[d][k] * chain_.JJ[k] : 0;
    }
  };
  return tokens.perplexity(*this, FlatTokens::Tie::kExcluded, weighHeldOut);
}

void ThinnedModel::describe(Sample& sample) const {
  SliceModel::describe(sample);
  sample["r"] = matrix(r, chain_.Kprint);
}

}  // namespace ngg
