/*
 * Talks to the instrument in text commands over a serial port and does the XON/XOFF flow control
 * itself. Open must identify the instrument before the flight reads agree to run. SendCommand
 * waits until the line is free, sends, and expects an XOFF; ReadLine then collects the answer and
 * notes the XON that frees the next command. Both draw on NextByte, so they share its buffer and
 * m_xon, which Reset puts back to their starting state.
 */
#include "drivers/halvex/link/HalvexLink.h"

#include <cstdio>
#include <optional>

#include "core/io/Strm.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/framework/text/TextFields.h"
#include "platform/os/thread/sync.h"

namespace halvex {

namespace {

constexpr uint8_t kXon = 0x11, kXoff = 0x13;
// Ends a line that brings no line feed; ReadLine returns what it has, and the rest follows as the
// next line.
constexpr size_t kLineLimit = 249;
// More than any instrument holds: a device that never ends is cut off.
constexpr uint32_t kMostFlightBytes = 16u << 20;
constexpr size_t kMostFlights = 1000;

const uint8_t* Bytes(const std::string& text) { return reinterpret_cast<const uint8_t*>(text.data()); }

}  // namespace

CHalvexLink::CHalvexLink() = default;

CHalvexLink::~CHalvexLink() {
  SetProgress(nullptr);
  Close();
}

// Leaves the port and the lists of records alone. m_xon starts as true, or the first command would
// wait for an XON that nothing has called for.
void CHalvexLink::Reset() {
  m_portText.clear();
  m_serial.clear();
  ClearCancel();
  m_identified = false;
  m_xon = true;
  m_pending.clear();
  m_pendingAt = 0;
}

// Hands out one byte and goes to the port only when the buffer is used up. A time-out gives 0 with
// got false; a port error empties the buffer and returns the negative code.
int CHalvexLink::NextByte(uint8_t& byte, bool& got, uint32_t waitMs) {
  got = false;
  if (m_pendingAt >= m_pending.size()) {
    m_pending.resize(512);
    m_pendingAt = 0;
    uint32_t n = 0;
    const int rc = m_port->Read(m_pending.data(), static_cast<uint32_t>(m_pending.size()), &n, waitMs);
    m_pending.resize(rc < 0 ? 0 : n);
    if (rc < 0) return rc;
  }
  if (m_pendingAt < m_pending.size()) {
    byte = static_cast<uint8_t>(m_pending[m_pendingAt++]);
    got = true;
  }
  return 0;
}

bool CHalvexLink::IsConnected() const { return m_port && m_port->IsOpen() && m_identified; }

// Returns a line once it has at least minimum bytes and ends in a line feed, or whatever has come
// when the line falls silent. A time-out is still 0, so callers must test for an empty line too;
// kErrNoAnswer comes back only when there is no port.
int CHalvexLink::ReadLine(std::string& line, size_t minimum, uint32_t timeoutMs) {
  line.clear();
  int rc = kErrNoAnswer;
  uint32_t limit = timeoutMs, since = plat::GetTickCount();
  while (m_port && line.size() < kLineLimit) {
    uint8_t byte = 0;
    bool got = false;
    rc = NextByte(byte, got, 10);
    if (rc < 0) break;
    if (!got) {
      if (plat::GetTickCount() - since >= limit) break;
      continue;
    }
    // The XON is kept out of the text, as it can arrive in the middle of a read.
    if (byte == kXon) {
      DrvLog("XON received");
      m_xon = true;
    } else {
      line += static_cast<char>(byte);
    }
    // From the first byte on, XON included, the allowed silence is a third: 1000 ms becomes 333
    // ms.
    limit = timeoutMs / 3;
    since = plat::GetTickCount();
    if (line.size() >= minimum && !line.empty() && line.back() == '\n') break;
  }
  if (!line.empty()) DrvLog("DEVICE->PC: %s", DrvHexDump(Bytes(line), line.size()).c_str());
  return rc;
}

// Gives 0 only when the instrument has confirmed the command with XOFF; m_xon is then false, and
// the next command waits until ReadLine has seen the XON.
int CHalvexLink::SendCommand(const std::string& sentence) {
  if (!m_xon) {
    DrvLog("SendCOMCommand: waiting for xon");
    const uint32_t start = plat::GetTickCount();
    std::string scratch;
    for (int waits = 0; !m_xon && plat::GetTickCount() - start < 60000; ++waits) {
      // Short waits are not shown. After 31 passes, about 3 s on a silent line, the percentage
      // runs and starts over at 100 passes; the callback's answer is also the host's chance to
      // cancel.
      if (waits > 30) ProgressPercent(waits % 100, 100);
      if (Cancelled()) return kErrCancelled;
      // Read only for its effect on m_xon; text that comes in meanwhile is dropped.
      if (ReadLine(scratch, 1, 100) < 0) break;
    }
  }
  if (!m_xon) {
    DrvLog("Error: Cannot send command %s to device now (xoff)", sentence.c_str());
    return kErrStillXoff;
  }
  const std::string line = WithChecksum(sentence) + "\r\n";
  uint32_t written = 0;
  const int rc = m_port ? m_port->Write(line.data(), static_cast<uint32_t>(line.size()), &written) : kErrNoXoff;
  DrvLog("PC->DEVICE: %s", DrvHexDump(Bytes(line), line.size()).c_str());
  if (rc != 0) {
    DrvLog("Error sending command to COM device: %s", sentence.c_str());
    return rc;
  }
  // The time the bytes need on the line.
  plat::Sleep(static_cast<uint32_t>(line.size() * 10000 / 57600 + 5));
  const uint32_t start = plat::GetTickCount();
  while (plat::GetTickCount() - start < 1000) {
    uint8_t byte = 0;
    bool got = false;
    if (NextByte(byte, got, 10) < 0) break;
    // Bytes ahead of the XOFF are dropped. Those behind it in the same chunk stay in m_pending, so
    // the start of the answer is not lost to ReadLine.
    if (got && byte == kXoff) {
      m_xon = false;
      return 0;
    }
  }
  DrvLog("Error: No XOFF after command %s", sentence.c_str());
  return kErrNoXoff;
}

int CHalvexLink::Open(const std::wstring& portDescription) {
  DrvLog("OWN XON/XOFF handling");
  Reset();
  // A port with the same description is used again; another description needs a new one.
  if (m_port && m_port->GetPortText() != portDescription) m_port.reset();
  if (!m_port) m_port = std::make_unique<CDrvPort>();
  DrvLog("Port open [%s]", DrvLogNarrow(portDescription).c_str());
  int rc = m_port->Open(portDescription);
  if (rc == 0) rc = Identify();
  if (rc != 0) {
    Reset();
    m_port->Close();
    return rc;
  }
  m_portText = portDescription;
  DrvLog("Device connected, successfully retrieved serial number");
  m_identified = true;
  return 0;
}

int CHalvexLink::Identify() {
  if (const int rc = SendCommand("$PBRSNP,*"); rc != 0) {
    DrvLog("  open: error sending id command through COM");
    return rc;
  }
  std::string answer;
  if (const int rc = ReadLine(answer, kIdentityLine, 1000); rc < 0) {
    DrvLog("  open: error receiving answer from COM device");
    return rc;
  }
  if (answer.empty()) {
    DrvLog("Timeout receiving answer from COM device");
    return kErrNoAnswer;
  }
  // Fields count from 1, the sentence name included: in "$X,a,b,c*hh" the pilot is "b" and the
  // serial "c*hh", which CutChecksum shortens to "c".
  const std::optional<std::string> pilot = GetField(answer, ',', 30, 3);
  std::optional<std::string> serial = GetField(answer, ',', 30, 4);
  if (!pilot || !serial) {
    DrvLog("Error parsing device serial number");
    return kErrParse;
  }
  CutChecksum(*serial);
  m_pilot = *pilot;
  m_serial = *serial;
  return 0;
}

int CHalvexLink::Close() {
  Reset();
  int rc = 0;
  if (m_port) m_port->Close();
  m_port.reset();
  return rc;
}

// Goes further than Close, which keeps the callback and the records that were read.
void CHalvexLink::Disconnect() {
  Close();
  SetProgress(nullptr);
  DeleteAllRecords(m_waypoints);
  DeleteAllRecords(m_routes);
  DeleteAllRecords(m_flights);
}

int CHalvexLink::ReadFlightList() {
  if (!IsConnected()) return kErrNotConnected;
  ClearCancel();  // a cancel of an operation before ends that one only
  SendCommand("$PBRTL,*");
  DrvLog("Sent request for flight/track list");
  DeleteAllRecords(m_flights);
  std::string line;
  for (;;) {
    if (const int rc = ReadLine(line, kFlightLine, 1000); rc < 0) {
      DrvLog("  RFL: error receiving answer from COM device");
      return rc;
    }
    // Silence ends the list, so an answer without flights gives an empty list and 0.
    if (line.empty()) break;
    auto rec = std::make_unique<CHalvexFlightRec>();
    // One line that cannot be parsed voids the whole list, so that no partial one is taken for
    // complete.
    if (ParseFlightLine(line, *rec) != 0 || m_flights.size() >= kMostFlights) {
      DrvLog("Error parsing track");
      DeleteAllRecords(m_flights);
      return kErrParse;
    }
    // Keeps the list sorted with the earliest take-off first; of two equal times the one received
    // later goes in front.
    const double takeoff = rec->Takeoff();
    auto at = m_flights.begin();
    while (at != m_flights.end() && (*at)->Takeoff() < takeoff) ++at;
    m_flights.insert(at, std::move(rec));
    if (Cancelled()) return kErrCancelled;
  }
  ClearCancel();
  return 0;
}

int CHalvexLink::ReadFlight(int track, CStrm& out) {
  if (!IsConnected()) return kErrNotConnected;
  ClearCancel();  // a cancel of an operation before ends that one only
  char command[32];
  // Track 7 is asked for as "$PBRTR,07*".
  snprintf(command, sizeof command, "$PBRTR,%02d*", track);
  SendCommand(command);
  // Whether or not its XOFF was seen, only the answer's own XON completes it.
  m_xon = false;
  DrvLog("Sent request for track %d", track);
  int result = 0;
  bool any = false;
  uint32_t total = 0;
  std::string line;
  for (;;) {
    if (const int rc = ReadLine(line, 1, 1000); rc < 0) {
      DrvLog(" RF: error receiving answer from COM device");
      result = rc;
      break;
    }
    if (line.empty()) break;
    any = true;
    // Zero bytes become blanks in place, so the length stays the same and the text holds no
    // terminators.
    for (char& c : line)
      if (c == 0) c = ' ';
    uint32_t written = 0;
    total += static_cast<uint32_t>(line.size());
    if (total > kMostFlightBytes || out.Write(line.data(), static_cast<uint32_t>(line.size()), &written) != 0 ||
        written != line.size()) {
      DrvLog(" RF: error receiving answer from COM device");
      // What was written before stays in out: after any non-zero result its content may be only
      // part of the flight.
      return kErrStream;
    }
    if (Cancelled()) return kErrCancelled;
  }
  if (!any) {
    DrvLog(" RF: no answer from COM device");
    return kErrNoAnswer;
  }
  // The instrument ends every answer with XON; silence before it is a line
  // that went quiet mid-flight, not the flight's end.
  if (result == 0 && !m_xon) {
    DrvLog(" RF: the answer ended without XON after %u bytes: incomplete", total);
    return kErrAnswerCut;
  }
  if (result == 0) ClearCancel();
  return result;
}

}  // namespace halvex
