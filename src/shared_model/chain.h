#pragma once

#include <vector>

#include "run_frame/sampler.h"
#include "shared_model/slot_table.h"
#include "shared_model/token_draw.h"

namespace ngg {

// The state that all fifteen samplers have. Inputs explains the names.
struct Chain : Pinned {
  Chain(Inputs& inputs, Random& random);

  Random& rng;
  const int nS;
  const int units;
  const Corpus corpus;
  SlotTable slots;
  TokenDraw tokenDraw;
  std::vector<int> n_t;
  std::vector<int> K_c;
  std::vector<int> K_ct;
  std::vector<double> M;
  double a;
  double gamma_a;
  const double a_b;  // index of the documents' own measures: the input a, never resampled

  void setIndex(double index);

  // Draws a new slot for every observed token of document d, in order: remove, weigh, draw, add.
  // `rules` is the model's part:
  //   prior(k)         the weight of slot k before the word is considered
  //   leave(k)         a token has left slot k
  //   draw(i, w, k)    the slot for token i, of word w, which has left slot k
  //   join(k)          the token has joined slot k
  template <class Rules>
  void reassignTokens(int d, Rules&& rules) {
    const std::vector<int>& words = corpus.words[d];
    std::vector<int>& labels = slots.s[d];
    const int count = corpus.nw[d];
    for (int i = 0; i < count; ++i) {
      tokenDraw.prefetch(words, i, count);
      const int w = words[i];
      int k = labels[i];
      slots.words.remove(k, w);
      rules.leave(k);
      tokenDraw.setPrior(k, rules.prior(k));

      labels[i] = k = rules.draw(i, w, k);
      slots.words.add(k, w);
      rules.join(k);
      tokenDraw.setPrior(k, rules.prior(k));
    }
  }

  // Describes the first K slots, and everything that is not per slot.
  void describe(Sample& sample, int K) const;
};

}  // namespace ngg
