/*
 * Fills one Inputs from the host's arguments and throws at the first one that is refused.
 * InputReader::read fixes the order of the steps, because later ones lean on earlier ones:
 * readSizes sets the dimensions that size and bound the rest, readCorpus gives the word counts
 * behind the limit in readCounts and the lengths in readLabels, and readCounts gives the K_c that
 * bounds the labels of a collapsed layout. Arguments handles range, cutting and padding of a
 * single input, while the checks that compare inputs or need a positive entry stand here.
 */
#include "run_frame/host/read_inputs.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "run_frame/errors.h"
#include "toolkit/text.h"

namespace ngg {
namespace {

Range finite() { return {-DBL_MAX, DBL_MAX, "it must be finite"}; }
Range notNegative() { return {0, DBL_MAX, "it must be finite and not negative"}; }
// A Range includes both its ends, so "greater than 0" is written as the smallest positive double.
Range positive() { return {DBL_TRUE_MIN, DBL_MAX, "it must be finite and positive"}; }
Range probability() { return {0, 1, "a keep probability must lie in [0, 1]"}; }
// The upper end is the largest double below 1, which keeps 1 - a positive, as Γ(1 - a) needs.
Range index() { return {DBL_TRUE_MIN, std::nextafter(1.0, 0.0), "the index must lie in (0, 1)"}; }

// Each int is exact as a double, so the bounds lose nothing. Truncation comes before the check:
// with least 1, an input of 1.9 passes as 1 and 0.9 is refused as 0.
Range integers(const char* what, int least, int most = INT_MAX) {
  return {static_cast<double>(least), static_cast<double>(most),
          formatted("%s must lie in %d..%d", what, least, most)};
}

bool anyPositive(const std::vector<double>& values) {
  return std::ranges::any_of(values, [](double value) { return value > 0; });
}

class InputReader {
 public:
  InputReader(const SamplerDefinition& definition, const Arguments& arguments)
      : definition_(definition), layout_(definition.layout), args_(arguments) {}

  // Moves the result out of the reader, so it can be called only on an rvalue, and once.
  Inputs read() && {
    readSizes();
    readSettings();
    readCorpus();
    readCounts();
    readLabels();
    if (layout_.hierarchical()) readHierarchy();
    readSources();
    readQ();
    return std::move(in_);
  }

 private:
  bool collapsed() const { return layout_.family == Family::kCollapsed; }

  // The input that holds the observed words of each document, and the one that holds all words.
  const char* observedName() const { return layout_.hierarchical() ? "nw" : "n_t"; }
  const char* allName() const {
    if (layout_.hierarchical()) return "nw_all";
    return collapsed() ? "n_t_tot" : "n_t_all";
  }

  // Why a row of words or labels must cover the observed words of document d.
  std::string observedReason(int d) const {
    return formatted("%s(%d) is %d", observedName(), d + 1, in_.corpus.nw[d]);
  }

  // Hands the count back so that the check can wrap the assignment.
  int atLeastOne(int count, std::string_view name, const char* problem) const {
    if (count < 1) throw layout_.refusal(identifier::kInputSize, name, problem);
    return count;
  }

  void readSizes() {
    in_.nS = atLeastOne(args_.elementCount("n"), "n", "is empty, but there must be a source");
    in_.units = atLeastOne(args_.elementCount("n_t"), "n_t",
                           "is empty, but there must be a document or group");
    in_.V = atLeastOne(args_.columnCount("mu"), "mu",
                       "has no columns, but the vocabulary must have a word");
    // A collapsed layout takes its slots from nj, and mu is later padded with zeros if it has
    // fewer rows. Zero slots pass here, because an empty set of topics is reported by run.
    in_.Kcap = collapsed() ? args_.elementCount("nj")
                           : atLeastOne(args_.rowCount("mu"), "mu",
                                        "has no rows, but there must be a topic slot");
    // In the flat layouts this is the length of n_t, so documents and units are the same in
    // number. In the hierarchical ones n_t counts groups, and the documents come from G_id or nw.
    nDP_ = args_.elementCount(collapsed() && layout_.hierarchical() ? "G_id" : observedName());
  }

