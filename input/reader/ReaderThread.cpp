#include "input/reader/ReaderThread.h"

#include <algorithm>

#include "core/memory/RingBuffer.h"
#include "core/thread/TickCount.h"
#include "input/InputSettings.h"
#include "input/clock/GpsClock.h"
#include "input/instrument/InstrumentValues.h"
#include "input/reader/FixListener.h"
#include "input/reader/ReaderServices.h"
#include "input/reader/ReplayProgress.h"
#include "input/replay/InputSources.h"
#include "input/source/NmeaSource.h"
#include "input/source/PortSource.h"
#include "platform/os/thread/sync.h"

namespace {
constexpr uint32_t kSyntheticFixMs = 1000;
constexpr uint32_t kVarioTimeoutMs = 4000;
constexpr uint32_t kIdlePassMs = 50;
}  // namespace

// What one pass found out.
struct CReaderThread::SPass {
  bool gotFix = false;
  bool valuesChanged = false;
  bool inputWaiting = false;
  bool linesCame = false;  // sentences without a fix (an instrument alone)
  bool polled = false;
  uint64_t inputBytes = 0;  // taken off the lines when the pass polled
};

CReaderThread::CReaderThread(int32_t mode)
    : CWorkerThread(L"Reader", 0, 2), m_mode(mode), m_output(std::make_unique<CRingBuffer>(0, 65536)) {
  m_output->Reserve(2048);
}

CReaderThread::~CReaderThread() {
  Stop();
  DeleteSources();
}

bool CReaderThread::Init(uint32_t parameter) {
  CreateSources(m_mode, false);
  return true;
}

void CReaderThread::Pause() {
  CWorkerThread::Pause();
  m_pauseRequested = true;
  Wake();
}

void CReaderThread::Resume() {
  CWorkerThread::Resume();
  m_resumeRequested = true;
  Wake();
}

void CReaderThread::RequestRefresh() {
  m_refresh = true;
  Wake();
}

bool CReaderThread::CreateSources(int32_t mode, bool restart) {
  // One hold of the lock: a step between the old source and the new one
  // would find none.
  std::lock_guard<std::recursive_mutex> guard(m_sourceLock);
  if (m_source) m_closedSourceBytes += m_source->GetInputBytes();
  DeleteSources();
  m_previousFix.Clear();
  m_processedFix.Clear();
  ClearGpsClock();
  int32_t served = mode == 0 ? reader::kPort : mode;
  m_source = CreateInputSource(served);
  m_mode = served;
  SetRunningInputMode(served);
  SetReplayProgress(0);
  if (!m_source) return false;
  m_source->SetOwner(this);
  m_source->Open(true);
  m_pace.Forget();
  RestartWatches();
  m_lastVarioTick = m_source->GetClock();
  m_noData = false;
  if (restart) {
    GetReaderServices().OnNewFlight();
    m_restartPending = true;
  } else {
    m_fastVario = 0.0;
  }
  return true;
}

void CReaderThread::DeleteSources() {
  std::lock_guard<std::recursive_mutex> guard(m_sourceLock);
  if (m_source) m_source->Close();
  m_source.reset();
  m_sourceReopened = false;
}

void CReaderThread::OnSourceOpened(CInputSource* source) {
  if (source != m_source.get()) return;
  m_sourceReopened = true;
  m_outputOpen = true;
}

void CReaderThread::AddListener(CFixListener* listener, uintptr_t window) {
  std::lock_guard<std::recursive_mutex> guard(m_listenerLock);
  RemoveListener(listener);
  m_listeners.push_back({listener, window});
}

void CReaderThread::RemoveListener(CFixListener* listener) {
  std::lock_guard<std::recursive_mutex> guard(m_listenerLock);
  std::erase_if(m_listeners, [&](const SListener& entry) { return entry.listener == listener; });
}

void CReaderThread::RemoveAllListeners() {
  std::lock_guard<std::recursive_mutex> guard(m_listenerLock);
  m_listeners.clear();
}

CInputSource* CReaderThread::BeginRawAccess(bool reset) {
  if (reset) {
    m_fastVario = fix::kUnset;
    NotifyValue();
  }
  m_sourceLock.lock();
  return m_source.get();
}

