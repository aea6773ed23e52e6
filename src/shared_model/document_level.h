#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "shared_model/chain.h"

namespace ngg {

// The documents of a hierarchical model. Each is a random measure over its group's base weights
// beta, seen as a restaurant: its words sit at tables, a table serves one topic, and the tables are
// the customers of the group. A word weighs slot k by
//
//   max(nd_nk[d][k] - discount, 0) + c_d beta[g][k].
//
// A subclass says which random measure that is.
class DocumentLevel : Pinned {
 public:
  virtual ~DocumentLevel() = default;

  std::vector<int> G_id;   // [d] group of a document
  Rows<int> G_idx;         // [g] documents of a group, in order
  Rows<int> nd_nk;         // [d][k] words
  Rows<int> nd_tk;         // [d][k] tables
  std::vector<int> nd_t;   // [d] tables
  std::vector<double> Mg;  // [g] mass of the documents' measures
  Rows<double> beta;       // [g][k] base weights, which sum to 1; the group level fills them
  Rows<double> open;       // [g][k] 1, or 0 where the words of a group may not take a slot

  // beta[g] over the slots in use.
  std::span<double> baseWeights(int g) { return std::span(beta[g]).first(chain_.slots.K_t); }

  // One Gibbs pass over the documents, then the totals, Mg and the topic counts that follow from
  // it. `family` says what slice and collapsed samplers do differently:
  //   destination(from, drawn)    the slot that a word takes
  //   firstWord(d, k, tables)     slot k got its first word in d, which now counts as having
  //                               `tables` tables; returns whether the weights have changed
  template <class Family>
  void sweep(Family&& family) {
    for (int d = 0; d < length(G_id); ++d) {
      sampleU(d, nd_t[d]);
      WordRules<Family> rules{*this, family, d, nd_t[d]};
      rules.weighAllSlots();
      chain_.reassignTokens(d, rules);
      sampleTables(d, rules.c_d);
    }
    recountSources();
    sampleMg();
    countTopics();
  }

  // Redraws the auxiliary variable of a document with K_ tables. Returns false if there is none.
  virtual bool sampleU(int d, int K_) = 0;

  // The share of a group's unseen-topic mass that a topic takes when it is created.
  virtual double newTopicShare(int g, double u_mid) = 0;

  // Perplexity under each document's own weights, with the current beta.
  Perplexity CalTrTeLik();

  virtual void describe(Sample& sample, int K) const;

 protected:
  DocumentLevel(Chain& chain, Inputs& inputs, double discount, double initialMg);

  virtual double newTableFactor(int d) const = 0;  // c_d
  virtual void sampleMg() = 0;

  Chain& chain_;

 private:
  static double slotWeight(int words, double discount, double c_d, double beta) {
    return (words - discount * std::min(words, 1)) + c_d * beta;  // the maximum, without a branch
  }

  template <class Family>
  struct WordRules {
    DocumentLevel& level;
    Family& family;
    int d;
    int tables;  // only ever rises during a document's words
    int g = level.G_id[d];
    double c_d = 0;

    // The rows are looked up anew each time, because a new topic can make them grow.
    auto priors() const {
      return [words = level.nd_nk[d].data(), beta = level.beta[g].data(),
              open = level.open[g].data(), discount = level.discount_,
              c_d = c_d](int k) { return open[k] * slotWeight(words[k], discount, c_d, beta[k]); };
    }
    void weighAllSlots() {
      c_d = level.newTableFactor(d);
      level.chain_.tokenDraw.setPriors(level.chain_.slots.K_t, priors());
    }

    double prior(int k) const { return priors()(k); }
    void leave(int k) { --level.nd_nk[d][k]; }
    int draw(int /*i*/, int w, int from) {
      return family.destination(from, level.chain_.tokenDraw.draw(w, level.chain_.rng));
    }
    void join(int k) {
      if (++level.nd_nk[d][k] == 1 && family.firstWord(d, k, ++tables)) weighAllSlots();
    }
  };

  void sampleTables(int d, double c_d);
  void recountSources();
  void countTopics();

  double discount_;
  std::vector<int> seated_;   // [k] scratch: the new table counts of a document
  std::vector<int> crowded_;  // scratch: its slots with more than one word
};

}  // namespace ngg
