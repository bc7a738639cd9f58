/*
 * Keeps one traffic target's position, motion and name consistent. UpdatePosition is the centre:
 * for source 'F' it derives the absolute position from the device's metre offsets, for other
 * sources the offsets from the absolute position, and both ways add a track point. GetClimbRate
 * later reads that track. The methods take no lock themselves, so the caller must hold the
 * target's lock.
 */
#include "flight/traffic/Rp.h"

#include <cmath>

#include "core/geo/UnitConverter.h"
#include "core/text/CheckedInt.h"
#include "flight/traffic/RadarAliasItem.h"
#include "flight/traffic/RpIds.h"
#include "input/fix/GpsFix.h"
#include "waypoints/target/TargetData.h"

namespace {
// Metres to radians of arc on a sphere of radius 6370775 m.
constexpr double kMetresToRadians = 1.5696677356929333e-7;

bool RpIsSet(double v) { return v != rp::kUnset; }

double RpDisplayAltitude(const CGpsFix& fix) {
  return RpIsSet(fix.navigationAltitude) ? fix.GetDisplayAltitude() : rp::kUnset;
}

// Positions come from sentences: beyond any integer is no distance.
int32_t RoundMetres(double metres) {
  int32_t whole = CRp::kUnsetInt;
  return ToIntChecked(std::round(metres), whole) ? whole : CRp::kUnsetInt;
}
}  // namespace

void CRp::Clear() {
  CWpItem::Clear();
  positionUpdated[0] = positionUpdated[1] = 0;
  // A '?' in the alias state and buddy flag makes the container look both up for a new target.
  noTrack = idClass = buddy = source = aliasState = idType = L'?';
  updatePending = false;
  lastUpdateTime = kUnset;
  ageLimit = rp::GetRpAgeLimit(0);
  previousAlarm = alarm = 0;
  relativeNorth = relativeEast = relativeVertical = kUnsetInt;
  gpsAltitude = track = turnRate = groundSpeed = climbRate = cursorDistance = kUnset;
  aircraftType = 0;
}

// Fields are copied one by one, so a new field must be added here as well as in Clear.
void CRp::CopyFrom(const CRp& o) {
  CWpItem::CopyFrom(o);
  distance = o.distance;
  bearing = o.bearing;
  cursorDistance = o.cursorDistance;
  positionUpdated[0] = o.positionUpdated[0];
  positionUpdated[1] = o.positionUpdated[1];
  noTrack = o.noTrack;
  idClass = o.idClass;
  buddy = o.buddy;
  source = o.source;
  aliasState = o.aliasState;
  idType = o.idType;
  updatePending = o.updatePending;
  lastUpdateTime = o.lastUpdateTime;
  ageLimit = o.ageLimit;
  previousAlarm = o.previousAlarm;
  alarm = o.alarm;
  relativeNorth = o.relativeNorth;
  relativeEast = o.relativeEast;
  relativeVertical = o.relativeVertical;
  gpsAltitude = o.gpsAltitude;
  track = o.track;
  turnRate = o.turnRate;
  groundSpeed = o.groundSpeed;
  climbRate = o.climbRate;
  aircraftType = o.aircraftType;
}

void CRp::FillTarget(CTargetDataBase* target) {
  if (!target) return;
  CWpItem::FillTarget(target);
  // Runs after the base class has filled the elevation, and replaces it only when that is unset.
  if (target->elevation == kUnset) target->elevation = gpsAltitude;
  target->code = GetIdText();
  target->kind = kTargetTraffic;
}

void CRp::GetColumnText(std::wstring& out, int32_t column, int32_t maxLength) const {
  if (column != 3) return CWpItem::GetColumnText(out, column, maxLength);
  out.clear();
  // Without active units or a known altitude the text stays empty.
  const double altitude = GetAnyAltitude();
  if (g_activeUnits && RpIsSet(altitude)) g_activeUnits->FormatAltitude(out, L"%.0f", altitude, true);
}

void CRp::SetIdText(std::wstring_view text, wchar_t defaultLetter) {
  rp::SIdText split = rp::SplitIdText(text, defaultLetter);
  idType = split.letter;
  SetCode(split.id);
}

std::wstring CRp::GetIdText() const { return rp::JoinIdText(idType, GetCode()); }

