/*
 * Decides fix by fix whether a flight begins, goes on or ends. LogFix first stores the fix in the
 * history and writes what is waiting, then acts on the state: idle looks for a take-off, a long
 * gap in the records closes the flight, and otherwise StepFlying checks for a landing and logs the
 * fix. One timer, m_timerStart, serves take-off, gap and landing in turn, so each branch must
 * clear it when its condition ends. Other threads only leave events and notes here, which the
 * Reader picks up with a later fix.
 */
#include "igc/logger/IgcLogger.h"

#include <cmath>

#include "core/geo/UnitConverter.h"
#include "core/io/StateArchive.h"
#include "core/thread/TickCount.h"
#include "platform/os/thread/sync.h"

namespace {
// Fix times are in days, so this is one second.
constexpr double kSecond = 1.0 / 86400.0;
constexpr uint32_t kEventMs = 30000;
constexpr double kTakeOffConfirmMs = 10000;
constexpr double kGapFinishMs = 2000;

bool CarriesAirspeed(const CGpsFix& fix) {
  return !(fix.flags & fix::kNoAirspeed) && fix.airspeed != fix::kUnset;
}
bool CarriesClimb(const CGpsFix& fix) { return !(fix.flags & fix::kNoVario) && fix.vario != fix::kUnset; }
}  // namespace

CIgcLogger::CIgcLogger(CIgcLoggerHost& host) : m_host(host), m_units(std::make_unique<CUnitConverter>()) {
  m_settings = m_host.GetSettings();
  m_writer.SetFailureNotice([this](const std::wstring& reason) { m_host.PostWriteFailure(reason); });
  m_writer.SetRecoveryNotice([this] { m_host.PostWriteRecovered(); });
  for (CGpsFix& fix : m_history) fix.Clear();
  m_headerFix.Clear();
  Reset();
}

// Both files close without a G record: the next start continues the flight.
CIgcLogger::~CIgcLogger() {
  std::lock_guard<std::recursive_mutex> file(m_fileLock);
  m_writer.Flush();
  m_writer.Close();
  if (m_archive) SaveState(true);
}

// The tests and timers run on the fix clock, so a log replayed faster than
// real time takes off and lands where the flight did.
double CIgcLogger::TimerMs(const CGpsFix& fix) const {
  // A stopped timer gives -1, which stays below the limits it is compared with. Rounding to whole
  // milliseconds removes the error of day fractions, so exactly 10 s gives 10000 and does not yet
  // pass a test for more than 10000.
  return m_timerStart == 0 ? -1.0 : std::round((fix.time - m_timerStart) * 86400000.0);
}

void CIgcLogger::LogFix(const CGpsFix& fix, bool save, int readerMode) {
  if (fix.quality < fix::kReceiverBad) return;
  m_readerMode = readerMode;
  m_settings = m_host.GetSettings();
  AddToHistory(fix);
  WritePendingNote();
  uint32_t eventTick = m_eventTick.load();
  // Cleared only if the tick is still the one just read, so an event marked in between by another
  // thread keeps its full 30 seconds.
  if (eventTick && TicksSince(eventTick) > kEventMs) m_eventTick.compare_exchange_strong(eventTick, 0u);
  // The fix clock went back, so the time measured so far means nothing.
  if (m_timerStart != 0 && fix.time < m_timerStart) m_timerStart = 0;
  // A line the file refused is written before anything newer.
  {
    std::lock_guard<std::recursive_mutex> file(m_fileLock);
    m_writer.Flush();
  }
  bool force = false;
  if (m_state == igclog::kIdle) {
    if (!IsTakeOff(fix)) {
      // One fix without take-off signs starts the confirmation over; they must hold for more than
      // 10 s. The take-off time is that of the first fix in the run, not of the confirmation.
      m_timerStart = 0;
    } else if (m_timerStart == 0) {
      m_timerStart = fix.time;
      m_takeoffTime = fix.time;
    }
    if (m_timerStart != 0 && TimerMs(fix) > kTakeOffConfirmMs && StartFlight()) {
      m_timerStart = 0;
      force = true;
    }
  } else if (IsRecordingGap(fix)) {
    // With the last B record at 12:00:00, a fix at 12:05:01 starts the timer and one at 12:05:04
    // closes the flight. A timer already running from a landing is kept, along with its finish
    // time.
    if (m_timerStart == 0) {
      m_timerStart = fix.time;
      m_finishTime = fix.time;
      WriteOwnRecord(L"FINISHTIME");
    }
    if (TimerMs(fix) > kGapFinishMs) {
      m_writeStatistics = true;
      CloseFlight(true);
    }
    return;
  } else {
    RetryFlightFile();
    StepFlying(fix);
  }
  if (save) SaveState(force);
}

