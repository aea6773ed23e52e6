/*
 * Takes the tokens out of the counts, then adds them back one by one, scoring each against those
 * already returned.
 */
#include "toolkit/likelihood.h"

#include <cmath>

namespace ngg {

double likelihood(Rows<double>& nw, std::span<double> nwsum, const Rows<int>& z, const Rows<int>& w,
                  std::span<const int> len, int ndocs, double beta, int W) {
  const auto forEachToken = [&](auto visit) {
    for (int d = 0; d < ndocs; ++d) {
      for (int i = 0; i < len[d]; ++i) visit(z[d][i] - 1, w[d][i] - 1);
    }
  };

  forEachToken([&](int k, int v) {
    nw[k][v] -= 1;
    nwsum[k] -= 1;
  });
  double logLikelihood = 0;
  forEachToken([&](int k, int v) {
    // Scored before it is counted: from zero counts, beta 0.5 and W 4 give log(0.5 / 2).
    logLikelihood += std::log((beta + nw[k][v]) / (beta * W + nwsum[k]));
    nw[k][v] += 1;
    nwsum[k] += 1;
  });
  return logLikelihood;
}

}  // namespace ngg
