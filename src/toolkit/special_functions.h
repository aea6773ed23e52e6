#pragma once

#include <cmath>

namespace ngg {

inline double logit(double p) { return std::log(p / (1 - p)); }

// log Γ(x) by a six-term Lanczos series; +infinity at 0 and NaN below it.
double gammaln(double x);

// Γ(x). Beware of the C library's ::gamma, which is log Γ.
double gamma(double x);

}  // namespace ngg
