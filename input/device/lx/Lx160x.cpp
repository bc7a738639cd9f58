/*
 * Keeps the vario and the program's settings in step in both directions. ParseSentence sends
 * $LXWP1 to the identification and the value sentences to ParseValues, which either pushes the
 * program's values out or stores the received ones in m_values and the shared LX record. Step
 * lapses the presence flags and repeats the configuration until the vario is ready.
 * NotifySettings, PlaySound and SendTarget write at the program's request, whether or not the
 * vario is ready.
 */
#include "input/device/lx/Lx160x.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/geo/UnitConverter.h"
#include "core/text/FormatText.h"
#include "input/device/DeviceHooks.h"
#include "input/device/DeviceSettings.h"
#include "input/device/InstrumentOutput.h"
#include "input/device/InstrumentTarget.h"
#include "input/device/lx/LxVarioSettings.h"
#include "input/fix/GpsFix.h"
#include "input/nmea/NmeaSentence.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "input/nmea/NmeaUnits.h"
#include "input/source/CycleEndRequest.h"
#include "config/settings/SettingsGroups.h"

namespace {
constexpr uint32_t kLx160xPresenceMs = 90000;
constexpr uint32_t kConfigRepeatMs = 4000;
constexpr double kMetresToFeet = 3.2808399;
constexpr double kLx160xSame = 1e-8;
constexpr int kAlarmNone = 10002;
constexpr char kConfiguration[] = "PFLX0,GPGGA,1,GPRMC,1,LXWP0,1,LXWP1,30,LXWP2,30,LXWP3,30,LXWP5,30";

bool IsForeignLxName(const std::string& name) { return name == "PTV3" || name == "POUD" || name == "PSB1"; }

bool Matches(double factor, double unit) { return std::fabs(factor - unit) < 1e-8; }
}  // namespace

// Factors are matched within 1e-8, and an unmatched one leaves its bits at 0. When the first
// distance, the first speed, the vertical and the altitude factor all match, the word is 2 + 8 +
// 32 + 256 = 298.
int32_t LxUnitsWord(double distance, double speed, double vertical, double altitude) {
  int32_t word = 0;
  if (Matches(distance, 0.0005396127)) word |= 1 << 1;
  if (Matches(distance, 0.0006213712)) word |= 2 << 1;
  if (Matches(speed, 1.942606)) word |= 1 << 3;
  if (Matches(speed, 2.236937682)) word |= 2 << 3;
  if (Matches(vertical, 1.942606)) word |= 1 << 5;
  if (Matches(altitude, 3.2808399)) word |= 1 << 8;
  return word;
}

CLx160x::CLx160x() : CLx160x(L"LX160x", L"LX160x", ",1600,1606,", false) {}

CLx160x::CLx160x(const wchar_t* name, const wchar_t* typeText, const char* allowedNames, bool configOnlyWhenReady)
    : CGpsDevice(name, L"", typeText), m_allowedNames(allowedNames), m_configOnlyWhenReady(configOnlyWhenReady) {}

bool CLx160x::IsReady() const { return m_identified.on && m_lxwp2.on && m_lxwp3.on && m_lxwp5.on; }

bool CLx160x::ParseSentence(const CNmeaSentence& s, bool accept, bool& changed) {
  changed = false;
  switch (s.GetType()) {
    case nmea::kLxwp1:
      if (!ParseIdentification(s)) return false;
      break;
    case nmea::kLxwp2:
    case nmea::kLxwp3:
    case nmea::kLxwp5:
      // Before identification, value sentences are handled only when the settings hold a hardware
      // index of 0 or more.
      if (m_identified.on || ReadDeviceSettings().hwIndex >= 0) ParseValues(s, accept, changed);
      break;
    default:
      break;
  }
  return IsReady();
}

// False when the vario is of another model.
bool CLx160x::ParseIdentification(const CNmeaSentence& s) {
  const std::string name = UpperFieldText(s, 1);
  // A foreign device on the same line is passed over: the vario's stored id and its presence stay
  // as they were.
  if (IsForeignLxName(name)) return true;
  StoreDeviceId(s, 2);
  m_model1606 = name == "1606";
  // The commas on both sides force a whole-name match: "160" is not found in ",1600,1606,", and
  // neither is an empty name.
  if (!std::strstr(m_allowedNames, ("," + name + ",").c_str())) {
    m_identified.Clear();
    return false;
  }
  // Runs at first sight and again after the flag has lapsed or been cleared; a tick of 0 means the
  // configuration was never attempted.
  if (!m_identified.on) {
    if (m_configTick == 0) SendConfiguration();
    RequestCycleEnd(nmea::kLxwp0);
  }
  m_identified.Mark();
  return true;
}

