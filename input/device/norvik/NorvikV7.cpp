/*
 * Exchanges MacCready, ballast, bugs, altitude offset and targets with the instrument through
 * $PLXV0 requests, answers and writes. Incoming values collect in m_received, and Commit copies
 * them to m_values when one has moved enough. $LXWP1 establishes presence and triggers requests
 * while values are missing; Step polls the sentence rates and ends presence after a silence.
 * NotifySettings writes to both copies so that they stay in agreement.
 */
#include "input/device/norvik/NorvikV7.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "core/text/ConverterBase.h"
#include "core/text/FormatText.h"
#include "input/device/DeviceHooks.h"
#include "input/device/DeviceSettings.h"
#include "input/device/InstrumentOutput.h"
#include "input/device/InstrumentTarget.h"
#include "input/device/Presence.h"
#include "input/nmea/NmeaSentence.h"
#include "input/nmea/NmeaSentenceTable.h"

namespace {
constexpr uint32_t kRateRequestMs = 10000;
constexpr double kNorvikV7Same = 1e-8;
constexpr double kSameAltitude = 1.0;
constexpr double kStandardPressure = 101325.0;
constexpr double kMetresPerPascal = 0.085;
// About 200 m of arc: a moving target is sent again only after this.
constexpr double kTargetMoveRadians = 3.1393354713858664e-05;

bool IsForeignName(const std::string& name) { return name == "PTV3" || name == "POUD" || name == "PSB1"; }

bool IsNorvikName(const std::string& name) {
  return !name.empty() && (name[0] == 'N' || name[0] == 'S' || name[0] == 'V');
}

std::string Narrow(const std::wstring& text) {
  CConverterBase converter;
  return converter.ToMultiByte(text.c_str(), static_cast<int>(text.size()));
}
}  // namespace

CNorvikV7::CNorvikV7() : CGpsDevice(L"NORVIK V7,S7,S8x,S10x", L"", L"NORVIK V7") {}

// Presence alone is not enough: the device reports itself complete once all four values are known.
bool CNorvikV7::IsComplete() const {
  return m_present && m_values.mc != kDeviceUnset && m_values.bugs != kDeviceUnset &&
         m_values.ballast != kDeviceUnset && m_values.altitudeOffset != kDeviceUnset;
}

bool CNorvikV7::ParseSentence(const CNmeaSentence& s, bool accept, bool& changed) {
  changed = false;
  switch (s.GetType()) {
    case nmea::kLxwp1:
      return ParseIdentification(s, accept, changed);
    case nmea::kLxwp2:
      if (accept && m_present) {
        s.GetDouble(1, m_received.mc);
        s.GetDouble(3, m_received.bugs);
        s.GetDouble(2, m_received.ballast);
        Commit(changed);
      }
      return IsComplete();
    case nmea::kPlxv0:
      if (accept && m_present) {
        ParseAnswer(s);
        Commit(changed);
      }
      return IsComplete();
    default:
      return false;
  }
}

bool CNorvikV7::ParseIdentification(const CNmeaSentence& s, bool accept, bool& changed) {
  const std::string name = UpperFieldText(s, 1);
  if (IsForeignName(name)) return IsComplete();
  StoreDeviceId(s, 2);
  // Another name ends presence at once, without waiting for the timeout in Step.
  m_present = IsNorvikName(name);
  m_typeText = L"NORVIK " + std::wstring(name.begin(), name.end());
  if (accept) Commit(changed);
  m_lxwp1Tick = NowTick();
  const bool complete = IsComplete();
  // Asked again with each $LXWP1 until the four values are in, so a lost answer is made up for
  // later.
  if (m_present && !complete) RequestValues();
  return complete;
}

void CNorvikV7::RequestValues() {
  for (const char* body : {"PLXV0,MC,R", "PLXV0,BAL,R", "PLXV0,BUGS,R", "PLXV0,ALTOFF,R"}) SendNmeaFormat("%s", body);
}

