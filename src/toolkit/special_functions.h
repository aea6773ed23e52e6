#pragma once

namespace ngg {

// log Γ(x) by a six-term Lanczos series; +infinity at 0 and NaN below it.
double gammaln(double x);

// Γ(x). Beware of the C library's ::gamma, which is log Γ.
double gamma(double x);

}  // namespace ngg
