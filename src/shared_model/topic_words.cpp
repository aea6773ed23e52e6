/*
 * Stores word counts per topic slot in two layouts, a word-major index and pooled rows for late
 * slots, plus a total and a reciprocal per slot. A count change goes to the layout that holds the
 * slot and renews its reciprocal, so phi needs no division. Compaction relabels the slots, then
 * folds the late rows into the index.
 */
#include "shared_model/topic_words.h"

#include <utility>

namespace ngg {

TopicWords::TopicWords(Rows<double> byWord, std::vector<double> sum_mu, double eta)
    : byWord_(std::move(byWord)),
      lateRows_(sum_mu.size()),
      pool_(V()),
      sum_mu_(std::move(sum_mu)),
      eta_(eta),
      etaV_(eta * V()) {
  for (const double total : sum_mu_) reciprocals_.push_back(1 / (etaV_ + total));
  index(length(sum_mu_));
}

void TopicWords::index(int slots) {
  // With 20 slots, 24 columns are indexed, and rows shorter than that widen to 32.
  indexed_ = wholeBlocks(slots);
  if (length(byWord_.front()) >= indexed_) return;
  // Widening copies every count, so leave a quarter to spare.
  const int width = wholeBlocks(slots + slots / 4);
  for (std::vector<double>& counts : byWord_) {
    counts.reserve(width);
    counts.resize(width);
  }
}

void TopicWords::grow(int Kcap) {
  lateRows_.resize(Kcap);
  sum_mu_.resize(Kcap);
  reciprocals_.resize(Kcap, 1 / etaV_);
}

void TopicWords::compact(const Compaction& compaction) {
  compaction.apply(sum_mu_, 0.0, compaction.slots());
  compaction.apply(reciprocals_, 1 / etaV_, compaction.slots());
  const int inIndex = std::min(compaction.slots(), indexed_);
  if (compaction.firstMoved < inIndex) {
    for (std::vector<double>& counts : byWord_) compaction.apply(counts, 0.0, inIndex);
  }

  // Must precede the copying below, which writes to columns that this call may have to create.
  index(compaction.kept());
  for (const int k : lateSlots_) {
    std::vector<double> row = std::exchange(lateRows_[k], {});
    // A dropped slot has a negative new label: its counts are not copied, but its row still
    // returns to the pool.
    if (const int position = compaction.newLabel[k]; position >= 0) {
      for (int w = 0; w < V(); ++w) byWord_[w][position] = row[w];
    }
    pool_.returnPoolRow(std::move(row));
  }
  lateSlots_.clear();
}

void TopicWords::describe(Sample& sample, int K) const {
  sample["mu"] = transposed(byWord_, K);
  sample["sum_mu"] = row(sum_mu_, K);
}

std::vector<double>& TopicWords::lateRow(int k) {
  if (lateRows_[k].empty()) {
    lateRows_[k] = pool_.takePoolRow();
    lateSlots_.push_back(k);
  }
  return lateRows_[k];
}

}  // namespace ngg
