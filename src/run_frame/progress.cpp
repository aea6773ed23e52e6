/*
 * Writes the lines of one sweep and, when the sweep is due for scoring, runs the scorer and enters
 * both perplexities in the traces. The public iteration forms differ only in whether and where
 * they show a, and share one private method.
 */
#include "run_frame/progress.h"

#include "toolkit/error.h"

namespace ngg {

void Progress::sliceIteration(int K, double a, const Scorer& score) {
  iteration(K, formatted(", a = %f", a), score, "");
}

void Progress::flatCollapsedIteration(int K, double a, const Scorer& score) {
  iteration(K, "", score, formatted(", a = %f", a));
}

void Progress::hierarchicalCollapsedIteration(int K, const Scorer& score) {
  iteration(K, "", score, "");
}

// `always` ends up in each line, `afterScores` only in those of scored sweeps.
void Progress::iteration(int K, const std::string& always, const Scorer& score,
                         const std::string& afterScores) {
  std::string line = formatted("In iteration %d, K = %d", sweep_, K) + always;
  if (schedule_.scores(sweep_)) {
    const auto [training, heldOut] = score();
    requireFinite(training, "lik_tr");
    requireFinite(heldOut, "lik_te");
    // With likInterval 50, sweep 100 fills entry 2. scores() is false for an interval of 0, so the
    // division is never by zero.
    traces_.lik_tr[sweep_ / schedule_.likInterval] = training;
    traces_.lik_te[sweep_ / schedule_.likInterval] = heldOut;
    line += formatted(", lik_tr = %f, lik_te = %f", training, heldOut) + afterScores;
  }
  log_.print(line + "...\n");
}

void Progress::acceptanceRate(const char* variable, double rate) {
  log_.print(formatted("acceptance rate for %s: %f\n", variable, rate));
}

void Progress::extraJumps(int count) { log_.print(formatted("#extra jumps: %d\n", count)); }

void Progress::mass(int s, double M) { log_.print(formatted("M[%d] = %f\n", s, M)); }

void Progress::finished(const char* step) { log_.printOnConsole(formatted("finish %s..\n", step)); }

}  // namespace ngg
