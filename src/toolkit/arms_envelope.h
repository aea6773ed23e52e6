// The piecewise-exponential envelope behind `arms`.
#pragma once

#include <cstdio>
#include <limits>
#include <span>

namespace ngg {

// The log density at x up to a constant; `data` is the caller's own.
using log_density_fn = double (*)(double x, void* data);

enum class ArmsCode {
  kSuccess = 0,
  // The envelope is inconsistent in itself.
  kOutsidePiece = 1,
  kNeighboursAlike = 10,
  kNotAVertex = 30,
  kNoChord = 31,
  kVertexOutOfOrder = 32,
  // The arguments are unusable.
  kTooFewAbscissae = 1001,
  kCapacityTooSmall = 1002,
  kAbscissaeOutOfBounds = 1003,
  kAbscissaeUnordered = 1004,
  kCentileOutOfRange = 1005,
  kOutOfMemory = 1006,
  kPreviousOutOfBounds = 1007,
  kNegativeConvexity = 1008,
  // The density cannot be sampled.
  kNotConcave = 2000,
  kNothingAccepted = 2001,
};

struct funbag {
  void* data;
  log_density_fn log_density;
};

struct metropolis {
  bool enabled;
  double x_previous;  // the state of the chain
  double y_previous;  // its log density
};

struct point {
  double x;
  double y;      // log density at an evaluated point, envelope height at a vertex
  double ey;     // expshift(y, y_max)
  double piece;  // envelope area between the point before and this one
  double cum;    // envelope area left of x
  double chord;  // at an inner vertex, the slope between the evaluated points beside it
  bool f;        // evaluated, as opposed to a vertex or a bound
};

// Points lie in order of x; vertices and evaluated points alternate, with a bound at each end.
class envelope {
 public:
  // A point under the envelope, on the piece that ends at points[right].
  struct Proposal {
    double x;
    double y;
    int right;
  };

  // `points` is the storage, and its size the capacity.
  envelope(std::span<point> points, funbag density, double convexity, bool use_metropolis)
      : points_(points), density_(density), convexity_(convexity), chain_{use_metropolis, 0, 0} {}

  ArmsCode initial(std::span<const double> initial_points, double lower, double upper,
                   double x_previous);

  // Proposes and tests until a point is accepted. Only success writes x.
  ArmsCode sample(double& x);

  // The point with the share `prob` of the envelope's area to its left.
  ArmsCode invert(double prob, Proposal& p);

  void display(std::FILE* file) const;
  int evaluations() const { return evaluations_; }

 private:
  double perfunc(double x);
  void drawChord(int vertex);
  ArmsCode meet(int vertex);
  double highest() const;
  void cumulate();
  ArmsCode test(Proposal& p, bool& accepted);
  bool squeezes(const Proposal& p, double y_s) const;
  void metropolisStep(Proposal& p, double y_new);
  ArmsCode update(const Proposal& p, double y_new);

  std::span<point> points_;
  int points_in_use_ = 0;
  funbag density_;
  double convexity_;
  metropolis chain_;
  int evaluations_ = 0;
  // The height that ey is relative to. It follows the highest point loosely, so that most updates
  // leave ey and the areas valid but for the points firstStale_ .. lastStale_.
  double y_max_ = std::numeric_limits<double>::infinity();
  int firstStale_ = 0;
  int lastStale_ = -1;
};

}  // namespace ngg
