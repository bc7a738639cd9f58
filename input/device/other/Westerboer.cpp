/*
 * Builds on the counted presence and adds an exchange of values. Once present, each kPwes0
 * triggers a request until a kPwes1 has been taken; m_pwes1Tick at zero means none has been.
 * Changed settings go out through WesterboerValues, which fits them to the device's ranges and
 * steps.
 */
#include "input/device/other/Westerboer.h"

#include <cmath>
#include <string>

#include "core/text/CheckedInt.h"
#include "input/device/DeviceSettings.h"
#include "input/device/InstrumentOutput.h"
#include "input/nmea/NmeaSentence.h"
#include "input/nmea/NmeaSentenceTable.h"

namespace {
constexpr double kWesterboerSame = 1e-8;
constexpr double kVolumeStep = 12.5;
const SCountingDialect kWesterboerDialect{L"Westerboer VW1150", L"", nmea::kPwes0, 0, 0, -1};

// Rounded into [low, high] before it becomes an integer (not a number: low).
int32_t RoundWithin(double value, int32_t low, int32_t high) {
  const double whole = std::round(value);
  if (!(whole >= low)) return low;
  return whole > high ? high : static_cast<int32_t>(whole);
}
// Rounds towards zero, so 24 becomes 20; callers pass values already limited to zero or more.
int32_t DownToFive(int32_t value) { return value - value % 5; }
}  // namespace

// For example, MacCready 2.37 becomes 24 tenths, then 20; a wing loading of 38.4 becomes 384, then
// 380, and one of 15 is raised to 200.
SWesterboerValues WesterboerValues(double mc, double wingLoading, double bugs) {
  SWesterboerValues out;
  out.mc = DownToFive(RoundWithin(mc * 10.0, 0, 60));
  // Unknown: no figure, so the device keeps its own.
  out.wingLoading = wingLoading > 0 ? DownToFive(RoundWithin(wingLoading * 10.0, 200, 900)) : -1;
  out.bugs = RoundWithin(bugs, 0, 20);
  return out;
}

CWesterboer::CWesterboer() : CCountingDevice(kWesterboerDialect) {}

bool CWesterboer::ParseSentence(const CNmeaSentence& s, bool accept, bool& changed) {
  changed = false;
  if (s.GetType() == nmea::kPwes0) {
    if (Count(-1) && m_pwes1Tick == 0) SendNmeaFormat("PWES4,1,,,,,,,,");
  } else if (s.GetType() == nmea::kPwes1 && accept && m_present.on) {
    TakeValues(s, changed);
  }
  return m_present.on;
}

void CWesterboer::TakeValues(const CNmeaSentence& s, bool& changed) {
  // Ends the requests sent from ParseSentence.
  m_pwes1Tick = NowTick();
  double value = 0.0;
  if (s.GetDouble(2, value) && ValueDiffers(value / 10.0, m_values.mc, kWesterboerSame)) {
    m_values.mc = value / 10.0;
    changed = true;
  }
  // A volume no integer holds is no reading: the last one stays.
  int32_t volume = 0;
  // The field counts steps of 12.5, so 3 gives 37.5, stored as 38. A new volume does not set
  // changed.
  if (s.GetDouble(6, value) && ToIntChecked(std::round(value * kVolumeStep), volume)) m_volume = volume;
  // Ballast is the ratio of the reported loading to the reference: 420 with a reference of 35
  // gives 1.2. Without a positive reference it can't be formed and stays.
  const double reference = ReadDeviceSettings().referenceWingLoading;
  if (reference > 0 && s.GetDouble(7, value) && ValueDiffers(value / 10.0 / reference, m_values.ballast, kWesterboerSame)) {
    m_values.ballast = value / 10.0 / reference;
    changed = true;
  }
  TakeFieldIfDiffers(s, 8, m_values.bugs, kWesterboerSame, changed);
}

bool CWesterboer::Step(int timerId, bool accept) {
  // After a lapse the values are asked for again once the device is back.
  if (LapseAndRestart()) m_pwes1Tick = 0;
  return m_present.on;
}

void CWesterboer::NotifySettings(int code, uint32_t mask) {
  if (code != notify_code::kInFlightValues) return;
  const SDeviceSettings p = ReadDeviceSettings();
  const SWesterboerValues v = WesterboerValues(p.mc, p.wingLoading, p.bugs);
  // Unknown loading leaves its field empty but keeps the commas, so bugs stays in its place:
  // "PWES4,,20,,,5,,,,".
  const std::string loading = v.wingLoading < 0 ? std::string() : std::to_string(v.wingLoading);
  SendNmeaFormat("PWES4,,%d,,%s,%d,,,,", v.mc, loading.c_str(), v.bugs);
}
