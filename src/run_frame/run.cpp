/*
 * Runs one chain from checked inputs to its traces. run settles whatever can still refuse the
 * inputs, opens the log and starts the sampler; sweepChain then drives the sweeps, passes each due
 * sample to the sink and turns a NotFinite into an error that names the sweep. Samples are checked
 * before they are stored, so the sink receives only finite fields.
 */
#include "run_frame/run.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>

#include "run_frame/check_counts.h"
#include "run_frame/errors.h"

namespace ngg {
namespace {

constexpr int kSweepsPerRebuild = 300;
constexpr int kTimedSweeps = 1000;

// Looks at the first count entries only, and there must be that many; what lies beyond is not
// saved and may hold anything.
bool allFinite(const std::vector<double>& values, int count) {
  return std::all_of(values.begin(), values.begin() + count,
                     [](double value) { return std::isfinite(value); });
}

bool allFinite(const Rows<double>& rows, int count) {
  return std::ranges::all_of(rows, [&](const auto& values) { return allFinite(values, count); });
}

struct IsFinite {
  bool operator()(double value) const { return std::isfinite(value); }
  bool operator()(const RowView<double>& v) const { return allFinite(*v.values, v.count); }
  bool operator()(const MatrixView<double>& v) const { return allFinite(*v.rows, v.width); }
  bool operator()(const TransposedView<double>& v) const { return allFinite(*v.columns, v.height); }
  bool operator()(const CellView<double>& v) const {
    for (int i = 0; i < length(v.lengths); ++i) {
      if (!allFinite((*v.rows)[i], v.lengths[i])) return false;
    }
    return true;
  }
  template <template <class> class View>
  bool operator()(const View<int>& /*counts*/) const {
    return true;
  }
};

Sample finiteSample(const Sampler& sampler, const Names& fields) {
  Sample sample;
  sampler.describe(sample);
  for (const std::string_view name : fields) {
    // The text is half a sentence, which sweepChain completes, as in "the saved q stopped being
    // finite in sweep 12".
    if (!std::visit(IsFinite{}, sample.at(name))) throw NotFinite("the saved " + std::string(name));
  }
  return sample;
}

RunResult sweepChain(Sampler& sampler, const Schedule& schedule, const Names& fields, Log& log,
                     const SampleSink& store) {
  RunResult result;
  result.traces.lik_tr.resize(schedule.traceLength());
  result.traces.lik_te.resize(schedule.traceLength());

  // Stands for chains shorter than kTimedSweeps: with 800 sweeps the restart below would need j =
  // -200, so the whole chain is timed.
  std::clock_t timedFrom = std::clock();
  int saved = 0;
  for (int j = 0; j < schedule.total(); ++j) {
    try {
      // First true at j = 299, and the rebuild comes before that sweep, which then works from the
      // fresh sums.
      if ((j + 1) % kSweepsPerRebuild == 0) sampler.rebuildSums();
      Progress progress(j, schedule, log, result.traces);
      sampler.sweep(progress);
      if (j == schedule.total() - kTimedSweeps) timedFrom = std::clock();
      // With burnin 10 and lag 5, sweeps 14, 19 and so on become samples 0, 1 and so on, up to
      // numSamples.
      if (schedule.saves(j)) store(saved++, finiteSample(sampler, fields));
    } catch (const NotFinite& failure) {
      throw Error(identifier::kNotFinite,
                  formatted("%s stopped being finite in sweep %d", failure.what(), j));
    }
    log.flush();
  }
  // std::clock counts processor time, so time spent waiting is not included.
  result.elapsedTime = static_cast<double>(std::clock() - timedFrom) / CLOCKS_PER_SEC;
  return result;
}

}  // namespace

RunResult run(const SamplerDefinition& definition, Inputs inputs, const Console& console,
              const SampleSink& store) {
  const Layout& layout = definition.layout;
  const bool collapsed = layout.family == Family::kCollapsed;
  // The family must be tested first: a slice layout leaves K_c empty, and trimmedTopicCount()
  // reads its last entry.
  const bool emptyTopics = collapsed && inputs.trimmedTopicCount() == 0;
  if (!emptyTopics) checkCounts(layout, inputs);  // before the log: a refusal keeps the old file

  Log log(console);
  if (inputs.logPath && !log.open(*inputs.logPath)) {
    // Copied at once, because a later library call may change errno or the buffer of strerror.
    const std::string reason = std::strerror(errno);
    throw layout.refusal(identifier::kLogOpen, "logPath",
                         "cannot open '" + *inputs.logPath + "' for writing: " + reason);
  }
  const LineSink toLog = [&log](const std::string& text) { log.print(text); };
  // Has to wait until the log is open, so that the message reaches the file as well as the host.
  if (emptyTopics) stopWith(identifier::kEmptyTopics, "error: empty topics!", toLog);

  Random rng(collapsed ? console.print : toLog);
  // Copied before the next line moves inputs away.
  const Schedule schedule = inputs.schedule;
  const auto sampler = definition.start(std::move(inputs), rng);
  return sweepChain(*sampler, schedule, definition.fields, log, store);
}

// Prints before it throws, so the text is in the log or on the console even if the caller catches
// the error.
void stopWith(const char* identifier, const std::string& text, const LineSink& print) {
  print(text + "\n");
  throw Error(identifier, text);
}

}  // namespace ngg
