// A group is the sum of the NGG sources that it is linked to, each with the link's fixed weight.
#include "collapsed_samplers/superposed_sampler.h"

namespace ngg {
namespace {

class HierSuperposedCollapsed final : public SuperposedSampler {
 public:
  HierSuperposedCollapsed(Inputs& inputs, Random& rng)
      : SuperposedSampler(inputs, rng, Split::kEveryGroup, inputs.q, /*qq=*/{}) {}
};

}  // namespace

SamplerDefinition samplerDefinition() {
  return {.layout = hierarchicalCollapsedLayout(),
          .q = RoleOfQ::kLinkWeight,
          .fields = without(hierarchicalCollapsedFields(), {"q"}),
          .start = start<HierSuperposedCollapsed>};
}

}  // namespace ngg
