#pragma once

#include <array>
#include <cmath>
#include <vector>

#include "toolkit/quadrature.h"

namespace ngg {

// The intensity, per unit of mass, of the jumps that the units would have put a customer on.
struct NGG1 {
  double sumQU;
  double a;

  double operator()(double w) const { return seen(sumQU, w) * levy(a, w); }

  static double levy(double a, double w) { return std::exp(-w - (1 + a) * std::log(w)); }
  static double seen(double sumQU, double w) {
    constexpr double kCertain = 38;  // from here on 1 - e^(-x) rounds to 1
    return sumQU * w > kCertain ? 1 : 1 - std::exp(-sumQU * w);
  }
};

// ∫ NGG1 from a source's truncation level to 1000. Every proposal of a u or a q needs it for
// another sumQU, so the nodes and their Lévy factors are kept until the level or the index changes.
class LargeJumpIntegral {
 public:
  double operator()(double level, const NGG1& integrand) {
    const double c = (kUpperLimit - level) / 2;
    if (level != level_ || integrand.a != a_) tabulate(level, integrand.a);
    const auto levelSum = [&](int quadratureLevel) {
      double S = 0;
      for (const auto [w, factor] : nodes_[quadratureLevel]) {
        S += factor * NGG1::seen(integrand.sumQU, w);
      }
      return S;
    };
    return integrateLevels(levelSum, c, kIntegralTargetError).value;
  }

 private:
  static constexpr double kUpperLimit = 1000;

  struct Node {
    double w;
    double factor;  // quadrature weight times Lévy factor
  };

  void tabulate(double level, double a) {
    level_ = level;
    a_ = a;
    for (int i = 0; i < kQuadratureLevels; ++i) {
      nodes_[i].clear();
      forEachNode(i, (kUpperLimit - level) / 2, (kUpperLimit + level) / 2,
                  [&](double w, double weight) {
                    nodes_[i].push_back({w, weight * NGG1::levy(a, w)});
                  });
    }
  }

  double level_ = 0;
  double a_ = 0;  // no index is 0, so nothing is tabulated yet
  std::array<std::vector<Node>, kQuadratureLevels> nodes_;
};

}  // namespace ngg
