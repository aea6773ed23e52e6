#pragma once

#include <cmath>

#include "toolkit/bounds.h"
#include "toolkit/special_functions.h"

namespace ngg {

struct GammaPrior {
  double shape;
  double rate;
};

struct BetaPrior {
  double kept;     // added to the count of successes
  double dropped;  // added to the count of failures
};

// Where an auxiliary variable starts when it is not an input.
inline constexpr double kInitialAuxiliary = 100.0;

// Ranges of the logarithm of an auxiliary variable. The first keeps u itself above 1.
inline constexpr Bounds kLogAuxiliaryBounds{0.001, 100.0};
inline constexpr Bounds kTwoPeriodLogAuxiliaryBounds{-20.0, 20.0};

// The prior of Mg.
inline constexpr GammaPrior kGroupMassPrior{0.1, 0.5};

// The index a has a flat prior on this interval.
inline constexpr Bounds kIndexBounds{1e-10, 0.9999};

// log of (a / Γ(1 - a))^K, the factor that K topics contribute to every posterior of the index.
inline double logTopicFactor(double K, double a) { return K * (std::log(a) - gammaln(1 - a)); }

}  // namespace ngg