void CReaderThread::EndRawAccess() {
  // The time the source was borrowed counts neither for the port reset nor
  // for the no-data alarm.
  RestartWatches();
  if (m_source) m_lastVarioTick = m_source->GetClock();
  m_sourceLock.unlock();
}

void CReaderThread::HoldNoDataWatch(bool held) {
  // The watches start again from the release, before the flag lets them run.
  if (!held) RestartWatches();
  m_watchHeld = held;
}

bool CReaderThread::LendPort() {
  {
    std::lock_guard<std::recursive_mutex> guard(m_sourceLock);
    if (m_mode != reader::kPort || !m_source || m_portLent) return false;
    m_portLent = true;
    // Closed, not only left alone: its "Serial" thread would take the
    // borrower's answers.
    m_source->Close();
    m_fastVario = fix::kUnset;
  }
  NotifyValue();
  return true;
}

void CReaderThread::TakePortBack() {
  std::lock_guard<std::recursive_mutex> guard(m_sourceLock);
  if (!m_portLent) return;
  // A source made meanwhile (another input chosen) is open already.
  if (m_source && !m_source->IsOpened()) {
    ReopenPort();
    m_lastVarioTick = m_source->GetClock();
  }
  RestartWatches();
  m_portLent = false;
}

void CReaderThread::ReopenPort() {
  auto* nmea = dynamic_cast<CNmeaSource*>(m_source.get());
  const int32_t cycleEnd = nmea ? nmea->GetCycleEndType() : 0;
  m_source->Open(false);
  if (nmea) nmea->SetCycleEndType(cycleEnd);
}

void CReaderThread::RestartWatches() {
  const uint32_t now = plat::GetTickCount();
  m_lastFixTick = m_lastTakenTick = m_lastPortResetTick = now;
}

int CReaderThread::GetProgress() {
  std::lock_guard<std::recursive_mutex> guard(m_sourceLock);
  int percent = 0;
  if (m_source) m_source->GetProgress(percent);
  return percent;
}

void CReaderThread::SendCommand(const wchar_t* text) {
  std::lock_guard<std::recursive_mutex> guard(m_sourceLock);
  if (m_source) m_source->SendCommand(text);
}

SLineCounts CReaderThread::GetLineCounts() {
  std::lock_guard<std::recursive_mutex> guard(m_sourceLock);
  SLineCounts counts;
  if (const auto* nmea = dynamic_cast<const CNmeaSource*>(m_source.get())) {
    counts.sentences = nmea->GetSentenceCount();
    counts.dropped = nmea->GetDroppedLineCount();
  }
  return counts;
}

CGpsFix CReaderThread::GetCurrentFix() {
  std::lock_guard<std::recursive_mutex> guard(m_sourceLock);
  return m_currentFix;
}

bool CReaderThread::Write(const uint8_t* bytes, int length, bool viaLink, bool isSentence) {
  bool written = false;
  {
    std::lock_guard<std::mutex> guard(m_outputLock);
    written = m_output->Write(bytes, length);
  }
  if (m_outputOpen.load()) Wake();
  return written;
}

void CReaderThread::ServePauseRequests() {
  if (!m_source) return;
  if (m_pauseRequested.exchange(false)) m_source->Pause();
  if (m_resumeRequested.exchange(false)) m_source->Resume();
}

void CReaderThread::DrainOutput(std::vector<uint8_t>& out) {
  out.clear();
  std::lock_guard<std::mutex> guard(m_outputLock);
  if (m_sourceReopened.exchange(false) || m_output->GetAvailable() > reader::kMaxQueuedOutput) m_output->Reset();
  const int32_t queued = m_output->GetAvailable();
  m_outputOpen.store(m_source && m_source->IsOpened());
  if (!m_outputOpen.load() || queued == 0) return;
  out.resize(static_cast<size_t>(queued));
  int32_t count = 0;
  m_output->Read(out.data(), queued, &count);
  out.resize(static_cast<size_t>(count));
}

