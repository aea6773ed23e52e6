/*
 * Resamples the keep probabilities q and turns the kept jumps into group weights. The samplers of
 * q work from r, the kept flags that the base class redraws: two draw q from counts over r, while
 * the Metropolis one uses such counts for its proposal and tests it with r summed out. New values
 * go in through aux.setQ, and keepProbabilities hands them to the base class at its next redraw of
 * r. Only the BetaPrior form of sampleQ_beta redraws r itself; after the other two, r still
 * reflects the old q.
 */
#include "slice_samplers/sourcewise_thinning.h"

#include <cmath>
#include <utility>

#include "shared_model/predictive_weights.h"

namespace ngg {

SourcewiseThinning::SourcewiseThinning(SliceChain& chain, Inputs& inputs)
    : ThinnedModel(chain, inputs, std::move(inputs.q)), keepBySource_(1 + chain.nS) {}

void SourcewiseThinning::keepProbabilities(int unit, std::span<Keep> keep) {
  // Works out the log odds once per source instead of once per slot. Entry 0 keeps its default q
  // of 0 and serves the free slots, whose K_id of -1 leads there, so resetPresence drops them.
  for (int s = 0; s < chain_.nS; ++s) keepBySource_[1 + s] = {aux.q()[unit][s]};
  for (int k = 0; k < length(keep); ++k) keep[k] = keepBySource_[1 + chain_.slots.K_id[k]];
}

Rows<int> SourcewiseThinning::slotsBySource() const {
  Rows<int> slots(chain_.nS);
  for (int k = 0; k < chain_.slots.K_t; ++k) {
    if (const int s = chain_.slots.K_id[k]; s >= 0) slots[s].push_back(k);
  }
  return slots;
}

SourcewiseThinning::Counts SourcewiseThinning::countKept(int unit,
                                                         const std::vector<int>& slots) const {
  int kept = 0;
  for (const int k : slots) kept += r[unit][k];
  return {kept, length(slots) - kept};
}

void SourcewiseThinning::sampleQ_beta(BetaHyperparameters& prior) {
  constexpr int kPasses = 2;
  constexpr int kPriorUpdatesPerPass = 2;
  // Nothing below changes r, so one count serves both passes. With 7 of 10 slots kept, q is drawn
  // from Beta(7 + aq, 3 + bq); a source without slots draws from the prior alone.
  Rows<Counts> counts;  // [s][d]
  for (const std::vector<int>& slots : slotsBySource()) {
    counts.emplace_back();
    for (int d = 0; d < chain_.units; ++d) counts.back().push_back(countKept(d, slots));
  }
  const auto forEachQ = [&](auto visit) {
    for (int s = 0; s < chain_.nS; ++s) {
      for (int d = 0; d < chain_.units; ++d) visit(d, s, counts[s][d]);
    }
  };

  for (int pass = 0; pass < kPasses; ++pass) {
    BetaEvidence evidence;
    forEachQ([&](int d, int s, Counts c) { evidence.add(aux.q()[d][s], c.count1, c.count2); });
    for (int update = 0; update < kPriorUpdatesPerPass; ++update) {
      prior.sampleaq(evidence);
      prior.samplebq(evidence);
    }
    forEachQ([&](int d, int s, Counts c) {
      aux.setQ(d, s, chain_.rng.randbeta(c.count1 + prior.aq, c.count2 + prior.bq));
    });
  }
}

void SourcewiseThinning::sampleQ_beta(BetaPrior prior) {
  constexpr int kPasses = 2;
  const Rows<int> slots = slotsBySource();
  for (int s = 0; s < chain_.nS; ++s) {
    for (int d = 0; d < chain_.units; ++d) {
      for (int pass = 0; pass < kPasses; ++pass) {
        // Counted anew in each pass, because sampleR_1 changes r[d]. Of 5 slots with 2 in use and
        // 1 of the other 3 kept, q is drawn from Beta(kept + 1, dropped + 2).
        int unused = 0;
        int present = 0;
        for (const int k : slots[s]) {
          const int isUnused = static_cast<int>(chain_.slots.nj_t[d][k] == 0);
          unused += isUnused;
          present += isUnused & r[d][k];
        }
        const double q =
            chain_.rng.randbeta(prior.kept + present, prior.dropped + (unused - present));
        sampleR_1(d);  // still under the old q
        aux.setQ(d, s, q);
      }
    }
  }
}

// Proposes from the conditional given r. The test does not divide that density out.
void SourcewiseThinning::sampleQ_betaMetropolis(BetaPrior prior) {
  const double a = chain_.a;
  const Rows<int> slots = slotsBySource();
  for (int s = 0; s < chain_.nS; ++s) {
    for (int g = 0; g < chain_.units; ++g) {
      const auto [on, off] = countKept(g, slots[s]);
      const double q0 = aux.q()[g][s];
      const double q1 = chain_.rng.randbeta(on + prior.kept, off + prior.dropped);
      const double u_mid = aux.u()[g];

      double f = (prior.kept - 1) * std::log(q1 / q0) +
                 (prior.dropped - 1) * std::log((1 - q1) / (1 - q0));
      // With r summed out, a slot contributes 1 - q + q e^(-uJ). If e is 0.5 and q goes from 0.5
      // to 0.8, the factor is 0.6 / 0.75, which adds log 0.8 = -0.22 to f.
      for (const int k : slots[s]) {
        const double e = std::exp(-u_mid * chain_.JJ[k]);
        f += std::log((q1 * e + 1 - q1) / (1 - q0 + e * q0));
      }
      // The small jumps, here without the factor a that sampleU_Gibbs gives them.
      const double penalty =
          std::pow(chain_.L[s], 1 - a) * u_mid * (q1 - q0) * chain_.M[s] / (1 - a) / chain_.gamma_a;
      if (std::log(chain_.rng.uniform()) < f - penalty) aux.setQ(g, s, q1);
    }
  }
}

void SourcewiseThinning::updateBeta(DocumentLevel& documents) const {
  for (int g = 0; g < chain_.units; ++g) {
    const std::span<double> beta = documents.baseWeights(g);
    for (int k = 0; k < length(beta); ++k) beta[k] = r[g][k] * chain_.JJ[k];
    normalise(beta);
  }
}

// A topic weighs its jump, kept or not. The first new jump carries the unseen topics.
void SourcewiseThinning::updateBeta_1(DocumentLevel& documents) const {
  const SlotTable& slots = chain_.slots;
  const std::vector<double>& JJ = chain_.JJ;
  // Empty slots with a zero jump are passed over, since JJ[j] is raised to the negative power -a
  // below. If none is left, j reaches K_t and the unseen mass stays 0.
  int j = slots.firstEmpty();
  while (j < slots.K_t && JJ[j] == 0) j = slots.firstEmpty(j + 1);

  for (int g = 0; g < chain_.units; ++g) {
    double unseenMass = 0;
    if (j < slots.K_t) {
      const double dropped = std::exp(-aux.u()[g] * JJ[j]) * (1 - aux.q()[g][slots.K_id[j]]);
      unseenMass =
          chain_.a * sum(chain_.M) * std::pow(JJ[j], -chain_.a) * (dropped + 1) / chain_.gamma_a;
    }
    const auto jump = [&](int k) { return JJ[k]; };
    predictiveWeights(slots, jump, j, unseenMass, documents.baseWeights(g));
    normalise(documents.baseWeights(g));
  }
}

}  // namespace ngg
