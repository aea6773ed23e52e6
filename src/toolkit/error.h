#pragma once

#include <cmath>
#include <stdexcept>
#include <string>

namespace ngg {

// A failure that the gateway raises as a host error under `identifier`, a string literal.
class Error : public std::runtime_error {
 public:
  Error(const char* identifier, const std::string& message)
      : std::runtime_error(message), identifier_(identifier) {}

  const char* identifier() const { return identifier_; }

 private:
  const char* identifier_;
};

// The chain has left the finite numbers. what() names the quantity; the run adds the sweep.
class NotFinite : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline void requireFinite(double value, const char* quantity) {
  if (!std::isfinite(value)) throw NotFinite(quantity);
}

}  // namespace ngg
