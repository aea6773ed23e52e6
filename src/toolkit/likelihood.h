#pragma once

#include <span>

#include "toolkit/rows.h"

namespace ngg {

// Chain-rule log likelihood of the words of the first `ndocs` documents given their topics.
// nw (topic x word) and nwsum count those tokens, and end as they began. z and w hold 1-based
// topics and words, len[d] of each; beta is the Dirichlet parameter over the W words.
double likelihood(Rows<double>& nw, std::span<double> nwsum, const Rows<int>& z, const Rows<int>& w,
                  std::span<const int> len, int ndocs, double beta, int W);

}  // namespace ngg
