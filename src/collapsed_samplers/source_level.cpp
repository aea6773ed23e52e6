/*
 * Weighs the topics that a unit's next customer may take, and resamples the source masses. The
 * formulas are common to all kinds of sources; derived classes supply the discount, topic factor,
 * unseen mass and Laplace exponent that enter them. Counts and masses live in the chain, so each
 * draw of M conditions on its current K_ct.
 */
#include "collapsed_samplers/source_level.h"

#include "shared_model/predictive_weights.h"

namespace ngg {

void SourceLevel::weighSlots(int unit, std::span<double> weights) const {
  const SlotTable& slots = chain_.slots;
  const auto occupied = [&](int k) {
    return (slots.nj[k] - discount(slots.K_id[k])) * topicFactor(unit, slots.K_id[k]);
  };
  predictiveWeights(slots, occupied, unseenSlot(), totalUnseenMass(unit), weights);
}

double SourceLevel::totalUnseenMass(int unit) const {
  double total = 0;
  for (int s = 0; s < chain_.nS; ++s) total += unseenMass(unit, s);
  return total;
}

int SourceLevel::drawSource(int unit) {
  std::vector<double> sourceBuf(chain_.nS);
  for (int s = 0; s < chain_.nS; ++s) sourceBuf[s] = sourceWeight(unit, s);
  return chain_.rng.randmult(sourceBuf);
}

void SourceLevel::sampleM(int s, GammaPrior prior) {
  // With 3 topics, an exponent of 0.9 and kFlatMassPrior, this draws from Gamma(3.1, 1).
  chain_.M[s] = chain_.rng.randgamma(prior.shape + chain_.K_ct[s], prior.rate + laplaceExponent(s));
}

void SourceLevel::sampleEveryM(GammaPrior prior) {
  for (int s = 0; s < chain_.nS; ++s) sampleM(s, prior);
}

void SourceLevel::sampleEveryM(GammaPrior prior, Progress& progress) {
  sampleEveryM(prior);
  for (int s = 0; s < chain_.nS; ++s) progress.mass(s, chain_.M[s]);
}

void SourceLevel::sampleM_ave(GammaPrior prior) {
  double rate = prior.rate;
  for (int s = 0; s < chain_.nS; ++s) rate += laplaceExponent(s);
  // A shared mass multiplies every source's exponent, so the exponents add up in one rate, and the
  // topics of all sources in one shape.
  chain_.M.assign(chain_.nS, chain_.rng.randgamma(prior.shape + chain_.topicCount(), rate));
}

void SourceLevel::sampleEveryU() {
  for (int unit = 0; unit < chain_.units; ++unit) sampleU(unit);
}

}  // namespace ngg
