#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "toolkit/bounds.h"
#include "toolkit/random.h"

namespace ngg::test {

using Function = std::function<double(double)>;

// A row in a table of densities to sample from.
struct Density {
  const char* name;
  Function logDensity;
  Bounds bounds;
};

// A generator that starts where srand48(seed) does. Two of one seed draw the same numbers.
Random seededRandom(
    int seed, LineSink diagnostics = [](const std::string&) {});

// By the midpoint rule on a fine grid.
double integralOf(const Function& f, Bounds range);

// A Kolmogorov-Smirnov test at the level 0.001 against the density exp(logDensity), which need not
// be normalised and must be smooth within `range` and negligible outside it.
testing::AssertionResult follows(std::vector<double> draws, const Function& logDensity,
                                 Bounds range);

template <class Draw>
std::vector<double> drawn(int count, Draw draw) {
  std::vector<double> draws(count);
  for (double& value : draws) value = draw();
  return draws;
}

}  // namespace ngg::test