  void readSettings() {
    Schedule& schedule = in_.schedule;
    schedule.burnin = args_.scalar<int>("burnin", integers("it", 0));
    schedule.numSamples = args_.scalar<int>("numSamples", integers("it", 0));
    schedule.lag = args_.scalar<int>("lag", integers("it", 1));
    schedule.likInterval = args_.scalar<int>("likInterval", integers("it", 0));
    // Worked out in double because Schedule::total() uses int: burnin 1000, numSamples 2000000 and
    // lag 2000 give 4000001000, which an int cannot hold. Later code may call total() only because
    // of this check.
    const double total = schedule.burnin + static_cast<double>(schedule.numSamples) * schedule.lag;
    if (total > INT_MAX) {
      throw layout_.refusal(
          identifier::kInputValue, "numSamples",
          formatted("burnin + numSamples * lag is %.0f, but must not exceed %d", total, INT_MAX));
    }

    in_.eta = args_.scalar<double>("eta", positive());
    // An input that the layout lacks or ignores is not looked at, and its member keeps its
    // default.
    if (layout_.reads("a")) in_.a = args_.scalar<double>("a", index());
    if (layout_.reads("gamma_a")) in_.gamma_a = args_.scalar<double>("gamma_a", positive());
    if (layout_.reads("maxExJ")) in_.maxExJ = args_.scalar<int>("maxExJ", integers("it", 1));
    // For any value but 1, logPath is neither read nor set, and the lines go to the console.
    if (args_.scalar<int>("output", integers("it", INT_MIN)) == 1) {
      in_.logPath = args_.text("logPath");
    }
  }

  void readCorpus() {
    Corpus& corpus = in_.corpus;
    // One below INT_MAX, so that readLabels can add the extra indicator to a length without
    // overflow.
    const Range wordCounts = integers("word counts", 0, INT_MAX - 1);
    corpus.nw = args_.vector<int>(observedName(), nDP_, wordCounts);
    corpus.nw_all = args_.vector<int>(allName(), nDP_, wordCounts);
    corpus.tag_tr = args_.vector<int>(
        "tag_tr", nDP_,
        layout_.hasExtraIndicators() ? integers("tags", 0, 1) : integers("tags", INT_MIN));

    // The length as passed: vector() pads with zeros, and after that a missing entry looks like a
    // real 0.
    const int given = args_.elementCount(allName());
    for (int d = 0; d < nDP_; ++d) {
      // With nw = {5, 4} and nw_all = {8}, document 1 lies past the given entries and gets 4.
      // Document 0 keeps 8, thus 3 held-out words, if it is a test document, and is set to 5 if it
      // is a training one.
      if (d >= given || !corpus.isTest(d)) {
        corpus.nw_all[d] = corpus.nw[d];  // padded or never scored: nothing is held out
      } else if (corpus.nw_all[d] < corpus.nw[d]) {
        throw layout_.refusal(identifier::kInputValue, allName(),
                              formatted("%s(%d) is %d, but must include the %d observed words",
                                        allName(), d + 1, corpus.nw_all[d], corpus.nw[d]));
      }
    }

    // The lengths are those of nw_all, so a test document must bring its held-out words too.
    corpus.words = args_.ids("words", corpus.nw_all, integers("word ids", 1, in_.V), [&](int d) {
      if (!corpus.isTest(d)) return observedReason(d);
      return formatted("%s(%d) and %s(%d) ask for %d", observedName(), d + 1, allName(), d + 1,
                       corpus.nw_all[d]);
    });
  }

  void readCounts() {
    // A count must still fit when every customer has moved to it.
    const double customers = sum(in_.corpus.nw) + nDP_;
    // With 1000000 words in 100 documents, counts may reach 2147483647 - 1000100 = 2146483547. If
    // the customers alone exceed INT_MAX, the limit becomes 0 and every positive count is refused.
    const Range counts = integers("counts", 0, static_cast<int>(std::max(INT_MAX - customers, 0.)));

    // The host's matrix is slots by words; transposed() stores it by word, as mu[w][k].
    in_.mu = args_.transposed<double>("mu", in_.Kcap, in_.V, notNegative());
    in_.sum_mu = args_.vector<double>("sum_mu", in_.Kcap, notNegative());
    in_.n = args_.vector<int>("n", in_.nS, counts);
    in_.n_t = args_.vector<int>("n_t", in_.units, counts);
    in_.n_ts = args_.matrix<int>("n_ts", in_.units, in_.nS, counts);
    in_.nj = args_.vector<int>("nj", in_.Kcap, counts);
    in_.nj_t = args_.matrix<int>("nj_t", in_.units, in_.Kcap, counts);
    in_.K_id = args_.vector<int>("K_id", in_.Kcap, integers("sources (-1: free)", -1, in_.nS - 1));
    if (layout_.reads("K_ct")) in_.K_ct = args_.vector<int>("K_ct", in_.nS, counts);
    if (layout_.reads("K_c")) {
      // The last entry, past those of the units, is the number of topics. It must not exceed Kcap,
      // because trimmedTopicCount() starts reading sum_mu at that number less one.
      in_.K_c = args_.vector<int>("K_c", in_.units + 1, counts);
      if (in_.K_c.back() > in_.Kcap) {
        throw layout_.refusal(
            identifier::kInputValue, "K_c",
            formatted("K_c(%d) is %d, but the topic count must not exceed the %d slots of nj",
                      in_.units + 1, in_.K_c.back(), in_.Kcap));
      }
    }
  }

