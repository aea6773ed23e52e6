/*
 * Compares the starting counts with what the topic labels and tables imply, and stops at the first
 * contradiction by throwing a refusal that names the input. The word counts are checked first;
 * then the customers per unit are derived, from labels in flat layouts and from tables in
 * hierarchical ones, and nj_t and nj are held against them. The checks only read the inputs. Flat
 * layouts end with a step that writes, raising totals that are too low.
 */
#include "run_frame/check_counts.h"

#include <algorithm>
#include <climits>

#include "run_frame/errors.h"
#include "toolkit/text.h"

namespace ngg {
namespace {

// In messages, indices are the host's: 1-based.
class CountChecker {
 public:
  CountChecker(const Layout& layout, Inputs& inputs)
      : layout_(layout), in_(inputs), nDP_(inputs.corpus.nDP()) {}

  void check() {
    checkWords();
    const Rows<int> customers = layout_.hierarchical() ? tablesByGroup() : labelsByDocument();
    checkCustomers(customers);
    checkSources();
    // Has to come last, because raiseTotals uses K_id[k] as an index. checkCustomers ensures that
    // a topic with customers has nj[k] > 0, and checkSources that such a topic has a source, so
    // the index is not negative.
    if (!layout_.hierarchical()) raiseTotals(customers);
  }

 private:
  [[noreturn]] void refuse(std::string_view name, const std::string& problem) const {
    throw layout_.refusal(identifier::kInputCounts, name, problem);
  }

  void checkWords() const {
    Rows<int> tokens = filledRows<int>(in_.V, in_.Kcap);
    std::vector<int> totals(in_.Kcap);
    for (int d = 0; d < nDP_; ++d) {
      // Stops at nw[d], so the extra indicator of a test document does not count as a token.
      for (int i = 0; i < in_.corpus.nw[d]; ++i) {
        ++tokens[in_.corpus.words[d][i]][in_.s[d][i]];
        ++totals[in_.s[d][i]];
      }
    }
    for (int w = 0; w < in_.V; ++w) {
      for (int k = 0; k < in_.Kcap; ++k) {
        // Where s gives 3 tokens, a mu of 2 is refused and a mu of 5 passes. The message swaps the
        // subscripts because the host's mu is topic by word, while the rows here are words.
        if (in_.mu[w][k] >= tokens[w][k]) continue;
        refuse("mu", formatted("mu(%d,%d) is %g, but s gives %d tokens of word %d to topic %d",
                               k + 1, w + 1, in_.mu[w][k], tokens[w][k], w + 1, k + 1));
      }
    }
    for (int k = 0; k < in_.Kcap; ++k) {
      // Held against the labels and not against the sums of mu, so the surpluses of mu and sum_mu
      // need not agree.
      if (in_.sum_mu[k] >= totals[k]) continue;
      refuse("sum_mu", formatted("sum_mu(%d) is %.15g, but s gives %d tokens to topic %d", k + 1,
                                 in_.sum_mu[k], totals[k], k + 1));
    }
  }

  std::vector<int> tokensBySlot(int d) const {
    std::vector<int> tokens(in_.Kcap);
    for (int i = 0; i < in_.corpus.nw[d]; ++i) ++tokens[in_.s[d][i]];
    return tokens;
  }

  Rows<int> labelsByDocument() const {
    Rows<int> labels(nDP_);
    for (int d = 0; d < nDP_; ++d) {
      labels[d] = tokensBySlot(d);
      const int nw = in_.corpus.nw[d];
      // A label beyond the words is the extra indicator, a customer without a token.
      if (length(in_.s[d]) == nw) continue;
      const int k = in_.s[d][nw];
      // The comparison uses the count before the increment. With 4 words on topic k, an nj_t of 4
      // leaves out the extra customer and is refused; 5 passes, and the label count becomes 5 too.
      // An nj_t of 3 gets through here, but checkCustomers refuses it.
      if (in_.nj_t[d][k] == labels[d][k]++) {
        refuse("s", formatted("s{%d}(%d), the extra indicator of a test document, is %d, but "
                              "nj_t(%d,%d) does not count it; the right label is the topic k for "
                              "which nj_t(%d,k) exceeds sum(s{%d}(1:%d) == k)",
                              d + 1, nw + 1, k + 1, d + 1, k + 1, d + 1, d + 1, nw));
      }
    }
    return labels;
  }

  Rows<int> tablesByGroup() const {
    Rows<int> tables = filledRows<int>(in_.units, in_.Kcap);
    std::vector<int> documents(in_.units);
    for (int d = 0; d < nDP_; ++d) {
      ++documents[in_.G_id[d]];
      const std::vector<int> words = tokensBySlot(d);
      for (int k = 0; k < in_.Kcap; ++k) {
        checkDocumentCounts(d, k, words[k]);
        tables[in_.G_id[d]][k] += in_.nd_tk[d][k];
      }
    }
    for (int g = 0; g < in_.units; ++g) {
      // Must match exactly, unlike n_t below, which may exceed the tables found.
      if (in_.ng[g] != documents[g]) {
        refuse("ng", formatted("ng(%d) is %d, but G_id puts %d documents into group %d", g + 1,
                               in_.ng[g], documents[g], g));
      }
      if (in_.n_t[g] < sum(tables[g])) {
        refuse("n_t", formatted("n_t(%d) is %d, but nd_tk gives that group %.0f tables", g + 1,
                                in_.n_t[g], sum(tables[g])));
      }
    }
    return tables;
  }

