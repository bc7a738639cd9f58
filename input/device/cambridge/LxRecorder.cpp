/*
 * Identifies a recorder from its $LXWP1 name and firmware version, then takes its values from
 * $LXWP2. The identification also picks the sentence requested as cycle end. Presence is renewed
 * by $LXWP1 alone, so a recorder that sends just values lapses after 90 s.
 */
#include "input/device/cambridge/LxRecorder.h"

#include <cmath>
#include <cstdlib>

#include "input/nmea/NmeaSentence.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "input/source/CycleEndRequest.h"

namespace {
constexpr uint32_t kLxRecorderPresenceMs = 90000;

struct SModel {
  const wchar_t* type;
  int32_t cycleEnd;
};

// The model of an LX 14 by its firmware version.
SModel ModelOfVersion(double version) {
  // The limits are inclusive and tested in rising order: 3.01 is still a Colibri, 3.02 an LX20.
  if (version <= 2.0) return {L"LX7000", nmea::kRmc};
  if (version <= 3.01) return {L"Colibri", nmea::kLxwp0};
  if (version <= 5.2) return {L"LX20", nmea::kLxwp0};
  if (version <= 6.01) return {L"DX50", nmea::kRmc};
  return {L"LX5000", nmea::kRmc};
}
}  // namespace

double LxBugsFromFactor(double f) {
  if (f < 1.0 || f >= 1.5) return kDeviceUnset;
  // The fraction is cut off, not rounded: a factor of 1.2 gives about 31.5 and returns 31.
  return std::trunc(std::sqrt(f - 0.9507889183) * 113.6657232451 - 25.215116279);
}

CLxRecorder::CLxRecorder() : CGpsDevice(L"LX", L"CEQEL.DLL", L"LX") {}

bool CLxRecorder::ParseSentence(const CNmeaSentence& s, bool accept, bool& changed) {
  changed = false;
  switch (s.GetType()) {
    case nmea::kPfsra:
      StoreDeviceId(s, 3);
      m_typeText = L"Colibri";
      RequestCycleEnd(nmea::kPfsra);
      break;
    case nmea::kLxwp1:
      if (!ParseIdentification(s)) return false;
      break;
    case nmea::kLxwp2:
      if (accept && m_present.on) TakeValues(s, changed);
      break;
    default:
      break;
  }
  return m_present.on;
}

bool CLxRecorder::ParseIdentification(const CNmeaSentence& s) {
  StoreDeviceId(s, 2);
  const std::string name = UpperFieldText(s, 1);
  // Names with these initials are accepted without marking this recorder present or changing its
  // type text.
  if (!name.empty() && (name[0] == 'N' || name[0] == 'P' || name[0] == 'S' || name[0] == 'V')) return true;
  const long number = std::strtol(name.c_str(), nullptr, 10);
  // A cycle end of -1 means no request; an unlisted number asks for RMC on first sight only.
  SModel model{L"LX", m_present.on ? -1 : nmea::kRmc};
  double version = 0.0;
  switch (number) {
    // strtol also gives 0 for a name that doesn't start with a number, so the name itself becomes
    // the type text.
    case 0:
      m_typeText.assign(name.begin(), name.end());
      model.cycleEnd = -1;
      break;
    case 11:
      model = {L"LX20", nmea::kLxwp0};
      break;
    case 14:
      s.GetDouble(3, version);
      model = ModelOfVersion(version);
      break;
    case 18:
      model = {L"LX160", nmea::kRmc};
      break;
    case 166:
    // These numbers belong to the vario classes; returning false here leaves the presence flag
    // unrenewed.
    case 1600:
    case 1606:
      return false;
    default:
      break;
  }
  if (number != 0) m_typeText = model.type;
  if (!m_present.on && model.cycleEnd >= 0) RequestCycleEnd(model.cycleEnd);
  m_present.Mark();
  return true;
}

void CLxRecorder::TakeValues(const CNmeaSentence& s, bool& changed) {
  s.GetDouble(1, m_values.mc);
  s.GetDouble(2, m_values.ballast);
  double factor = 0.0;
  if (s.GetDouble(3, factor)) m_values.bugs = LxBugsFromFactor(factor);
  changed = true;
}

bool CLxRecorder::Step(int timerId, bool accept) { return m_present.Lapse(kLxRecorderPresenceMs); }
