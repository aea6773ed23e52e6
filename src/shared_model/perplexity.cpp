/*
 * Scores a document's words under its normalised slot weights and turns the summed log
 * probabilities into a perplexity.
 */
#include "shared_model/perplexity.h"

#include <algorithm>
#include <cmath>

#include "shared_model/predictive_weights.h"

namespace ngg {

void PerplexityScore::addDocument(int d, std::span<double> weights) {
  const Corpus& corpus = chain_.corpus;
  const bool test = corpus.isTest(d);
  // A test document with nw 80 and nw_all 100 scores only words 80 to 99, the held-out ones.
  const int first = test ? corpus.nw[d] : 0;
  const int end = corpus.nw_all[d];
  Tally& tally = test ? heldOut_ : training_;

  // A document that weighs no slot at all can only expect an unseen topic.
  const bool weightless = sum(weights) == 0;
  const double unseenWord = 1.0 / chain_.slots.words.V();
  normalise(weights);
  TokenDraw& draw = chain_.tokenDraw;
  // This overwrites the priors cached in the chain's own token draw, so they must be set again
  // before labels are drawn.
  draw.setPriors(length(weights), [&](int k) { return weights[k]; });
  for (int i = first; i < end; ++i) {
    draw.prefetch(corpus.words[d], i, end);
    tally.add(weightless ? unseenWord : draw.total(corpus.words[d][i]));
  }
}

void PerplexityScore::Tally::add(double p) {
  logLikelihood += std::log(p);
  ++words;
}

double PerplexityScore::Tally::perplexity() const {
  return std::exp(-logLikelihood / std::max(words, 1.0));
}

}  // namespace ngg
