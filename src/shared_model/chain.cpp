/*
 * Takes the starting state of a chain out of `inputs` by moving its arrays, and offers that state
 * by field name for saving.
 */
#include "shared_model/chain.h"

#include <utility>

#include "toolkit/special_functions.h"

namespace ngg {

Chain::Chain(Inputs& inputs, Random& random)
    : rng(random),
      nS(inputs.nS),
      units(inputs.units),
      corpus(std::move(inputs.corpus)),
      slots(inputs),
      tokenDraw(slots.words),
      n_t(std::move(inputs.n_t)),
      K_c(std::move(inputs.K_c)),
      K_ct(std::move(inputs.K_ct)),
      M(std::move(inputs.M)),
      a(inputs.a),
      gamma_a(inputs.gamma_a),
      a_b(inputs.a) {}

// Keeps gamma_a = Γ(1 - a) in step with a: an index of 0.5 gives about 1.772.
void Chain::setIndex(double index) {
  a = index;
  gamma_a = gamma(1 - a);
}

void Chain::describe(Sample& sample, int K) const {
  slots.words.describe(sample, K);
  sample["nj"] = row(slots.nj, K);
  sample["nj_t"] = matrix(slots.nj_t, K);
  sample["Kid"] = row(slots.K_id, K);
  sample["n"] = row(slots.n);
  sample["n_ts"] = matrix(slots.n_ts, nS);
  // Only the nw[d] observed tokens are described, with slot 0 shown as 1.
  sample["s"] = cells(slots.s, corpus.nw, 1);
  sample["n_t"] = row(n_t);
  sample["Kc"] = row(K_c);
  sample["Kct"] = row(K_ct);
  sample["M"] = row(M);
  sample["a"] = a;
  sample["a_b"] = a_b;
}

}  // namespace ngg
