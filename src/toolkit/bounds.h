#pragma once

namespace ngg {

// The range within which a scalar is sampled.
struct Bounds {
  double lower;
  double upper;
};

}  // namespace ngg
