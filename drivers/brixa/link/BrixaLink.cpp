/*
 * Drives the recorder's terminal menu with single characters and gathers its answers as lines.
 * Received bytes collect in one buffer, from which TakeLine cuts lines for ReadLine; MenuCommand
 * builds on that, and the other operations on MenuCommand. Trace table, serial number and last
 * trace are cached until Close or a deletion makes them stale.
 */
#include "drivers/brixa/link/BrixaLink.h"

#include <algorithm>
#include <cstring>

#include "drivers/framework/exports/Cp1252.h"
#include "drivers/framework/log/DrvLog.h"
#include "platform/os/thread/sync.h"

namespace {
constexpr const wchar_t* kMainMenu = L"EW Barograph - Main Menu";
}

CBrixaLink::CBrixaLink() : m_receive(kReceiveSize + 10) {}

CBrixaLink::~CBrixaLink() {
  SetProgress(nullptr);
  Close();
}

void CBrixaLink::Pause(int ms) { plat::Sleep(static_cast<uint32_t>(ms)); }

int CBrixaLink::Open(const std::wstring& portText) {
  if (SamePort(portText)) return 0;
  // Close also drops the cached serial number and trace list, which may belong to another
  // recorder.
  Close();
  if (const int rc = OpenPort(portText); rc != 0) return rc;
  if (ShowMainMenu(2000)) {
    DrvLog("Device connected");
    return 0;
  }
  DrvLog("Cannot display main menu");
  Close();
  return -3;
}

int CBrixaLink::Close() {
  ClosePort();
  m_serial.clear();
  ClearCancel();
  m_traceListValid = false;
  m_serialByXmodem = false;
  m_lastTrace = -1;
  m_count = 0;
  return 0;
}

// A line up to '\n' (without a '\r' before it) out of the buffer; a full
// buffer without one is a line as a whole.
bool CBrixaLink::TakeLine(std::wstring& out) {
  uint8_t* begin = m_receive.data();
  uint8_t* newline = static_cast<uint8_t*>(std::memchr(begin, '\n', static_cast<size_t>(m_count)));
  if (!newline && m_count < kReceiveSize) return false;
  size_t length = newline ? static_cast<size_t>(newline - begin) : static_cast<size_t>(m_count);
  // The line feed is used up but not returned: of "AB\r\nCD", 4 bytes are used, "AB" is returned
  // and "CD" moves to the front.
  const size_t used = newline ? length + 1 : length;
  if (newline && length > 0 && begin[length - 1] == '\r') --length;
  out = Cp1252ToWide(std::string_view(reinterpret_cast<const char*>(begin), length));
  std::memmove(begin, begin + used, static_cast<size_t>(m_count) - used);
  m_count -= static_cast<int>(used);
  return true;
}

bool CBrixaLink::ReadLine(std::wstring& out, int timeoutMs) {
  out.clear();
  if (!IsOpen()) return false;
  bool got = false;
  uint32_t last = EwTicks();
  for (;;) {
    if ((got = TakeLine(out))) break;
    if (Cancelled() || EwTicks() - last > static_cast<uint32_t>(timeoutMs)) break;
    const int n = ReadSome(m_receive.data() + m_count, static_cast<uint32_t>(kReceiveSize - m_count), 10);
    if (n < 0) break;
    // The timeout runs from the last byte received, not from the call, so a slow line is not cut
    // off while bytes keep coming.
    if (n > 0) last = EwTicks();
    m_count += n;
  }
  DrvLog("DEVICE->PC: %s", DrvLogNarrow(out).c_str());
  return got;
}

// A command of 0 sends nothing and only collects an answer already on its way. The answer ends
// after about 200 ms without a byte; no line at all counts as failure.
bool CBrixaLink::MenuCommand(char command) {
  if (command) {
    if (WriteByte(static_cast<uint8_t>(command)) != 0) return false;
    DrvLog("PC->DEVICE: %c", command);
  }
  m_lines.clear();
  Pause(100);
  m_count = 0;
  std::wstring line;
  while (static_cast<int>(m_lines.size()) < kMaxAnswerLines && ReadLine(line, 200)) m_lines.push_back(line);
  return !m_lines.empty();
}

bool CBrixaLink::ShowMainMenu(int timeMs) {
  const uint32_t start = EwTicks();
  do {
    // A recorder that stays silent ends the search at once; only an answer without the menu
    // heading is followed by another try.
    if (!MenuCommand('0')) return false;
    for (const std::wstring& line : m_lines)
      if (line.rfind(kMainMenu, 0) == 0) return true;
  } while (EwTicks() - start < static_cast<uint32_t>(timeMs));
  return false;
}

int CBrixaLink::DeleteTraces() {
  if (!m_traceListValid) {
    if (const int rc = ReadTraceList(); rc != 0) {
      DrvLog("DeleteTracks: not connected (cannot read track list)");
      return rc;
    }
  }
  int count = static_cast<int>(m_traces.size());
  double duration = 0;
  // The limit is five minutes as a fraction of a day. If it applies, 4 traces give 3 rounds of
  // deletion.
  if (!m_serialByXmodem && FindShortestTrace(duration) == 0 && duration < 5.0 / 1440.0 && count > 0) {
    DrvLog("DeleteTracks: leaving first track on device (for serial number)");
    --count;
  }
  if (ShowMainMenu(2000)) {
    for (int i = 0; i < count; ++i) {
      if (!MenuCommand('3') || WriteByte('Y') != 0) break;
    }
  }
  // Deleting shifts the trace indexes, so neither the table nor the last trace read may be reused.
  m_traceListValid = false;
  m_lastTrace = -1;
  return 0;
}

int CBrixaLink::SwitchOff() {
  if (!ShowMainMenu(2000)) return kDrvNotConnected;
  WriteByte('O');
  return 0;
}
