/*
 * Turns what the traffic container holds into text for the flight file. TrafficDeviceNotes reads
 * the device's identity and settings afresh on each call. Take works on a target list kept between
 * calls, and the logger's own updated flag in each target tells which have changed since the last
 * one.
 */
#include "igc/logger/TrafficRecords.h"

#include <cmath>

#include "core/geo/Geodesy.h"
#include "core/text/FormatText.h"
#include "core/text/NumberText.h"
#include "flight/traffic/RadarContainer.h"
#include "flight/traffic/RadarEnum.h"
#include "flight/traffic/Rp.h"

namespace {
constexpr int kLoggerFlag = 1;  // the target's updated flag the logger clears
constexpr uint32_t kTargetWaitMs = 1000;

// A target's line: distance and direction from the relative offsets; without
// an east offset the north offset is the distance and the direction -1.
std::wstring TargetLine(const CRp& t) {
  int distance = t.relativeNorth, direction = -1;
  if (t.relativeEast != CRp::kUnsetInt) {
    const double north = t.relativeNorth, east = t.relativeEast;
    // North 300 and east 400 give 500. The offsets are squared as doubles, so large ones cannot
    // overflow an int.
    distance = static_cast<int>(RoundHalfAway(std::sqrt(north * north + east * east)));
    direction = static_cast<int>(RoundHalfAway(std::fmod(std::atan2(north, east) * 180.0 / geo::kPi + 540.0, 360.0)));
  }
  const std::wstring id = t.GetCode().empty() ? std::wstring(L"NK") : std::wstring(t.GetCode());
  return FormattedText(L"LMQV::R:%lc%ls,P,%d,%03d,%d", static_cast<wint_t>(t.idType), id.c_str(), distance, direction,
                       t.relativeVertical);
}
}  // namespace

std::vector<std::wstring> TrafficDeviceNotes(CRadarContainer& traffic) {
  std::vector<std::wstring> notes;
  if (!traffic.IsKestraConnected()) return notes;
  wchar_t idType = L'?';
  std::wstring radioId, hardware, software;
  traffic.GetRadioId(idType, radioId);
  traffic.GetVersions(hardware, software);
  if (!radioId.empty())
    notes.push_back(FormattedText(L"KESTRA:%ls,%ls,%ls,%lc", hardware.c_str(), software.c_str(), radioId.c_str(),
                                  static_cast<wint_t>(idType)));
  // Negative means no value; zero is a value and gives OFF. Here the second bit decides, so 2 and
  // 3 give ON and 1 gives OFF; the two settings below use the lowest bit.
  if (const int32_t flags = traffic.GetCFlags(); flags >= 0)
    notes.push_back(std::wstring(L"KESTRA:COMPMODE,") + ((flags & 2) ? L"ON" : L"OFF"));
  if (const int32_t privacy = traffic.GetPriv(); privacy >= 0)
    notes.push_back(std::wstring(L"KESTRA:MODE,") + ((privacy & 1) ? L"STEALTH" : L"ON"));
  if (const int32_t noTrack = traffic.GetNoTrack(); noTrack >= 0)
    notes.push_back(std::wstring(L"KESTRA:NOTRACK,") + ((noTrack & 1) ? L"ON" : L"OFF"));
  return notes;
}

CTrafficLogRecords::CTrafficLogRecords() : m_targets(std::make_unique<CRadarEnum>()) {}
CTrafficLogRecords::~CTrafficLogRecords() = default;

std::wstring CTrafficLogRecords::Take(CRadarContainer& traffic) {
  if (!m_taken || !m_targets->IsUpToDate(&traffic)) m_targets->Snapshot(&traffic);
  m_taken = true;
  std::wstring lines;
  for (int32_t i = 0; i < m_targets->GetCount(); ++i) {
    auto* target = static_cast<CRp*>(m_targets->GetAt(i, ITF_LOCK_EXCLUSIVE, kTargetWaitMs));
    // The flag stays set on a target that was not obtained, so a later call can still write its
    // line.
    if (!target) continue;
    if (target->positionUpdated[kLoggerFlag]) {
      // A no-track target gets no line, yet its flag is cleared below, so this update is not
      // written later either.
      if (target->noTrack != L'Y') lines += (lines.empty() ? L"" : L"\r\n") + TargetLine(*target);
      target->positionUpdated[kLoggerFlag] = 0;
    }
    target->Unlock(ITF_LOCK_EXCLUSIVE);
    target->Release();
  }
  return lines;
}
