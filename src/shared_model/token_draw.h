#pragma once

#include <algorithm>
#include <numeric>
#include <span>
#include <vector>

#include "shared_model/topic_words.h"
#include "toolkit/pair.h"
#include "toolkit/random.h"

namespace ngg {

// Which slots a token may take. This one admits all; the slice samplers have another.
struct EverySlot {
  static constexpr bool kAdmitsAll = true;
  static bool admits(int /*k*/) { return true; }
  static bool admitsAnyFrom(int /*k*/) { return true; }
  static Pair admitted(int /*k*/, Pair weights) { return weights; }  // of slots k and k + 1
};

// Draws the slot of a token of word w with probability proportional to prior[k] φ_k(w): the slot
// that randmult would pick from those weights, with the same uniform.
//
// It caches coefficient[k] = prior[k] / (eta V + sum_mu[k]), so a weight costs one addition and one
// multiplication. Whoever changes a slot's prior or its word counts must call setPrior for it.
// Indexed slots are summed block by block and only the block that is hit is searched; the late
// slots, which together weigh next to nothing, are listed only when the draw falls among them.
class TokenDraw {
 public:
  explicit TokenDraw(const TopicWords& words) : words_(words) {}

  // Starts over with slots 0 .. K - 1.
  template <class Prior>
  void setPriors(int K, Prior prior) {
    K_ = K;
    head_ = std::min(words_.indexed(), wholeBlocks(K));
    coefficient_.resize(wholeBlocks(K));
    blockEnd_.resize(head_ / kBlock + 1);
    double* coefficient = coefficient_.data();
    const double* reciprocals = words_.reciprocals();
    for (int k = 0; k < K; ++k) coefficient[k] = prior(k) * reciprocals[k];
    std::fill(coefficient_.begin() + K, coefficient_.end(), 0.0);
    sumLateCoefficients();
  }

  void setPrior(int k, double prior) {
    coefficient_[k] = prior * words_.reciprocals()[k];
    if (k >= head_) sumLateCoefficients();
  }

  // Σ prior[k] φ_k(w) over the admitted slots.
  template <class Filter = EverySlot>
  double total(int w, const Filter& filter = {}) {
    return weighBlocks(w, filter).total + lateTotal(w, filter);
  }

  template <class Filter = EverySlot>
  int draw(int w, Random& rng, const Filter& filter = {}) {
    const double U = rng.categoricalUniform();
    const auto [blocks, indexed] = weighBlocks(w, filter);
    const double share = shareOf(indexed + lateTotal(w, filter), U);
    if (share <= 0) return 0;
    if (share > indexed) return search(share - indexed, head_, K_, w, filter);

    int block = 0;
    for (int b = 1; b < blocks; ++b) block += static_cast<int>(blockEnd_[b] < share);
    return searchBlock(share - blockEnd_[block], block * kBlock, w, filter);
  }

  // While words[i] is at hand, has the processor fetch the counts of a word before words[end].
  // Unless this is inlined at once, GCC takes it for a function without effect and drops the call.
  [[gnu::always_inline]] void prefetch(std::span<const int> words, int i, int end) const {
    constexpr int kLookAhead = 2;
    const double* counts = words_.indexedCounts(words[std::min(i + kLookAhead, end - 1)]);
    for (int k = 0; k < head_; k += kBlock) __builtin_prefetch(counts + k);
  }

 private:
  template <class Filter>
  double weight(int k, int w, const Filter& filter) const {
    return filter.admits(k) ? coefficient_[k] * (words_.eta() + words_.mu(k, w)) : 0;
  }

  // The weights of the indexed slots k and k + 1.
  template <class Filter>
  Pair pairWeights(int k, const double* counts, double eta, const Filter& filter) const {
    return filter.admitted(k, pairAt(&coefficient_[k]) * (eta + pairAt(counts + k)));
  }

  struct Blocks {
    int count;  // of those that matter
    double total;
  };

  // Sets blockEnd_[b] to the weight of the first b blocks.
  template <class Filter>
  Blocks weighBlocks(int w, const Filter& filter) {
    const double* counts = words_.indexedCounts(w);
    const double eta = words_.eta();
    const auto weights = [&](int k) { return pairWeights(k, counts, eta, filter); };
    double cumulative = 0;
    int blocks = 0;
    for (int k = 0; k < head_ && filter.admitsAnyFrom(k); k += kBlock) {
      const Pair sums = (weights(k) + weights(k + 2)) + (weights(k + 4) + weights(k + 6));
      cumulative += sums[0] + sums[1];
      blockEnd_[++blocks] = cumulative;
    }
    return {blocks, cumulative};
  }

  template <class Filter>
  double lateTotal(int w, const Filter& filter) const {
    if (head_ >= K_ || !filter.admitsAnyFrom(head_)) return 0;
    double total = 0;
    if constexpr (Filter::kAdmitsAll) {
      total = words_.eta() * lateCoefficients_;
      for (const int k : words_.lateSlots()) total += coefficient_[k] * words_.mu(k, w);
    } else {
      for (int k = head_; k < K_; ++k) total += weight(k, w, filter);
    }
    return total;
  }

  // Counts the slots that fall short of the share, which spares a mispredicted branch per token.
  template <class Filter>
  int searchBlock(double share, int first, int w, const Filter& filter) {
    const double* counts = words_.indexedCounts(w);
    double cumulative = 0;
    int k = first;
    for (int i = first; i < first + kBlock; i += 2) {
      const Pair weights = pairWeights(i, counts, words_.eta(), filter);
      k += static_cast<int>((cumulative += weights[0]) < share);
      k += static_cast<int>((cumulative += weights[1]) < share);
    }
    if (k < first + kBlock) return k;
    return search(share, first, std::min(k, K_), w, filter);  // short by rounding
  }

  template <class Filter>
  [[gnu::cold]] int search(double share, int first, int end, int w, const Filter& filter) {
    probBuf_.clear();
    for (int k = first; k < end; ++k) probBuf_.push_back(weight(k, w, filter));
    return first + indexReaching(share, probBuf_);
  }

  void sumLateCoefficients() {
    lateCoefficients_ = std::reduce(coefficient_.begin() + head_, coefficient_.end());
  }

  const TopicWords& words_;
  int K_ = 0;
  int head_ = 0;  // the indexed slots, in whole blocks; coefficients from K_ on are 0
  std::vector<double> coefficient_;
  double lateCoefficients_ = 0;
  std::vector<double> blockEnd_;
  std::vector<double> probBuf_;
};

}  // namespace ngg