void CLx160x::ParseValues(const CNmeaSentence& s, bool accept, bool& changed) {
  const int32_t type = s.GetType();
  SPresence& seen = type == nmea::kLxwp2 ? m_lxwp2 : type == nmea::kLxwp3 ? m_lxwp3 : m_lxwp5;
  // The flag still holds the state before this sentence, as it is marked at the end. A first
  // sentence is therefore not read: its values would overwrite the program's own before these
  // reach the vario.
  if (seen.on) {
    if (accept && type == nmea::kLxwp2) TakeLxwp2(s, changed);
    if (accept && type == nmea::kLxwp3) TakeLxwp3(s, changed);
    if (accept && type == nmea::kLxwp5) TakeLxwp5(s);
  } else {
    // The first of its kind: the vario learns the program's values.
    if (type == nmea::kLxwp2) SendValues();
    if (type == nmea::kLxwp3) SendVarioSettings();
    if (type == nmea::kLxwp5) SendAudioSettings();
    if (m_configTick == 0) SendConfiguration();
  }
  seen.Mark();
}

void CLx160x::TakeLxwp2(const CNmeaSentence& s, bool& changed) {
  TakeFieldIfDiffers(s, 1, m_values.mc, kLx160xSame, changed);
  TakeFieldIfDiffers(s, 2, m_values.ballast, kLx160xSame, changed);
  TakeFieldIfDiffers(s, 3, m_values.bugs, kLx160xSame, changed);
  s.GetInt(7, m_volume);
}

void CLx160x::TakeLxwp3(const CNmeaSentence& s, bool& changed) {
  double feet = 0.0;
  if (s.GetDouble(1, feet)) {
    // A negative offset arrives as an unsigned 16-bit number: 65436 means -100 ft, or -30.48 m.
    if (feet > 32767) feet -= 65536;
    const double metres = feet * nmea::kFeet;
    if (std::fabs(metres - m_values.altitudeOffset) > kLx160xSame) {
      m_values.altitudeOffset = metres;
      changed = true;
    }
  }
  // Starting from the stored record keeps the audio settings, which this sentence doesn't carry;
  // TakeLxwp5 does the same for the vario settings.
  UpdateLxRecord([&s](CLx1600Record& record) {
    SLxVarioSettings v = LxSettingsFromRecord(record);
    s.GetInt(2, v.mode);
    s.GetDouble(3, v.filter);
    s.GetDouble(4, v.teFilter);
    s.GetInt(5, v.teLevel);
    s.GetInt(6, v.averageTime);
    s.GetDouble(7, v.range);
    s.GetDouble(8, v.tab);
    s.GetInt(9, v.switchStyle);
    double kmh = 0.0;
    // Stored in m/s: 100 km/h becomes 27.78, and SendVarioSettings multiplies by 3.6 on the way
    // back.
    if (s.GetDouble(10, kmh)) v.stfSpeed = kmh * nmea::kKmh;
    s.GetDouble(11, v.smartFilter);
    s.GetInt(13, v.field13);
    LxSettingsToRecord(v, record);
  });
}

void CLx160x::TakeLxwp5(const CNmeaSentence& s) {
  UpdateLxRecord([&s](CLx1600Record& record) {
    SLxVarioSettings v = LxSettingsFromRecord(record);
    s.GetInt(1, v.scVolume);
    s.GetInt(2, v.scStyle);
    s.GetInt(3, v.audioStyle);
    s.GetInt(4, v.minFrequency);
    s.GetInt(5, v.zeroFrequency);
    s.GetInt(6, v.maxFrequency);
    // Fields 7 to 11. Field 12 is passed over, because SendAudioSettings fills that place with the
    // units word worked out from the program's own units.
    for (int i = 0; i < 5; ++i) s.GetInt(7 + i, v.further[i]);
    s.GetInt(13, v.lcdWord);
    LxSettingsToRecord(v, record);
  });
}

void CLx160x::SendConfiguration() {
  if (IsReady() || !m_configOnlyWhenReady) {
    std::string body = kConfiguration;
    SendNmeaSentence(body);
  }
  // Set even when nothing was written, so Step waits over 4 s before the next attempt in either
  // case.
  m_configTick = NowTick();
}

void CLx160x::SendValues() {
  const SDeviceSettings p = ReadDeviceSettings();
  // A volume that was neither set nor received goes out as 0 instead of the -16384 marker.
  SendNmeaFormat("PFLX2,%.2f,%.2f,%.0f,%.2f,%.2f,%.2f,%d", p.mc, p.ballastRatio, p.bugs, p.a, p.b, p.c,
       m_volume == -16384 ? 0 : m_volume);
}

