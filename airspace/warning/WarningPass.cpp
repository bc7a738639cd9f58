// The incremental warning pass over one enumeration.
#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <random>

#include "airspace/enum/AirspaceEnum.h"
#include "airspace/item/AirspaceItem.h"
#include "airspace/item/WarningClock.h"
#include "airspace/warning/AirspaceWarnings.h"
#include "airspace/warning/WarningNotices.h"
#include "core/geo/Geodesy.h"
#include "core/objects/ItfArray.h"
#include "core/thread/TickCount.h"
#include "input/fix/GpsFix.h"
#include "platform/os/thread/sync.h"

using namespace airspace;

namespace {

// Half-width of the border around the flight path within which an item gets the exact evaluation;
// items further out get the coarse one in Refresh.
constexpr double kNearMargin = 0.0047090032070788;  // 30 km in radians
constexpr uint32_t kWarningPassItemTimeout = 1000;

// What every item of one call is measured against.
struct CPassInput {
  const CGpsFix* fix = nullptr;
  CGpsFix predicted;
  CAirspaceFixHeights heights, predictedHeights;
  double trackDx = 0, trackDy = 0;
  double localTime = 0;
  int64_t now = 1, horizon = 1;
  CGeoBox warningBox, nearBox;
  uint32_t tick = 0;
};

CGeoBox Widened(const CGeoBox& box, double margin) {
  return {box.west - margin, box.north + margin, box.east + margin, box.south - margin};
}

// The bands span the present and the predicted height, widened by the margin. With 1000 now, 800
// predicted and a margin of 100 the band is 700 to 1100, so an item whose lower limit is 1150
// stays out. Limits with a standard reference are later compared with the band from altitude,
// those above mean sea level with the one from displayAltitude.
void SetBands(CAirspaceEnum::CWarningState& w, const CPassInput& in, double margin) {
  auto band = [margin](double a, double b, double& low, double& high) {
    low = std::min(a, b) - margin;
    high = std::max(a, b) + margin;
  };
  band(in.heights.altitude, in.predictedHeights.altitude, w.lowerBandStd, w.upperBandStd);
  band(in.heights.displayAltitude, in.predictedHeights.displayAltitude, w.lowerBandQnh, w.upperBandQnh);
}

CPassInput Prepare(CAirspaceEnum::CWarningState& w, const CGpsFix& fix, const CWarningContext& context) {
  const CAirspaceWarningSettings& s = context.settings;
  CPassInput in;
  in.fix = &fix;
  // A negative look-ahead is raised to 0 before the cast, since as an unsigned number it would
  // become a huge time span.
  fix.Predict(static_cast<uint32_t>(std::max(0, s.lookAheadSeconds)) * 1000u, in.predicted);
  in.heights = FixHeights(fix);
  in.predictedHeights = FixHeights(in.predicted);
  // The flight vector the short way round, also across the date line.
  in.trackDx = NormalizeAngleSigned(in.predicted.longitude - fix.longitude);
  in.trackDy = in.predicted.latitude - fix.latitude;
  in.localTime = fix.time + s.utcOffsetDays;
  in.now = SecondsOfDayNumber(fix.time);
  // With minutesOff 5 the horizon lies 360 seconds after now; a negative setting cannot pull it
  // before now. EvaluateItem measures items whose pause ends before this moment, so their
  // distances are known before warnings resume.
  in.horizon = std::max(in.now, in.now + (static_cast<int64_t>(s.minutesOff) + 1) * 60);
  // Built from the signed difference, so lon2 may lie beyond 180 degrees. Taking the predicted
  // longitude itself would stretch the box around the globe when the path crosses the date line.
  const double lon2 = fix.longitude + in.trackDx;
  const CGeoBox segment{std::min(fix.longitude, lon2), std::max(fix.latitude, in.predicted.latitude),
                        std::max(fix.longitude, lon2), std::min(fix.latitude, in.predicted.latitude)};
  in.warningBox = Widened(segment, s.distance / kEarthRadius);
  in.nearBox = Widened(segment, kNearMargin);
  w.altitudeUnknown = !IsDefined(in.heights.altitude);
  SetBands(w, in, s.altitude);
  // This tick is both the start of the time budget and the evaluation time stored in the items of
  // this call.
  in.tick = plat::GetTickCount();
  return in;
}

// Step 3: the exact relation of an item near the path, and the nearest candidates.
void EvaluateInDetail(CAirspaceEnum::CWarningState& w, CAirspaceItem& item, int index, const CPassInput& in) {
  const CGpsFix& fix = *in.fix;
  double edge = kNoValue;
  CGeoPoint nearest{kNoValue, kNoValue};
  item.horizontalFlags =
      static_cast<uint8_t>(item.GetHorizontalRelation(fix.longitude, fix.latitude, in.trackDx, in.trackDy, edge, nearest));
  item.edgeDistance = edge;
  item.nearestPoint = nearest;
  double distance = 0, bearing = kNoValue;
  if (IsDefined(edge) && SphereDistanceBearing(distance, bearing, fix.longitude, fix.latitude, nearest.x, nearest.y))
    item.boundaryBearing = bearing;
  else
    item.boundaryBearing = kNoValue;
  double vertical = kNoValue;
  item.verticalFlags = static_cast<uint8_t>(item.GetVerticalRelation(in.heights, &in.predictedHeights, vertical));
  item.verticalDistance = vertical;
  // Without an edge distance the item cannot compete as a nearest candidate, but the flags and
  // distances set above stay.
  if (!IsDefined(edge)) return;
  const bool inside = item.horizontalFlags & 1;
  // Outside the area both distances add up: 300 vertical and 1200 to the edge score 1500. The
  // lowest score wins, and on a tie the item met first, which has the higher index, is kept.
  const double score = std::fabs(vertical) + (inside ? 0.0 : std::fabs(edge));
  if (!inside) {
    if (w.nearestOutsideCandidate < 0 || score < w.candidateScore) {
      w.nearestOutsideCandidate = index;
      w.candidateScore = score;
      w.candidateDistance = edge;
      w.candidateBearing = item.boundaryBearing;
    }
  } else if (!(item.verticalFlags & 1)) {
    // The item lies over or under the position, so the vertical distance alone decides. The signed
    // value is kept beside its absolute one because Publish passes on the signed value.
    if (w.aboveBelowCandidate < 0 || std::fabs(vertical) < w.candidateAbsVertical) {
      w.aboveBelowCandidate = index;
      w.candidateAbsVertical = std::fabs(vertical);
      w.candidateVertical = vertical;
      w.candidateVerticalBearing = item.boundaryBearing;
    }
  }
}

// Step 4: the warning state of an item whose pause has run out.
void UpdateWarningState(CAirspaceEnum& airspaces, CAirspaceItem& item, int index, const CPassInput& in,
                        const CWarningContext& context) {
  const CAirspaceWarningSettings& s = context.settings;
  // A positive value is the end of a pause that has now passed. A negative value marks an item
  // already in warning state and must survive this line.
  if (item.warningPause > 0) item.warningPause = 0;
  const bool warned = item.warningPause < 0;
  if (!IsWarningEnabled(airspaces, item, true, s)) return ResetWarning(item);
  // An item already warned goes on even outside the box; otherwise nothing would reset its warning
  // after the aircraft has left it behind.
  if (!warned && !GeoBoxesOverlap(item.box, in.warningBox)) return;
  const bool inside = item.horizontalFlags & 1;
  const double h = std::fabs(item.edgeDistance);
  // Inside the area bit 0 of the horizontal flags gives way to the two low vertical bits.
  // Horizontal 1 with vertical 0 gives 0 and leaves the decision to the distances, with vertical 1
  // it gives 1 and the inside notice, with vertical 2 it gives 2 and a warning. Outside the area
  // the horizontal flags stand alone.
  const int combined = inside ? ((item.horizontalFlags & ~1) | (item.verticalFlags & 3)) : item.horizontalFlags;
  // INT_MAX keeps the altitude test below from passing for an item whose area does not contain the
  // position.
  const double v = inside ? std::fabs(item.verticalDistance) : static_cast<double>(INT_MAX);
  const CWarningCase c{index, h, v, combined, in.now};
  if (!(in.fix->flags & fix::kFlying)) return ResetWarning(item);
  if (combined == 2) return NotifyWarning(airspaces, item, c, *in.fix, context);
  if (combined & 1) return NotifyInside(item, index, in.now, *in.fix, context);
  if (h < s.distance || v < s.altitude) return NotifyWarning(airspaces, item, c, *in.fix, context);
  ResetWarning(item);
}

int RandomSpread() {
  // Each thread has its own generator, so no lock is needed. The result, 0 to 20000, makes refresh
  // intervals of 50000 to 70000 ms and keeps far items from all falling due in the same pass.
  thread_local std::minstd_rand random(12345u);
  return static_cast<int>(random() % 20001u);
}

// Step 6: the slow refresh of far items, and the flags the map reads.
void Refresh(CAirspaceEnum::CWarningState& w, CAirspaceItem& item, bool detailed, const CPassInput& in) {
  // Far items come through here when changed, not yet evaluated or overdue. IsWarningEnabled reads
  // the inactive flag set below, so a NOTAM that becomes active starts to warn in a pass after
  // this refresh, not at once.
  if (!(detailed || item.changed || item.lastEvaluation == 0 ||
        TickDiff(item.lastEvaluation, in.tick) > static_cast<uint32_t>(item.evaluationInterval)))
    return;
  // Zero means not yet evaluated, so a tick count of exactly 0 is stored as 1.
  item.lastEvaluation = in.tick ? in.tick : 1;
  item.evaluationInterval = 50000 + RandomSpread();
  item.changed = 0;
  // A pause counts as disabled on the map when it is permanent or ends more than an hour from now;
  // one with 3600 seconds left does not, one with 3601 does.
  const bool disabled =
      item.warningPause == kPausedForever || (item.warningPause >= 0 && item.warningPause > in.now + 3600);
  const bool inactive = !CAirspaceItem::IsNotamActiveAt(in.localTime, item.Notam().days, item.Notam().start,
                                                        item.Notam().end, 3600.0);
  if (disabled != (item.warningDisabled != 0) || inactive != (item.inactive != 0)) w.displayChanged = 1;
  item.warningDisabled = disabled;
  item.inactive = inactive;
  item.centreDistance = item.GetCentreDistance(in.fix->longitude, in.fix->latitude);
  if (detailed) return;
  // The area is taken as a circle of equal size: a centre 50000 away with an equivalent radius of
  // 8000 gives an edge distance of 42000. A negative result sets the inside bit.
  item.edgeDistance = IsDefined(item.equivalentRadius) ? item.centreDistance - item.equivalentRadius : kNoValue;
  item.horizontalFlags = IsDefined(item.edgeDistance) && item.edgeDistance < 0 ? 1 : 0;
  // Exact values left by an earlier detailed evaluation no longer fit the position and are
  // cleared.
  item.verticalFlags = 0;
  item.nearestPoint = {kNoValue, kNoValue};
  item.boundaryBearing = kNoValue;
  item.verticalDistance = kNoValue;
}

void EvaluateItem(CAirspaceEnum& airspaces, CAirspaceEnum::CWarningState& w, CAirspaceItem& item, int index,
                  const CPassInput& in, const CWarningContext& context) {
  const bool warned = item.warningPause < 0;
  bool detailed = false;
  if (item.warningPause < in.horizon && IsWarningEnabled(airspaces, item, false, context.settings) &&
      (warned || GeoBoxesOverlap(item.box, in.nearBox))) {
    // Must come before UpdateWarningState, which decides on the flags and distances stored here.
    EvaluateInDetail(w, item, index, in);
    detailed = true;
  }
  if (item.warningPause < in.now) UpdateWarningState(airspaces, item, index, in, context);
  // Counted after the update, since that may have put the item into warning state or taken it out.
  if (item.warningPause < 0) ++w.passWarnedCount;
  Refresh(w, item, detailed, in);
}

std::atomic<void (*)()> g_redrawNotifier{nullptr};

// Turns the finished pass's candidates into the published results and prepares the next pass.
// Readers thus keep the previous complete result while a pass is spread over several calls. An
// index of -1 says that no item qualified.
void Publish(CAirspaceEnum::CWarningState& w, int count) {
  w.nearestOutsideIndex = w.nearestOutsideCandidate;
  w.nearestOutsideDistance = w.candidateDistance;
  w.nearestOutsideBearing = w.candidateBearing;
  w.aboveBelowIndex = w.aboveBelowCandidate;
  w.aboveBelowDistance = w.candidateVertical;
  w.aboveBelowBearing = w.candidateVerticalBearing;
  w.nearestOutsideCandidate = w.aboveBelowCandidate = -1;
  w.candidateDistance = w.candidateBearing = w.candidateScore = kNoValue;
  w.candidateVertical = w.candidateVerticalBearing = w.candidateAbsVertical = kNoValue;
  w.warnedCount = w.passWarnedCount;
  if (w.displayChanged) {
    // Called on the pass's own thread while the pass holds no array lock.
    if (void (*notify)() = g_redrawNotifier.load()) notify();
  }
  w.displayChanged = 0;
  w.passWarnedCount = 0;
  w.resumeIndex = count - 1;
}

// The state other threads read, under the array lock.
CAirspaceEnum::CWarningState ReadState(CAirspaceEnum& airspaces) {
  airspaces.LockArray();
  CAirspaceEnum::CWarningState w = airspaces.warning;
  airspaces.UnlockArray();
  return w;
}

// Replaces the whole state, so a field changed elsewhere since ReadState is overwritten; other
// changes belong between two calls of EvaluateWarnings.
void WriteState(CAirspaceEnum& airspaces, const CAirspaceEnum::CWarningState& w) {
  airspaces.LockArray();
  airspaces.warning = w;
  airspaces.UnlockArray();
}

}  // namespace

