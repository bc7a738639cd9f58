/*
 * Talks to the recorder over the serial link in short framed commands and keeps the last answer in
 * m_line, which the methods then parse. Opening a port runs a handshake that gets the recorder's
 * attention, reads the trace area start and checks the identity; if that fails, the port is closed
 * again. The trace list is fetched entry by entry, and deleting the traces or closing the port
 * marks it stale. Another ReadLine, directly or through a command that waits, overwrites m_line,
 * so an answer has to be used or copied first.
 */
#include "drivers/dolvin/link/DolvinLink.h"

#include <cstdio>

#include "drivers/framework/log/DrvLog.h"
#include "platform/os/thread/sync.h"

namespace {

constexpr int kErrCommand = -14;

// The prefix must be given in upper case, since only the text is folded.
bool StartsNoCase(const std::string& text, const char* prefix) {
  for (size_t i = 0; prefix[i]; ++i)
    if (i >= text.size() || std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

bool IsDRecorder(const std::string& answer) { return answer.size() >= 9 && answer[4] == 'D'; }

}  // namespace

CDolvinLink::CDolvinLink() = default;

CDolvinLink::~CDolvinLink() {
  SetProgress(nullptr);
  Close();
}

// Without a prompt the timeout is the longest silence between bytes; with one it limits the whole
// wait, and the prompt is repeated until the first byte arrives. A line ends at LF or at
// kReceiveSize characters. On timeout, cancel or read error the partial text is logged, then
// dropped.
bool CDolvinLink::ReadLine(uint32_t timeoutMs, char prompt) {
  m_line.clear();
  if (!IsOpen()) return false;
  bool ended = false;
  uint32_t since = EwTicks();
  while (!ended && m_line.size() < kReceiveSize) {
    if (Cancelled() || EwTicks() - since > timeoutMs) break;
    if (prompt && m_line.empty()) WriteByte(static_cast<uint8_t>(prompt));
    uint8_t byte = 0;
    const int n = ReadSome(&byte, 1, 10);
    if (n < 0) break;
    if (n == 0) continue;
    if (!prompt) since = EwTicks();
    m_line += static_cast<char>(byte);
    ended = byte == '\n';
  }
  DrvLog("DEVICE->PC: %s",
         DrvHexDump(reinterpret_cast<const uint8_t*>(m_line.data()), m_line.size()).c_str());
  const bool got = ended || m_line.size() >= kReceiveSize;
  if (!m_line.empty() && m_line.back() == '\n') m_line.pop_back();
  if (!m_line.empty() && m_line.back() == '\r') m_line.pop_back();
  if (!got) m_line.clear();
  return got;
}

// The check is the XOR of everything after '#': for "RID" 0x52 ^ 0x49 ^ 0x44 = 0x5F, so the frame
// is "#RID5F" and CR LF.
int CDolvinLink::BuildCommand(const char* name, const std::string& parameter, std::string& frame) {
  if (parameter.size() > 200) return kErrCommand;
  frame = std::string("#") + name + parameter;
  uint8_t check = 0;
  for (size_t i = 1; i < frame.size(); ++i) check ^= static_cast<uint8_t>(frame[i]);
  char tail[8];
  snprintf(tail, sizeof tail, "%02X\r\n", check);
  frame += tail;
  return 0;
}

// With waitAnswer false, m_line still holds the previous answer.
int CDolvinLink::SendCommand(const char* name, const std::string& parameter, bool waitAnswer) {
  std::string frame;
  if (!IsOpen() || BuildCommand(name, parameter, frame) != 0) return kErrCommand;
  DrvLogBytes("PC->DEVICE", reinterpret_cast<const uint8_t*>(frame.data()), frame.size());
  if (const int rc = Write(frame.data(), static_cast<uint32_t>(frame.size())); rc != 0) return rc;
  if (!waitAnswer) return 0;
  return ReadLine(200) ? 0 : kErrCommand;
}

int CDolvinLink::Open(const std::wstring& portText) {
  if (SamePort(portText)) return 0;
  Close();
  if (const int rc = OpenPort(portText); rc != 0) return rc;
  const int rc = OpenRecorder();
  if (rc != 0) Close();
  return rc;
}

int CDolvinLink::OpenRecorder() {
  if (SendCommand("RID", "", true) != 0 || !IsDRecorder(m_line)) {
    DrvLog("Sending # to device...");
    // One '#' goes out per read attempt, for at most 5 seconds, until a line comes back. Missing
    // "IO MODE" after that is no error in itself: the TAS and RID commands below decide.
    if (!ReadLine(5000, '#')) return -3;
    bool mode = StartsNoCase(m_line, "IO MODE");
    for (int i = 0; i < 10 && !mode; ++i) {
      mode = ReadLine(200) && StartsNoCase(m_line, "IO MODE");
      if (mode) break;
      DrvLog("WaitForIOMode ");
      WriteByte('#');
      WriteByte('\r');
      WriteByte('\n');
    }
  }
  const bool again = SendCommand("TAS", "", true) != 0;
  if (again) {
    // Reads away late lines until 200 ms of silence, so that the repeated TAS is not matched with
    // an old answer.
    while (ReadLine(200)) {
    }
    if (const int rc = SendCommand("TAS", "", true); rc != 0) return rc;
  }
  m_areaStart = 0;
  // Four decimal digits; a missing place or a non-digit counts 0, so "0512" gives 512 and "12"
  // gives 1200.
  for (size_t i = 0; i < 4; ++i) {
    const char c = i < m_line.size() ? m_line[i] : '0';
    m_areaStart = m_areaStart * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
  }
  DrvLog(again ? "TAS addr(2): %X" : "TAS addr(1): %X", m_areaStart);
  if (const int rc = SendCommand("RID", "", true); rc != 0) return rc;
  if (!m_line.empty()) {
    m_deviceText = std::wstring(m_line.begin(), m_line.end());
    DrvLog("Device detected: %s", m_line.c_str());
  }
  if (!IsDRecorder(m_line)) {
    DrvLog("ERR: Device not supported.");
    return -3;
  }
  return 0;
}

int CDolvinLink::Close() {
  ClosePort();
  m_deviceText.clear();
  ClearCancel();
  // m_traces keeps its entries, but the cleared flag makes ReadTrace fetch the list again.
  m_traceListValid = false;
  m_declarationRead = false;
  m_areaStart = 0;
  return 0;
}

int CDolvinLink::ReadTraceList() {
  if (!IsOpen()) return kDrvNotConnected;
  DrvLog("Reading trace list");
  m_traces.clear();
  m_traceListValid = false;
  int result = SendCommand("LST", "", true);
  if (result == 0) {
    const int count = CDolvinBytes::FromHex(m_line).Byte(0);
    DrvLog("  number of traces: %d", count);
    for (int i = 0; i < count; ++i) {
      if (Cancelled()) {
        result = kDrvCancelled;
        break;
      }
      // Each ACK asks for the next entry. If no line arrives, m_line is empty and the entry reads
      // as zeros, which TraceSize counts as 0 bytes.
      if (WriteByte(kEwAck) != 0) break;
      ReadLine(200);
      const CDolvinBytes entry = CDolvinBytes::FromHex(m_line);
      CDolvinTrace t;
      t.startPage = entry.Byte(0) & 7;
      t.startAddress = entry.Word(1) & 0x3FFF;
      t.endPage = entry.Byte(6) & 7;
      t.endAddress = entry.Word(7) & 0x3FFF;
      t.start = entry.DateTime(9);
      t.end = entry.DateTime(15);
      for (size_t b = 0; b < 23; ++b) t.raw.push_back(entry.Byte(b));
      m_traces.push_back(t);
      ProgressPercent(i + 1, count);
    }
    m_traceListValid = result == 0;
  }
  DrvLog("Trace list read, result = %d", result);
  ClearCancel();
  return result;
}

// Pages hold 16384 bytes. An end page below the start page means the trace ran over the end of the
// ring and went on at areaStart: from 7/0 to 0/1000 with areaStart 512 gives -113688 - 512 +
// 131072 = 16872, that is 16384 in page 7 plus 488 after the wrap.
int64_t CDolvinLink::TraceSize(const CDolvinTrace& t, int areaStart) {
  if (t.startPage == 0 && t.startAddress == 0 && t.endPage == 0 && t.endAddress == 0) return 0;
  const int64_t span = int64_t(t.endPage - t.startPage) * 16384 + t.endAddress - t.startAddress;
  return t.endPage < t.startPage ? span - areaStart + 131072 : span;
}

int CDolvinLink::DeleteAll() {
  if (!IsOpen()) return kDrvNotConnected;
  // Cleared before sending, so the list is read again even if the command fails.
  m_traceListValid = false;
  return SendCommand("CLR", "", true);
}

int CDolvinLink::SwitchOff() {
  if (!IsOpen()) return kDrvNotConnected;
  SendCommand("OFF", "", false);
  return 0;
}
