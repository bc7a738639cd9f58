/*
 * Speaks the adapter's escape protocol over a port's byte line and keeps track of whether an
 * adapter is there. Detect sends the identify command, feeds the bytes that come back to a scanner
 * and stores the outcome in the shared presence, which decides whether Write doubles escape bytes
 * and whether SendSpeed sends without force. Poll sends the keep-alive but reads no reply, so the
 * presence outlives its timeout only if MarkSign or a successful Detect renews it. Detect and Poll
 * share one probe timer, so a probe by either postpones the other's.
 */
#include "core/io/K6BtProtocol.h"

#include <cstring>

#include "core/thread/TickCount.h"
#include "platform/os/thread/sync.h"

namespace {
constexpr uint8_t kAnswer[] = {k6bt::kEscape, 0x00, 'K', '6', 'B', 't'};
constexpr int kSpeeds[] = {2400, 4800, 9600, 19200, 38400, 57600, 115200};
constexpr uint32_t kReadPauseMs = 5;
}  // namespace

char k6bt::SpeedDigit(int baud) {
  for (int i = 0; i < 7; ++i)
    if (kSpeeds[i] == baud) return static_cast<char>('0' + i);
  return 0;
}

std::vector<uint8_t> k6bt::Escape(const uint8_t* data, int length) {
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(length) + 4);
  // Data 0xA5 0x10 leaves as 0xA5 0xA5 0x10, so the adapter cannot take it for the identify
  // command.
  for (int i = 0; i < length; ++i) {
    out.push_back(data[i]);
    if (data[i] == kEscape) out.push_back(kEscape);
  }
  return out;
}

bool CK6BtAnswerScanner::Take(int count) {
  if (count > 0) m_fill += count;
  // With 20 bytes in the window, starts 0 to 8 are tested and the last 11 bytes are kept, so at
  // least 9 bytes are free for the next read. A count of 0 leaves the window as it was.
  int start = 0;
  // Only positions with the whole answer span received behind them count.
  for (; start + k6bt::kAnswerSpan <= m_fill; ++start)
    if (std::memcmp(m_window + start, kAnswer, sizeof kAnswer) == 0) return true;
  // The bytes searched are dropped; the last 11 stay for the next piece.
  const int keep = std::min(m_fill, k6bt::kAnswerSpan - 1);
  std::memmove(m_window, m_window + m_fill - keep, static_cast<size_t>(keep));
  m_fill = keep;
  return false;
}

bool CK6BtPresence::IsPresent() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_present;
}

void CK6BtPresence::MarkSign() {
  bool connected = false;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_lastSign = plat::GetTickCount();
    connected = !m_present;
    m_present = true;
  }
  // Log takes the same non-recursive lock, so it must be called after the guard's block has ended.
  if (connected) Log(L"K6Bt: connect");
}

void CK6BtPresence::Store(bool present) {
  if (present) {
    MarkSign();
    return;
  }
  std::lock_guard<std::mutex> guard(m_lock);
  m_present = false;
}

void CK6BtPresence::Expire() {
  bool lost = false;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    // The 21000 ms outlast two probe intervals of 10000 ms, so one unanswered probe does not end
    // the presence.
    lost = m_present && TicksSince(m_lastSign) > k6bt::kPresenceMs;
    if (lost) m_present = false;
  }
  if (lost) Log(L"K6Bt: disconnect");
}

void CK6BtPresence::SetLog(LogFn log) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_log = std::move(log);
}

void CK6BtPresence::Log(const std::wstring& line) const {
  LogFn log;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    // The function is copied under the lock and called outside it, so it may itself use this
    // object without a deadlock.
    log = m_log;
  }
  if (log) log(line);
}

// The timer starts 10001 ms in the past, so the first Detect or Poll is already due.
CK6BtAdapter::CK6BtAdapter(CK6BtLine& line, CK6BtPresence& presence)
    : m_line(line), m_presence(presence), m_probeTick(plat::GetTickCount() - k6bt::kProbeIntervalMs - 1) {}

void CK6BtAdapter::ResetProbe() { m_probeTick = plat::GetTickCount() - k6bt::kProbeIntervalMs - 1; }

bool CK6BtAdapter::Detect() {
  if (TicksSince(m_probeTick) <= k6bt::kProbeIntervalMs) return m_presence.IsPresent();
  m_presence.Log(L"K6Bt: check");
  const uint8_t identify[] = {k6bt::kEscape, k6bt::kIdentify};
  bool found = false;
  if (!m_line.WriteRaw(identify, 2)) {
    m_presence.Log(L"  GETID write failed");
  } else {
    // From here the tick times the wait for the answer; it is set again after the wait, so the
    // next interval counts from the end of this probe.
    m_probeTick = plat::GetTickCount();
    CK6BtAnswerScanner scanner;
    while (!found && TicksSince(m_probeTick) < k6bt::kDetectMs) {
      const int count = m_line.ReadRaw(scanner.GetFree(), scanner.GetRoom());
      if (count < 0) break;
      found = scanner.Take(count);
      if (!found) plat::Sleep(kReadPauseMs);
    }
  }
  m_probeTick = plat::GetTickCount();
  // A failed write, a failed line and a timeout all end here with false, which clears the presence
  // at once for every port that shares it.
  m_presence.Store(found);
  m_presence.Log(found ? L"  present: 1" : L"  present: 0");
  return found;
}

bool CK6BtAdapter::SendSpeed(int baud, bool force) {
  const char digit = k6bt::SpeedDigit(baud);
  // The digit for 2400 baud is the character '0', which is not zero, so only an unlisted rate is
  // refused here.
  if (!digit || !(force || m_presence.IsPresent())) return false;
  m_presence.Log(L"K6Bt: set speed to " + std::to_wstring(baud) + L" (" + std::to_wstring(force ? 1 : 0) + L")");
  const uint8_t command[] = {k6bt::kEscape, static_cast<uint8_t>(digit)};
  if (m_line.WriteRaw(command, 2)) return true;
  m_presence.Log(L"  SETBAUDWAIT failed");
  return false;
}

bool CK6BtAdapter::Poll() {
  m_presence.Expire();
  if (TicksSince(m_probeTick) > k6bt::kProbeIntervalMs) {
    m_presence.Log(L"K6Bt: async check");
    const uint8_t keepAlive[] = {k6bt::kEscape, k6bt::kKeepAlive};
    if (!m_line.WriteRaw(keepAlive, 2)) m_presence.Log(L"  GETIDNMEA write failed");
    // The timer restarts even after a failed write, so the next attempt waits a full interval.
    m_probeTick = plat::GetTickCount();
  }
  return m_presence.IsPresent();
}

bool CK6BtAdapter::Write(const uint8_t* data, int length) {
  if (!m_presence.IsPresent()) return m_line.WriteRaw(data, length);
  const std::vector<uint8_t> escaped = k6bt::Escape(data, length);
  return m_line.WriteRaw(escaped.data(), static_cast<int>(escaped.size()));
}
