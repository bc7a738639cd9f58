#include "igc/replay/IgcReplaySource.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <utility>

#include "core/geo/Geodesy.h"
#include "core/lists/StrList.h"
#include "core/text/DayNumber.h"
#include "core/thread/TickCount.h"
#include "igc/FlightInfo.h"
#include "igc/IgcFix.h"
#include "igc/IgcFlight.h"
#include "igc/postprocess/FlightPostProcess.h"
#include "input/InputSettings.h"
#include "input/reader/ReaderServices.h"
#include "waypoints/tasks/ActiveTask.h"
#include "platform/os/thread/sync.h"

namespace {
constexpr double kMsPerDay = 86400000.0;
constexpr double kTimeJumpMs = 60000.0;
constexpr uint32_t kInterpolateEveryMs = 1000;
constexpr double kSameTime = 1e-08;  // days
constexpr uint32_t kMostBehindMs = 1000;

bool IsSet(double value) { return value != fix::kUnset; }

double Between(double a, double b, double f) { return IsSet(a) && IsSet(b) ? a + f * (b - a) : fix::kUnset; }

double AngleBetween(double a, double b, double f) {
  if (!IsSet(a) || !IsSet(b)) return fix::kUnset;
  double angle = a + f * AngleDifference(a, b);
  angle = std::fmod(angle, 2 * M_PI);
  return angle < 0 ? angle + 2 * M_PI : angle;
}

bool LetterV(const CIgcFix& f) { return (f.flags & kIgcFixLetterV) != 0; }

// The value after "KEY=" up to the next ',', in an upper-cased command.
bool FindValue(const std::wstring& command, const wchar_t* key, std::wstring& value) {
  const size_t at = command.find(key);
  if (at == std::wstring::npos) return false;
  const size_t start = at + std::wcslen(key);
  value = command.substr(start, command.find(L',', start) - start);
  return true;
}

bool ReadInt(const std::wstring& command, const wchar_t* key, int& out) {
  std::wstring value;
  return FindValue(command, key, value) && std::swscanf(value.c_str(), L"%i", &out) == 1;
}

// A recorder's vario extension in another unit (centimetres per second) is
// put right by the flight's own altitudes, as the flight details do; a fix
// without a recorded vario stays without one.
void ScaleRecordedVario(const std::vector<CIgcFix*>& fixes) {
  std::vector<bool> recorded(fixes.size());
  bool any = false;
  for (size_t i = 0; i < fixes.size(); ++i) any = (recorded[i] = fixes[i]->vario != float(fix::kUnset)) || any;
  if (!any) return;
  postprocess::Vario(fixes);
  for (size_t i = 0; i < fixes.size(); ++i)
    if (!recorded[i]) fixes[i]->vario = float(fix::kUnset);
}
}  // namespace

std::unique_ptr<CInputSource> CreateIgcReplaySource() { return std::make_unique<CIgcReplaySource>(); }

CIgcReplaySource::CIgcReplaySource() = default;
CIgcReplaySource::~CIgcReplaySource() = default;

void CIgcReplaySource::Open(bool firstOpen) {
  CInputSource::Open(firstOpen);  // closes, tells the Reader
  m_opened = false;
  m_progress = 0;
  const SInputSettings settings = GetInputSettings();
  m_fileName = settings.replayFileName;
  m_rate = settings.replayRate;
  SetRunningReplayRate(m_rate);
  m_repeat = settings.replayRepeat;
  m_index = -1;
  std::vector<CIgcFix>().swap(m_fixes);  // a shorter file does not keep the longer one's room
  if (m_fileName.empty() || !Load()) return;
  m_replayTime = FirstTime();
  m_lastFixTick = m_lastEmitTick = 0;
  m_index = 0;
  m_opened = true;
  m_progress = 100;
}