void CIgcLogger::StepFlying(const CGpsFix& fix) {
  const SIgcLoggerSettings& s = m_settings;
  bool landed = IsLanded(fix);
  // IsLanded denies a landing in flight while reception is bad, which would stop the timer; once
  // the countdown is shown, such a fix counts as landed so that the countdown goes on.
  if (m_host.IsCountdownShown() && TimerMs(fix) > s.logStopMsgTime * 1000.0 && fix.quality <= fix::kReceiverBad)
    landed = true;
  const bool autoStop = s.autoStop && !s.permanentOn;
  if (!landed || s.permanentOn) {
    // This also brings a landed flight back to flying, in the same file.
    m_timerStart = 0;
    m_state = igclog::kFlying;
  } else if (m_timerStart == 0) {
    m_timerStart = fix.time;
    m_finishTime = fix.time;
    WriteOwnRecord(L"FINISH");
  }
  const double elapsed = TimerMs(fix);
  // With a message time of 30 and a stop time of 60, the countdown is posted from just after 30 s
  // and the flight closes after 60 s. A pilot's finish skips the wait. Without automatic stop the
  // file stays open and only the state becomes landed.
  if (m_userFinish || elapsed > s.logStopTime * 1000.0) {
    if (autoStop) {
      m_writeStatistics = true;
      CloseFlight(true);
      m_timerStart = 0;
      return;
    }
    if (m_state == igclog::kFlying) m_state = igclog::kLanded;
  } else if (elapsed > s.logStopMsgTime * 1000.0 && autoStop) {
    PostCountdown(elapsed);
  }
  WriteFix(fix, LoggingInterval());
}

void CIgcLogger::AddToHistory(const CGpsFix& fix) {
  const double dt = fix.time - m_lastHistoryTime;
  // A step back of more than 10 s or ahead of more than 1000 s makes the old fixes useless for a
  // replay, so the history starts again.
  if (m_historyCount > 0 && (dt < -10 * kSecond || dt > 1000 * kSecond)) m_historyCount = 0;
  // The 0.9 s limit lets slightly early one-second fixes in but thins out faster ones. The count
  // runs on past the size: with 60 fixes stored, the next one overwrites slot 0.
  if (dt > 0.9 * kSecond || m_historyCount == 0) {
    m_history[m_historyCount % igclog::kHistorySize] = fix;
    ++m_historyCount;
    m_lastHistoryTime = fix.time;
  }
}

void CIgcLogger::WritePendingNote() {
  std::lock_guard<std::recursive_mutex> event(m_eventLock);
  if (m_pendingNote.empty()) return;
  // While idle WriteRecord refuses the note, and it is still cleared below, so it does not turn up
  // in a later flight.
  WriteOwnRecord(m_pendingNote);
  if (m_pendingNote == L"USERFINISH" && m_state != igclog::kIdle && m_settings.autoStop && !m_settings.permanentOn)
    m_userFinish = true;
  m_pendingNote.clear();
}

bool CIgcLogger::IsTakeOff(const CGpsFix& fix) {
  const SIgcLoggerSettings& s = m_settings;
  if (s.permanentOn && fix.quality >= fix::kReceiverBad) {
    m_reasons |= igclog::kUser;
    return true;
  }
  double climb = 0;
  if (CarriesClimb(fix) && m_host.GetAverageVario(climb) && std::fabs(climb) > s.varioStartLimit) {
    m_reasons |= igclog::kVario;
    return true;
  }
  if (CarriesAirspeed(fix)) {
    // A fix with airspeed is judged by it alone; ground speed is not asked, however high it is.
    if (!(fix.airspeed > s.tasStartLimit)) return false;
    m_reasons |= igclog::kTas;
    return true;
  }
  if (!(fix.groundSpeed != fix::kUnset && fix.groundSpeed > s.gspStartLimit && fix.quality >= fix::kOk)) return false;
  m_reasons |= igclog::kGsp;
  return true;
}

