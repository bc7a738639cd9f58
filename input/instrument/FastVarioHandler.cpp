/*
 * Reads the two fast vario sentences and passes each sample on two ways: raw to the input source
 * and averaged into the vario slot. The same sentences also fill pressure altitude, indicated
 * airspeed and acceleration. Which field supplies the vario depends on what reads, the device
 * settings and the flight state.
 */
#include "input/instrument/FastVarioHandler.h"

#include "core/thread/ActivityStamp.h"
#include "input/device/DeviceSettings.h"
#include "input/instrument/InstrumentValues.h"
#include "input/nmea/NmeaSentence.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "input/source/InputSource.h"

namespace {
constexpr uint32_t kAirspeedPrecedenceMs = 5000;
constexpr uint32_t kWindPrecedenceMs = 20000;
constexpr double kVarioWeight = 5.0;

bool HasRecent(const CStampedValues& v, int slot, uint32_t limitMs) { return v.IsSet(slot) && v.IsFresh(slot, limitMs); }

// The field, when it reads, becomes the fast vario.
bool TakeFastVario(CInputSource& source, const CNmeaSentence& s, int field) {
  double value = 0.0;
  if (!s.GetDouble(field, value)) return false;
  source.SetFastVario(value);
  // The weight damps the slot: after a recent 0, a sample of 6 m/s stores 1, while the source gets
  // 6.
  source.GetValues().SetAveraged(slot::kVario, value, kVarioWeight);
  return true;
}

void HandlePlxvf(CInputSource& source, const CNmeaSentence& s) {
  CStampedValues& v = source.GetValues();
  double value = 0.0;
  if (!s.IsFromSecondPort() && s.GetDouble(7, value)) v.Set(slot::kPressureAltitude, value);
  // Another sentence of the instrument with airspeed or wind comes first.
  if (HasRecent(v, slot::kAirspeed, kAirspeedPrecedenceMs) || HasRecent(v, slot::kWindSpeed, kWindPrecedenceMs)) return;
  // This goes to the indicated airspeed slot, not the one tested above, so the sentence does not
  // block its own successor.
  if (s.GetDouble(6, value)) {
    v.Set(slot::kIndicatedAirspeed, value);
    v.SetInt(slot::kIasSourceQuality, 10);
  }
  TakeFastVario(source, s, 5);
}

void HandlePskp1(CInputSource& source, const CNmeaSentence& s) {
  CStampedValues& v = source.GetValues();
  int32_t mode = 1;
  if (!s.GetInt(2, mode)) mode = 1;
  const bool inertial = mode >= 4 && ReadDeviceSettings().varioInertial;
  double value = 0.0;
  if (s.GetDouble(5, value)) v.Set(slot::kPressureAltitude, value);
  // Field 14 comes first, then the inertial choice, then field 6 below. Tracking what was taken
  // keeps one sentence from entering the average twice.
  bool taken = TakeFastVario(source, s, 14);
  if (!taken && inertial) {
    const bool lively = GetInstrumentValues().IsCirclingInFlight() || IsActivityStampRecent();
    taken = TakeFastVario(source, s, lively ? 7 : 4);
  }
  if (s.GetDouble(8, value)) {
    // Readings under 3 count as standstill: 2.9 is stored as 0.
    v.Set(slot::kIndicatedAirspeed, value < 3.0 ? 0.0 : value);
    v.SetInt(slot::kIasSourceQuality, 50);
  }
  if (s.GetDouble(13, value)) GetInstrumentValues().SetAccelerationZ(value, kVarioWeight, v.GetCurrentTick());
  if (!taken) TakeFastVario(source, s, 6);
}
}  // namespace

bool HandleFastVarioSentence(CInputSource& source, const CNmeaSentence& sentence) {
  switch (sentence.GetType()) {
    case nmea::kPlxvf:
      HandlePlxvf(source, sentence);
      return true;
    case nmea::kPskp1:
      HandlePskp1(source, sentence);
      return true;
    default:
      return false;
  }
}
