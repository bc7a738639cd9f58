// The thread object: commands handed over and waited for, cancel, the step
// of the thread, the uploads and the progress reports.
#include <algorithm>
#include <chrono>

#include "core/text/FormatText.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/log/DrvLogHold.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/tessar/link/TesDevThread.h"

namespace tessar {

std::string CommandName(int command) {
  static const char* const kNames[] = {"cmdNoChange", "cmdIdle", "cmdOpen", "cmdClose", "cmdReadWaypoints",
                                       "cmdWriteWaypoints", "cmdReadRoutes", "cmdWriteRoutes", "cmdReadTracks",
                                       "cmdWriteTracks", "cmdGetWP", "cmdGetRoute", "cmdGetTrack", "cmdShutDown"};
  if (command >= 0 && command <= cmdShutDown) return kNames[command];
  return FormattedText("Unknown command: %d", command);
}

CTesDevThread::CTesDevThread() : CDrvWorkerThread(L"TesDev", 0, 3) {
  std::fill(std::begin(m_packetIds), std::end(m_packetIds), -1);
  std::fill(std::begin(m_commandIds), std::end(m_commandIds), -1);
}

CTesDevThread::~CTesDevThread() {
  Stop();
  CloseLink();
}

std::wstring CTesDevThread::ProductDescription() const {
  Hold hold(m_lock);
  return m_description;
}

std::wstring CTesDevThread::UnitIdText() const {
  Hold hold(m_lock);
  return m_unitIdText;
}

void CTesDevThread::Touch() {
  Hold hold(m_lock);
  m_activity = plat::GetTickCount();
}

bool CTesDevThread::CancelRequested() {
  Hold hold(m_lock);
  return m_cancel;
}

namespace {

// The critical section as a lock a condition variable can release.
struct Held {
  plat::CriticalSection& section;
  void lock() { section.Enter(); }
  void unlock() { section.Leave(); }
};

// Waits until the command state is idle, the cancel flag is seen (when asked)
// or nothing moved for the time-out, looking every 50 ms and when the state
// changes. Returns with the lock held.
bool WaitForIdle(plat::CriticalSection& lock, std::condition_variable_any& changed, const int& command,
                 const bool& cancel, uint32_t& activity, uint32_t timeoutMs, bool stopOnCancel) {
  lock.Enter();
  activity = plat::GetTickCount();
  Held held{lock};
  while (true) {
    if (command == cmdIdle) return true;
    if (stopOnCancel && cancel) return false;
    if (plat::GetTickCount() - activity > timeoutMs) {
      DrvLog("WARNING: WaitForIdle timeout");
      return false;
    }
    changed.wait_for(held, std::chrono::milliseconds(50));
  }
}

}  // namespace

int CTesDevThread::DoCommand(Command command, uint32_t timeoutMs) {
  DrvLog("DoCommand: %s", CommandName(command).c_str());
  if (!WaitForIdle(m_lock, m_stateChanged, m_command, m_cancel, m_activity, 5000, true)) {
    m_lock.Leave();
    DrvLog("DoCommand failed, thread not idle");
    return kErrNotIdle;
  }
  m_command = command;
  m_lock.Leave();
  int result = kErrCommandTimeout;
  int shown = command;
  if (WaitForIdle(m_lock, m_stateChanged, m_command, m_cancel, m_activity, timeoutMs, true)) {
    result = m_result;
  } else {
    DrvLog("DoCommand failed, command did not complete");
    shown = cmdIdle;
  }
  m_lock.Leave();
  DrvLog("DoCommand done: %s, timeout = %d, result = %d", CommandName(shown).c_str(), static_cast<int>(timeoutMs),
         result);
  return result;
}

void CTesDevThread::Cancel() {
  DrvLog("WARNING: Canceling...");
  {
    Hold hold(m_lock);
    m_cancel = true;
  }
  if (WaitForIdle(m_lock, m_stateChanged, m_command, m_cancel, m_activity, 60000, false)) m_cancel = false;
  m_lock.Leave();
  DrvLog("  Cancel done");
}

void CTesDevThread::SetSettings(const Settings& settings) {
  Hold hold(m_lock);
  m_newSettings = settings;
  m_settingsChanged = true;
}

void CTesDevThread::SetProgress(DrvProgressCallback callback) {
  Hold hold(m_lock);
  m_callback = callback;
}

int CTesDevThread::Progress(int value, int code) {
  DrvProgressCallback callback;
  {
    Hold hold(m_lock);
    callback = m_callback;
  }
  if (!callback) return 0;
  // The third argument is left unset, as hosts read only the first two.
  const int answer = callback(value, code, 0);
  if (answer == kDrvCancelled) {
    Hold hold(m_lock);
    m_cancel = true;
  }
  return answer;
}

void CTesDevThread::ProgressPercent(int done, int total) {
  Progress(total ? static_cast<int>(int64_t(done) * 100 / total) : 100, kProgressStep);
}

void CTesDevThread::ProgressReceived(int count) {
  Touch();
  m_received = count;
  ProgressPercent(count, m_planned);
}

void CTesDevThread::ProgressSent(int count) {
  Touch();
  m_sent = count;
  ProgressPercent(count, m_plannedSends);
}

void CTesDevThread::DrvStep() {
  // Bytes end the wait at once; an idle link passes a hundred times a second.
  ReadPort(10);
  int state, next = cmdNoChange;
  bool cancel;
  {
    Hold hold(m_lock);
    state = m_command;
    cancel = m_cancel;
    if (m_settingsChanged) m_settings = m_newSettings;
    m_settingsChanged = false;
  }
  if (cancel && state != cmdIdle) {
    next = cmdIdle;
    if (m_received < m_planned) {
      SendCommand(kCmdAbort, false);
      ProgressReceived(m_planned);
    }
    Hold hold(m_lock);
    m_result = kDrvCancelled;
    state = cmdIdle;
  }
  int result = 0;
  bool ran = true;
  switch (state) {
    case cmdOpen: result = OpenLink(), next = cmdIdle; break;
    case cmdClose: result = CloseLink(), next = cmdIdle; break;
    case cmdReadWaypoints: result = Request(kCmdWaypoints), next = cmdGetWP; break;
    case cmdWriteWaypoints: result = SendWaypoints(), next = cmdIdle; break;
    case cmdReadRoutes: result = Request(kCmdRoutes), next = cmdGetRoute; break;
    case cmdWriteRoutes: result = SendRoutes(), next = cmdIdle; break;
    case cmdReadTracks: result = Request(kCmdTracks), next = cmdGetTrack; break;
    case cmdWriteTracks: result = kDrvNotProvided, next = cmdIdle; break;
    case cmdShutDown: result = TurnOff(), next = cmdIdle; break;
    default: ran = false; break;
  }
  if (ran) {
    Hold hold(m_lock);
    m_result = result;
  }
  // What came while a command ran; the wait above read the line just now otherwise.
  if (ran) ReadPort(0);
  ProcessReceived(next);
  // Before the host may see the command end and log after it.
  DrvLogFlushHeld();
  if (next != cmdNoChange) {
    Hold hold(m_lock);
    m_command = next;
    m_replyId = -1;
    m_replyKind = -1;
    m_cancel = false;
    m_resends = 0;
    m_stateChanged.notify_all();
  }
}

int CTesDevThread::Request(int command) {
  return SendCommand(command, true) ? 0 : kErrRequest;
}

int CTesDevThread::TurnOff() {
  return SendCommand(kCmdPowerOff, false) ? 0 : kErrRequest;
}

namespace {
std::vector<uint8_t> U16Bytes(int v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }
}  // namespace

// The end of an upload: transfer complete (abort when cancelled), whatever
// the loop's result, and the progress to its end.
int CTesDevThread::FinishUpload(int command, bool cancelled, int result) {
  if (!cancelled) SendData(kPktXferComplete, U16Bytes(m_commandIds[command]));
  else SendCommand(kCmdAbort, false);
  ProgressSent(m_plannedSends);
  return result;
}

int CTesDevThread::SendWaypoints() {
  if (m_txWaypoints.empty()) return 0;
  m_plannedSends = static_cast<int>(m_txWaypoints.size());
  m_sent = 0;
  if (!SendData(kPktRecords, U16Bytes(m_plannedSends))) return kErrRequest;
  int result = 0;
  bool cancelled = false;
  std::vector<uint8_t> record;
  for (const auto& wp : m_txWaypoints) {
    if (CancelRequested()) {
      result = kDrvCancelled, cancelled = true;
      break;
    }
    if (!EncodeWaypointRecord(*wp, m_protocols.wpType, m_settings.showNames, record)) {
      result = kErrNotEncodable;
      break;
    }
    int length = 0;
    if (BuildPacket(kPktWaypoint, record.data(), static_cast<int>(record.size()), length) &&
        !SendPacket(length, true)) {
      result = kErrNotAcknowledged;
      break;
    }
    ProgressSent(m_sent + 1);
  }
  return FinishUpload(kCmdWaypoints, cancelled, result);
}

namespace {
// Passes of one route before its upload is given up as uncertain.
constexpr int kRoutePasses = 3;
}  // namespace

// One route from its header. An acknowledgement names only the packet's
// type, so a point or link written again after its wait may have reached the
// receiver twice: `repeated` tells. A header written again only starts its
// route afresh on the receiver (a route a number).
bool CTesDevThread::SendRoute(const CTessarRoute& route, int number, bool links, int& result, bool& repeated) {
  std::vector<uint8_t> record;
  const auto send = [&](bool encoded, int index) {
    if (!encoded) {
      result = kErrNotEncodable;
      return false;
    }
    int length = 0;
    m_writes = 0;
    if (BuildPacket(index, record.data(), static_cast<int>(record.size()), length) && !SendPacket(length, true)) {
      result = kErrNotAcknowledged;
      return false;
    }
    return true;
  };
  repeated = false;
  if (!send(EncodeRouteHeaderRecord(route, m_protocols.rtHdrType, number, record), kPktRouteHeader)) return false;
  ProgressSent(m_sent + 1);
  for (size_t k = 0; k < route.points.size(); ++k) {
    if (!send(EncodeWaypointRecord(*route.points[k], m_protocols.rtType, m_settings.showNames, record),
              kPktRouteWaypoint))
      return false;
    repeated = repeated || m_writes > 1;
    ProgressSent(m_sent + 1);
    if (links && k + 1 < route.points.size()) {
      const CTessarRouteLink* link = k < route.links.size() ? route.links[k].get() : nullptr;
      if (!send(EncodeRouteLinkRecord(link, m_protocols.rtLinkType, static_cast<int>(k) + 1, record), kPktRouteLink))
        return false;
      repeated = repeated || m_writes > 1;
    }
  }
  return true;
}

int CTesDevThread::SendRoutes() {
  if (m_txRoutes.empty()) return 0;
  const bool links = m_protocols.route == 201 && m_protocols.rtLinkType != -1;
  m_plannedSends = 0;
  for (const auto& route : m_txRoutes) {
    const int n = static_cast<int>(route->points.size());
    m_plannedSends += 1 + (links && n >= 2 ? 2 * n - 1 : n);
  }
  m_sent = 0;
  if (!SendData(kPktRecords, U16Bytes(m_plannedSends))) return kErrRequest;
  int result = 0;
  bool cancelled = false;
  int number = 0;
  for (const auto& route : m_txRoutes) {
    ++number;
    if (CancelRequested()) {
      result = kDrvCancelled, cancelled = true;
      break;
    }
    const int before = m_sent;
    for (int pass = 1;; ++pass) {
      bool repeated = false;
      if (!SendRoute(*route, number, links, result, repeated) || !repeated) break;
      if (pass == kRoutePasses) {
        DrvLog("ERROR: route %d: a point went twice in each of %d passes", number, kRoutePasses);
        result = kErrNotAcknowledged;
        break;
      }
      // The header is acknowledged only after every older acknowledgement.
      DrvLog("WARNING: route %d sent again from its header, a point may have come twice", number);
      m_sent = before;
    }
    if (result != 0) break;
  }
  return FinishUpload(kCmdRoutes, cancelled, result);
}

}  // namespace tessar