double CIgcLogger::GetTouchdownTime() const {
  // m_finishTime outlives a landing that was broken off, so it counts only when landed or while
  // the landing timer runs.
  const bool down = m_state.load() == igclog::kLanded || (m_state.load() == igclog::kFlying && m_timerStart != 0);
  return down ? m_finishTime : igclog::kNone;
}

// Each sign of flight denies the landing in turn; what a fix lacks denies nothing. Height above
// ground, where known, decides last, and without it only an altitude above 3000 speaks against a
// landing.
bool CIgcLogger::IsLanded(const CGpsFix& fix) {
  const SIgcLoggerSettings& s = m_settings;
  if (CarriesAirspeed(fix) && fix.airspeed > s.tasFinishLimit) return false;
  // Calibrating, the glider rests low: landed once its climb has settled.
  if (m_calibration && m_state == igclog::kFlying && fix.navigationAltitude != fix::kUnset &&
      fix.navigationAltitude < 700.0 && CarriesClimb(fix)) {
    double climb = 0;
    return m_host.GetAverageVario(climb) && std::fabs(climb) <= s.varioFinishLimit;
  }
  if (fix.quality <= fix::kReceiverBad && m_state == igclog::kFlying) return false;
  if (fix.groundSpeed != fix::kUnset && fix.groundSpeed > s.gspFinishLimit) return false;
  double climb = 0;
  if (CarriesClimb(fix) && m_host.GetAverageVario(climb) && std::fabs(climb) > s.varioFinishLimit) return false;
  const double height = fix.GetHeightAboveGround();
  if (height != fix::kUnset) return height <= 200.0;
  return !(fix.navigationAltitude != fix::kUnset && fix.navigationAltitude > 3000.0);
}

bool CIgcLogger::IsRecordingGap(const CGpsFix& fix) const {
  // m_lastBTime is 0 until the flight has a B record, so a new flight has no gap. Airspeed at or
  // above the finish limit keeps the flight open through a long loss of fixes.
  return m_lastBTime >= 1.0 && !m_settings.permanentOn && fix.time - m_lastBTime > 300 * kSecond &&
         (!CarriesAirspeed(fix) || fix.airspeed < m_settings.tasFinishLimit) && m_readerMode == 1;
}

int CIgcLogger::LoggingInterval() const {
  // Landed comes first, so even a marked event does not shorten the 30 s. Otherwise a running
  // timer or a recent event asks for every second.
  if (m_state == igclog::kLanded) return 30;
  if (m_timerStart != 0 || m_eventTick.load() != 0) return 1;
  return m_settings.loggingInterval;
}

void CIgcLogger::PostCountdown(double elapsedMs) {
  // Whole seconds passed are taken off: with a stop time of 60 and 31500 ms elapsed, 29 are left.
  int remaining = m_settings.logStopTime - int(elapsedMs / 1000.0);
  if (remaining < 0) remaining = 0;
  m_host.PostCountdown(remaining, m_settings.logStopSound);
}

void CIgcLogger::MarkEvent(const std::wstring& code) {
  if (!code.empty()) {
    std::lock_guard<std::recursive_mutex> event(m_eventLock);
    m_pendingEvent = code;
  }
  uint32_t now = plat::GetTickCount();
  // 0 stands for no event, so a tick count that happens to be 0 is stored as 1. An empty code
  // still brings the denser logging, without replacing a waiting code.
  m_eventTick = now ? now : 1;
}

void CIgcLogger::QueueNote(const std::wstring& text) {
  if (text.empty()) return;
  std::lock_guard<std::recursive_mutex> event(m_eventLock);
  // One note is held at a time; a newer one replaces a note not yet written.
  m_pendingNote = text;
}

void CIgcLogger::Finish(bool withStatistics) {
  if (m_state == igclog::kIdle) return;
  m_writeStatistics = withStatistics;
  CloseFlight(true);
}