  void readLabels() {
    const Corpus& corpus = in_.corpus;
    // A collapsed label must name one of the current topics, a slice label any slot. With no
    // topics the range would be 1..0 and would refuse the first label before run could report the
    // real cause.
    int topics = collapsed() ? in_.K_c.back() : in_.Kcap;
    if (topics == 0) topics = INT_MAX;  // the run has its own error for this

    // A copy, since corpus.nw must stay as it is: where extra indicators exist, a test document
    // with 5 observed words needs 6 labels and a training document 5.
    std::vector<int> lengths = corpus.nw;
    for (int d = 0; d < nDP_; ++d) {
      if (layout_.hasExtraIndicators() && corpus.isTest(d)) ++lengths[d];
    }
    in_.s = args_.ids("s", lengths, integers("topic labels", 1, topics), [&](int d) {
      std::string reason = observedReason(d);
      if (lengths[d] == corpus.nw[d]) return reason;
      return reason + formatted(
                          " and a test document has one label more, its extra indicator: the topic "
                          "k for which nj_t(%d,k) exceeds sum(s{%d} == k)",
                          d + 1, d + 1);
    });
  }

  void readHierarchy() {
    const Range counts = integers("counts", 0);
    // Groups arrive 0-based, unlike word ids and topic labels, which ids() shifts down by one.
    in_.G_id = args_.vector<int>("G_id", nDP_, integers("groups", 0, in_.units - 1));
    in_.ng = args_.vector<int>("ng", in_.units, counts);
    in_.nd_nk = args_.transposed<int>("nd_nk", in_.Kcap, nDP_, counts);
    in_.nd_tk = args_.transposed<int>("nd_tk", in_.Kcap, nDP_, counts);
  }

  void readSources() {
    in_.M = args_.vector<double>("M", in_.nS, notNegative());
    if (layout_.reads("qq")) in_.qq = args_.vector<double>("qq", in_.nS, notNegative());
    // The flat slice layout calls this input u and the hierarchical one u_mid; both land in in_.u,
    // and the collapsed layouts have neither.
    for (const char* name : {"u", "u_mid"}) {
      if (!layout_.reads(name)) continue;
      in_.u = args_.vector<double>(name, in_.units, notNegative());
      if (!anyPositive(in_.u)) {
        throw layout_.refusal(identifier::kInputValue, name,
                              "every entry is 0, but at least one must be positive");
      }
    }
  }

  // The sampler's definition decides what q means. It fills either in_.q, by unit and source, or
  // in_.q_slot, by slot, and the other stays empty.
  void readQ() {
    switch (definition_.q) {
      case RoleOfQ::kKeepProbability:
        return readUnitQ(probability());
      case RoleOfQ::kMixingWeight:
        return readUnitQ(notNegative());
      case RoleOfQ::kLinkWeight:
        return readUnitQ(finite());
      case RoleOfQ::kSlotKeepProbability:
        return readSlotQ(probability());
      case RoleOfQ::kSlotShape:
        return readSlotQ(notNegative());
    }
  }

  void readSlotQ(const Range& range) { in_.q_slot = args_.vector<double>("q", in_.Kcap, range); }

  void readUnitQ(const Range& range) {
    in_.q = args_.matrix<double>("q", in_.units, in_.nS, range);
    if (!collapsed() && !layout_.hierarchical()) return;  // these redraw q before they need it
    for (int unit = 0; unit < in_.units; ++unit) {
      // The range check alone is not enough: a row of zeros passes it, and so does {-1, 0} for
      // link weights, which may be negative.
      if (anyPositive(in_.q[unit])) continue;
      throw layout_.refusal(
          identifier::kInputValue, "q",
          formatted("q(%d,:) has no positive entry, but every row must weigh a source", unit + 1));
    }
  }

  // The reader only borrows these three, so they must outlive it; readInputs uses it up within one
  // expression.
  const SamplerDefinition& definition_;
  const Layout& layout_;
  const Arguments& args_;
  Inputs in_;
  int nDP_ = 0;
};

}  // namespace

Inputs readInputs(const SamplerDefinition& definition, const Arguments& arguments) {
  return InputReader(definition, arguments).read();
}

}  // namespace ngg