// Steps 5a-5e of a pass: true when a fix was taken.
bool CReaderThread::PollSource(SPass& pass, const std::vector<uint8_t>& out) {
  if (m_mode == reader::kPort) {
    const int32_t resetMs = GetInputSettings().lastFixResetMs;
    // Bytes waiting are a cycle on its way: a reopen would drop them.
    if (resetMs > 0 && !WatchesHeld() && !m_source->HasWaitingInput() &&
        TicksSince(m_lastPortResetTick) > m_pace.QuietLimit(static_cast<uint32_t>(resetMs))) {
      // Nothing for too long: the receiver may have been unplugged and back.
      ReopenPort();
      m_lastPortResetTick = plat::GetTickCount();
    }
  }
  if (!out.empty()) m_source->Write(out.data(), static_cast<int>(out.size()));
  m_processResult = m_source->Process();
  pass.polled = true;
  pass.inputBytes = m_closedSourceBytes + m_source->GetInputBytes();
  if (m_mode == reader::kIgcReplay || m_mode == reader::kNmeaReplay) SetReplayProgress(m_processResult);
  const uint32_t valueTick = m_source->GetClock();
  if (m_source->HasNewVario()) {
    m_fastVario = m_source->TakeVario();
    m_source->ClearNewVario();
    m_lastVarioTick = valueTick;
    pass.valuesChanged = true;
  } else if (m_fastVario != fix::kUnset && TickDiff(m_lastVarioTick, valueTick) > kVarioTimeoutMs) {
    m_fastVario = fix::kUnset;
    pass.valuesChanged = true;
  }
  pass.inputWaiting = m_source->HasWaitingInput();
  if (const auto* nmea = dynamic_cast<const CNmeaSource*>(m_source.get())) {
    const uint32_t lines = nmea->GetSentenceCount();
    pass.linesCame = lines != m_lastSentenceCount;
    m_lastSentenceCount = lines;
  }
  if (!m_source->GetFix(m_takenFix)) return false;
  const uint32_t now = plat::GetTickCount();
  m_pace.OnFix(now);
  m_lastTakenTick = m_lastPortResetTick = now;
  if (m_mode == reader::kPort) m_source->Poll();
  m_currentFix = m_takenFix;
  m_source->OnFixTaken();
  return true;
}

// Step 6 without a fix: false when the pass ends here (no synthetic fix due).
bool CReaderThread::HandleMissingFix(SPass& pass) {
  if (WatchesHeld()) return false;
  if (!m_noData && TicksSince(m_lastTakenTick) >= m_pace.QuietLimit(reader::kNoDataMs)) {
    m_noData = true;
    if (m_mode == reader::kPort) {
      const auto* port = dynamic_cast<const CPortSource*>(m_source.get());
      GetReaderServices().OnNoData(m_mode, port ? port->GetOpenError() : std::wstring());
    }
  }
  if (!m_noData || TicksSince(m_lastFixTick) < kSyntheticFixMs) return false;
  MakeSyntheticFix();
  pass.valuesChanged = true;
  return true;
}

void CReaderThread::MakeSyntheticFix() {
  const SInputSettings settings = GetInputSettings();
  m_currentFix.Clear();
  m_currentFix.quality = fix::kLastFix;
  m_currentFix.time = GetGpsTime();
  m_currentFix.latitude = settings.simLatitude;
  m_currentFix.longitude = settings.simLongitude;
  m_currentFix.gpsAltitude = LastKnownAltitude(settings);
  m_currentFix.geoidSeparation = 0.0;
  m_currentFix.groundSpeed = settings.simSpeed;
  m_currentFix.track = settings.simTrack;
  m_fastVario = fix::kUnset;
}

// A replay's fix between two recorded ones is shown, never processed: it
// takes what the flight computer made of the last recorded fix, with its own
// position, altitudes, speeds and directions.
void CReaderThread::MakeDisplayFix() {
  CGpsFix shown = m_processedFix;
  const CGpsFix& between = m_currentFix;
  shown.quality = between.quality;
  shown.time = between.time;
  shown.latitude = between.latitude;
  shown.longitude = between.longitude;
  shown.gpsAltitude = between.gpsAltitude;
  shown.pressureAltitude = between.pressureAltitude;
  shown.groundSpeed = between.groundSpeed;
  shown.track = between.track;
  shown.airspeed = between.airspeed;
  shown.heading = between.heading;
  if (between.vario != fix::kUnset) shown.vario = between.vario;
  const double altitude = between.pressureAltitude != fix::kUnset ? between.pressureAltitude : between.gpsAltitude;
  shown.navigationAltitude = altitude != fix::kUnset ? altitude + GetQnhCorrection() : fix::kUnset;
  shown.interpolated = true;
  m_currentFix = shown;
}

