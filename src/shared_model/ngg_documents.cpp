#include "shared_model/ngg_documents.h"

#include <cmath>

namespace ngg {

NggDocuments::NggDocuments(Chain& chain, Inputs& inputs, const Settings& settings)
    : DocumentLevel(chain, inputs, chain.a_b, settings.initialMg),
      u(G_id.size(), kInitialAuxiliary),
      settings_(settings) {}

NggDocuments::Powers NggDocuments::Powers::at(double x, double index) {
  const double logOnePlusU = std::log(1 + std::exp(x));
  return {x, index, logOnePlusU, std::exp(index * logOnePlusU)};
}

// Log density of x = log u in a document of N_ words at K_ tables, whose measure has the mass M_:
// N_ x - (N_ - K_ index) log(1 + e^x) - M_ (1 + e^x)^index.
double NggDocuments::uuterms(const Powers& at, double N_, int K_, double M_) {
  return N_ * at.x - (N_ - K_ * at.index) * at.logOnePlusU - M_ * at.onePlusUToIndex;
}

bool NggDocuments::sampleU(int d, int K_) {
  const double N_ = chain_.corpus.nw[d] + settings_.wordCountOffset;
  const double M_ = Mg[G_id[d]];
  const double index = chain_.*settings_.index;
  int calls = 0;
  const auto logDensity = [&](double x) {
    if (calls == kArmsInitialCount) return uuterms(Powers::at(x, index), N_, K_, M_);
    Powers& known = initialPowers_[calls++];
    if (known.x != x || known.index != index) known = Powers::at(x, index);
    return uuterms(known, N_, K_, M_);
  };
  u[d] = std::exp(armsSample(logDensity, std::log(u[d]), settings_.logU));
  return true;
}

double NggDocuments::tableFactor(int g, double auxiliary) const {
  return chain_.a_b * Mg[g] * std::pow(1 + auxiliary, chain_.a_b);
}

double NggDocuments::newTopicShare(int g, double u_mid) {
  return (1 - chain_.a_b) / (tableFactor(g, u_mid) + 1 - chain_.a_b);
}

// Mg[g] | rest ~ Gamma(shape + tables of g, rate + Σ ((1 + u[d])^a_b - 1)).
void NggDocuments::sampleMg() {
  for (int g = 0; g < chain_.units; ++g) {
    double tables = 0;
    double exposure = 0;
    for (const int d : G_idx[g]) {
      tables += nd_t[d];
      exposure += std::pow(1 + u[d], chain_.a_b) - 1;
    }
    Mg[g] = chain_.rng.randgamma(kGroupMassPrior.shape + tables, kGroupMassPrior.rate + exposure);
  }
}

void NggDocuments::describe(Sample& sample, int K) const {
  DocumentLevel::describe(sample, K);
  sample["u"] = row(u);
}

}  // namespace ngg
