#pragma once

#include "shared_model/document_level.h"
#include "shared_model/priors.h"

namespace ngg {

// Documents that are Dirichlet processes, with their group's Mg as the concentration.
class DirichletDocuments final : public DocumentLevel {
 public:
  DirichletDocuments(Chain& chain, Inputs& inputs, double initialMg)
      : DocumentLevel(chain, inputs, 0, initialMg) {}

  bool sampleU(int /*d*/, int /*K_*/) override { return false; }
  double newTopicShare(int g, double /*u_mid*/) override { return chain_.rng.randbeta(1, Mg[g]); }

  // The concentration of group g after `iters` updates that start from alpha.
  double sampleMg(int g, double alpha, GammaPrior prior, int iters);

 private:
  double newTableFactor(int d) const override { return Mg[G_id[d]]; }
  void sampleMg() override;
};

}  // namespace ngg
