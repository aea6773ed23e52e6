// Simulation of a source's jumps that carry no customer: a Poisson process above the truncation
// level, drawn by thinning against an envelope that is rebuilt at every proposal.
#pragma once

#include <functional>
#include <vector>

#include "toolkit/random.h"

namespace ngg {

// The intensity ν(x) = M a / gamma_a x^(-1-a) e^(-rate x) e^(T(x)).
struct JumpIntensity {
  double M;
  double a;
  double gamma_a;
  double rate = 1;
  // Log probability that no unit puts a customer on a jump of size x; it must not increase.
  std::function<double(double)> T = [](double) { return 0.0; };
  // If set, every step uses a fresh draw of this in place of `rate`, and 0 in place of T.
  std::function<double()> drawRate = {};

  double operator()(double x) const;
};

enum class Envelope {
  kExponential,  // holds x^(-1-a) at its current value
  kPowerLaw,     // holds e^(-rate x) at its current value
};

// The jumps above `level`. Of more than maxExJ, only the largest maxExJ, in ring order.
std::vector<double> simulateJumps(const JumpIntensity& nu, Envelope envelope, double level,
                                  int maxExJ, Random& rng);

}  // namespace ngg
