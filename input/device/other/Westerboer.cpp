#include "input/device/other/Westerboer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "input/device/DeviceSettings.h"
#include "input/device/InstrumentOutput.h"
#include "input/nmea/NmeaSentence.h"
#include "input/nmea/NmeaSentenceTable.h"

namespace {
constexpr double kSame = 1e-8;
constexpr double kVolumeStep = 12.5;
const SCountingDialect kWesterboerDialect{L"Westerboer VW1150", L"", nmea::kPwes0, 0, 0, -1};

int32_t Round(double value) { return static_cast<int32_t>(std::round(value)); }
int32_t DownToFive(int32_t value) { return value - value % 5; }
}  // namespace

SWesterboerValues WesterboerValues(double mc, double wingLoading, double bugs) {
  SWesterboerValues out;
  out.mc = DownToFive(std::clamp(Round(mc * 10.0), 0, 60));
  // Unknown: no figure, so the device keeps its own.
  out.wingLoading = wingLoading > 0 ? DownToFive(std::clamp(Round(wingLoading * 10.0), 200, 900)) : -1;
  out.bugs = std::clamp(Round(bugs), 0, 20);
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
  m_pwes1Tick = NowTick();
  double value = 0.0;
  if (s.GetDouble(2, value) && ValueDiffers(value / 10.0, m_values.mc, kSame)) {
    m_values.mc = value / 10.0;
    changed = true;
  }
  if (s.GetDouble(6, value)) m_volume = Round(value * kVolumeStep);
  const double reference = ReadDeviceSettings().referenceWingLoading;
  if (reference > 0 && s.GetDouble(7, value) && ValueDiffers(value / 10.0 / reference, m_values.ballast, kSame)) {
    m_values.ballast = value / 10.0 / reference;
    changed = true;
  }
  TakeFieldIfDiffers(s, 8, m_values.bugs, kSame, changed);
}

bool CWesterboer::Step(int timerId, bool accept) {
  if (LapseAndRestart()) m_pwes1Tick = 0;
  return m_present.on;
}

void CWesterboer::NotifySettings(int code, uint32_t mask) {
  if (code != notify_code::kInFlightValues) return;
  const SDeviceSettings p = ReadDeviceSettings();
  const SWesterboerValues v = WesterboerValues(p.mc, p.wingLoading, p.bugs);
  const std::string loading = v.wingLoading < 0 ? std::string() : std::to_string(v.wingLoading);
  SendNmeaFormat("PWES4,,%d,,%s,%d,,,,", v.mc, loading.c_str(), v.bugs);
}
