/*
 * Reseats the words of each document at tables and carries the table counts up to groups, topics
 * and sources. Table draws change nj, nj_t, nd_t and n_t by differences, document by document,
 * while the totals per source are rebuilt afterwards from nj and nd_tk. The topic counts read
 * nj_t, so they need the pass over the documents to be finished.
 */
#include "shared_model/document_level.h"

#include <utility>

#include "shared_model/perplexity.h"

namespace ngg {

DocumentLevel::DocumentLevel(Chain& chain, Inputs& inputs, double discount, double initialMg)
    : G_id(std::move(inputs.G_id)),
      G_idx(chain.units),
      nd_nk(std::move(inputs.nd_nk)),
      nd_tk(std::move(inputs.nd_tk)),
      Mg(chain.units, initialMg),
      beta(chain.units),
      open(chain.units),
      chain_(chain),
      discount_(discount) {
  for (int d = 0; d < length(G_id); ++d) {
    G_idx[G_id[d]].push_back(d);
    nd_t.push_back(static_cast<int>(sum(nd_tk[d])));
  }
  // Attaching sizes the rows that exist now to Kcap, so these arrays must already have their row
  // per document or group. `open` starts at 1, which admits every slot.
  chain.slots.attach(nd_nk);
  chain.slots.attach(nd_tk);
  chain.slots.attach(beta);
  chain.slots.attach(open, 1.0);
}

// Seats the words of each slot anew: a new table weighs c_d beta[g][k].
void DocumentLevel::sampleTables(int d, double c_d) {
  SlotTable& slots = chain_.slots;
  const int g = G_id[d];
  const std::vector<int>& words = nd_nk[d];
  std::vector<int>& tables = nd_tk[d];

  // One word fills one table without a draw. Listing the other slots first saves a branch each.
  seated_.resize(slots.K_t);
  crowded_.resize(slots.K_t);
  int count = 0;
  // Slot k is written each time, but count moves on only past a slot with several words: words 0,
  // 3, 1, 2 leave crowded_ starting with 1, 3 and a count of 2.
  for (int k = 0; k < length(seated_); ++k) {
    seated_[k] = words[k];
    crowded_[count] = k;
    count += static_cast<int>(words[k] > 1);
  }
  for (const int k : std::span(crowded_).first(count)) {
    seated_[k] = chain_.rng.randnumtable(c_d * beta[g][k], discount_, words[k]);
  }

  int added = 0;
  for (int k = 0; k < length(seated_); ++k) {
    // The exchange stores the new count and yields the old one, so going from 4 tables to 2 adds
    // -2 to the totals.
    const int change = seated_[k] - std::exchange(tables[k], seated_[k]);
    slots.nj_t[g][k] += change;
    slots.nj[k] += change;
    added += change;
  }
  nd_t[d] += added;
  chain_.n_t[g] += added;
}

void DocumentLevel::recountSources() {
  SlotTable& slots = chain_.slots;
  slots.n.assign(chain_.nS, 0);
  for (int k = 0; k < slots.K_t; ++k) {
    if (slots.K_id[k] >= 0) slots.n[slots.K_id[k]] += slots.nj[k];
  }
  for (int g = 0; g < chain_.units; ++g) {
    std::vector<int> tables(slots.K_t);
    for (const int d : G_idx[g]) {
      for (int k = 0; k < length(tables); ++k) tables[k] += nd_tk[d][k];
    }
    slots.n_ts[g].assign(chain_.nS, 0);
    for (int k = 0; k < slots.K_t; ++k) {
      if (slots.K_id[k] >= 0) slots.n_ts[g][slots.K_id[k]] += tables[k];
    }
  }
}

// Counts every slot that has a source, so also those that the coming compaction removes.
void DocumentLevel::countTopics() {
  const SlotTable& slots = chain_.slots;
  // The extra last entry counts topics over all groups: with two groups, a slot with a source and
  // tables only in group 0 raises K_c[0] and K_c[2].
  chain_.K_c.assign(chain_.units + 1, 0);
  chain_.K_ct.assign(chain_.nS, 0);
  for (int k = 0; k < slots.K_t; ++k) {
    if (slots.K_id[k] < 0) continue;
    for (int g = 0; g < chain_.units; ++g) chain_.K_c[g] += static_cast<int>(slots.nj_t[g][k] > 0);
    ++chain_.K_c.back();
    ++chain_.K_ct[slots.K_id[k]];
  }
}

Perplexity DocumentLevel::CalTrTeLik() {
  return scoreDocuments(chain_, chain_.slots.K_t, [&](int d, std::span<double> weights) {
    const double c_d = newTableFactor(d);
    for (int k = 0; k < length(weights); ++k) {
      weights[k] = slotWeight(nd_nk[d][k], discount_, c_d, beta[G_id[d]][k]);
    }
  });
}

void DocumentLevel::describe(Sample& sample, int K) const {
  sample["nd_nk"] = transposed(nd_nk, K);
  sample["nd_tk"] = transposed(nd_tk, K);
  sample["nd_t"] = row(nd_t);
  sample["Mg"] = row(Mg);
}

}  // namespace ngg
