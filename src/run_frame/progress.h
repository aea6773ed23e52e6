#pragma once

#include <functional>
#include <string>
#include <vector>

#include "run_frame/inputs.h"
#include "run_frame/log.h"

namespace ngg {

struct Perplexity {
  double training;
  double heldOut;
};

struct Traces {
  std::vector<double> lik_tr;
  std::vector<double> lik_te;
};

// The lines that one sweep prints, and its entries in the perplexity traces.
class Progress {
 public:
  using Scorer = std::function<Perplexity()>;

  Progress(int sweep, const Schedule& schedule, Log& log, Traces& traces)
      : sweep_(sweep), schedule_(schedule), log_(log), traces_(traces) {}

  // The iteration line, in each of its forms. `score` runs only in the sweeps that are due.
  void sliceIteration(int K, double a, const Scorer& score);
  void flatCollapsedIteration(int K, double a, const Scorer& score);
  void hierarchicalCollapsedIteration(int K, const Scorer& score);

  void acceptanceRate(const char* variable, double rate);
  void extraJumps(int count);
  void mass(int s, double M);
  void finished(const char* step);  // always on the console

 private:
  void iteration(int K, const std::string& always, const Scorer& score,
                 const std::string& afterScores);

  int sweep_;
  const Schedule& schedule_;
  Log& log_;
  Traces& traces_;
};

}  // namespace ngg
