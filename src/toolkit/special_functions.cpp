/*
 * Computes the gamma function by way of its logarithm. gammaln sums the series and stays in logs,
 * where large arguments do not overflow; gamma exponentiates the result, so it becomes infinite
 * beyond x of about 171.
 */
#include "toolkit/special_functions.h"

#include <array>
#include <cmath>
#include <limits>

namespace ngg {
namespace {

constexpr std::array gamma_series{76.18009172947146,  -86.50532032941678,   24.01409824083091,
                                  -1.231739572450155, 0.001208650973866179, -5.395239384953e-6};
constexpr double kSeriesConstant = 1.000000000190015;
constexpr double kLogSqrtTwoPi = 0.9189385332046728;

}  // namespace

double gammaln(double x) {
  if (x < 0) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0) return std::numeric_limits<double>::infinity();
  // NaN and +infinity come back as they are.
  if (!std::isfinite(x)) return x;

  double s = kSeriesConstant;
  for (int j = 0; j < std::ssize(gamma_series); ++j) s += gamma_series[j] / (x + 1 + j);
  return (x + 0.5) * std::log(x + 5.5) - (x + 5.5) + kLogSqrtTwoPi + std::log(s / x);
}

double gamma(double x) { return std::exp(gammaln(x)); }

}  // namespace ngg