void CNorvikV7::ParseAnswer(const CNmeaSentence& s) {
  const std::string_view kind = s.GetFieldText(1);
  if (kind == "NMEARATE") ParseRateAnswer(s);
  else if (kind == "MC") s.GetDouble(3, m_received.mc);
  else if (kind == "BAL") s.GetDouble(3, m_received.ballast);
  else if (kind == "BUGS") s.GetDouble(3, m_received.bugs);
  else if (kind == "ALTOFF") ParseAltitudeOffset(s);
  else if (kind == "QNH") {
    double pascal = 0.0;
    if (s.GetDouble(3, pascal)) {
      // Pressure is turned into metres around the standard value: 102325 Pa is 1000 Pa above it
      // and gives 85 m, to which the program's own altitude offset is added.
      m_received.altitudeOffset = pascal == kDeviceUnset ? kDeviceUnset
                                  : (pascal - kStandardPressure) * kMetresPerPascal + ReadDeviceSettings().altitudeOffset;
    }
  }
}

void CNorvikV7::ParseRateAnswer(const CNmeaSentence& s) {
  // One answer is used per request from Step. An answer to the rates written below finds the flag
  // off and can't set off another write.
  if (!m_ratePending) return;
  m_ratePending = false;
  int32_t enabled = 0, mode = 0, seconds = 0;
  if (!s.GetInt(3, enabled) || !s.GetInt(5, mode) || !s.GetInt(6, seconds)) return;
  // Rates already suitable are left alone; the interval is kept because the timeout in Step
  // depends on it.
  if (enabled != 0 && mode == 1 && seconds >= 1 && seconds <= 30) {
    m_interval = seconds;
    return;
  }
  // The instrument's own answer goes back with the rates the program needs.
  std::string text(s.GetSentenceText());
  // The checksum and the "$" come off because the text is about to change and SendNmeaSentence
  // adds both anew.
  const size_t star = text.find('*');
  if (star != std::string::npos) text.resize(star);
  if (!text.empty() && text[0] == '$') text.erase(0, 1);
  std::vector<std::string> items;
  size_t start = 0;
  // Empty fields are kept, so "A,,B" gives three items and each index matches the field number
  // used with GetInt above. The text after the last comma is added after the loop.
  for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    items.push_back(text.substr(start, comma - start));
  items.push_back(text.substr(start));
  if (items.size() > 6) {
    if (items[3] == "0") items[3] = "1";
    items[5] = "1";
    items[6] = "30";
    m_interval = 30;
  }
  std::string body;
  for (size_t i = 0; i < items.size(); ++i) body += (i ? "," : "") + items[i];
  SendNmeaSentence(body);
}

void CNorvikV7::ParseAltitudeOffset(const CNmeaSentence& s) {
  double offset = kDeviceUnset, qnh = kDeviceUnset, elevation = kDeviceUnset;
  if (!s.GetDouble(3, offset) || !s.GetDouble(4, qnh) || !s.GetDouble(5, elevation)) return;
  // All three figures are needed; with one unset, neither the settings nor the takeoff elevation
  // are touched.
  if (offset == kDeviceUnset || qnh == kDeviceUnset || elevation == kDeviceUnset) return;
  WriteAltitudeSettings(offset, qnh);
  GetDeviceProgramHooks().SetTakeoffElevation(offset + qnh + elevation);
  m_received.altitudeOffset = offset + qnh;
}

void CNorvikV7::Commit(bool& changed) {
  // The altitude offset has a tolerance of 1.0, the others 1e-8. One difference is enough to copy
  // the whole set, so a small altitude drift is taken along with a MacCready change.
  changed = ValueDiffers(m_received.mc, m_values.mc, kNorvikV7Same) || ValueDiffers(m_received.ballast, m_values.ballast, kNorvikV7Same) ||
            ValueDiffers(m_received.bugs, m_values.bugs, kNorvikV7Same) ||
            ValueDiffers(m_received.altitudeOffset, m_values.altitudeOffset, kSameAltitude);
  if (changed) m_values = m_received;
}

