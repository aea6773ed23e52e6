#pragma once

#include <cmath>

namespace ngg {

// A sum of logarithms that takes a logarithm only when the running product nears its limits.
class LogProduct {
 public:
  void multiplyBy(double factor) {
    constexpr double kLimit = 1e200;
    const double product = product_ * factor;
    if (1 / kLimit < product && product < kLimit) {
      product_ = product;
    } else {
      log_ += std::log(product_) + std::log(factor);
      product_ = 1;
    }
  }

  double log() const { return log_ + std::log(product_); }

 private:
  double product_ = 1;
  double log_ = 0;
};

}  // namespace ngg
