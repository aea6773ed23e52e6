// A group is the plain sum of the NGG sources that it is linked to; qq scales the sources' masses.
#include "collapsed_samplers/superposed_sampler.h"

namespace ngg {
namespace {

// Only the sign of q counts here: every link weighs 1.
Rows<double> linkMask(Rows<double> q) {
  for (std::vector<double>& weights : q) {
    for (double& weight : weights) weight = weight > 0 ? 1 : 0;
  }
  return q;
}

class HierSuperposedCollapsedScaled final : public SuperposedSampler {
 public:
  HierSuperposedCollapsedScaled(Inputs& inputs, Random& rng)
      : SuperposedSampler(inputs, rng, Split::kLinkedGroups, linkMask(inputs.q), inputs.qq) {}
};

}  // namespace

SamplerDefinition samplerDefinition() {
  return {.layout = hierarchicalCollapsedLayout().followedBy("qq"),
          .q = RoleOfQ::kLinkWeight,
          .fields = without(hierarchicalCollapsedFields(), {"q"}),
          .start = start<HierSuperposedCollapsedScaled>};
}

}  // namespace ngg
