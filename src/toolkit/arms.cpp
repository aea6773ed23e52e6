/*
 * Runs an adaptive rejection sampler over an envelope whose points the functions here allocate:
 * initial comes first, then sample or invert. Each step runs only while the code is kSuccess, so
 * the first failure ends the work and is returned.
 */
#include "toolkit/arms.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "toolkit/rows.h"

namespace ngg {

using enum ArmsCode;

ArmsCode arms(std::span<const double> initial_points, double lower, double upper,
              log_density_fn log_density, void* data, double convexity, int capacity,
              bool use_metropolis, double x_previous, std::span<double> samples,
              std::span<const double> centiles, std::span<double> centile_values,
              int& evaluations) {
  if (!std::ranges::all_of(centiles, [](double c) { return 0 <= c && c <= 100; })) {
    return kCentileOutOfRange;
  }
  std::vector<point> points;
  try {
    // A negative capacity becomes 0, which initial then refuses with an error code.
    points.resize(std::max(capacity, 0));
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }

  envelope hull(points, {data, log_density}, convexity, use_metropolis);
  ArmsCode code = hull.initial(initial_points, lower, upper, x_previous);
  for (int i = 0; code == kSuccess && i < length(samples); ++i) code = hull.sample(samples[i]);
  // Read after the draws, since these refine the envelope. Centile 25 is inverted at 0.25.
  for (int i = 0; code == kSuccess && i < length(centiles); ++i) {
    envelope::Proposal p{};
    code = hull.invert(centiles[i] / 100, p);
    if (code == kSuccess) centile_values[i] = p.x;
  }
  evaluations = hull.evaluations();
  return code;
}

// Runs once for every table that opens, so it keeps its envelope on the stack.
ArmsCode arms_simple(int initial_count, double lower, double upper, log_density_fn log_density,
                     void* data, bool use_metropolis, double x_previous, double& sample_out) {
  constexpr double kConvexity = 1.0;
  constexpr int kCapacity = 100;
  std::array<double, kCapacity> abscissae;
  std::array<point, kCapacity> points;

  const int count = std::clamp(initial_count, 0, kCapacity);
  // Strictly inside the bounds, as initial demands: 8 points on [0, 9] fall on 1 to 8. They take
  // 17 of the 100 places, which leaves room for 41 updates.
  for (int i = 0; i < count; ++i) abscissae[i] = lower + (i + 1) * (upper - lower) / (count + 1);

  envelope hull(points, {data, log_density}, kConvexity, use_metropolis);
  const ArmsCode code = hull.initial(std::span(abscissae).first(count), lower, upper, x_previous);
  return code == kSuccess ? hull.sample(sample_out) : code;
}

}  // namespace ngg
