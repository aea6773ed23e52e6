// What a module refuses, accepts, prints and returns.
#include <gmock/gmock.h>

#include <cctype>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "support/samplers.h"
#include "toolkit/text.h"

namespace ngg::test {
namespace {

using enum Array::Type;
using testing::MatchesRegex;
using testing::StartsWith;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// One sampler of each layout.
constexpr const char* kFlatSlice = "thinned_slice_hyper";
constexpr const char* kHierSlice = "hier_mixed_slice";
constexpr const char* kFlatCollapsed = "mixed_collapsed";
constexpr const char* kHierCollapsed = "hier_mixed_collapsed_scaled";

using Change = std::function<void(Array&)>;
// The lambda copies the array, so a Change stays usable after the temporary it was made from is
// gone, as with Array::scalar(value) below.
Change to(const Array& array) {
  return [=](Array& input) { input = array; };
}
Change to(double value) { return to(Array::scalar(value)); }
// Like last and plus, this needs an input that holds at least one element.
Change first(double value) {
  return [=](Array& input) { input[0] = value; };
}
Change last(double value) {
  return [=](Array& input) { input.values.back() = value; };
}
Change all(double value) {
  return [=](Array& input) { std::ranges::fill(input.values, value); };
}
Change plus(double value) {
  return [=](Array& input) { input[0] += value; };
}
Change as(Array::Type type) {
  return [=](Array& input) { input = input.as(type); };
}
Change size(int rows, int cols) {
  return [=](Array& input) { input = input.resized(rows, cols); };
}
// Counts cells from 0, while the messages count from 1, so cell(2, ...) on words is reported as
// words{3}.
Change cell(int d, const Change& change) {
  return [=](Array& input) { change(input.cells[d]); };
}

// One way to alter an otherwise acceptable call. The change is applied to a Call built anew in
// run(), so edits never add up across cases.
struct Edit {
  const char* sampler;
  const char* input;
  Change change;

