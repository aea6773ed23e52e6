#pragma once

#include <functional>

#include "run_frame/sampler.h"

namespace ngg {

struct RunResult {
  Traces traces;
  double elapsedTime = 0;  // processor seconds over the last sweeps
};

using SampleSink = std::function<void(int index, const Sample& sample)>;

// One complete run: checks the counts, opens the log, starts the chain and sweeps it.
RunResult run(const SamplerDefinition& definition, Inputs inputs, const Console& console,
              const SampleSink& store);

// Prints `text` as a line, then ends the run with it.
[[noreturn]] void stopWith(const char* identifier, const std::string& text, const LineSink& print);

}  // namespace ngg
