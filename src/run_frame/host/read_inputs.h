#pragma once

#include "run_frame/host/arguments.h"
#include "run_frame/inputs.h"
#include "run_frame/sampler.h"

namespace ngg {

// Reads what the sampler's layout holds, and refuses any input that is wrong in itself.
// Whether the counts agree with each other is for checkCounts to say.
Inputs readInputs(const SamplerDefinition& definition, const Arguments& arguments);

}  // namespace ngg