  Result run() const {
    Call call(sampler);
    change(call[input]);
    return call.run();
  }
};

// A file that cannot be opened reads as an empty string.
std::string contents(const std::string& path) {
  std::ifstream file(path);
  return {std::istreambuf_iterator<char>(file), {}};
}

// With a # for each number.
std::string numbersMasked(const std::string& text) {
  // The lower bound lets the caller ask about i - 1 at the start of the text. Asking about i + 1
  // at its end reads the terminating null, which is no digit.
  const auto isDigit = [&](int i) { return i >= 0 && std::isdigit(text[i]) != 0; };
  std::string masked;
  for (int i = 0; i < length(text); ++i) {
    // A point belongs to a number only between two digits. In "a = 0.500000..." the first point is
    // swallowed and the three at the end are kept, which gives "a = #...".
    if (!isDigit(i) && !(text[i] == '.' && isDigit(i - 1) && isDigit(i + 1))) {
      masked += text[i];
    } else if (!masked.ends_with('#')) {
      // Adds one # per run of digits, because the digits that follow find it already there. A
      // minus sign is not part of the number and stays in the text.
      masked += '#';
    }
  }
  return masked;
}

// The path has an effect only together with output 1. The tests below show that a call left at its
// default output accepts even an unusable logPath.
Call logging(const std::string& sampler, const std::string& path) {
  Call call(sampler);
  call["logPath"] = Array::text(path);
  return call.set("output", 1);
}

TEST(Gateway, RefusesABadInputBeforeTheFirstSweepAndSaysWhy) {
  struct Case {
    Edit edit;
    const char* message;  // from its beginning
  };
  // Grouped by the error identifier that the refusals share. The number in a message is the
  // input's place in that sampler's own argument list, so words is 19 for the flat slice sampler
  // and 22 for the hierarchical one. Document 2 of the flat case is a test document with n_t(2) =
  // 9: its s needs 9 + 1 = 10 labels, so cutting it to 9 is a size error, and s[9], reported as
  // s{2}(10), is the extra one. Document 1 is a training document, which is why n_t_all filled
  // with 3 is first refused at n_t_all(2).
  const std::map<std::string, std::vector<Case>> cases{
      {"ngg:inputType",
       {{{kFlatSlice, "mu", as(kSparse)}, "input 1 (mu): must be a real, full array of doubles"},
        {{kFlatSlice, "M", as(kComplex)}, "input 4 (M): must be a real"},
        {{kFlatSlice, "nj", as(kInteger)}, "input 9 (nj): must be a real"},
        {{kFlatSlice, "s", as(kDouble)}, "input 3 (s): must be a cell array"},
        {{kFlatSlice, "words", cell(2, as(kChar))}, "input 19 (words): words{3} must be a real"},
        {{kFlatSlice, "eta", as(kCell)}, "input 14 (eta): must be a real, full number"}}},
      {"ngg:inputSize",
       {{{kFlatSlice, "lag", size(0, 0)}, "input 17 (lag): is empty"},
        {{kFlatSlice, "n", size(0, 0)}, "input 6 (n): is empty"},
        {{kHierSlice, "n_t", size(0, 0)}, "input 7 (n_t): is empty"},
        {{kFlatSlice, "mu", size(3, 0)}, "input 1 (mu): has no columns"},
        {{kFlatSlice, "mu", size(0, 12)}, "input 1 (mu): has no rows"},
        {{kHierSlice, "words", size(1, 7)}, "input 22 (words): has 7 cells, but needs one for"},
        {{kHierSlice, "words", cell(1, size(1, 9))}, "input 22 (words): words{2} has 9 elements"},
        {{kHierSlice, "words", cell(0, size(1, 9))},
         "input 22 (words): words{1} has 9 elements, but nw(1) is 12"},
        {{kFlatSlice, "s", cell(1, size(1, 9))},
         "input 3 (s): s{2} has 9 elements, but n_t(2) is 9 and a test document has one label"}}},
      {"ngg:inputValue",
       {{{kFlatSlice, "s", cell(2, last(31))},
         "input 3 (s): s{3}(14) is 31, but topic labels must lie in 1..3"},
        {{kFlatSlice, "words", cell(1, last(0))}, "input 19 (words): words{2}(18) is 0, but"},
        {{kFlatSlice, "mu", last(kNaN)}, "input 1 (mu): mu(3,12) is NaN, but"},
        {{kFlatSlice, "M", last(kInfinity)}, "input 4 (M): M(2) is Inf, but"},
        {{kFlatSlice, "M", first(-1)}, "input 4 (M): M(1) is -1, but"},
        {{kFlatSlice, "nj", first(3e9)}, "input 9 (nj): nj(1) is 3000000000, but"},
        {{kFlatSlice, "n_ts", first(-1)}, "input 8 (n_ts): n_ts(1,1) is -1, but"},
        {{kFlatSlice, "lag", to(0.9)}, "input 17 (lag): lag is 0.9, but"},
        {{kFlatSlice, "burnin", to(-1)}, "input 15 (burnin): burnin is -1, but"},
        {{kFlatSlice, "numSamples", to(2147483647)}, "input 16 (numSamples): burnin + numSamples"},
        {{kFlatSlice, "maxExJ", to(0)}, "input 22 (maxExJ): maxExJ is 0, but"},
        {{kFlatSlice, "eta", to(0)}, "input 14 (eta): eta is 0, but"},
        {{kFlatSlice, "a", to(1)}, "input 20 (a): a is 1, but the index must lie in (0, 1)"},
        {{kFlatSlice, "gamma_a", to(0)}, "input 21 (gamma_a): gamma_a is 0, but"},
        {{kFlatSlice, "u", all(0)}, "input 23 (u): every entry is 0"},
        {{kHierSlice, "u_mid", last(-1)}, "input 26 (u_mid): u_mid(2) is -1, but"},
        {{kFlatSlice, "q", first(1.5)}, "input 5 (q): q(1,1) is 1.5, but a keep probability"},
        {{kFlatCollapsed, "q", first(-1)}, "input 5 (q): q(1,1) is -1, but"},
        {{kHierCollapsed, "q", all(-1)}, "input 5 (q): q(1,:) has no positive entry"},
        {{kHierCollapsed, "qq", first(-1)}, "input 31 (qq): qq(1) is -1, but"},
        {{kFlatSlice, "K_id", first(2)}, "input 13 (K_id): K_id(1) is 2, but"},
        {{kHierSlice, "G_id", first(2)}, "input 12 (G_id): G_id(1) is 2, but"},
        {{kFlatCollapsed, "K_c", last(4)}, "input 11 (K_c): K_c(9) is 4, but the topic count"},
        {{kFlatSlice, "tag_tr", first(2)}, "input 25 (tag_tr): tag_tr(1) is 2, but"},
        {{kFlatSlice, "n_t_all", all(3)}, "input 24 (n_t_all): n_t_all(2) is 3, but"}}},
      {"ngg:inputCounts",
       {{{kFlatSlice, "mu", all(0)}, "input 1 (mu): mu("},
        {{kFlatSlice, "sum_mu", plus(-1)}, "input 2 (sum_mu): sum_mu(1) is "},
        {{kFlatSlice, "nj", plus(-1)}, "input 9 (nj): nj(1) is "},
        {{kFlatCollapsed, "nj_t", plus(-1)}, "input 10 (nj_t): nj_t(1,1) is "},
        {{kHierSlice, "nj_t", plus(-1)}, "input 10 (nj_t): nj_t(1,1) is "},
        {{kHierSlice, "n_t", plus(-1)}, "input 7 (n_t): n_t(1) is "},
        {{kHierSlice, "ng", plus(1)}, "input 13 (ng): ng(1) is 5, but G_id puts 4 documents"},
        {{kHierCollapsed, "nd_nk", plus(1)}, "input 16 (nd_nk): nd_nk(1,1) is "},
        {{kHierCollapsed, "nd_tk", plus(12)}, "input 17 (nd_tk): nd_tk(1,1) is "},
        {{kFlatSlice, "K_id", first(-1)}, "input 13 (K_id): K_id(1) is -1, but topic 1 has"},
        {{kFlatSlice, "s", cell(1, [](Array& s) { s[9] = s[9] == 1 ? 2 : 1; })},
         "input 3 (s): s{2}(10), the extra indicator of a test document, is "}}}};
  for (const auto& [identifier, refusals] : cases) {
    for (const Case& c : refusals) {
      const Result result = c.edit.run();
      EXPECT_EQ(result.errorId, identifier) << c.message;
      EXPECT_THAT(result.errorMessage, StartsWith(c.message));
      // A sweep prints to the console, so silence shows that the refusal came before the first
      // one.
      EXPECT_EQ(result.console, "") << c.message;
    }
  }
}

TEST(Gateway, RunsTheSameChainWhateverIsInWhatItDoesNotRead) {
  // Adds a column that ends in NaN. If the module read that far, it would refuse the input or give
  // other samples.
  const Change longer = [](Array& input) {
    input = input.resized(input.rows, input.cols + 1);
    input.values.back() = kNaN;
  };
  // Each entry is accepted because of what the sampler skips or how it converts. Adding 0.9 to
  // burnin leaves the chain alone, so the fraction is dropped and not rounded up. The same input
  // can matter elsewhere: a gamma_a of 0 is refused by the flat slice sampler, while the
  // hierarchical collapsed one takes -1.
  const std::vector<Edit> edits{{kFlatSlice, "K_c", to(Array::text("anything"))},
                                {kFlatSlice, "K_ct", to(kNaN)},
                                {kFlatSlice, "logPath", to(Array{})},
                                {kFlatSlice, "output", to(2)},
                                {kFlatSlice, "lag", as(kLogical)},
                                {kFlatSlice, "burnin", as(kInteger)},
                                {kFlatSlice, "burnin", plus(0.9)},
                                {kFlatSlice, "K_id", size(1, 2)},  // the last source is 0
                                {kFlatSlice, "n_ts", size(0, 0)},
                                {kFlatSlice, "M", longer},
                                {kFlatSlice, "nj_t", longer},
                                {kFlatSlice, "s", cell(0, longer)},
                                {kHierSlice, "words", size(1, 9)},
                                {kFlatSlice, "n_t_all", plus(5)},  // of a training document
                                {kHierCollapsed, "nw_all", plus(5)},
                                {kFlatCollapsed, "gamma_a", to(Array{})},
                                {kHierCollapsed, "gamma_a", to(-1)}};
  for (const Edit& edit : edits) {
    const Result result = edit.run();
    EXPECT_EQ(result.errorMessage, "") << edit.input;
    // Compares for exact equality, which works because both runs use the same default seed. A
    // changed input that used up even one more random number would show here.
    EXPECT_TRUE(result.samples == Call(edit.sampler).run().samples) << edit.input;
  }
}

TEST(Gateway, IgnoresWhatATrainingDocumentHoldsBeyondItsObservedWords) {
  // An id of 0 among the words that are read is an error, as the refusals above show, so this run
  // succeeds only if the thirteenth word is never looked at.
  Call call(kFlatCollapsed);
  size(1, 13)(call["words"].cells[0]);  // a word id of 0
  // The total has to grow along with the cell, so that the document's stated length and its 13
  // words still agree.
  call["n_t_tot"][0] = 13;
  EXPECT_TRUE(call.run().samples == Call(kFlatCollapsed).run().samples);
}

TEST(Gateway, KeepsCountsInSurplusOfTheLabels) {
  for (const char* name : {kFlatSlice, kHierSlice, kFlatCollapsed, kHierCollapsed}) {
    Call call(name);
    // The four counts must rise together, since they are checked against each other: lowering
    // sum_mu or nj alone is refused above. More than the labels account for is allowed, less is
    // not.
    for (const char* counts : {"mu", "sum_mu", "nj", "nj_t"}) call[counts][0] += 5;
    const Result result = call.sweeps(20, 1).run();
    ASSERT_EQ(result.errorMessage, "") << name;
    // Sweeps move words between topics but neither add nor drop any, so the total still includes
    // the surplus of 5 after 20 sweeps of burn-in and the saved one.
    EXPECT_EQ(sum(result.samples[0].at("mu").values), sum(call["mu"].values)) << name;
  }
}

TEST(Gateway, CountsItsInputsAndOutputs) {
  const Call call(kFlatSlice);
  std::vector<const Array*> inputs = call.positional();
  // One input more than the sampler takes, which must be accepted.
  inputs.push_back(inputs[0]);
  for (const int outputs : {0, 1, 2, 3}) {  // the host has room for no more than it asks for
    // A host that asks for no output still gets one, hence the maximum with 1.
    EXPECT_EQ(length(callModule(kFlatSlice, inputs, outputs).outputs), std::max(outputs, 1));
  }
  EXPECT_EQ(callModule(kFlatSlice, inputs, 4).errorId, "ngg:tooManyOutputs");
  // Cuts the list to fewer inputs than this sampler needs, while the number of outputs stays
  // acceptable.
  inputs.resize(26);
  EXPECT_EQ(callModule(kFlatSlice, inputs, 3).errorId, "ngg:tooFewInputs");
}

// The calls go on until the clock has moved, so no machine is too fast for this.
TEST(Gateway, TheFourthOutputIsTheProcessorTimeOfTheSweeps) {
  const Call call = Call("thinned_slice_fixedprior").sweeps(500, 0);
  // Started before the first call, so that used() covers at least all the time the calls can
  // report.
  const std::clock_t start = std::clock();
  const auto used = [&] { return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC; };
  double reported = 0;
  while (used() < 0.2) {
    reported += callModule(call.sampler->name, call.positional(), 4).outputs.at(3)[0];
  }
  EXPECT_GT(reported, 0);
  // The sweeps are only part of what each call does, so their sum cannot exceed the time used
  // here. The small allowance is for rounding in the addition.
  EXPECT_LE(reported, used() + 1e-9);
}

TEST(Gateway, TheTwoFatalConditionsPrintTheirLineAndRaiseIt) {
  const std::string path = testing::TempDir() + "ngg_fatal.log";
  for (const std::string& name : samplerNames(&SamplerInfo::twoPeriods)) {
    Call call = logging(name, path);
    // Three columns stand for three periods, where these samplers handle exactly two.
    call["n_t"] = Array::zeros(1, 3);
    const Result result = call.run();
    EXPECT_EQ(result.errorId, "ngg:twoPeriods");
    EXPECT_EQ(result.errorMessage, "Applicable only for 2 times!!!");
    EXPECT_EQ(result.console, "Applicable only for 2 times!!!\n");
  }
  for (const std::string& name : samplerNames(&SamplerInfo::collapsed)) {
    // Either input at zero is enough. A zeroed sum_mu also disagrees with mu, yet the call must
    // report empty topics and not ngg:inputCounts.
    for (const char* zeroed : {"K_c", "sum_mu"}) {
      Call call = logging(name, path);
      all(0)(call[zeroed]);
      const Result result = call.run();
      EXPECT_EQ(result.errorId, "ngg:emptyTopics");
      EXPECT_EQ(result.errorMessage, "error: empty topics!");
      // Every pass uses the same path, so finding exactly one line shows that a call replaces the
      // old log and does not append to it. Reading it at once shows that nothing is left in a
      // buffer after the error.
      EXPECT_EQ(contents(path), "error: empty topics!\n") << "written and closed";
    }
  }
  std::filesystem::remove(path);
}

TEST(Gateway, LogsProgressToTheFileButStepLinesToTheConsole) {
  const std::string path = testing::TempDir() + "ngg_progress.log";
  // No burn-in and one saved sweep, so the only iteration is number 0.
  const Result result = logging("hier_mixed_collapsed", path).sweeps(0, 1).run();
  EXPECT_EQ(result.console, "finish sampling u..\nfinish updating beta..\n");
  const std::string log = contents(path);
  // MatchesRegex has to match the whole text, so a step line that strayed into the log would fail
  // the test.
  EXPECT_THAT(log, MatchesRegex("M\\[0\\] = [0-9.]+\nM\\[1\\] = [0-9.]+\n"
                                "In iteration 0, K = 3, lik_tr = [0-9.]+, lik_te = [0-9.]+\n"));

  // One refusal for a value and one for disagreeing counts: both checks have to finish before the
  // log is opened for writing.
  EXPECT_EQ(logging(kFlatSlice, path).set("eta", 0).run().errorId, "ngg:inputValue");
  EXPECT_EQ(logging(kFlatSlice, path).set("nj", 0).run().errorId, "ngg:inputCounts");
  EXPECT_EQ(contents(path), log) << "a refused call must not empty an earlier log";
  std::filesystem::remove(path);
}

// With these sizes many rates end in a 5 at the seventh digit, where a second rounding shows.
TEST(Gateway, AnAcceptanceRateIsOneCountDividedOnce) {
  Call call("mixed_slice", {.lengths = std::vector(320, 3), .sources = 10});
  const std::string console = call.sweeps(60, 0).run().console;
  // The second number is how many proposals one sweep makes: 2 * 320 = 640 for U and 10 * 320 =
  // 3200 for Q.
  for (const auto& [label, proposals] : {std::pair{"U: ", 2 * 320.0}, {"Q: ", 10 * 320.0}}) {
    const std::string opening = std::string("acceptance rate for ") + label;
    int rates = 0;
    std::istringstream lines(console);
    for (std::string line; std::getline(lines, line);) {
      if (!line.starts_with(opening)) continue;
      // Recovers the whole count behind the printed rate. Six decimals are off by at most about
      // 0.000001, or 0.0032 of a count for 3200 proposals, so rounding finds it. For example, 1 /
      // 640 is 0.0015625, and whether that prints as 0.001562 or 0.001563, times 640 it rounds to
      // 1.
      const double count = std::round(std::stod(line.substr(opening.size())) * proposals);
      EXPECT_EQ(line, opening + formatted("%f", count / proposals));
      ++rates;
    }
    // One line per sweep, which also proves that the comparison above was reached.
    EXPECT_EQ(rates, 60);
  }
}

TEST(Gateway, ALogThatCannotBeOpenedIsAnErrorAndOneThatFillsUpAWarning) {
  EXPECT_EQ(logging(kFlatSlice, "/no/such/folder/log").run().errorId, "ngg:logOpen");
  // The number replaces the empty path, so this tests the type of logPath and not whether it can
  // be opened.
  EXPECT_EQ(logging(kFlatSlice, "").set("logPath", 3).run().errorId, "ngg:inputType");

  // On Linux this device opens normally, but writing to it fails as if the disk were full. The
  // chain has to finish all the same, with the samples of a run without a log.
  const Result result = logging(kFlatSlice, "/dev/full").run();
  EXPECT_THAT(result.warnings, testing::ElementsAre("ngg:logWrite"));
  EXPECT_TRUE(result.samples == Call(kFlatSlice).run().samples);
}

TEST(Gateway, AChainThatOverflowsIsAnError) {
  // This is the smallest positive double, so it passes the check that eta is above 0. With
  // likInterval 0 nothing is scored, which leaves a draw as the place where the failure appears.
  const Result draw = Call(kFlatCollapsed).set("eta", 5e-324).set("likInterval", 0).run();
  EXPECT_EQ(draw.errorId, "ngg:notFinite");
  EXPECT_EQ(draw.errorMessage, "the weights of a draw stopped being finite in sweep 0");
  // Twice 1e308 is already beyond the largest double, about 1.8e308. Scoring is on in this call,
  // and the error names the score.
  EXPECT_EQ(Call(kFlatCollapsed).set("eta", 1e308).run().errorMessage,
            "lik_tr stopped being finite in sweep 0");
}

using Gateways = PerSampler;
INSTANTIATE_TEST_SUITE_P(All, Gateways, testing::ValuesIn(samplerNames()), bySampler);

TEST_P(Gateways, PrintTheLinesOfASweepInOrder) {
  const std::string Q = "acceptance rate for Q: #\n";
  const std::string U = "acceptance rate for U: #\n#extra jumps: #\n#extra jumps: #\n";
  const std::string slice = "In iteration #, K = #, a = #, lik_tr = #, lik_te = #...\n";
  const std::string scores = "In iteration #, K = #, lik_tr = #, lik_te = #";
  const std::string u = "finish sampling u..\n";
  const std::string beta = "finish updating beta..\n";
  // The first match wins, so narrow patterns come before wide ones: hier_mixed_collapsed_scaled
  // would also match "^hier" and "collapsed", and hier_mixed_slice would match "slice". Every
  // sampler name has to match some entry.
  const std::vector<std::pair<const char*, std::string>> byPattern{
      {"^(hier|gamma).*slice", slice + U},
      {"slice", Q + slice + U},
      {"^hier_mixed.*scaled", scores + "...\n" + u + "finish sampling q..\n" + beta},
      {"^hier_superposed", scores + "...\n" + u + beta},
      {"^hier", "M[#] = #\nM[#] = #\n" + u + beta + scores + "...\n"},
      {"collapsed", scores + ", a = #...\n"}};
  const auto expected = std::ranges::find_if(byPattern, [](const auto& entry) {
    return testing::Value(GetParam(), testing::ContainsRegex(entry.first));
  });
  EXPECT_EQ(numbersMasked(Call(GetParam()).sweeps(1, 0).run().console), expected->second);
}

TEST_P(Gateways, AnyFailedAllocationIsAnErrorAfterWhichTheNextCallWorks) {
  // Kept tiny because the loop below repeats the whole call once for every allocation it makes.
  const Call call = Call(GetParam(), {.lengths = {5, 4}, .V = 3}).sweeps(1, 1);
  const Result expected = call.run();
  // Allocations are numbered from 1, and the count comes from an undisturbed run, so each of them
  // fails exactly once.
  for (long failing = 1; failing <= expected.allocations; ++failing) {
    ASSERT_EQ(call.run(1, failing).errorId, "ngg:outOfMemory") << "allocation " << failing;
  }
  // State left behind by one of the failed calls would change these samples or make the call fail.
  EXPECT_TRUE(call.run().samples == expected.samples);
}

}  // namespace
}  // namespace ngg::test
