#pragma once

#include <span>
#include <vector>

#include "slice_samplers/flat_tokens.h"
#include "slice_samplers/logit_bounds.h"
#include "slice_samplers/slice_model.h"

namespace ngg {

// Each unit keeps or drops each jump, and its measure is the sum of those it keeps.
// A subclass says what the keep probability depends on, and how it is resampled.
class ThinnedModel : public SliceModel {
 public:
  Rows<int> r;  // [unit][k] 1 where a unit keeps a slot

  // Redraw r with the auxiliary variables integrated out, and given them.
  void sampleR_1(int unit = kEveryUnit);
  void sampleR(int unit = kEveryUnit);

  void sampleJ() override;

  // As SimuPoiP and SimuPoiP_1, but each step draws which units keep the jump.
  std::vector<double> SimuPoiP_sub(int s) { return simulate(drawnIntensity(s), s, kExponential); }
  std::vector<double> SimuPoiP_sub_1(int s) { return simulate(drawnIntensity(s), s, kPowerLaw); }

  // For FlatTokens: a document weighs alike all slots that it keeps or has customers in.
  auto slotWeights(int d) const {
    return [customers = chain_.slots.nj_t[d].data(), kept = r[d].data()](int k) -> double {
      return static_cast<int>(customers[k] > 0) | kept[k];
    };
  }
  double indicatorFactor(int k) const { return chain_.JJ[k]; }

  // Perplexities of the flat samplers. calPerp weighs held-out words by the topics' counts, and
  // takes uniforms; CalTrTeLik by the kept jumps above the extra indicator's slice variable.
  Perplexity calPerp(FlatTokens& tokens);
  Perplexity CalTrTeLik(FlatTokens& tokens);

  void describe(Sample& sample) const override;

 protected:
  struct Keep {
    double q = 0;
    double logOdds = logit(q);
  };

  ThinnedModel(SliceChain& chain, Inputs& inputs, Rows<double> meanKeepProbabilities);

  // Writes the keep probability of each slot in use for one unit, over those of the last call.
  virtual void keepProbabilities(int unit, std::span<Keep> keep) = 0;
  // How sampleJ redraws r.
  virtual void samplePresence() { sampleR_1(); }

  double unitMass(int unit) override;
  JumpIntensity intensity(int s) const override;

 private:
  std::span<const int> resetPresence(int unit);
  JumpIntensity drawnIntensity(int s);
  double drawnExposure(int s, int sureKeeper);

  LogitBounds logitBounds_;
  std::vector<Keep> keep_;
  std::vector<int> undecided_;
};

}  // namespace ngg
