#include "slice_samplers/new_jumps.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ngg {
namespace {

// Only the largest jumps are kept, so the simulation may skip a stretch above which a great many
// are still expected. That draws nothing, and leaves the distribution of the kept jumps as it is.
double startingPoint(const JumpIntensity& nu, double level, int maxExJ) {
  constexpr double kLowestStart = 1e-150;
  constexpr double kUnaffordable = 1000;  // times `plenty`
  const double plenty = 10000 + 10.0 * maxExJ;
  // ν falls, so this bounds the mass between x + step and x + 3 step from below.
  const auto massBeyond = [&](double x, double step) { return 2 * step * nu(x + 3 * step); };

  double x = std::max(level, kLowestStart);
  while (massBeyond(x, x) > plenty) x *= 2;
  // Under an enormous mass, ν can collapse within one doubling: close in with shorter steps.
  for (double step = x / 2; x + step > x && step * nu(x) > kUnaffordable * plenty; step /= 2) {
    while (x + step > x && massBeyond(x, step) > plenty) x += step;
  }
  return x;
}

// The point up to which the envelope that starts at x has the mass E; infinity if it has less.
double nextProposal(const JumpIntensity& nu, Envelope envelope, double x, double rate, double T,
                    double E) {
  constexpr double kExhausted = std::numeric_limits<double>::infinity();
  const double G = nu.M * std::exp(T - rate * x) / nu.gamma_a / std::pow(x, nu.a);
  if (envelope == Envelope::kPowerLaw) {
    return E < G ? x * std::pow(1 - E / G, -1 / nu.a) : kExhausted;
  }
  const double h = G * nu.a / (x * rate);
  return E < h ? x - std::log1p(-E / h) / rate : kExhausted;
}

// ν over the envelope that starts at x, at `next`, apart from the factor e^T.
double heldFactorRatio(const JumpIntensity& nu, Envelope envelope, double x, double next,
                       double rate) {
  return envelope == Envelope::kPowerLaw ? std::exp(rate * (x - next))
                                         : std::pow(x / next, 1 + nu.a);
}

}  // namespace

double JumpIntensity::operator()(double x) const {
  return std::exp(std::log(M * a / gamma_a) - (1 + a) * std::log(x) - rate * x + T(x));
}

std::vector<double> simulateJumps(const JumpIntensity& nu, Envelope envelope, double level,
                                  int maxExJ, Random& rng) {
  requireFinite(nu.M / nu.gamma_a, "the intensity of the new jumps");
  const auto thinning = [&](double x) { return nu.drawRate ? 0 : nu.T(x); };
  std::vector<double> kept;
  std::size_t count = 0;
  double x = startingPoint(nu, level, maxExJ);
  double T = thinning(x);
  for (;;) {
    const double E = rng.randgamma(1, 1);
    const double rate = nu.drawRate ? nu.drawRate() : nu.rate;
    const double next = nextProposal(nu, envelope, x, rate, T, E);
    if (!std::isfinite(next) || next <= x) return kept;

    const double nextT = thinning(next);
    if (rng.uniform() < heldFactorRatio(nu, envelope, x, next, rate) * std::exp(nextT - T)) {
      const std::size_t place = count++ % maxExJ;
      if (place == kept.size()) kept.emplace_back();
      kept[place] = next;
    }
    x = next;
    T = nextT;
  }
}

}  // namespace ngg
