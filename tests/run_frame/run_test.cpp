// The driver, with a sampler that only records what is asked of it.
#include "run_frame/run.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <thread>

#include "support/samplers.h"

namespace ngg::test {
namespace {

using testing::ElementsAre;

// Its one field is the number of sweeps so far, until that reaches maxExJ and turns infinite.
// Its perplexities are the sweep's number and that of the last sweep before which it rebuilt.
class Counter final : public Sampler {
 public:
  Counter(const Inputs& inputs, Random& /*rng*/) : limit_(inputs.maxExJ) {}

  void sweep(Progress& progress) override {
    // Called before the counter goes up, so the sweep numbered i reports i. The perplexity is
    // passed as a function, which leaves it to the driver whether to compute it.
    progress.sliceIteration(7, 0.5, [&] { return Perplexity{sweeps_, rebuiltBefore_}; });
    ++sweeps_;
  }
  void rebuildSums() override { rebuiltBefore_ = sweeps_; }
  void describe(Sample& sample) const override {
    sample["sweeps"] = sweeps_ < limit_ ? sweeps_ : std::numeric_limits<double>::infinity();
  }

 private:
  double limit_;
  double sweeps_ = 0;
  double rebuiltBefore_ = 0;
};

struct Record {
  Traces traces;
  std::vector<double> savedAfter;
  std::string console;
  double elapsedTime = 0;
};

// Runs Counter under the given schedule and collects what the driver hands out. onSave is called
// within each save, which lets a test spend time there.
Record record(
    Schedule schedule, int finiteSweeps = 1000, const std::function<void()>& onSave = [] {}) {
  const Call call("mixed_slice");
  // Reads the inputs of a real, valid call, then replaces just the schedule and the limit that
  // Counter takes from maxExJ.
  Inputs inputs = call.read();
  inputs.schedule = schedule;
  inputs.maxExJ = finiteSweeps;

  Record result;
  const Console console{[&](const std::string& text) { result.console += text; }, nullptr};
  const auto store = [&](int index, const Sample& sample) {
    // Saves must arrive in order, numbered from 0 without gaps.
    EXPECT_EQ(index, length(result.savedAfter));
    result.savedAfter.push_back(std::get<double>(sample.at("sweeps")));
    onSave();
  };
  const SamplerDefinition definition{.layout = call.sampler->layout,
                                     .q = call.sampler->q,
                                     .fields = {"sweeps"},
                                     .start = start<Counter>};
  const RunResult returned = run(definition, std::move(inputs), console, store);
  result.traces = returned.traces;
  result.elapsedTime = returned.elapsedTime;
  return result;
}

TEST(Run, SavesAndScoresOnSchedule) {
  struct Case {
    Schedule schedule;  // burnin, numSamples, lag, likInterval
    std::vector<double> savedAfter;
    std::vector<double> scored;
  };
  // In the first case 5 sweeps of burn-in and 2 saves 3 sweeps apart make 11 sweeps: saves follow
  // sweeps 8 and 11, and scores fall on iterations 0, 4 and 8. A likInterval of 0 means no scores.
  // The last two cases ask for no sweeps, but with likInterval 2 the trace still has one entry, a
  // zero.
  const std::vector<Case> cases{{{5, 2, 3, 4}, {8, 11}, {0, 4, 8}},
                                {{0, 3, 1, 0}, {1, 2, 3}, {}},
                                {{4, 0, 1, 2}, {}, {0, 2}},
                                {{0, 0, 1, 1}, {}, {}},
                                {{0, 0, 1, 2}, {}, {0}}};
  for (const Case& c : cases) {
    const Record result = record(c.schedule);
    EXPECT_EQ(result.savedAfter, c.savedAfter);
    EXPECT_EQ(result.traces.lik_tr, c.scored);
  }
}

TEST(Run, PrintsTheLongLineWhenItScores) {
  EXPECT_EQ(record({2, 0, 1, 2}).console,
            "In iteration 0, K = 7, a = 0.500000, lik_tr = 0.000000, lik_te = 0.000000...\n"
            "In iteration 1, K = 7, a = 0.500000...\n");
}

TEST(Run, RebuildsSumsBeforeEveryThreeHundredthSweep) {
  // Scores fall on iterations 0, 200, 400 and 600. The sums are rebuilt when 299 and 599 sweeps
  // are done, so iteration 200 still shows 0, 400 shows 299 and 600 shows 599.
  EXPECT_THAT(record({601, 0, 1, 200}).traces.lik_te, ElementsAre(0, 0, 299, 599));
}

// Each save uses a set amount of processor time, however fast the machine is, and then sleeps.
TEST(Run, ElapsedTimeIsTheProcessorTimeOfTheLastThousandSweeps) {
  constexpr std::clock_t kWork = CLOCKS_PER_SEC / 50;
  const auto workAndSleep = [] {
    const std::clock_t end = std::clock() + kWork;
    while (std::clock() < end) continue;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  };
  struct Case {
    int lag;
    int timedSaves;  // of three
  };
  // The saves follow sweeps lag, 2 * lag and 3 * lag. With lag 999 the last thousand of 2997
  // sweeps start after sweep 1997, so the saves after 1998 and 2997 count. With lag 1000 they
  // start after sweep 2000 and its save, which leaves one.
  for (const auto [lag, timedSaves] : {Case{1, 3}, Case{999, 2}, Case{1000, 1}}) {
    const std::clock_t start = std::clock();
    // The limit of 9999 keeps Counter finite through as many as 3000 sweeps.
    const double seconds = record({0, 3, lag, 0}, 9999, workAndSleep).elapsedTime;
    const std::clock_t ticks = std::lround(seconds * CLOCKS_PER_SEC);
    EXPECT_GE(ticks, timedSaves * kWork) << lag;
    // The work of the untimed saves must be left out. Sleeping uses no processor time, so a wall
    // clock would show up as too large a result.
    EXPECT_LE(ticks, std::clock() - start - (3 - timedSaves) * kWork) << lag;
  }
}

TEST(Run, RefusesToSaveWhatIsNotFinite) {
  EXPECT_THAT(
      [] {
        // With a limit of 4 the first three saves are finite, and the fourth sweep, which is
        // iteration 3, turns the field infinite.
        record({0, 9, 1, 0}, 4);
      },
      testing::ThrowsMessage<Error>("the saved sweeps stopped being finite in sweep 3"));
}

}  // namespace
}  // namespace ngg::test
