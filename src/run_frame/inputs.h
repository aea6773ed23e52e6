#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/rows.h"

namespace ngg {

// Which sweeps run, are scored and are saved. Sweeps are numbered from 0.
struct Schedule {
  int burnin = 0;
  int numSamples = 0;
  int lag = 1;
  int likInterval = 0;  // 0: never score

  int total() const { return burnin + numSamples * lag; }
  int traceLength() const { return likInterval == 0 ? 0 : (total() - 1) / likInterval + 1; }
  bool scores(int sweep) const { return likInterval != 0 && sweep % likInterval == 0; }
  bool saves(int sweep) const { return sweep >= burnin && (sweep + 1 - burnin) % lag == 0; }
};

struct Corpus {
  Rows<int> words;          // per document its 0-based word ids, the observed ones first
  std::vector<int> nw;      // observed words per document
  std::vector<int> nw_all;  // observed and held-out words; equal to nw in a training document
  std::vector<int> tag_tr;  // 1 marks a training document, anything else a test document

  int nDP() const { return length(nw); }
  bool isTest(int d) const { return tag_tr[d] != 1; }
};

// The inputs of one call, checked and cut or padded to their exact sizes. What a sampler does not
// read is empty.
//
// A *slot* k is a place for a topic. A *source* s is one of the random measures that topics come
// from. A *unit* combines the sources: a document in the flat models, a group of documents in the
// hierarchical ones. Its *customers* are tokens in the flat models, and in the hierarchical ones
// the tables at which the words of its documents sit.
struct Inputs {
  int nS = 0;     // sources
  int units = 0;  // documents or groups
  int Kcap = 0;   // slots
  int V = 0;      // words in the vocabulary

  Rows<double> mu;             // [w][k] tokens of a word in a slot
  std::vector<double> sum_mu;  // [k] tokens of a slot
  Rows<int> s;                 // [d][i] 0-based slot of each token, then any extra indicator
  std::vector<int> K_id;       // [k] source of a slot; -1 if it is free

  std::vector<int> nj;    // [k] customers of a slot
  Rows<int> nj_t;         // [unit][k]
  std::vector<int> n;     // [s] customers of a source
  Rows<int> n_ts;         // [unit][s]
  std::vector<int> n_t;   // [unit] customers of a unit, without its extra indicator
  std::vector<int> K_c;   // [unit] topics of a unit; one more entry holds the number of topics
  std::vector<int> K_ct;  // [s] topics of a source

  std::vector<int> G_id;  // [d] group of a document
  std::vector<int> ng;    // [g] documents of a group
  Rows<int> nd_nk;        // [d][k] words of a slot in a document
  Rows<int> nd_tk;        // [d][k] tables of a slot in a document

  std::vector<double> M;       // [s] mass of a source
  std::vector<double> qq;      // [s] factor on that mass
  Rows<double> q;              // [unit][s] keep probability or weight of a source
  std::vector<double> q_slot;  // [k] the input q, where it has one value per slot
  std::vector<double> u;       // [unit] auxiliary variable: the input u or u_mid
  double a = 0;                // index of the sources
  double gamma_a = 0;          // Γ(1 - a)
  double eta = 0;              // Dirichlet parameter of a topic's word distribution
  int maxExJ = 0;              // most new jumps kept per source and sweep

  Corpus corpus;
  Schedule schedule;
  std::optional<std::string> logPath;

  // The topics that a collapsed sampler starts with: those up to the last one that has words.
  int trimmedTopicCount() const {
    int K = K_c.back();
    while (K > 0 && sum_mu[K - 1] == 0) --K;
    return K;
  }
};

}  // namespace ngg
