#include "toolkit/random.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "toolkit/rows.h"

namespace ngg {
namespace {

// seed48 takes and gives the state as three 16-bit words, the least significant first.
using SeedWords = std::array<unsigned short, 3>;
constexpr int kSeedWordBits = 16;

// exp(x) is exactly 0 below this.
constexpr double kLogOfUnderflow = -746;

}  // namespace

Random::Random(LineSink diagnostics) : diagnostics_(std::move(diagnostics)) {
  SeedWords placeholder{};
  const unsigned short* borrowed = seed48(placeholder.data());
  for (int i = length(placeholder) - 1; i >= 0; --i) state_ = state_ << kSeedWordBits | borrowed[i];
}

Random::~Random() {
  SeedWords words{};
  for (int i = 0; i < length(words); ++i) {
    words[i] = static_cast<unsigned short>(state_ >> (i * kSeedWordBits));
  }
  seed48(words.data());
}

double Random::randgamma(double shape, double rate) {
  if (shape <= 0) return 0;
  if (shape == 1) return -std::log(uniform()) / rate;
  return (shape < 1 ? gammaBelowOne(shape) : gammaAboveOne(shape)) / rate;
}

// Johnk's algorithm.
double Random::gammaBelowOne(double shape) {
  for (;;) {
    const double U = uniform();
    const double V = uniform();
    // log U <= U - 1, so X underflows to 0, which is accepted. Tiny shapes nearly always end here.
    if (U - 1 < kLogOfUnderflow * shape) {
      uniform();
      return 0;
    }
    const double X = std::pow(U, 1 / shape);
    const double Y = std::pow(V, 1 / (1 - shape));
    if (X + Y <= 1) return -std::log(uniform()) * X / (X + Y);
  }
}

// Best's rejection algorithm XG.
double Random::gammaAboveOne(double shape) {
  const double b = shape - 1;
  const double c = 3 * shape - 0.75;
  if (!std::isfinite(c)) return shape;  // no proposal would ever be accepted
  for (;;) {
    const double U = uniform();
    const double V = uniform();
    const double w = U * (1 - U);
    const double y = std::sqrt(c / w) * (U - 0.5);
    const double x = b + y;
    if (x < 0) continue;
    const double z = 64 * w * w * w * V * V;
    if (z <= 1 - 2 * y * y / x || std::log(z) <= 2 * (b * std::log(x / b) - y)) return x;
  }
}

double Random::randbeta(double a, double b) {
  const double G1 = randgamma(a, 1);
  const double G2 = randgamma(b, 1);
  if (G1 + G2 > 0) return G1 / (G1 + G2);
  // Both underflowed. One then dwarfs the other, and it is G1 with probability a / (a + b).
  return uniform() * (a + b) < a ? 1 : 0;
}

int Random::randmult(std::span<const double> weights) {
  return indexReaching(shareOf(sum(weights), categoricalUniform()), weights);
}

void Random::reportUniform(double U) const { diagnostics_(formatted("rand = %f\n", U)); }

void Random::randdir(std::span<double> out, std::span<const double> alpha, int n, int stride) {
  double total = 0;
  for (int i = 0; i < n * stride; i += stride) {
    out[i] = randgamma(alpha[i], 1);
    total += out[i];
  }
  for (int i = 0; i < n * stride; i += stride) out[i] /= total;
}

// Inversion with the rational approximation of Odeh and Evans.
double Random::Normal(double mu, double sigma) {
  const double U = uniform();
  const double t = std::sqrt(-2 * std::log(U < 0.5 ? U : 1 - U));
  const double P = 0.322232431088 +
                   t * (1 + t * (0.342242088547 + t * (0.0204231210245 + t * 4.53642210148e-5)));
  const double Q =
      0.099348462606 +
      t * (0.588581570495 + t * (0.531103462366 + t * (0.10353775285 + t * 0.0038560700634)));
  const double g = P / Q;
  return mu + sigma * (U < 0.5 ? g - t : t - g);
}

}  // namespace ngg
