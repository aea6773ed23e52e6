// Adaptive rejection sampling (Gilks and Wild 1992) with the Metropolis step of Gilks, Best and Tan
// (1995) for densities that are not log-concave. It draws from the process's rand stream.
#pragma once

#include <span>

#include "toolkit/arms_envelope.h"
#include "toolkit/bounds.h"

namespace ngg {

// Fills `samples` with draws from exp(log_density) on [lower, upper], and centile_values[i] with
// the centiles[i]-th percentile of the final envelope, which holds at most `capacity` points.
// `x_previous`, the state of the chain, and `convexity` matter only with the Metropolis step.
// A draw or a centile that fails leaves its element, and all later ones, as they were.
ArmsCode arms(std::span<const double> initial_points, double lower, double upper,
              log_density_fn log_density, void* data, double convexity, int capacity,
              bool use_metropolis, double x_previous, std::span<double> samples,
              std::span<const double> centiles, std::span<double> centile_values, int& evaluations);

// One draw, from `initial_count` evenly spaced abscissae. Only success writes `sample_out`.
ArmsCode arms_simple(int initial_count, double lower, double upper, log_density_fn log_density,
                     void* data, bool use_metropolis, double x_previous, double& sample_out);

inline constexpr int kArmsInitialCount = 8;

// The settings of every such draw in the samplers: eight abscissae and no Metropolis step.
// Returns x itself when the draw fails, as it does where the density is not log-concave.
template <class LogDensity>
double armsSample(LogDensity log_density, double x, Bounds bounds) {
  const auto callback = [](double z, void* data) { return (*static_cast<LogDensity*>(data))(z); };
  arms_simple(kArmsInitialCount, bounds.lower, bounds.upper, callback, &log_density, false, x, x);
  return x;
}

}  // namespace ngg
