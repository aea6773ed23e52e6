#pragma once

#include <span>
#include <vector>

#include "shared_model/chain.h"

namespace ngg {

// Gathers exp(-mean log p) over the observed words of the training documents, and over the held-out
// words of the test documents. With no word scored a value is 1.
class PerplexityScore {
 public:
  explicit PerplexityScore(Chain& chain) : chain_(chain) {}

  // Scores document d by p(w) = Σ θ_k φ_k(w), with θ proportional to `weights`.
  void addDocument(int d, std::span<double> weights);
  void addTrainingWord(double p) { training_.add(p); }
  Perplexity result() const { return {training_.perplexity(), heldOut_.perplexity()}; }

 private:
  struct Tally {
    double logLikelihood = 0;
    double words = 0;

    void add(double p);
    double perplexity() const;
  };

  Chain& chain_;
  Tally training_;
  Tally heldOut_;
};

// Scores every document with the weights that weigh(d, weights) gives the first K slots.
template <class Weigh>
Perplexity scoreDocuments(Chain& chain, int K, Weigh weigh) {
  PerplexityScore score(chain);
  std::vector<double> weights(K);
  for (int d = 0; d < chain.corpus.nDP(); ++d) {
    weigh(d, std::span(weights));
    score.addDocument(d, weights);
  }
  return score.result();
}

}  // namespace ngg
