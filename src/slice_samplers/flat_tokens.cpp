/*
 * Draws a slice variable for each customer, finds the smallest per source and scores training
 * tokens. A slice lies below the jump of the customer's current slot, so that slot stays available
 * while its jump is unchanged. Scoring applies the same slices as filters, under the weights that
 * the caller's model gives the slots.
 */
#include "slice_samplers/flat_tokens.h"

#include <algorithm>
#include <limits>

namespace ngg {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace

FlatTokens::FlatTokens(SliceChain& chain, Inputs& /*inputs*/) : chain_(chain) {
  // One slice per label, which includes the extra indicator of a test document.
  for (const std::vector<int>& labels : chain.slots.s) us.emplace_back(labels.size());
}

void FlatTokens::SampleUS(int d) {
  forUnits(d, chain_.units, [&](int each) {
    const std::vector<int>& labels = chain_.slots.s[each];
    for (int i = 0; i < length(labels); ++i) {
      us[each][i] = chain_.rng.uniform() * chain_.JJ[labels[i]];
    }
  });
}

std::vector<double> FlatTokens::smallestSlices() const {
  const SlotTable& slots = chain_.slots;
  std::vector<double> smallest(chain_.nS, kInfinity);
  for (int d = 0; d < chain_.units; ++d) {
    for (int i = 0; i < length(us[d]); ++i) {
      double& least = smallest[slots.K_id[slots.s[d][i]]];
      if (us[d][i] < least) least = us[d][i];
    }
  }
  return smallest;
}

// The weights are padded with zeros to whole blocks, beyond the slots in use.
void FlatTokens::scoreTrainingDocument(int d, std::span<const double> weights,
                                       const SliceFilters& filters, Tie tie,
                                       PerplexityScore& score) {
  TokenDraw& draw = chain_.tokenDraw;
  draw.setPriors(chain_.slots.K_t, [&](int k) { return weights[k]; });
  const std::vector<int>& words = chain_.corpus.words[d];
  for (int i = 0; i < length(us[d]); ++i) {
    draw.prefetch(words, i, length(us[d]));
    // The next larger double shuts out a jump that equals the slice.
    const SliceFilter filter =
        filters.atLeast(tie == Tie::kIncluded ? us[d][i] : std::nextafter(us[d][i], kInfinity));
    const double weighted = draw.total(words[i], filter);
    // A token that no slot is available to is scored against its own topic.
    score.addTrainingWord(weighted == 0 ? chain_.slots.words.phi(chain_.slots.s[d][i], words[i])
                                        : weighted / filter.admittedSum(weights));
  }
}

}  // namespace ngg
