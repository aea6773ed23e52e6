#pragma once

#include <array>
#include <vector>

#include "shared_model/document_level.h"
#include "shared_model/priors.h"
#include "toolkit/arms.h"

namespace ngg {

// Documents that are NGG measures with the index a_b, their group's mass Mg and an auxiliary
// variable u each.
class NggDocuments final : public DocumentLevel {
 public:
  struct Settings {
    double initialMg;
    const double Chain::*index;  // the index in uuterms
    int wordCountOffset;         // N_ = nw[d] + this
    Bounds logU;
  };

  NggDocuments(Chain& chain, Inputs& inputs, const Settings& settings);

  std::vector<double> u;  // [d]

  bool sampleU(int d, int K_) override;
  double newTopicShare(int g, double u_mid) override;
  void describe(Sample& sample, int K) const override;

 private:
  // The costly parts of uuterms at x, which are the same for every document.
  struct Powers {
    double x = 0;
    double index = 0;  // no index is 0, so this marks an unused entry
    double logOnePlusU = 0;
    double onePlusUToIndex = 0;

    static Powers at(double x, double index);
  };

  static double uuterms(const Powers& at, double N_, int K_, double M_);
  double newTableFactor(int d) const override { return tableFactor(G_id[d], u[d]); }
  double tableFactor(int g, double auxiliary) const;
  void sampleMg() override;

  Settings settings_;
  // Every draw of u starts by evaluating uuterms at the same abscissae.
  std::array<Powers, kArmsInitialCount> initialPowers_;
};

}  // namespace ngg
