/*
 * Translates instrument sentences into slot values in metres, metres per second and radians.
 * Registration ties each sentence type to a handler; the instrument entry point then picks one of
 * two switches by type, depending on whether a second port may contribute. In the shared switch,
 * altitudes are still taken from the local port only, while airspeed and vario may come from
 * either. A field that does not read leaves its slot as it was, so an earlier value lives on until
 * it expires.
 */
#include "input/instrument/InstrumentHandlers.h"

#include <cctype>

#include "core/text/CheckedInt.h"
#include "input/InputSettings.h"
#include "input/device/DeviceManager.h"
#include "input/fix/StampedValues.h"
#include "input/instrument/FastVarioHandler.h"
#include "input/instrument/InstrumentValues.h"
#include "input/instrument/K6BtAnswer.h"
#include "input/instrument/PressureAltitude.h"
#include "input/instrument/TrafficSink.h"
#include "input/nmea/NmeaSentence.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "input/nmea/NmeaUnits.h"
#include "input/nmea/SentenceDispatch.h"
#include "input/nmea/SlotWriters.h"
#include "input/source/NmeaLine.h"

namespace {
using nmea::kDegToRad;
using nmea::kFeet;
using nmea::kKmh;
using nmea::kKnots;
using nmea::ReadLength;
using nmea::WriteScaled;
constexpr double kPi = 3.14159265358979323846;
constexpr int kNorvikSlot = 19;
constexpr int kClearNavSlot = 21;

using V = CStampedValues;
using S = CNmeaSentence;

// Fields before the checksum, the name included.
int DataFieldCount(const S& s) { return s.GetChecksumField() >= 0 ? s.GetChecksumField() : s.GetFieldCount(); }

// value = field / divisor - offset, into the slot.
void WriteOffset(V& v, const S& s, int field, int slot, double offset, double factor) {
  // The offset is in the field's own units and comes off before scaling: field 230 with offset 200
  // and factor 0.1 gives 3.
  double value = 0.0;
  if (s.GetDouble(field, value)) v.Set(slot, (value - offset) * factor);
}

void WriteLength(V& v, const S& s, int field, int slot) {
  double metres = 0.0;
  if (ReadLength(s, field, metres)) v.Set(slot, metres);
}

void HandleCambridgeW(V& v, const S& s) {
  WriteScaled(v, s, 7, slot::kAirspeed, 0.01);
  int32_t windQuality = 0;
  double direction = 0.0;
  // Wind needs the matching instrument slot, the local port and a readable quality below 200. That
  // quality only opens the gate; what is requested for the slot is a fixed 80.
  if (GetCurrentInstrumentSlot() == kClearNavSlot && !s.IsFromSecondPort() && s.GetInt(3, windQuality) &&
      windQuality < 200 && s.GetDouble(1, direction)) {
    v.SetWindQuality(80);
    // The half turn reverses the direction, and a negative result is wrapped: 270 degrees becomes
    // 90, and 90 becomes -90 and then 270.
    direction = direction * kDegToRad - kPi;
    v.Set(slot::kWindDirection, direction < 0 ? direction + 2 * kPi : direction);
    WriteScaled(v, s, 2, slot::kWindSpeed, 0.1);
  }
  WriteOffset(v, s, 8, slot::kVario, 200.0, 0.1 * kKnots);
}

void HandlePgcs(V& v, const S& s) {
  int32_t kind = 0;
  uint16_t hex = 0;
  // The cast reads the 16 bits as signed, so altitudes below zero survive: hex FFF6 is -10 m, not
  // 65526.
  if (s.GetInt(1, kind) && kind == 1 && s.GetHex(3, hex)) v.Set(slot::kPressureAltitude, static_cast<int16_t>(hex));
}

void HandlePgrmz(V& v, const S& s) {
  double metres = 0.0;
  if (!ReadLength(s, 1, metres)) return;
  wchar_t fixType = 0;
  // With fix type 3 and no GPS altitude within the last second, this altitude stands in for the
  // GPS one. The separation is zeroed so that one left by another sentence does not stay beside
  // it.
  if (s.GetChar(3, fixType) && fixType == L'3' && !v.IsFresh(slot::kGpsAltitude, 1000)) {
    v.Set(slot::kGpsAltitude, metres);
    v.Set(slot::kGeoidSeparation, 0.0);
  } else if (v.GetAge(slot::kPressureAltitude) >= 1000) {
    // A value of an earlier second is replaced: a 1 Hz receiver's last one is
    // exactly a second old by a replay's clock, and must not be kept twice.
    v.Set(slot::kPressureAltitude, metres);
  }
}

void HandleVmvabd(V& v, const S& s) {
  double metres = 0.0;
  // From a second port only the airspeed further down is used; both altitudes stay with the local
  // receiver.
  if (!s.IsFromSecondPort() && ReadLength(s, 1, metres)) {
    v.Set(slot::kGpsAltitude, metres);
    v.Set(slot::kGeoidSeparation, 0.0);
  }
  if (!s.IsFromSecondPort()) WriteLength(v, s, 3, slot::kPressureAltitude);
  WriteScaled(v, s, 9, slot::kAirspeed, kKmh);
}

void HandlePilc(V& v, const S& s) {
  // The length is tested first because the loop reads exactly four characters; it then accepts
  // "PDA1" in upper or lower case.
  if (s.GetFieldText(1).size() != 4) return;
  const std::string_view kind = s.GetFieldText(1);
  for (size_t i = 0; i < 4; ++i)
    if (std::toupper(static_cast<unsigned char>(kind[i])) != "PDA1"[i]) return;
  double value = 0.0;
  // The altitude offset is taken out here because display adds it again: 1200 with an offset of 50
  // is stored as 1150.
  if (!s.IsFromSecondPort() && s.GetDouble(2, value)) v.Set(slot::kPressureAltitude, value - GetAltitudeOffset());
  WriteScaled(v, s, 3, slot::kVario, 1.0);
  // Field 6 gates the whole wind: when it does not read, direction and speed are skipped too.
  if (s.GetDouble(6, value)) {
    // A quality no integer holds is no quality: the wind keeps the last one.
    int32_t quality = 0;
    if (ToIntChecked(value, quality)) v.SetWindQuality(quality);
    WriteScaled(v, s, 4, slot::kWindDirection, kDegToRad);
    WriteScaled(v, s, 5, slot::kWindSpeed, kKmh);
  }
}

void HandleVario(V& v, const S& s) {
  double hpa = 0.0;
  // The field is in hectopascals and the conversion gets pascals: 1013.25 becomes 101325.
  if (s.GetDouble(1, hpa)) v.Set(slot::kPressureAltitude, PressureToAltitude(hpa * 100.0));
  WriteScaled(v, s, 2, slot::kVario, 0.1);
}

void HandlePlxvs(V& v, const S& s) {
  WriteScaled(v, s, 4, slot::kPressureAltitude, 1.0);
  int32_t enl = 0;
  if (s.GetInt(5, enl)) v.SetInt(slot::kEnl, enl);
}

// Handlers of sentences that a second port must not feed at all.
void HandleLocalOnly(V& v, const S& s) {
  switch (s.GetType()) {
    case nmea::kPfsra:
    case nmea::kPzan1:
    case nmea::kPcnia:
      WriteScaled(v, s, 1, slot::kPressureAltitude, 1.0);
      break;
    case nmea::kGpwin:
      // The field counts tenths of a metre: 12345 is stored as 1234.5 m.
      WriteScaled(v, s, 3, slot::kPressureAltitude, 0.1);
      break;
    case nmea::kPcaid:
      WriteScaled(v, s, 2, slot::kPressureAltitude, 1.0);
      break;
    case nmea::kPgcs:
      HandlePgcs(v, s);
      break;
    case nmea::kPgrmz:
      HandlePgrmz(v, s);
      break;
    case nmea::kPgrmv:
      WriteScaled(v, s, 3, slot::kVario, 1.0);
      break;
    case nmea::kVario:
      HandleVario(v, s);
      break;
    case nmea::kPlxvs:
      HandlePlxvs(v, s);
      break;
    case nmea::kPitv3:
      WriteScaled(v, s, 3, slot::kHeading, kDegToRad);
      WriteScaled(v, s, 4, slot::kIndicatedAirspeed, 1.0);
      break;
    case nmea::kPitv4:
      WriteScaled(v, s, 1, slot::kVario, 1.0);
      WriteScaled(v, s, 4, slot::kPressureAltitude, 1.0);
      break;
    case nmea::kPitv5:
      WriteScaled(v, s, 1, slot::kWindSpeed, 1.0);
      WriteScaled(v, s, 2, slot::kWindDirection, kDegToRad);
      break;
    default:
      break;
  }
}

// Handlers that read some fields of second-port sentences too.
void HandleAnyPort(V& v, const S& s) {
  const bool local = !s.IsFromSecondPort();
  switch (s.GetType()) {
    case nmea::kLxwp0:
      // With this instrument selected the altitude field is left alone, but airspeed and vario
      // below are still read.
      if (local && GetCurrentInstrumentSlot() != kNorvikSlot) WriteScaled(v, s, 3, slot::kPressureAltitude, 1.0);
      WriteScaled(v, s, 2, slot::kAirspeed, kKmh);
      WriteScaled(v, s, 9, slot::kVario, 1.0);
      break;
    case nmea::kCambridgeW:
      HandleCambridgeW(v, s);
      break;
    case nmea::kPbb50:
      WriteScaled(v, s, 1, slot::kAirspeed, kKnots);
      WriteScaled(v, s, 2, slot::kVario, kKnots);
      // The altitude is read only when more than ten fields precede the checksum, the name
      // included; counting up to the checksum keeps it from passing for data in a shorter
      // sentence.
      if (local && DataFieldCount(s) > 10) WriteScaled(v, s, 9, slot::kPressureAltitude, kFeet);
      break;
    case nmea::kPzan2:
      WriteScaled(v, s, 1, slot::kAirspeed, kKmh);
      // Hundredths of a metre per second around a zero of 10000: 10150 is a climb of 1.5 m/s, 9900
      // a sink of 1.
      WriteOffset(v, s, 2, slot::kVario, 10000.0, 0.01);
      break;
    case nmea::kVmvabd:
      HandleVmvabd(v, s);
      break;
    case nmea::kPilc:
      HandlePilc(v, s);
      break;
    case nmea::kPgav1:
      WriteScaled(v, s, 1, slot::kAirspeed, kKmh);
      WriteScaled(v, s, 2, slot::kVario, 1.0);
      break;
    case nmea::kPtas1:
      // Tenths of a knot around a zero of 200, so 210 is a climb of one knot.
      WriteOffset(v, s, 1, slot::kVario, 200.0, 0.1 * kKnots);
      // Feet with 2000 added, which lets the field carry heights below zero: 5000 means 3000 ft,
      // about 914 m.
      if (local) WriteOffset(v, s, 3, slot::kPressureAltitude, 2000.0, kFeet);
      WriteScaled(v, s, 4, slot::kAirspeed, kKnots);
      break;
    case nmea::kPk6bt:
      // The answer is only noted as received; no slot is written from it.
      MarkK6BtAnswer();
      break;
    case nmea::kPwes0:
      WriteScaled(v, s, 2, slot::kVario, 0.1);
      if (local) WriteScaled(v, s, 7, slot::kPressureAltitude, 1.0);
      // Tenths of a km/h: 1234 is 123.4 km/h, stored as about 34.3 m/s.
      WriteScaled(v, s, 10, slot::kAirspeed, kKmh * 0.1);
      break;
    default:
      break;
  }
}

// Types read even from a second port.
bool ReadsSecondPort(int32_t type) {
  // Keep this list equal to the cases of HandleAnyPort. A type missing here goes to
  // HandleLocalOnly, which ignores it, and a type listed without a case there is ignored as well.
  switch (type) {
    case nmea::kLxwp0:
    case nmea::kCambridgeW:
    case nmea::kPbb50:
    case nmea::kPzan2:
    case nmea::kVmvabd:
    case nmea::kPilc:
    case nmea::kPgav1:
    case nmea::kPtas1:
    case nmea::kPk6bt:
    case nmea::kPwes0:
      return true;
    default:
      return false;
  }
}

// A new instrument sentence needs an entry here as well as a case in one of the two switches;
// without the entry its handler is not registered. Registering and unregistering walk the same
// tables, so both stay in step.
constexpr int32_t kInstrumentTypes[] = {
    nmea::kPfsra, nmea::kGpwin, nmea::kLxwp0, nmea::kPcaid, nmea::kCambridgeW, nmea::kPbb50, nmea::kPgcs,
    nmea::kPzan1, nmea::kPgrmz, nmea::kPzan2, nmea::kVmvabd, nmea::kPilc,  nmea::kPgrmv,  nmea::kPgav1,
    nmea::kPtas1, nmea::kPk6bt, nmea::kVario, nmea::kPwes0,  nmea::kPlxvs, nmea::kPcnia, nmea::kPitv3,
    nmea::kPitv4, nmea::kPitv5};
constexpr int32_t kTrafficTypes[] = {nmea::kPflau, nmea::kPflaa, nmea::kPflal, nmea::kPgav6, nmea::kPflac,
                                     nmea::kPflae};
}  // namespace

// A local-only sentence from a second port falls through both branches and writes nothing.
void HandleInstrumentSentence(CStampedValues& values, const CNmeaSentence& sentence) {
  if (ReadsSecondPort(sentence.GetType())) HandleAnyPort(values, sentence);
  else if (!sentence.IsFromSecondPort()) HandleLocalOnly(values, sentence);
}

// The fast vario sentences are in neither table: they have a hook of their own, since they are
// taken before the dispatcher.
void RegisterInstrumentHandlers() {
  for (int32_t type : kInstrumentTypes) RegisterSentenceHandler(type, HandleInstrumentSentence);
  for (int32_t type : kTrafficTypes) RegisterSentenceHandler(type, HandleTrafficSentence);
  RegisterFastVarioHandler(HandleFastVarioSentence);
}

// Must undo all three steps of the registration, the fast vario hook included; a null handler
// clears an entry.
void UnregisterInstrumentHandlers() {
  for (int32_t type : kInstrumentTypes) RegisterSentenceHandler(type, nullptr);
  for (int32_t type : kTrafficTypes) RegisterSentenceHandler(type, nullptr);
  RegisterFastVarioHandler(nullptr);
}
