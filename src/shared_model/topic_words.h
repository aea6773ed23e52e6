#pragma once

#include <vector>

#include "run_frame/sample.h"
#include "shared_model/compaction.h"
#include "toolkit/row_pool.h"

namespace ngg {

// Slots are weighed this many at a time.
inline constexpr int kBlock = 8;
constexpr int wholeBlocks(int slots) { return (slots + kBlock - 1) / kBlock * kBlock; }

// The topic-word counts mu and their totals sum_mu. A slot gives word w the probability
//
//   φ_k(w) = (eta + mu[k][w]) / (eta V + sum_mu[k]).
//
// The first indexed() slots are stored word by word, so that a token finds its counts side by side.
// The slots after them are the new jumps of a slice sampler, of which few ever get a word: such a
// *late* slot takes a row from the pool then, and the next compaction folds that into the index.
class TopicWords {
 public:
  // `byWord` is [w][k], and all its slots start in the index.
  TopicWords(Rows<double> byWord, std::vector<double> sum_mu, double eta);

  void add(int k, int w) { change(k, w, 1); }
  void remove(int k, int w) { change(k, w, -1); }

  double eta() const { return eta_; }
  int V() const { return length(byWord_); }
  double mu(int k, int w) const {
    if (k < indexed_) return byWord_[w][k];
    return lateRows_[k].empty() ? 0 : lateRows_[k][w];
  }
  double sum_mu(int k) const { return sum_mu_[k]; }
  double phi(int k, int w) const { return (eta_ + mu(k, w)) * reciprocals_[k]; }

  // 1 / (eta V + sum_mu[k]) for every slot.
  const double* reciprocals() const { return reciprocals_.data(); }
  int indexed() const { return indexed_; }  // whole blocks
  const double* indexedCounts(int w) const { return byWord_[w].data(); }
  const std::vector<int>& lateSlots() const { return lateSlots_; }  // those that hold a row

  // Makes the index cover the first `slots` slots. No late slot may hold a row.
  void index(int slots);
  void grow(int Kcap);
  void compact(const Compaction& compaction);
  void describe(Sample& sample, int K) const;

 private:
  void change(int k, int w, double by) {
    (k < indexed_ ? byWord_[w][k] : lateRow(k)[w]) += by;
    sum_mu_[k] += by;
    reciprocals_[k] = 1 / (etaV_ + sum_mu_[k]);
  }
  std::vector<double>& lateRow(int k);

  Rows<double> byWord_;
  int indexed_ = 0;
  Rows<double> lateRows_;  // [k][w]; empty where a slot has none
  std::vector<int> lateSlots_;
  RowPool pool_;
  std::vector<double> sum_mu_;
  std::vector<double> reciprocals_;
  double eta_;
  double etaV_;
};

}  // namespace ngg
