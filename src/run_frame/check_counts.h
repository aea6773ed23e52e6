#pragma once

#include "run_frame/inputs.h"
#include "run_frame/layout.h"

namespace ngg {

// Refuses counts that a sweep would drive negative or lose: those below what the topic labels or
// the tables account for. A surplus is accepted, and stays for the whole run.
//
// The flat samplers only ever adjust their totals n, n_ts, K_c and K_ct, which many callers have no
// use for and leave out. These are raised to what the labels account for instead.
void checkCounts(const Layout& layout, Inputs& inputs);

}  // namespace ngg
