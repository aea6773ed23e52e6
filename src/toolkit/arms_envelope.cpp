/*
 * Builds a piecewise linear envelope over a log density, draws from its exponential and refines it
 * at the points that get evaluated. The array alternates: even places hold vertices, odd ones
 * evaluated points, with the bounds at both ends. A vertex also stores the slope between its two
 * evaluated neighbours, so drawChord must run before meet, which reads the slopes two places away.
 * In sample, invert proposes a point and test accepts or rejects it, calling update to add it.
 * Changed points are marked stale, and cumulate brings their areas up to date before the next
 * inversion.
 */
#include "toolkit/arms_envelope.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "toolkit/rows.h"

namespace ngg {
namespace {

using enum ArmsCode;

constexpr double kShift = 50;            // the envelope's peak is scaled to e^kShift
constexpr double kMostDrift = 40;        // of that peak, before the envelope is scaled anew
constexpr double kFlatRise = 0.1;        // a piece that rises less than this counts as linear
constexpr double kFlatShare = 0.001;     // and as constant if its ends differ by this share
constexpr double kLeastGap = 0.00001;    // of the interval between two evaluated points
constexpr double kRoundingShare = 1e-9;  // of the log density: less is no violation of concavity
constexpr int kMostProposals = 10000;    // per sample

double expshift(double y, double y0) {
  // The peak maps to e^50, and whatever lies 100 or more below it counts as 0, so the exponential
  // neither overflows nor underflows.
  return y - y0 > -2 * kShift ? std::exp(y - y0 + kShift) : 0;
}

double logshift(double v, double y0) { return std::log(v) + y0 - kShift; }

// Uniform on (0, 1).
double u_random() {
  // The scaling below needs exactly 31 random bits. The half keeps the result between 2^-32 and 1
  // - 2^-32, so its logarithm is finite.
  static_assert(RAND_MAX == 0x7fffffff);
  return (std::rand() + 0.5) * 0x1p-31;
}

point vertexAt(double x) { return {x, 0, 0, 0, 0, 0, false}; }
point evaluatedAt(double x, double y) { return {x, y, 0, 0, 0, 0, true}; }

double interpolate(const point& l, const point& r, double x) {
  return ((x - l.x) * r.y + (r.x - x) * l.y) / (r.x - l.x);
}

// Envelope area of the piece from l to q.
double area(const point& l, const point& q) {
  // A vertex may sit directly above or below an evaluated point, which makes a piece of no width.
  if (l.x == q.x) return 0;
  // Dividing by a tiny rise would lose precision. The trapezoid is off by at most about 0.1² / 12,
  // or 0.08 %.
  if (std::abs(q.y - l.y) < kFlatRise) return (q.ey + l.ey) / 2 * (q.x - l.x);
  return (q.ey - l.ey) / (q.y - l.y) * (q.x - l.x);
}

}  // namespace

ArmsCode envelope::initial(std::span<const double> initial_points, double lower, double upper,
                           double x_previous) {
  const int n = length(initial_points);
  if (n < 3) return kTooFewAbscissae;
  // n evaluated points need n + 1 vertices around and between them.
  if (length(points_) < 2 * n + 1) return kCapacityTooSmall;
  if (lower >= initial_points.front() || upper <= initial_points.back()) {
    return kAbscissaeOutOfBounds;
  }
  if (std::ranges::adjacent_find(initial_points, std::greater_equal{}) != initial_points.end()) {
    return kAbscissaeUnordered;
  }
  if (convexity_ < 0) return kNegativeConvexity;

  points_in_use_ = 0;
  points_[points_in_use_++] = vertexAt(lower);
  for (const double x : initial_points) {
    points_[points_in_use_++] = evaluatedAt(x, perfunc(x));
    points_[points_in_use_++] = vertexAt(upper);  // meet moves all but the last
  }
  firstStale_ = 0;
  lastStale_ = points_in_use_ - 1;
  // All slopes come first, because meet looks at those on both sides of its vertex.
  for (int vertex = 0; vertex < points_in_use_; vertex += 2) drawChord(vertex);
  for (int vertex = 0; vertex < points_in_use_; vertex += 2) {
    if (const ArmsCode code = meet(vertex); code != kSuccess) return code;
  }

  if (chain_.enabled) {
    if (x_previous < lower || x_previous > upper) return kPreviousOutOfBounds;
    chain_.x_previous = x_previous;
    chain_.y_previous = perfunc(x_previous);
  }
  return kSuccess;
}

ArmsCode envelope::sample(double& x) {
  for (int proposals = 0; proposals < kMostProposals; ++proposals) {
    Proposal p{};
    bool accepted = false;
    if (const ArmsCode code = invert(u_random(), p); code != kSuccess) return code;
    if (const ArmsCode code = test(p, accepted); code != kSuccess) return code;
    if (accepted) {
      x = p.x;
      return kSuccess;
    }
  }
  return kNothingAccepted;
}

double envelope::perfunc(double x) {
  ++evaluations_;
  return density_.log_density(x, density_.data);
}

void envelope::drawChord(int vertex) {
  if (vertex == 0 || vertex == points_in_use_ - 1) return;
  const point& l = points_[vertex - 1];
  const point& r = points_[vertex + 1];
  points_[vertex].chord = (r.y - l.y) / (r.x - l.x);
}

// Places a vertex where the chords through the evaluated points on its two sides meet.
ArmsCode envelope::meet(int vertex) {
  point& q = points_[vertex];
  if (q.f) return kNotAVertex;
  // The slope is that of vertex - 2, which must not be the first vertex, as that one has none. The
  // right side mirrors this.
  const bool hasLeftChord = vertex >= 3;
  const bool hasRightChord = vertex + 3 < points_in_use_;
  if (!hasLeftChord && !hasRightChord) return kNoChord;
  const double gl = hasLeftChord ? points_[vertex - 2].chord : 0;
  const double gr = hasRightChord ? points_[vertex + 2].chord : 0;

  if (vertex == 0) {
    q.y = points_[1].y - gr * (points_[1].x - q.x);
    return kSuccess;
  }
  const point& l = points_[vertex - 1];
  if (vertex == points_in_use_ - 1) {
    q.y = l.y + gl * (q.x - l.x);
    return kSuccess;
  }

  // How far each outer chord passes above the far end of the inner one; negative if convex.
  const point& r = points_[vertex + 1];
  const double grl = q.chord;
  double dl = hasLeftChord ? (r.x - l.x) * (gl - grl) : 0;
  double dr = hasRightChord ? (r.x - l.x) * (grl - gr) : 0;
  // With the Metropolis step a convex stretch is allowed: the negative gap is turned positive and
  // scaled by convexity_. Without it the envelope would no longer bound the density, so anything
  // beyond rounding is an error. At log densities near -1000 the tolerance is about 2e-6.
  if (chain_.enabled) {
    if (dl < 0) dl *= -convexity_;
    if (dr < 0) dr *= -convexity_;
  } else {
    const double rounding = kRoundingShare * (1 + std::abs(l.y) + std::abs(r.y));
    if (-dl > rounding || -dr > rounding) return kNotConcave;
  }
  // The floor keeps the divisor below positive and the vertex above the inner chord, even where
  // the density is exactly log-linear.
  dl = std::max(kFlatRise, dl);
  dr = std::max(kFlatRise, dr);

  if (hasLeftChord && hasRightChord) {
    // From l = (0, 0) and r = (2, 0) with outer slopes 1 and -0.5, dl is 2 and dr is 1. Both
    // chords then pass through (2/3, 2/3), which is where the vertex goes.
    q.x = (dr * r.x + dl * l.x) / (dl + dr);
    q.y = (dr * r.y + dl * l.y + dl * dr) / (dl + dr);
  } else if (hasLeftChord) {
    // With one outer chord there is nothing to intersect, so the vertex goes where that chord
    // passes the far evaluated point.
    q.x = r.x;
    q.y = r.y + dl;
  } else {
    q.x = l.x;
    q.y = l.y + dr;
  }
  return l.x > q.x || q.x > r.x ? kVertexOutOfOrder : kSuccess;
}

double envelope::highest() const {
  double y = points_[0].y;
  for (int i = 1; i < points_in_use_; ++i) y = std::max(y, points_[i].y);
  return y;
}

void envelope::cumulate() {
  if (firstStale_ > lastStale_) return;
  const int last = points_in_use_ - 1;
  // Written as a negation so that a NaN difference also leads to a new scale. A new scale makes
  // every ey stale.
  if (const double peak = highest(); !(std::abs(peak - y_max_) < kMostDrift)) {
    y_max_ = peak;
    firstStale_ = 0;
    lastStale_ = last;
  }

  for (int i = firstStale_; i <= lastStale_; ++i) points_[i].ey = expshift(points_[i].y, y_max_);
  // One piece beyond the stale range, since a piece depends on both of its ends.
  for (int i = std::max(firstStale_, 1); i <= std::min(lastStale_ + 1, last); ++i) {
    points_[i].piece = area(points_[i - 1], points_[i]);
  }
  double cum = points_[0].cum = 0;
  for (int i = 1; i <= last; ++i) points_[i].cum = cum += points_[i].piece;
  // An empty range, as firstStale_ is never negative.
  lastStale_ = -1;
}

ArmsCode envelope::invert(double prob, Proposal& p) {
  cumulate();
  const double u = prob * points_[points_in_use_ - 1].cum;
  // Passing over each cum <= u also skips pieces without area, which would make w divide by 0. The
  // search stops at the last piece, so a prob of 1 gives the upper bound.
  p.right = 1;
  while (p.right < points_in_use_ - 1 && points_[p.right].cum <= u) ++p.right;
  const point& l = points_[p.right - 1];
  const point& q = points_[p.right];

  const double w = (u - l.cum) / (q.cum - l.cum);
  const double dx = q.x - l.x;
  if (dx == 0) {
    p.x = q.x;
    p.y = q.y;
  } else if (std::abs(q.y - l.y) < kFlatRise) {
    // Here ey itself is taken as linear in x, matching the trapezoid in area, so finding x means
    // solving a quadratic.
    if (std::abs(q.ey - l.ey) > kFlatShare * std::abs(q.ey + l.ey)) {
      p.x = l.x + dx * (std::sqrt(w * q.ey * q.ey + (1 - w) * l.ey * l.ey) - l.ey) / (q.ey - l.ey);
    } else {
      p.x = l.x + w * dx;
    }
    p.y = logshift(l.ey + (q.ey - l.ey) * (p.x - l.x) / dx, y_max_);
  } else {
    // The area under an exponential is linear in ey. For a piece of width 2 that rises from y = 0
    // to 2, w = 0.5 gives an ey of (1 + e²) / 2 = 4.19 before scaling, and x lies log 4.19 = 1.43
    // from the left end.
    p.x = l.x + (logshift((1 - w) * l.ey + w * q.ey, y_max_) - l.y) * dx / (q.y - l.y);
    p.y = l.y + (q.y - l.y) * (p.x - l.x) / dx;
  }
  // A NaN fails both comparisons and so ends here as kOutsidePiece too.
  return l.x <= p.x && p.x <= q.x ? kSuccess : kOutsidePiece;
}

ArmsCode envelope::test(Proposal& p, bool& accepted) {
  const double y_s = p.y + std::log(u_random());  // a uniform height under the envelope
  // Saves an evaluation. With the Metropolis step the chord need not be a lower bound, and the
  // step needs the density at p anyway.
  if (!chain_.enabled && squeezes(p, y_s)) {
    accepted = true;
    return kSuccess;
  }
  const double y_new = perfunc(p.x);
  accepted = y_s < y_new;
  // A rejected point still refines the envelope, so later proposals fit better. An accepted one
  // under Metropolis is not added.
  if (!chain_.enabled || !accepted) return update(p, y_new);
  metropolisStep(p, y_new);
  return kSuccess;
}

// Whether the chord between the evaluated points around p, a lower bound, already reaches y_s.
bool envelope::squeezes(const Proposal& p, double y_s) const {
  // In the outermost pieces p has an evaluated point on one side only.
  if (p.right < 2 || p.right + 1 >= points_in_use_) return false;
  const int qr = points_[p.right].f ? p.right : p.right + 1;
  return interpolate(points_[qr - 2], points_[qr], p.x) >= y_s;
}

// Moves the chain to p, or p back to the chain.
void envelope::metropolisStep(Proposal& p, double y_new) {
  // Stops at the first point not left of the chain's state, so the piece found has a positive
  // width.
  int right = 1;
  while (chain_.x_previous > points_[right].x) ++right;
  const double z_old = interpolate(points_[right - 1], points_[right], chain_.x_previous);
  // Where the envelope covers the density at both places, w is 0 and the chain moves. If the old
  // state has log density -1 under an envelope of -2 and p is covered, w is -1 and the move has
  // probability 0.37.
  const double w =
      y_new - std::min(p.y, y_new) - chain_.y_previous + std::min(z_old, chain_.y_previous);
  const double acceptance = w > -kShift ? std::exp(std::min(w, 0.0)) : 0;
  if (u_random() > acceptance) {
    p = {chain_.x_previous, chain_.y_previous, right};
  } else {
    chain_.x_previous = p.x;
    chain_.y_previous = y_new;
  }
}

// Adds p, now evaluated, and a vertex beside it. A full envelope stays as it is.
ArmsCode envelope::update(const Proposal& p, double y_new) {
  // Sampling stays correct with a full envelope; it just stops improving.
  if (points_in_use_ > length(points_) - 2) return kSuccess;
  const bool leftEvaluated = points_[p.right - 1].f;
  if (leftEvaluated == points_[p.right].f) return kNeighboursAlike;

  const auto end = points_.begin() + points_in_use_;
  std::copy_backward(points_.begin() + p.right, end, end + 2);
  points_in_use_ += 2;
  const int added = leftEvaluated ? p.right + 1 : p.right;
  // This place still holds a shifted-over point. The flag has to be cleared before meet, which
  // refuses evaluated points and then sets x and y.
  points_[leftEvaluated ? p.right : p.right + 1].f = false;
  point& q = points_[added] = evaluatedAt(p.x, y_new);

  const double xl = points_[std::max(added - 2, 0)].x;
  const double xr = points_[std::min(added + 2, points_in_use_ - 1)].x;
  const double leftmost = (1 - kLeastGap) * xl + kLeastGap * xr;
  const double rightmost = kLeastGap * xl + (1 - kLeastGap) * xr;
  // Slopes divide by the distance between evaluated points, so q is kept off its neighbours.
  // Between 0 and 1, a point at 0.000001 moves to 0.00001 and is evaluated again. The proposal
  // itself keeps its x.
  if (q.x < leftmost || q.x > rightmost) {
    q.x = q.x < leftmost ? leftmost : rightmost;
    q.y = perfunc(q.x);
  }

  // Replaces the old range instead of widening it, which holds because invert has run cumulate
  // before each update.
  firstStale_ = std::max(added - 3, 0);
  lastStale_ = std::min(added + 3, points_in_use_ - 1);
  drawChord(added - 1);
  drawChord(added + 1);
  // The two new slopes affect just these four vertices.
  for (const int vertex : {added - 1, added + 1, added - 3, added + 3}) {
    if (vertex < 0 || vertex >= points_in_use_) continue;
    if (const ArmsCode code = meet(vertex); code != kSuccess) return code;
  }
  return kSuccess;
}

// Works out ey and cum for itself: the stored ones are relative to y_max_, which may have drifted.
void envelope::display(std::FILE* file) const {
  constexpr const char* kFrame = "========================================================\n";
  std::fputs(kFrame, file);
  std::fputs("envelope attributes:\n", file);
  std::fprintf(file, "points in use = %d, points available = %d\n", points_in_use_,
               length(points_));
  std::fprintf(file, "function evaluations = %d\n", evaluations_);
  std::fprintf(file, "convexity adjustment = %f\n", convexity_);
  std::fputs("--------------------------------------------------------\n", file);
  const double y_max = highest();
  point l{};
  for (int i = 0; i < points_in_use_; ++i) {
    point q = points_[i];
    q.ey = expshift(q.y, y_max);
    q.cum = i == 0 ? 0 : l.cum + area(l, q);
    std::fprintf(file, "x = %f, y = %f, ey = %f, cum = %f, f = %d\n", q.x, q.y, q.ey, q.cum,
                 static_cast<int>(q.f));
    l = q;
  }
  std::fputs(kFrame, file);
}

}  // namespace ngg
