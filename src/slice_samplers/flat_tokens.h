#pragma once

#include <cmath>
#include <span>
#include <vector>

#include "shared_model/perplexity.h"
#include "slice_samplers/slice_chain.h"
#include "slice_samplers/slice_filter.h"

namespace ngg {

// The customers of a flat slice sampler: the observed tokens, and in each test document one extra
// indicator, a customer without a word. Each may take the slots whose jump reaches its slice
// variable. A Model supplies
//   slotWeights(d)           a function of k: the weight of slot k in document d
//   indicatorFactor(k)       a further factor for the extra indicator
class FlatTokens : Pinned {
 public:
  FlatTokens(SliceChain& chain, Inputs& inputs);

  Rows<double> us;  // [d][i] slice variable of each customer

  // us ~ Uniform(0, jump of the customer's slot).
  void SampleUS(int d = kEveryUnit);
  std::vector<double> smallestSlices() const;

  template <class Model>
  void sweepWords(const Model& model) {
    const SliceFilters filters = sliceFilters();
    for (int d = 0; d < chain_.units; ++d) {
      const auto weight = model.slotWeights(d);
      chain_.tokenDraw.setPriors(chain_.slots.K_t, weight);
      chain_.reassignTokens(d, WordRules<decltype(weight)>{chain_, d, weight, filters, us[d]});
      if (chain_.corpus.isTest(d)) {
        reassignIndicator(d, [&](int k) { return weight(k) * model.indicatorFactor(k); });
      }
    }
  }

  // Whether a jump that equals the slice variable counts in the training perplexity.
  enum class Tie { kExcluded, kIncluded };

  // Scores a training token against the slots above its slice variable, weighed by the model, and a
  // test document by the weights that weighHeldOut(d, weights) gives the slots in use.
  template <class Model, class WeighHeldOut>
  Perplexity perplexity(const Model& model, Tie tie, WeighHeldOut weighHeldOut) {
    const SliceFilters filters = sliceFilters();
    PerplexityScore score(chain_);
    std::vector<double> padded(wholeBlocks(chain_.slots.K_t));
    const auto weights = std::span(padded).first(chain_.slots.K_t);
    for (int d = 0; d < chain_.units; ++d) {
      if (chain_.corpus.isTest(d)) {
        weighHeldOut(d, weights);
        score.addDocument(d, weights);
      } else {
        const auto weight = model.slotWeights(d);
        for (int k = 0; k < length(weights); ++k) weights[k] = weight(k);
        scoreTrainingDocument(d, padded, filters, tie, score);
      }
    }
    return score.result();
  }

  void describe(Sample& sample) const { sample["us"] = cells(us, chain_.corpus.nw); }

 private:
  template <class Weight>
  struct WordRules {
    SliceChain& chain;
    int d;
    Weight prior;
    const SliceFilters& filters;
    const std::vector<double>& us;

    void leave(int k) { chain.slots.countCustomers(d, k, -1); }
    int draw(int i, int w, int from) {
      return chain.destination(from, chain.tokenDraw.draw(w, chain.rng, filters.atLeast(us[i])));
    }
    void join(int k) { chain.slots.countCustomers(d, k, 1); }
  };

  template <class Weight>
  void reassignIndicator(int d, Weight weight) {
    SlotTable& slots = chain_.slots;
    int& label = slots.s[d].back();
    slots.countCustomers(d, label, -1);
    probBuf_.resize(slots.K_t);
    for (int k = 0; k < slots.K_t; ++k) probBuf_[k] = chain_.JJ[k] >= us[d].back() ? weight(k) : 0;
    label = chain_.destination(label, chain_.rng.randmult(probBuf_));
    slots.countCustomers(d, label, 1);
  }

  SliceFilters sliceFilters() const {
    return SliceFilters(std::span(chain_.JJ).first(chain_.slots.K_t));
  }
  void scoreTrainingDocument(int d, std::span<const double> weights, const SliceFilters& filters,
                             Tie tie, PerplexityScore& score);

  SliceChain& chain_;
  std::vector<double> probBuf_;
};

}  // namespace ngg
