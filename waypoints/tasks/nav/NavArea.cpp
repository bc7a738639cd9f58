// The longest chain of zone samples in time order from the start, the
// achieved distance and the optimal target inside every area flown.
#include <cmath>
#include <vector>

#include "core/geo/Geodesy.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/nav/NavCommon.h"
#include "waypoints/tasks/nav/NavPointValues.h"
#include "waypoints/tasks/nav/TaskRunEnum.h"

using nav::IsSet;
using nav::kUnset;

namespace {

// A score of 0 with an unset time means that no sample qualified.
struct SBest {
  double score = 0;
  double time = kUnset;
};

// The best chain into a position from the samples of a zone.
SBest BestInto(const COzTrack& zone, double lon, double lat, double before, double factor) {
  SBest best;
  const OzSample* samples = zone.GetSamples();
  for (int32_t k = 0; k < zone.GetSampleCount(); ++k) {
    const OzSample& p = samples[k];
    if (IsSet(before) && !(p.time < before)) continue;
    const float total = static_cast<float>(std::fabs(p.score) + FlatDistance(lon, lat, p.lon, p.lat, true, factor));
    if (total > best.score) {
      best.score = total;
      best.time = p.time;
    }
  }
  return best;
}

}  // namespace

// Scores only samples that are still unset, so calling it after each fix costs little. Scores in
// zone 0 are 0, which is where each chain begins.
void CActiveTask::UpdateAreaChain(CNavPoints& points, int32_t i) {
  if (i < 0) return;
  CTaskRunPoint* point = points[i];
  if (!point) return;
  OzSample* samples = point->zone.GetSamples();
  const int32_t n = point->zone.GetSampleCount();
  if (i == 0) {
    for (int32_t k = 0; k < n; ++k) samples[k].score = 0;
    return;
  }
  CTaskRunPoint* before = points[i - 1];
  if (!before) return;
  bool missing = false;
  for (int32_t k = 0; k < n; ++k) missing |= samples[k].score == COzTrack::kScoreUnset;
  if (!missing) return;
  const OzSample* previous = before->zone.GetSamples();
  for (int32_t k = 0; k < before->zone.GetSampleCount(); ++k)
    if (previous[k].score == COzTrack::kScoreUnset) {
      // BestInto adds up the scores of the previous zone, so these must be complete first. The
      // recursion ends at zone 0 or at a missing point.
      UpdateAreaChain(points, i - 1);
      break;
    }
  const double factor = CosMeanLatitude(point->zone.latitude, before->zone.latitude);
  for (int32_t k = 0; k < n; ++k) {
    OzSample& s = samples[k];
    if (s.score != COzTrack::kScoreUnset) continue;
    const SBest best = BestInto(before->zone, s.lon, s.lat, s.time, factor);
    s.score = static_cast<float>(best.score);
    // Links the sample to its predecessor in the chain; UpdateAchievedDistance follows these times
    // backwards.
    s.previousTime = best.time;
  }
}

void CActiveTask::UpdateAchievedDistance(CNavPoints& points, double& out, int32_t c, const CGpsFix& fix) {
  const int32_t count = points.Count();
  if (count == 0) return;
  if (c >= count) {
    // Past the last point only the finish time is set, from its first sample; out keeps its former
    // value.
    if (CTaskRunPoint* last = points[count - 1])
      if (last->zone.GetSampleCount() > 0) nav::AreaTime(*last) = last->zone.GetSamples()[0].time;
    return;
  }
  if (c < 1) {
    out = 0;
    return;
  }
  CTaskRunPoint* point = points[c];
  if (!point || !points[c - 1]) return;
  const double lonP = point->longitude, latP = point->latitude;
  if (!IsSet(nav::AreaLongitude(*point))) nav::AreaLongitude(*point) = lonP;
  if (!IsSet(nav::AreaLatitude(*point))) nav::AreaLatitude(*point) = latP;
  UpdateAreaChain(points, c - 1);
  const SBest best = BestInto(points[c - 1]->zone, lonP, latP, kUnset, std::cos(fix.latitude));
  const double rest = FlatDistance(fix.longitude, fix.latitude, lonP, latP, true, CosMeanLatitude(fix.latitude, latP));
  // Distance achieved is the best chain into the point less what is left to fly, both as angles.
  // With 0.020 and 0.005 the difference of 0.015 times the earth radius is about 95.6 km.
  const double achieved = (best.score - rest) * nav::kEarthRadius;
  double t = best.time;
  std::vector<bool> chosenIn(c, false);
  // Walks back from the point before c. In each zone the last stored sample not later than t
  // becomes the area target, and its previousTime leads to the zone before. Once t is unset,
  // earlier zones get no target.
  for (int32_t g = c - 1; g >= 0; --g) {
    CTaskRunPoint* p = points[g];
    if (!p) break;
    const OzSample* samples = p->zone.GetSamples();
    const OzSample* chosen = nullptr;
    for (int32_t k = p->zone.GetSampleCount() - 1; k >= 0 && IsSet(t); --k)
      if (!(samples[k].time > t)) {
        chosen = &samples[k];
        break;
      }
    nav::TargetDistance(*p) = 0;
    if (!chosen) continue;
    nav::AreaLongitude(*p) = chosen->lon;
    nav::AreaLatitude(*p) = chosen->lat;
    nav::AreaTime(*p) = t;
    chosenIn[g] = true;
    t = chosen->previousTime;
  }
  const auto between = [](CTaskRunPoint& a, CTaskRunPoint& b) {
    double d = 0, bearing = 0;
    DistanceBearing(d, bearing, nav::AreaLongitude(a), nav::AreaLatitude(a), nav::AreaLongitude(b),
                    nav::AreaLatitude(b));
    return d;
  };
  // Needs the targets of both ends of a leg, so it runs after the walk back is complete. Zones
  // without a chosen sample keep the 0 set there.
  for (int32_t g = 1; g < c; ++g)
    if (chosenIn[g] && points[g - 1])
      nav::TargetDistance(*points[g]) = between(*points[g], *points[g - 1]);
  double d = 0, bearing = 0;
  DistanceBearing(d, bearing, lonP, latP, nav::AreaLongitude(*points[c - 1]), nav::AreaLatitude(*points[c - 1]));
  nav::TargetDistance(*point) = d;
  // Turns single legs into running totals: 30, 40 and 20 km become 30, 70 and 90. The ascending
  // order matters, as each sum uses the one before.
  for (int32_t j = 1; j <= c; ++j)
    if (points[j] && points[j - 1]) nav::TargetDistance(*points[j]) += nav::TargetDistance(*points[j - 1]);
  out = achieved > 0 ? achieved : 0;
}