// Works on a local copy of the state and returns 1 when this call finished a pass, 0 when the item
// limit or the time budget stopped it. The resume index and the candidates are then kept for the
// next call, which goes on downwards from there.
int EvaluateWarnings(CAirspaceEnum& airspaces, const CGpsFix& fix, const CWarningContext& context) {
  CAirspaceEnum::CWarningState w = ReadState(airspaces);
  const CPassInput in = Prepare(w, fix, context);
  // Written back before the notices: they read the bands and the published nearest.
  WriteState(airspaces, w);
  PostDegradedNotice(w, fix, context);
  const int count = airspaces.GetCount();
  // An index of -100 or lower asks for a fresh start at the last item, 39 of 40; -1 instead means
  // that the items have run out.
  if (w.resumeIndex <= -100) w.resumeIndex = count - 1;
  int done = 0;
  // Items are taken a batch at a time, one snapshot lock a batch, and the
  // clock read once a batch: an item takes microseconds, the budget milliseconds.
  constexpr int kBatch = 16;
  CItfBase* batch[kBatch];
  while (w.resumeIndex >= 0 && w.resumeIndex < count && done < context.maxItems &&
         TickDiff(in.tick, plat::GetTickCount()) <= context.budgetMs) {
    // With 40 items and room for 100 the batches are 16, 16 and 8. The last term keeps the call
    // within maxItems.
    const int n = std::min({kBatch, w.resumeIndex + 1, context.maxItems - done});
    airspaces.ReferenceDown(w.resumeIndex, n, batch);
    for (int k = 0; k < n; ++k, --w.resumeIndex, ++done) {
      // An item that is gone or stays locked for the whole timeout is passed over until the next
      // pass, but still counts as done.
      if (!batch[k] || !ItfLockReferenced(batch[k], ITF_LOCK_EXCLUSIVE, kWarningPassItemTimeout, "CItfEnum",
                                          w.resumeIndex))
        continue;
      auto* item = static_cast<CAirspaceItem*>(batch[k]);
      EvaluateItem(airspaces, w, *item, w.resumeIndex, in, context);
      ReleaseLockedItem(item, ITF_LOCK_EXCLUSIVE);
    }
  }
  // An index at or past the count, possible when the list is shorter than at the last call, also
  // ends the pass.
  const bool complete = w.resumeIndex < 0 || w.resumeIndex >= count;
  if (complete) Publish(w, count);
  WriteState(airspaces, w);
  return complete ? 1 : 0;
}

int EvaluateWarnings(CAirspaceEnum& airspaces, const CGpsFix& fix) {
  return EvaluateWarnings(airspaces, fix, ProgramWarningContext());
}

void SetWarningRedrawNotifier(void (*notify)()) { g_redrawNotifier.store(notify); }
