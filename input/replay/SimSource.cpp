/*
 * Makes fixes by dead reckoning from the start values in the settings. Each call of GetFix checks
 * whether the interval has passed, moves the position by speed times elapsed time, stamps the
 * values and lets the shared MakeFix assemble the fix. Each step starts from the previous result,
 * so the position and m_lastFixTick have to advance together.
 */
#include "input/replay/SimSource.h"

#include <cwchar>

#include "core/geo/Geodesy.h"
#include "core/text/DayNumber.h"
#include "core/thread/TickCount.h"
#include "input/InputSettings.h"
#include "platform/os/thread/sync.h"

CSimSource::CSimSource() {
  const SInputSettings s = GetInputSettings();
  m_latitude = s.simLatitude;
  m_longitude = s.simLongitude;
  m_altitude = s.simAltitude;
  m_track = s.simTrack;
  m_speed = s.simSpeed;
  // A rate of 1001 gives 1000 ms; 1 or less gives 0, which sets no minimum wait.
  m_intervalMs = s.simDataRate > 1 ? static_cast<uint32_t>(s.simDataRate - 1) : 0;
}

void CSimSource::Open(bool firstOpen) {
  CInputSource::Open(firstOpen);
  m_lastFixTick = plat::GetTickCount();
  m_timeOffset = 0.0;
}

void CSimSource::Resume() {
  CInputSource::Resume();
  // Restarting the interval here keeps the time before the resume from being flown in one leap.
  m_lastFixTick = plat::GetTickCount();
}

void CSimSource::SendCommand(const wchar_t* text) {
  double track = 0, speed = 0;
  // Both numbers must parse, else the old track and speed stay.
  if (text && std::swscanf(text, L"%lf,%lf", &track, &speed) == 2) {
    m_track = track;
    m_speed = speed;
  }
}

bool CSimSource::GetFix(CGpsFix& fix) {
  uint32_t elapsed = TicksSince(m_lastFixTick);
  if (elapsed > 5 * m_intervalMs) {
    // After a long stall the plane goes on from where it was.
    Pause();
    Resume();
    elapsed = TicksSince(m_lastFixTick);
  }
  if (!m_opened || elapsed < m_intervalMs) return false;
  m_lastFixTick = plat::GetTickCount();
  const bool placed = m_latitude != fix::kUnset && m_longitude != fix::kUnset;
  // At 30 m/s and 1000 ms elapsed the plane moves 30 m; with an unset coordinate it is not moved
  // at all.
  if (placed) Destination(m_longitude, m_latitude, m_longitude, m_latitude, m_speed * elapsed / 1000.0, m_track);
  CStampedValues& v = GetValues();
  const uint32_t now = m_lastFixTick;
  v.SetCurrentTick(now);
  v.SetChar(slot::kGsaMode, L'3');
  v.Set(slot::kTime, NowUtc() + m_timeOffset);
  v.Set(slot::kLatitude, m_latitude);
  v.Set(slot::kLongitude, m_longitude);
  v.Set(slot::kGpsAltitude, m_altitude);
  v.Set(slot::kGeoidSeparation, 0.0);
  v.Set(slot::kGroundSpeed, m_speed);
  v.Set(slot::kTrack, m_track);
  return MakeFix(fix, now);
}