bool CIgcReplaySource::Load() {
  CFlightInfo info;
  CIgcFlight flight(&info, nullptr);
  int reserved = 0;
  if (flight.ReadTaskFromFile(m_fileName, reserved) != 1) return false;
  // Ground speed, track and vario that the file does not carry come from the fixes.
  CStrList stamps;
  flight.PostProcess(stamps);
  // The flight is ours alone: nothing else holds it. A record without a
  // usable time cannot be placed in the replay.
  std::vector<CIgcFix>& fixes = flight.GetFixes();
  std::erase_if(fixes, [](const CIgcFix& fix) { return !(fix.time > 0); });
  std::vector<CIgcFix*> timed;
  timed.reserve(fixes.size());
  for (CIgcFix& fix : fixes) timed.push_back(&fix);
  ScaleRecordedVario(timed);
  m_fixes = std::move(fixes);
  return true;
}

void CIgcReplaySource::Close() {
  CInputSource::Close();
  m_index = -1;
}

double CIgcReplaySource::FirstTime() const { return m_fixes.empty() ? NowLocal() : m_fixes.front().time; }

int CIgcReplaySource::Process() {
  CInputSource::Process();
  // A file without fixes is read to its end at once.
  return m_fixes.empty() ? 100 : static_cast<int>(int64_t(m_index) * 100 / int64_t(m_fixes.size()));
}

int CIgcReplaySource::GetReplayState(int& index, int& count, bool& stopped) {
  index = m_index;
  count = static_cast<int>(m_fixes.size());
  stopped = m_stopped;
  return count;
}

// The next round of a repeated replay is a new flight.
void CIgcReplaySource::Restart() {
  m_index = 0;
  m_replayTime = FirstTime();
  m_lastFixTick = m_lastEmitTick = 0;
  GetReaderServices().OnNewFlight();
  // The task flown in the round before starts over at its first point.
  CActiveTask& task = GetActiveTask();
  if (task.GetCount() > 0) task.ResetNavigation();
}

// Milliseconds of the flight from the last fix to the next; a jump the
// replay skips counts as none.
double CIgcReplaySource::GapToNextMs() const {
  const CIgcFix& next = m_fixes[static_cast<size_t>(m_index)];
  // Whole milliseconds: times in days carry rounding errors of a few microseconds.
  const double gapMs = std::round((next.time - m_replayTime) * kMsPerDay);
  return std::fabs(gapMs) > kTimeJumpMs ? -1.0 : gapMs;
}

bool CIgcReplaySource::NextFixDue(uint32_t now) const {
  const double gapMs = GapToNextMs();
  return gapMs <= 0 || m_rate * TickDiff(m_lastFixTick, now) >= gapMs;
}

bool CIgcReplaySource::HasWaitingInput() {
  if (!m_opened || m_fixes.empty() || m_stopped || m_index < 0) return false;
  return m_index < static_cast<int32_t>(m_fixes.size()) && NextFixDue(plat::GetTickCount());
}

bool CIgcReplaySource::GetFix(CGpsFix& out) {
  if (!m_opened || m_fixes.empty() || m_stopped || m_index < 0) return false;
  if (m_index >= static_cast<int32_t>(m_fixes.size())) {
    if (!m_repeat) return false;
    Restart();
  }
  const uint32_t now = plat::GetTickCount();
  if (!NextFixDue(now)) return EmitInterpolated(now, out);
  // The pace runs from when the fix was due, not from when the Reader came by,
  // so a fast replay keeps its rate between the Reader's passes; a replay
  // far behind (a busy machine, its first fix, a skipped jump) starts afresh.
  const double gapMs = GapToNextMs();
  uint32_t paced = now;
  if (m_lastFixTick != 0 && gapMs > 0 && m_rate > 0) {
    const uint32_t due = m_lastFixTick + static_cast<uint32_t>(gapMs / m_rate);
    if (TickDiff(due, now) <= kMostBehindMs) paced = due;
  }
  return EmitFix(now, paced, out);
}

