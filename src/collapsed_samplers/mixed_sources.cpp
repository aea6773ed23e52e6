/*
 * Draws each unit's u and q on the log scale by adaptive rejection, given all the others, and
 * stores them through aux.
 */
#include "collapsed_samplers/mixed_sources.h"

#include <utility>

#include "toolkit/arms.h"

namespace ngg {

MixedSources::MixedSources(CollapsedChain& chain, Rows<double> q)
    : SourceLevel(chain),
      aux(std::move(q), std::vector<double>(chain.units, kInitialAuxiliary)),
      others_(chain.nS) {}

void MixedSources::sampleU(int unit) {
  // The density reads the shared others_, so use it before calling uterms again.
  aux.setU(unit, std::exp(armsSample(uterms(unit), std::log(aux.u()[unit]), kLogAuxiliaryBounds)));
}

void MixedSources::sampleQ(GammaPrior prior) {
  redrawEveryQ(prior,
               [](auto density, double x) { return armsSample(density, x, kLogWeightBounds); });
}

}  // namespace ngg
