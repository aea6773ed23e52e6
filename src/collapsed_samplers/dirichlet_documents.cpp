#include "collapsed_samplers/dirichlet_documents.h"

#include <cmath>

namespace ngg {

// The auxiliary-variable scheme of Escobar and West: given a Beta variate w_d and an indicator z_d
// per document, alpha ~ Gamma(shape + Σ (tables - z_d), rate - Σ log w_d).
double DirichletDocuments::sampleMg(int g, double alpha, GammaPrior prior, int iters) {
  Random& rng = chain_.rng;
  for (int iteration = 0; iteration < iters; ++iteration) {
    GammaPrior posterior = prior;
    for (const int d : G_idx[g]) {
      const int nw = chain_.corpus.nw[d];
      if (nw == 0) continue;
      const double w_d = rng.randbeta(alpha + 1, nw);
      const int z_d = nw > rng.uniform() * (alpha + nw) ? 1 : 0;
      posterior.shape += nd_t[d] - z_d;
      posterior.rate -= std::log(w_d);
    }
    alpha = rng.randgamma(posterior.shape, posterior.rate);
  }
  return alpha;
}

void DirichletDocuments::sampleMg() {
  constexpr int kIterations = 2;
  for (int g = 0; g < chain_.units; ++g) Mg[g] = sampleMg(g, Mg[g], kGroupMassPrior, kIterations);
}

}  // namespace ngg
