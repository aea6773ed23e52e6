// The entry of every module: host arrays in, one run, host arrays out.
#include <mex.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <new>

#include "run_frame/errors.h"
#include "run_frame/host/read_inputs.h"
#include "run_frame/run.h"
#include "toolkit/host_arrays.h"

namespace ngg {
namespace {

// Turns one call from the host into one run. runForHost binds the raw arrays to names, reads them
// into Inputs and hands run a callback that fills one struct element per saved sample; the traces
// and the elapsed time then go to whatever further outputs were asked for. FieldWriter is the
// visitor that builds the host array in both cases. attempt turns whatever is thrown on the way
// into a Failure, and mexFunction raises that as a host error only after attempt has returned.
struct FieldWriter {
  mxArray* operator()(double value) const { return mxWriteScalar(value); }
  template <class T>
  mxArray* operator()(const RowView<T>& v) const {
    return mxWriteVector<T>(1, v.count, *v.values, 0);
  }
  template <class T>
  mxArray* operator()(const MatrixView<T>& v) const {
    return mxWriteMatrix<T>(length(*v.rows), v.width, *v.rows, 0);
  }
  template <class T>
  mxArray* operator()(const TransposedView<T>& v) const {
    return mxWriteTransposed<T>(v.height, length(*v.columns), *v.columns, 0);
  }
  template <class T>
  mxArray* operator()(const CellView<T>& v) const {
    return mxWriteCellVector<T>(length(v.lengths), v.lengths, *v.rows, v.offset);
  }
};

// The text goes in as an argument to "%s", so a percent sign in it, say from a log path, is
// printed and not read as a conversion.
Console hostConsole() {
  return {.print = [](const std::string& text) { mexPrintf("%s", text.c_str()); },
          .warn = [](const char* id,
                     const std::string& text) { mexWarnMsgIdAndTxt(id, "%s", text.c_str()); }};
}

void runForHost(std::span<mxArray*> outputs, std::span<const mxArray* const> arrays) {
  const SamplerDefinition definition = samplerDefinition();
  const Console console = hostConsole();
  const Arguments arguments(definition.layout, arrays);
  // The host would notice this itself, but only after the run, and then discard its results.
  if (const int most = definition.timed ? 4 : 3; length(outputs) > most) {
    // The samples and the two traces make three outputs, and a timed sampler adds the elapsed
    // time. The limit also keeps others[i - 1] below within its three entries.
    throw Error(
        identifier::kTooManyOutputs,
        formatted("this sampler has %d outputs, but %d were asked for", most, length(outputs)));
  }
  if (definition.twoPeriods && arguments.elementCount("n_t") != 2) {
    stopWith(identifier::kTwoPeriods, "Applicable only for 2 times!!!", console.print);
  }
  Inputs inputs = readInputs(definition, arguments);

  std::vector<const char*> fields;
  for (const std::string_view name : definition.fields) fields.push_back(name.data());  // literals
  // The schedule must be read here, because inputs is moved into run below. With numSamples 0 the
  // struct array is empty and no sweep calls store.
  mxArray* samples = createHostArray([&] {
    return mxCreateStructMatrix(1, inputs.schedule.numSamples, length(fields), fields.data());
  });
  const auto store = [&](int index, const Sample& sample) {
    for (const char* name : fields) {
      mxSetField(samples, index, name, std::visit(FieldWriter{}, sample.at(name)));
    }
  };
  const RunResult result = run(definition, std::move(inputs), console, store);

  // Set only once the run has succeeded; mexFunction sees to it that this slot exists even when
  // the caller asked for no output.
  outputs[0] = samples;
  const std::array<Field, 3> others{row(result.traces.lik_tr), row(result.traces.lik_te),
                                    result.elapsedTime};
  for (int i = 1; i < length(outputs); ++i) outputs[i] = std::visit(FieldWriter{}, others[i - 1]);
}

// Owns nothing, because a host raises an error by leaving our frames without unwinding them.
struct Failure {
  static constexpr int kLongestMessage = 2048;
  // Null means success. Only the pointer is kept, so the string behind it must outlive the
  // exception it came from.
  const char* identifier = nullptr;
  std::array<char, kLongestMessage> message{};

  Failure() = default;
  Failure(const char* id, const char* text) : identifier(id) {
    // A longer text is cut to 2047 characters, and the terminating zero is still written.
    std::snprintf(message.data(), message.size(), "%s", text);
  }
};

// The first handler that matches wins, so bad_alloc must stand before std::exception, its base, or
// running out of memory would be reported as an internal error.
Failure attempt(std::span<mxArray*> outputs, std::span<const mxArray* const> arrays) {
  try {
    runForHost(outputs, arrays);
    return {};
  } catch (const Error& error) {
    return {error.identifier(), error.what()};
  } catch (const std::bad_alloc&) {
    return {identifier::kOutOfMemory, "out of memory"};
  } catch (const std::exception& error) {
    return {identifier::kInternal, error.what()};
  } catch (...) {
    return {identifier::kInternal, "the run was stopped by an unknown exception"};
  }
}

}  // namespace
}  // namespace ngg

extern "C" [[gnu::visibility("default")]] void mexFunction(int nlhs, mxArray* plhs[], int nrhs,
                                                           const mxArray* prhs[]) {
  const std::size_t outputs = std::max(nlhs, 1);  // there is always room for one, the host's `ans`
  const std::size_t inputs = nrhs;
  const ngg::Failure failure = ngg::attempt({plhs, outputs}, {prhs, inputs});
  if (failure.identifier != nullptr) {
    // This call does not return. The run's destructors have finished by now, so its log file is
    // closed.
    mexErrMsgIdAndTxt(failure.identifier, "%s", failure.message.data());
  }
}
