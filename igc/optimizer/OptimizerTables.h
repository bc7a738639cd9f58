#pragma once
// The optimiser's working storage: the reduced points and the two route
// tables of the dynamic programme (best weighted length ending at a point, by
// number of turn points). Fixed size, made once.
#include <cstdint>

namespace opt {
inline constexpr int32_t kSlots = 500;
inline constexpr int32_t kLayers = 6;  // 0 to 5 turn points
// One reduction commits at most the four protected route points and its own.
inline constexpr int32_t kMostCommits = 5;
// The newest point stays at or below this slot; the closed route's launch point goes one above.
inline constexpr int32_t kLastOpenSlot = 497;
inline constexpr double kUnset = -16384.0;

struct SPoint {
  double time = 0;  // days
  float longitude = 0;  // rad
  float latitude = 0;
};

struct SRouteTable {
  int32_t best[kLayers][kSlots];
  uint16_t back[kLayers][kSlots];
  int32_t total[kLayers];
  SPoint route[kLayers][kLayers + 1];
};

struct STables {
  SPoint points[kSlots];
  int32_t distances[kSlots];
  SRouteTable open;
  SRouteTable closed;
};

// Lengths last worked out for a run of points: the same points (to the bit)
// give the same lengths, so a route or triangle that did not change between
// two points costs no exact distances.
struct SLengthMemo {
  int32_t count = -1;  // points held; -1: none
  int32_t method = -1;  // the distance method they were measured by
  SPoint points[kLayers + 1];
  double lengths[kLayers + 1];
};

inline bool SamePlace(const SPoint& a, const SPoint& b) {
  return a.longitude == b.longitude && a.latitude == b.latitude;
}

// The launch's column of the closed routes over the points before `end`,
// measured to that launch with that first point (the cosine factor's).
struct SLaunchColumn {
  int32_t end = 0;
  SPoint launch, first;
  int32_t best[kLayers] = {};
  uint16_t back[kLayers] = {};

  bool Holds(const SPoint& to, const SPoint& from) const {
    return end > 0 && SamePlace(launch, to) && first.latitude == from.latitude;
  }
  void Start(const SPoint& to, const SPoint& from) {
    *this = SLaunchColumn{};
    launch = to;
    first = from;
  }
  void Fold(const STables& t, int32_t k, int32_t metres);
};

// The points (a bit each) whose place differs from the memo's, all of them
// when the memo holds another run or method; the memo takes the points, and
// the caller measures again the lengths that touch a moved point.
uint32_t Moved(SLengthMemo& memo, const SPoint* points, int32_t count, int32_t method);
// Layer `layer` of the table for a new point: the largest of distances[k]
// plus before[k] (before null: nothing added) over k < n, 0 when none is
// positive, and the first k that gives it (0 when none).
void BestBefore(const int32_t* distances, const int32_t* before, int32_t n, int32_t layer, int32_t& best,
                uint16_t& back);
// Exact WGS-84 length of a leg (the sphere where the ellipsoid has no answer).
double LegLength(const SPoint& a, const SPoint& b);
// Exact length of a route of that many turn points (its turnPoints + 2 points).
double RouteLength(const SPoint* route, int32_t turnPoints);
// The same, measuring again only the legs whose ends moved since the memo's route.
double RouteLength(const SPoint* route, int32_t turnPoints, SLengthMemo& memo);
}  // namespace opt
