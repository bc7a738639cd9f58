// One fix from the stamped values of a finished input cycle.
#include "core/geo/UnitConverter.h"
#include "input/InputSettings.h"
#include "input/fix/FixServices.h"
#include "input/source/InputSource.h"

namespace {
using fix::kUnsetInt;

// Runs before the copy, so that values older than their limit in milliseconds do not reach the fix
// as current ones. Track has the shortest limit here, 2000.
void ExpirePositionValues(CStampedValues& v) {
  v.Expire(slot::kGpsAltitude, 5000);
  v.Expire(slot::kGeoidSeparation, 5000);
  v.Expire(slot::kGroundSpeed, 5000);
  v.Expire(slot::kTrack, 2000);
  v.Expire(slot::kHdop, 10000);
  v.ExpireChar(slot::kGsaMode, 10000, L' ');
  v.ExpireInt(slot::kSatellites, 10000, kUnsetInt);
}

// Same rule for the instruments' values; an expired traffic alarm falls back to 0, no alarm,
// instead of the unset mark.
void ExpireInstrumentValues(CStampedValues& v) {
  v.Expire(slot::kPressureAltitude, 5000);
  v.Expire(slot::kAirspeed, 5000);
  v.Expire(slot::kHeading, 2000);
  v.Expire(slot::kWindDirection, 20000);
  v.Expire(slot::kWindSpeed, 20000);
  v.ExpireInt(slot::kWindQuality, 20000, kUnsetInt);
  v.Expire(slot::kVario, 2000);
  v.ExpireInt(slot::kEnl, 5000, kUnsetInt);
  v.ExpireInt(slot::kTrafficAlarm, 10000, 0);
  v.Expire(slot::kIndicatedAirspeed, 5000);
  v.ExpireInt(slot::kIasSourceQuality, 5000, kUnsetInt);
}

void CopyPositionValues(const CStampedValues& v, CGpsFix& fix) {
  fix.quality = v.GetFixQuality();
  fix.time = v.Get(slot::kTime);
  fix.latitude = v.Get(slot::kLatitude);
  fix.longitude = v.Get(slot::kLongitude);
  fix.gpsAltitude = v.Get(slot::kGpsAltitude);
  // An unset separation becomes 0.0, so code reading the fix cannot tell it from a real zero.
  fix.geoidSeparation = v.IsSet(slot::kGeoidSeparation) ? v.Get(slot::kGeoidSeparation) : 0.0;
  fix.groundSpeed = v.Get(slot::kGroundSpeed);
  fix.track = v.Get(slot::kTrack);
  fix.hdop = v.Get(slot::kHdop);
  fix.satellites = v.GetInt(slot::kSatellites);
}

void CopyInstrumentValues(const CStampedValues& v, CGpsFix& fix) {
  fix.pressureAltitude = v.Get(slot::kPressureAltitude);
  fix.airspeed = v.Get(slot::kAirspeed);
  fix.heading = v.Get(slot::kHeading);
  fix.windDirection = v.Get(slot::kWindDirection);
  fix.windSpeed = v.Get(slot::kWindSpeed);
  fix.vario = v.Get(slot::kVario);
  fix.enl = static_cast<int16_t>(v.GetInt(slot::kEnl));
}

void HandOnExternalWind(const CStampedValues& v, const CGpsFix& fix) {
  // An unset time or one up to 1.0 stops the wind here; the negated test also rejects NaN.
  if (v.GetInt(slot::kWindQuality) < 70 || !(fix.time > 1.0)) return;
  if (fix.windDirection == fix::kUnset || fix.windSpeed == fix::kUnset || fix.pressureAltitude == fix::kUnset) return;
  // Pressure altitude 1000 with an offset of 10 and a QNH correction of 40 stores the wind at
  // 1050.
  const double altitude = GetAltitudeOffset() + GetQnhCorrection() + fix.pressureAltitude;
  GetFixServices().StoreExternalWind(fix.windDirection, fix.windSpeed, altitude, fix.time, 180);
}

void TakeIndicatedAirspeed(const CStampedValues& v, CGpsFix& fix) {
  // An airspeed already in the fix wins. The conversion needs the pressure altitude, so without
  // one the airspeed stays unset.
  if (fix.airspeed != fix::kUnset || !v.IsSet(slot::kIndicatedAirspeed) || fix.pressureAltitude == fix::kUnset) return;
  fix.airspeed = IasToTas(v.Get(slot::kIndicatedAirspeed), GetQnhCorrection() + fix.pressureAltitude);
  const int32_t sourceQuality = v.GetInt(slot::kIasSourceQuality);
  // A source quality of 19 sets the flag; 20 or an unset quality does not.
  if (sourceQuality != kUnsetInt && sourceQuality < 20) fix.flags |= fix::kLowQualityIas;
}

// The newest trace point, else the simulator's start position.
STracePoint LastKnownPosition() {
  STracePoint point;
  if (GetFixServices().GetLastTracePoint(point)) return point;
  GetSimPosition(point.latitude, point.longitude, point.altitude);
  return point;
}

// Exactly 0.0 counts as missing just like the unset mark, while 0.001 passes.
bool IsMissingCoordinate(double value) { return value == fix::kUnset || value == 0.0; }
}  // namespace

// Expires and copies the stamped values, derives wind and airspeed from the copy, then settles the
// quality. The result is true even for a bad fix, so callers must look at fix.quality.
bool CInputSource::MakeFix(CGpsFix& fix, uint32_t now) {
  CStampedValues& v = m_values;
  ExpirePositionValues(v);
  CopyPositionValues(v, fix);
  ExpireInstrumentValues(v);
  CopyInstrumentValues(v, fix);
  fix.interpolated = false;
  fix.ClearProcessingPart();
  // Both calls read fix.pressureAltitude, so they have to follow CopyInstrumentValues.
  HandOnExternalWind(v, fix);
  TakeIndicatedAirspeed(v, fix);

  // Has to precede the next test, which looks at the lowered quality. Qualities up to kLastFix are
  // left as they are.
  if (fix.time < 1.0 && fix.quality > fix::kLastFix) fix.quality = fix::kBad;
  if (fix.quality <= fix::kReceiverBad) {
    // No usable fix: stay where the glider was last seen.
    const STracePoint last = LastKnownPosition();
    fix.latitude = last.latitude;
    fix.longitude = last.longitude;
    fix.gpsAltitude = last.altitude;
  }
  if (fix.quality > fix::kLastFix && (IsMissingCoordinate(fix.longitude) || IsMissingCoordinate(fix.latitude)))
    fix.quality = fix::kBad;
  // No position is replaced after this point, so a fix turned bad here keeps the coordinates it
  // has.
  if (v.GetChar(slot::kRmcMode) == L'E' && fix.quality > fix::kLastFix) fix.quality = fix::kBad;

  m_lastFixTick = now;
  // Called after the tick is stored, so an override already sees it through GetLastFixTick.
  OnFixMade();
  return true;
}