bool CIgcReplaySource::EmitFix(uint32_t now, uint32_t paced, CGpsFix& out) {
  const CIgcFix& f = m_fixes[static_cast<size_t>(m_index)];
  CStampedValues& v = GetValues();
  v.SetCurrentTick(now);
  v.SetChar(slot::kRmcStatus, LetterV(f) ? L'V' : L'A');
  v.Set(slot::kTime, f.time);
  v.Set(slot::kLatitude, f.latitude);
  v.Set(slot::kLongitude, f.longitude);
  v.Set(slot::kGpsAltitude, f.gnssAltitude);
  v.Set(slot::kPressureAltitude, f.pressureAltitude);
  v.Set(slot::kGroundSpeed, f.groundSpeed);
  v.Set(slot::kAirspeed, f.airspeed);
  v.Set(slot::kTrack, f.track);
  v.Set(slot::kHeading, f.heading);
  v.Set(slot::kVario, f.vario);
  v.Set(slot::kGeoidSeparation, 0.0);
  m_replayTime = f.time;
  m_lastEmitTick = now;
  m_lastFixTick = paced;
  ++m_index;
  return MakeFix(out, now);
}

bool CIgcReplaySource::EmitInterpolated(uint32_t now, CGpsFix& out) {
  if (m_index < 1 || TickDiff(m_lastEmitTick, now) < kInterpolateEveryMs) return false;
  const CIgcFix& l = m_fixes[static_cast<size_t>(m_index - 1)];
  const CIgcFix& o = m_fixes[static_cast<size_t>(m_index)];
  if (o.time - l.time <= kSameTime) return false;
  const double f = m_rate * TickDiff(m_lastFixTick, now) / ((o.time - l.time) * kMsPerDay);
  const double time = l.time + f * (o.time - l.time);
  if (f < 0 || f > 1 || time - l.time < kSameTime || o.time - time < kSameTime) return false;
  CStampedValues& v = GetValues();
  v.SetCurrentTick(now);
  v.SetChar(slot::kRmcStatus, LetterV(l) ? L'V' : L'A');
  v.Set(slot::kTime, time);
  v.Set(slot::kLatitude, Between(l.latitude, o.latitude, f));
  v.Set(slot::kLongitude, Between(l.longitude, o.longitude, f));
  v.Set(slot::kGpsAltitude, Between(l.gnssAltitude, o.gnssAltitude, f));
  v.Set(slot::kPressureAltitude, Between(l.pressureAltitude, o.pressureAltitude, f));
  v.Set(slot::kGroundSpeed, Between(l.groundSpeed, o.groundSpeed, f));
  v.Set(slot::kAirspeed, Between(l.airspeed, o.airspeed, f));
  v.Set(slot::kVario, Between(l.vario, o.vario, f));
  v.Set(slot::kTrack, AngleBetween(l.track, o.track, f));
  v.Set(slot::kHeading, AngleBetween(l.heading, o.heading, f));
  v.Set(slot::kGeoidSeparation, 0.0);
  m_lastEmitTick = now;
  // The pace goes on from the last real fix.
  if (!MakeFix(out, m_lastFixTick)) return false;
  out.interpolated = true;
  return true;
}

void CIgcReplaySource::SendCommand(const wchar_t* text) {
  if (!text) return;
  std::wstring command = text;
  for (wchar_t& c : command) c = static_cast<wchar_t>(std::towupper(c));
  std::wstring value;
  double rate = 0;
  if (FindValue(command, L"RATE=", value) && std::swscanf(value.c_str(), L"%lf", &rate) == 1 && rate > 0) {
    m_rate = rate;
    SetRunningReplayRate(rate);
  }
  int number = 0;
  if (ReadInt(command, L"REPEAT=", number)) m_repeat = number != 0;
  if (ReadInt(command, L"PAUSE=", number)) {
    // Going on after a pause: the pace starts afresh, no fixes owed.
    if (m_stopped && number == 0) m_lastFixTick = m_lastEmitTick = plat::GetTickCount();
    m_stopped = number != 0;
  }
  if (FindValue(command, L"POSITION=", value)) {
    if (ReadInt(command, L"POSITION=", number)) m_index = number;
    if (m_index >= 0 && m_index < static_cast<int32_t>(m_fixes.size()))
      m_replayTime = m_fixes[static_cast<size_t>(m_index)].time;
  }
}