void CLx160x::SendVarioSettings() {
  const SDeviceSettings p = ReadDeviceSettings();
  const SLxVarioSettings v = LxSettingsFromRecord(ReadLxRecord());
  // Both corrections travel as one figure in feet: 20.48 m and 10 m go out as 100. The empty
  // twelfth field keeps field13 in the position where TakeLxwp3 reads it.
  SendNmeaFormat("PFLX3,%.0f,%d,%.1f,%.1f,%d,%d,%.1f,%.1f,%d,%.0f,%.1f,,%d", (p.qnhCorrection + p.altitudeOffset) * kMetresToFeet,
       v.mode, v.filter, v.teFilter, v.teLevel, v.averageTime, v.range, v.tab, v.switchStyle, v.stfSpeed * 3.6,
       v.smartFilter, v.field13);
}

void CLx160x::SendAudioSettings() {
  const SLxVarioSettings v = LxSettingsFromRecord(ReadLxRecord());
  int32_t units = 0;
  // Without active units the word stays 0.
  if (const CUnitConverter* u = g_activeUnits) {
    units = LxUnitsWord(u->Quantity(EQuantity::Distance).factor, u->Quantity(EQuantity::Speed).factor,
                        u->Quantity(EQuantity::VertSpeed).factor, u->Quantity(EQuantity::Altitude).factor);
  }
  SendNmeaFormat("PFLX5,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", v.scVolume, v.scStyle, v.audioStyle, v.minFrequency,
       v.zeroFrequency, v.maxFrequency, v.further[0], v.further[1], v.further[2], v.further[3], v.further[4], units,
       v.lcdWord);
}

bool CLx160x::Step(int timerId, bool accept) {
  // Must be read before the flags lapse, or the change from ready to not ready would go unseen.
  const bool wasReady = IsReady();
  for (SPresence* p : {&m_identified, &m_lxwp2, &m_lxwp3, &m_lxwp5}) p->Lapse(kLx160xPresenceMs);
  if (IsReady()) return true;
  // One lapsed sentence makes the whole set start over. Flags left on would make ParseValues take
  // the vario's values at once, instead of first pushing the program's again.
  if (wasReady)
    for (SPresence* p : {&m_identified, &m_lxwp2, &m_lxwp3, &m_lxwp5}) p->Clear();
  if (TickOlderThan(m_configTick, kConfigRepeatMs)) SendConfiguration();
  return false;
}

void CLx160x::NotifySettings(int code, uint32_t mask) {
  // The altitude offset travels in $PFLX3 and the other in-flight values in $PFLX2, so both are
  // sent.
  if (code == notify_code::kInFlightValues) {
    SendValues();
    SendVarioSettings();
    return;
  }
  if (code != notify_code::kSettingsApplied) return;
  if (mask & settings_mask::kPolarPage) SendValues();
  if (mask & (settings_mask::kLx1600Pages | settings_mask::kUnitsPage)) {
    SendVarioSettings();
    SendAudioSettings();
  }
  if (mask & settings_mask::kStorePermanently) SendNmeaFormat("PFLX0,EEPROM");
}

void CLx160x::PlaySound(int soundId) {
  // The id isn't passed on: whatever the sound, the same alarm command is sent.
  if (soundId != kAlarmNone) SendNmeaFormat("PFLX0,ALARM");
}

void CLx160x::SendTarget(const CGpsFix& fix, const SInstrumentTarget& target) {
  // Fields 1 to 3 stay empty, distance is field 4 and arrival altitude field 5. An unset value
  // still writes its comma, so the later fields keep their places.
  std::string body = "PFLX4,,,,";
  if (target.distance != kDeviceUnset) {
    body += FormattedText("%.0f,", target.distance);
  } else {
    body += ",";
  }
  if (target.arrivalAltitude != kDeviceUnset) {
    body += FormattedText("%.0f,", target.arrivalAltitude * kMetresToFeet);
  } else {
    body += ",";
  }
  body += ",,,";
  double start = 0.0;
  if (GetDeviceProgramHooks().GetFlightStartTime(start) && fix.time != fix::kUnset) {
    // Times are in days, so a difference of 0.5 gives 43200 s since the start.
    body += FormattedText("%.0f,", (fix.time - start) * 86400.0);
  } else {
    body += ",";
  }
  SendNmeaSentence(body);
}

CLx166::CLx166() : CLx160x(L"LX166", L"LX166", ",166,", true) {}

// $LXWP5 is not needed here, though the base class still handles it when it arrives.
bool CLx166::IsReady() const { return m_identified.on && m_lxwp2.on && m_lxwp3.on; }
