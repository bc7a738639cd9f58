/*
 * Builds a free-standing target point from what the flight has recorded so far. FindPlace picks
 * the source by number (statistics, trace or thermal list) and fills a plain record;
 * MakeFlightEventTarget copies that into a new point only when the position is known. Nothing is
 * cached, so each call reflects the flight at that moment.
 */
#include "mapscreen/view/FlightEventTargets.h"

#include "flight/stats/FltStat.h"
#include "flight/stats/ThermalList.h"
#include "flight/trace/FlightTrace.h"
#include "waypoints/point/WpItem.h"

namespace {

constexpr double kFlightEventTargetsUnset = -16384.0;
constexpr int32_t kFlightEventTargetsTakeoff = 5;
constexpr int32_t kSoaringBegin = 6;
constexpr int32_t kLastThermal = 7;

struct FlightEventTargetsSPlace {
  const wchar_t* name;
  const wchar_t* code;
  double latitude = kFlightEventTargetsUnset, longitude = kFlightEventTargetsUnset, elevation = kFlightEventTargetsUnset;
};

bool FindPlace(int32_t which, FlightEventTargetsSPlace& place) {
  if (which == kFlightEventTargetsTakeoff) {
    const SFltStatValues stats = GetFltStat().Snapshot();
    place = {L"Takeoff", L"TkOff", stats.groundLatitude, stats.groundLongitude, stats.groundAltitude};
  } else if (which == kSoaringBegin) {
    const double start = GetFltStat().Snapshot().soaringStart;
    CFlightTrace& trace = GetFlightTrace();
    // A negative start time means soaring has not begun, so the trace is not searched. A found
    // point later than the start is refused below.
    const int32_t index = start >= 0 ? trace.FindByTime(start) : -1;
    TracePoint point;
    if (index < 0 || !trace.GetPoint(index, point) || point.time > start) return false;
    place = {L"Soaring begin", L"SoarBeg", point.latitude, point.longitude, trace.GetAltitude(index)};
  } else if (which == kLastThermal) {
    ThermalRecord thermal;
    if (GetThermalList().GetCount() == 0 || !GetThermalList().GetAt(0, thermal)) return false;
    place = {L"LastThermal", L"LastTh", thermal.latitude, thermal.longitude, thermal.startAltitude};
  } else {
    return false;
  }
  // Statistics without a take-off position end here. Elevation is not checked and may still be
  // unset in the finished point.
  return place.latitude != kFlightEventTargetsUnset && place.longitude != kFlightEventTargetsUnset;
}

}  // namespace

CWpItem* MakeFlightEventTarget(int32_t which) {
  FlightEventTargetsSPlace place{};
  if (!FindPlace(which, place)) return nullptr;
  auto* point = new CWpItem;  // born exclusively locked
  point->SetName(place.name);
  point->SetCode(place.code);
  point->style = kStyleWaypoint;
  point->latitude = place.latitude;
  point->longitude = place.longitude;
  point->elevation = place.elevation;
  // The fields are filled under the lock the point is born with, which is then exchanged for the
  // shared one the caller gives back.
  point->Unlock(ITF_LOCK_EXCLUSIVE);
  point->Lock(ITF_LOCK_SHARED);
  return point;
}

// These codes repeat the ones in FindPlace, so change both together.
const wchar_t* FlightEventCode(int32_t which) {
  switch (which) {
    case kFlightEventTargetsTakeoff: return L"TkOff";
    case kSoaringBegin: return L"SoarBeg";
    case kLastThermal: return L"LastTh";
    default: return L"";
  }
}