void CReaderThread::Step() {
  if (m_restartPending.exchange(false)) {
    std::lock_guard<std::recursive_mutex> guard(m_sourceLock);
    m_currentFix.Clear();
    m_fastVario = 0.0;
  }
  const bool refresh = m_refresh.exchange(false);
  SPass pass;
  bool accepted = false, displayOnly = false;
  if (!refresh) {
    bool haveFix = false;
    int32_t hold = 0;
    {
      std::unique_lock<std::recursive_mutex> guard(m_sourceLock);
      ServePauseRequests();
      DrainOutput(m_scratch);
      if (m_source && !m_portLent) pass.gotFix = PollSource(pass, m_scratch);
      if (pass.gotFix) {
        m_noData = false;
        haveFix = true;
      } else {
        haveFix = HandleMissingFix(pass);
      }
      hold = m_hold.load();
      if (haveFix) m_lastFixTick = plat::GetTickCount();
      if (haveFix && !(hold & reader::kHoldRequested)) {
        if (m_currentFix.interpolated) {
          displayOnly = true;
          MakeDisplayFix();
        } else {
          accepted = GetReaderServices().ProcessFix(m_currentFix, m_mode, m_previousFix);
          // A synthetic fix comes without a source when none could be made.
          if (m_source) GetInstrumentValues().ExpireStale(m_currentFix.flags, m_source->GetClock());
          if (accepted) m_processedFix = m_currentFix;
          if (accepted && m_currentFix.quality > fix::kBad) SyncClockToFix(m_currentFix.time, m_lastFixTick);
        }
      }
      if (hold & reader::kHoldRequested) m_hold.fetch_or(reader::kHoldAcknowledged);
    }
    if (!haveFix) {
      if (pass.valuesChanged) NotifyValue();
      SleepUntilInput(pass);
      return;
    }
  }
  if (pass.valuesChanged) NotifyValue();
  if (accepted || refresh || displayOnly) {
    CGpsFix copy = GetCurrentFix();
    if (accepted) GetReaderServices().OnAcceptedFix(copy);
    // Every fix reaches every listener, however much input waits behind it.
    NotifyFix();
  }
  SleepUntilInput(pass);
}

void CReaderThread::SleepUntilInput(const SPass& pass) {
  ++m_passes;
  if (pass.polled && !pass.inputWaiting) m_workedOffBytes = pass.inputBytes;
  if (!pass.inputWaiting) NotifyFixesEnd();
  // The next cycle is in already: work it off now, so a burst of traffic
  // sentences never holds the fixes back. No yield: the locks are free
  // between passes, and a replay at full speed would pay one a fix.
  if (pass.inputWaiting) return;
  // While nothing at all comes the next thing due is the fix made each
  // second: the program waiting for a missing receiver wakes seldom. A
  // refresh, output for the instruments or a pause wakes the pass at once;
  // an instrument that speaks without a fix keeps the ordinary pace.
  uint32_t wait = kIdlePassMs;
  if (m_noData && !pass.linesCame) {
    const uint32_t since = TicksSince(m_lastFixTick);
    wait = since < kSyntheticFixMs ? std::max(kSyntheticFixMs - since, kIdlePassMs) : kIdlePassMs;
  }
  SleepWhileRunning(this, wait);
}

void CReaderThread::NotifyValue() {
  const double value = m_fastVario.load();
  std::lock_guard<std::recursive_mutex> guard(m_listenerLock);
  for (size_t i = m_listeners.size(); i-- > 0;) m_listeners[i].listener->OnValue(value);
}

void CReaderThread::NotifyFix() {
  const CGpsFix fix = GetCurrentFix();
  std::lock_guard<std::recursive_mutex> guard(m_listenerLock);
  for (size_t i = m_listeners.size(); i-- > 0;) m_listeners[i].listener->OnFix(fix);
  m_fixesUnended = true;
}

void CReaderThread::NotifyFixesEnd() {
  if (!m_fixesUnended) return;
  m_fixesUnended = false;
  std::lock_guard<std::recursive_mutex> guard(m_listenerLock);
  for (size_t i = m_listeners.size(); i-- > 0;) m_listeners[i].listener->OnFixesEnd();
}