bool CNorvikV7::Step(int timerId, bool accept) {
  const bool wasPresent = m_present;
  // Three intervals plus 10 s: an interval of 1 s allows 13 s of silence, one of 30 s allows 100
  // s.
  if (m_present && TickOlderThan(m_lxwp1Tick, static_cast<uint32_t>(m_interval) * 3000 + 10000)) m_present = false;
  if (TickOlderThan(m_rateTick, kRateRequestMs)) {
    SendNmeaFormat("PLXV0,NMEARATE,R");
    m_rateTick = NowTick();
    m_ratePending = true;
  }
  // Both copies are cleared together, as values left in m_received would return to m_values with
  // the next Commit.
  if (wasPresent && !m_present) {
    m_values.Clear();
    m_received.Clear();
    m_lxwp1Tick = 0;
  }
  return m_present;
}

void CNorvikV7::NotifySettings(int code, uint32_t mask) {
  if (code != notify_code::kInFlightValues) return;
  const SDeviceSettings p = ReadDeviceSettings();
  if (ValueDiffers(p.mc, m_values.mc, kNorvikV7Same)) {
    // Both copies are set before the write. The instrument's echo then doesn't count as a change,
    // and a later Commit can't bring the old value back from m_received.
    m_values.mc = m_received.mc = p.mc;
    SendNmeaFormat("PLXV0,MC,W,%.4f", p.mc);
  }
  if (ValueDiffers(p.ballastRatio, m_values.ballast, kNorvikV7Same)) {
    m_values.ballast = m_received.ballast = p.ballastRatio;
    SendNmeaFormat("PLXV0,BAL,W,%.4f", p.ballastRatio);
  }
  if (ValueDiffers(p.bugs, m_values.bugs, kNorvikV7Same)) {
    m_values.bugs = m_received.bugs = p.bugs;
    SendNmeaFormat("PLXV0,BUGS,W,%.0f", p.bugs);
  }
  // Sent on each in-flight notification without a comparison: the two parts go out separately,
  // while m_values holds just their sum.
  m_values.altitudeOffset = m_received.altitudeOffset = p.altitudeOffset + p.qnhCorrection;
  SendNmeaFormat("PLXV0,ALTOFF,W,%.2f,%.2f", p.altitudeOffset, p.qnhCorrection);
}

void CNorvikV7::SendTarget(const CGpsFix& fix, const SInstrumentTarget& target) {
  if (target.latitude == kDeviceUnset || target.longitude == kDeviceUnset) return;
  const bool moving = target.kind == 4 || target.kind == 5;
  // Traffic moves all the time, so small steps are dropped here before text is built. The distance
  // is measured from the last position sent, which lets slow movement add up until it passes the
  // limit.
  if (moving && m_targetLatitude != kDeviceUnset &&
      FlatDistance(m_targetLongitude, m_targetLatitude, target.longitude, target.latitude, false, 0.0) <= kTargetMoveRadians)
    return;
  std::wstring latitude, longitude;
  FormatLatitudeDdmm(latitude, target.latitude, true, true, L'N');
  FormatLongitudeDdmm(longitude, target.longitude, true, true, L'E');
  const std::string elevation = FormattedText("%.0f", target.elevation);
  std::string body = "PLXVTARG," + Narrow(target.name) + "," + Narrow(latitude) + "," + Narrow(longitude) + "," + elevation;
  // A target whose text is unchanged is not repeated, whatever its kind; a new name or elevation
  // is enough to send it again.
  if (body == m_lastTarget) return;
  // Must be stored before sending, because SendNmeaSentence frames body in place and the framed
  // text would never equal the next unframed one.
  m_lastTarget = body;
  m_targetLatitude = target.latitude;
  m_targetLongitude = target.longitude;
  SendNmeaSentence(body);
}