// Offsets are metres from the own aircraft. 1000 m north adds about 0.000157 rad of latitude; 1000
// m east at 60 degrees adds twice that in longitude, since the cosine there is 0.5.
void CRp::FromRelative(const CGpsFix& fix, double trackSecs) {
  latitude = relativeNorth * kMetresToRadians + fix.latitude;
  const double c = std::cos(latitude);
  // Near a pole the cosine approaches zero and the division would blow up.
  if (relativeEast != kUnsetInt && std::fabs(c) >= 1e-8) {
    longitude = relativeEast * kMetresToRadians / c + fix.longitude;
  } else {
    // No direction: the north value is a distance. The point stays on the own
    // meridian so that it is never far off; its bearing means nothing.
    longitude = fix.longitude;
  }
  const double own = RpDisplayAltitude(fix);
  const bool vertical = relativeVertical != kUnsetInt;
  // With no vertical offset the target is taken to be at the own altitude; with no own altitude it
  // stays unset.
  elevation = vertical && RpIsSet(own) ? own + relativeVertical : own;
  gpsAltitude = vertical && RpIsSet(fix.gpsAltitude) ? fix.gpsAltitude + relativeVertical : fix.gpsAltitude;
  // The fix's time, not the report's, starts the count towards the target being lost.
  lastUpdateTime = fix.time;
  trackHistory.AddPoint({fix.time, longitude, latitude, elevation}, trackSecs);
}

// The reverse of FromRelative, using the cosine of the target's latitude as well so that the two
// agree. The update time is not set here but must already be that of the position, because the
// track point carries it.
void CRp::ToRelative(const CGpsFix& fix, double trackSecs) {
  relativeNorth = RoundMetres((latitude - fix.latitude) / kMetresToRadians);
  relativeEast = RoundMetres((longitude - fix.longitude) / kMetresToRadians * std::cos(latitude));
  const double own = RpDisplayAltitude(fix);
  // Both altitudes of a difference come from the same kind of pair: first the displayed ones, then
  // the GPS ones, never one of each.
  if (RpIsSet(own) && RpIsSet(elevation)) relativeVertical = RoundMetres(elevation - own);
  else if (RpIsSet(gpsAltitude) && RpIsSet(fix.gpsAltitude)) relativeVertical = RoundMetres(gpsAltitude - fix.gpsAltitude);
  else relativeVertical = kUnsetInt;
  trackHistory.AddPoint({lastUpdateTime, longitude, latitude, GetAnyAltitude()}, trackSecs);
}

void CRp::UpdatePosition(const CGpsFix& fix, double trackSecs, const CPolarFigures& polar) {
  updatePending = false;
  if (source == L'F') FromRelative(fix, trackSecs);
  else ToRelative(fix, trackSecs);
  positionUpdated[0] = 1;
  // A device's report flagged the logger when it came: its offsets are what
  // the flight file keeps, and flagging it again here would log it twice.
  if (source != L'F') positionUpdated[1] = 1;
  UpdateFromFix(fix, polar);
  // Without a direction the point on the own meridian is a placeholder, so this replaces the
  // navigation values after UpdateFromFix. A north value of 850 becomes a distance of 850 m; a
  // negative one, including kUnsetInt, gives none.
  if (!HasBearing()) {
    distance = relativeNorth >= 0 ? relativeNorth : kUnset;
    bearing = kUnset;
  }
}

// Divides by the real time to the nearest track point, not by the requested span: asked for 15 s
// with a point 12 s back, 1000 m then and 1030 m now give 2.5 m/s. Less than one second apart
// counts as unknown, which also rules out a division by zero.
double CRp::GetClimbRate(double seconds) const {
  const double altitude = GetAnyAltitude();
  if (!RpIsSet(lastUpdateTime) || !RpIsSet(altitude)) return kUnset;
  SRpTrackPoint point;
  if (!trackHistory.FindNearestInTime(lastUpdateTime - seconds / rp::kSecondsPerDay, point)) return kUnset;
  if (!RpIsSet(point.altitude)) return kUnset;
  const double dt = (lastUpdateTime - point.time) * rp::kSecondsPerDay;
  return dt >= 1.0 ? (altitude - point.altitude) / dt : kUnset;
}

void CRp::SetFromAlias(const CRadarAliasItem* alias) {
  if (!alias) {
    // The alias state is left alone; ApplyAlias has set it to 'A' before.
    SetName(L"");
    return;
  }
  aliasState = alias->source;
  // Comes before the alias's texts, so a target with a random id is not given the name of an
  // alias.
  if (idClass == L'Y') return SetName(L"<stlth>");
  const std::wstring& compId = alias->texts[CRadarAliasItem::kCompId];
  const std::wstring& name = alias->texts[CRadarAliasItem::kName];
  // The first text that is not empty wins: competition id, name, the target's own id, then "?".
  if (!compId.empty()) SetName(compId);
  else if (!name.empty()) SetName(name);
  else if (!GetCode().empty()) SetName(GetCode());
  else SetName(L"?");
}