  void checkDocumentCounts(int d, int k, int words) const {
    // Here a surplus is refused too: the words of a document on a topic are fully known from s.
    if (in_.nd_nk[d][k] != words) {
      refuse("nd_nk", formatted("nd_nk(%d,%d) is %d, but s{%d} gives %d words to topic %d", k + 1,
                                d + 1, in_.nd_nk[d][k], d + 1, words, k + 1));
    }
    if (in_.nd_tk[d][k] > words) {
      refuse("nd_tk", formatted("nd_tk(%d,%d) is %d, but there cannot be more tables than the %d "
                                "words of nd_nk(%d,%d)",
                                k + 1, d + 1, in_.nd_tk[d][k], words, k + 1, d + 1));
    }
    // Tests the words and not the tables, so a topic without a source is refused even where nd_tk
    // is 0.
    if (words > 0 && in_.K_id[k] < 0) refuseFreeSlot(k);
  }

  void checkCustomers(const Rows<int>& customers) const {
    const char* origin = layout_.hierarchical() ? "nd_tk" : "s";
    std::vector<int> totals(in_.Kcap);
    for (int unit = 0; unit < in_.units; ++unit) {
      for (int k = 0; k < in_.Kcap; ++k) {
        // Added before the test below, so that the totals cover every unit when nj is checked.
        totals[k] += customers[unit][k];
        if (in_.nj_t[unit][k] >= customers[unit][k]) continue;
        refuse("nj_t", formatted("nj_t(%d,%d) is %d, but %s accounts for %d customers there",
                                 unit + 1, k + 1, in_.nj_t[unit][k], origin, customers[unit][k]));
      }
    }
    for (int k = 0; k < in_.Kcap; ++k) {
      if (in_.nj[k] >= totals[k]) continue;
      refuse("nj", formatted("nj(%d) is %d, but %s accounts for %d customers of topic %d", k + 1,
                             in_.nj[k], origin, totals[k], k + 1));
    }
    // Even if every word added a customer to the starting ones, the total would still fit an int.
    if (sum(in_.nj) + sum(in_.corpus.nw) > INT_MAX) {
      refuse("nj", formatted("sum(nj) is %.0f, but together with the words it must not exceed %d",
                             sum(in_.nj), INT_MAX));
    }
  }

  void checkSources() const {
    // These samplers count their topics by source, but keep them by their words.
    const bool wordsNeedSource = layout_.family == Family::kCollapsed && layout_.hierarchical();
    for (int k = 0; k < in_.Kcap; ++k) {
      const bool keptForWords = wordsNeedSource && k < in_.K_c.back() && in_.sum_mu[k] > 0;
      if ((in_.nj[k] > 0 || keptForWords) && in_.K_id[k] < 0) refuseFreeSlot(k);
    }
  }

  [[noreturn]] void refuseFreeSlot(int k) const {
    refuse("K_id", formatted("K_id(%d) is -1, but topic %d has customers, so it needs a source in "
                             "0..%d",
                             k + 1, k + 1, in_.nS - 1));
  }

  void raiseTotals(const Rows<int>& customers) {
    std::vector<int> n(in_.nS);
    for (int d = 0; d < nDP_; ++d) {
      std::vector<int> n_ts(in_.nS);
      for (int k = 0; k < in_.Kcap; ++k) {
        // Skips topics without customers, whose K_id may be -1 and would index before the start of
        // n_ts.
        if (customers[d][k] == 0) continue;
        n_ts[in_.K_id[k]] += customers[d][k];
        n[in_.K_id[k]] += customers[d][k];
      }
      raise(in_.n_ts[d], n_ts);
    }
    raise(in_.n, n);
    if (layout_.family == Family::kCollapsed) raiseTopicCounts();
  }

  void raiseTopicCounts() {
    std::vector<int> K_c(nDP_);
    std::vector<int> K_ct(in_.nS);
    for (int d = 0; d < nDP_; ++d) {
      // Counts by nj_t and not by labels, so a topic held only by surplus customers counts as
      // well. The results go to local vectors, since in_.K_c.back() bounds both loops and must not
      // change meanwhile.
      for (int k = 0; k < in_.K_c.back(); ++k) K_c[d] += static_cast<int>(in_.nj_t[d][k] > 0);
    }
    for (int k = 0; k < in_.K_c.back(); ++k) {
      if (in_.nj[k] > 0) ++K_ct[in_.K_id[k]];
    }
    raise(in_.K_c, K_c);
    raise(in_.K_ct, K_ct);
  }

  // Never lowers a total: 0 against a least value of 3 becomes 3, and 5 stays 5. Elements of
  // totals beyond the length of least keep their values, and totals must be at least as long as
  // least.
  static void raise(std::vector<int>& totals, const std::vector<int>& least) {
    for (int i = 0; i < length(least); ++i) totals[i] = std::max(totals[i], least[i]);
  }

  const Layout& layout_;
  // Not const, because raiseTotals writes into the caller's inputs.
  Inputs& in_;
  int nDP_;
};

}  // namespace

void checkCounts(const Layout& layout, Inputs& inputs) { CountChecker(layout, inputs).check(); }

}  // namespace ngg
