/*
 * Opens a termios line from a port text, sets it up and moves bytes over it with bounded waits.
 * Open holds the reader, has OpenLine resolve the device and apply the settings, then lets the
 * reader go and, on an adapter port, sends the speed. Writes end in WriteRaw, after escaping while
 * an adapter is present. Reads come from the queue when a reader exists, else straight from
 * ReadLine; on a threaded port both the reader and a waiting read fill the queue through
 * LineToQueue, under m_lineLock.
 */
#include "drivers/framework/port/DrvPort.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cwchar>
#include <cwctype>
#include <vector>

#include "core/io/K6BtProtocol.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvReceiveQueue.h"
#include "drivers/framework/port/DrvSerialThread.h"
#include "platform/os/registry/registry.h"
#include "platform/os/system/line_speed.h"
#include "platform/os/text/text.h"

namespace {

// B0 doubles as the answer for a rate without a constant here. ApplySettings tests for it and does
// not pass it on, since termios takes B0 as a request to hang up.
speed_t SpeedOf(int baud) {
  switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return B0;
  }
}

// Rates of receivers and recorders that termios does not name.
bool IsUnnamedRate(int baud) { return baud == 14400 || baud == 28800; }

// Skips one leading comma and keeps empty fields, so positions hold: ",N,8,1" gives N, 8 and 1,
// and ",,7" gives an empty field and 7. An empty text gives one empty field.
std::vector<std::wstring> SplitFields(const std::wstring& rest) {
  std::vector<std::wstring> fields;
  size_t start = rest.empty() || rest[0] != L',' ? 0 : 1;
  while (start <= rest.size()) {
    const size_t comma = rest.find(L',', start);
    fields.push_back(rest.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
    if (comma == std::wstring::npos) break;
    start = comma + 1;
  }
  return fields;
}

// "KBT5:" is the line of "COM5:".
bool IsAdapterName(const std::wstring& name) {
  return name.size() > 4 && std::towupper(name[0]) == L'K' && std::towupper(name[1]) == L'B' &&
         std::towupper(name[2]) == L'T';
}
}  // namespace

// Empty or absent fields mean no parity, eight data bits and one stop bit; fields past the third
// are ignored. ",E,7,2" gives PARENB, CS7 and CSTOPB. On false, cflag may already hold some of the
// bits, so the caller must not use it.
bool ParseLineSettings(const std::wstring& rest, uint32_t& cflag) {
  const std::vector<std::wstring> fields = SplitFields(rest);
  const auto field = [&](size_t i) { return i < fields.size() ? fields[i] : std::wstring(); };
  cflag = 0;
  const std::wstring parity = field(0), data = field(1), stop = field(2);
  switch (parity.empty() ? L'N' : std::towupper(parity[0])) {
    case L'N': break;
    case L'E': cflag |= PARENB; break;
    case L'O': cflag |= PARENB | PARODD; break;
    // CMSPAR makes the parity bit constant: 1 (mark) with PARODD, 0 (space) without it.
    case L'M': cflag |= PARENB | PARODD | CMSPAR; break;
    case L'S': cflag |= PARENB | CMSPAR; break;
    default: return false;
  }
  const int bits = data.empty() ? 8 : static_cast<int>(std::wcstol(data.c_str(), nullptr, 10));
  switch (bits) {
    case 5: cflag |= CS5; break;
    case 6: cflag |= CS6; break;
    case 7: cflag |= CS7; break;
    case 8: cflag |= CS8; break;
    default: return false;
  }
  // termios has a single flag for more than one stop bit, so 1.5 and 2 share it.
  if (stop == L"2" || stop == L"1.5") cflag |= CSTOPB;
  else if (!stop.empty() && stop != L"1") return false;
  return true;
}

CK6BtPresence& DrvK6BtPresence() {
  // An object, not a pointer: the library can be unloaded and loaded again.
  static CK6BtPresence presence;
  // Initialised once, after presence, so the log callback is attached before the first caller gets
  // the object.
  static const bool logging = [] {
    presence.SetLog([](const std::wstring& line) { DrvLog("%s", DrvLogNarrow(line).c_str()); });
    return true;
  }();
  (void)logging;
  return presence;
}

// The port's own bytes, below the adapter's escaping.
class CDrvPort::CLine : public CK6BtLine {
 public:
  explicit CLine(CDrvPort& port) : m_port(port) {}
  // Goes past CDrvPort::Write, which would double the 0xA5 bytes in what the adapter itself is
  // sent.
  bool WriteRaw(const uint8_t* data, int length) override {
    uint32_t written = 0;
    return m_port.WriteRaw(data, static_cast<uint32_t>(length), &written) == 0;
  }
  // Timeout 0 takes only what is already there: 0 means nothing yet, -1 an error. On a threaded
  // port the bytes come through the queue.
  int ReadRaw(uint8_t* buffer, int max) override {
    uint32_t got = 0;
    return m_port.Read(buffer, static_cast<uint32_t>(max), &got, 0) == 0 ? static_cast<int>(got) : -1;
  }

 private:
  CDrvPort& m_port;
};

// A registry entry wins over the COMn rule and is looked up without the colon. With no entry
// "COM5:" gives /dev/ttyS4, while COM0 gives an empty string.
std::string ResolveDrvPortDevice(const std::wstring& portName) {
  std::wstring name = portName;
  if (!name.empty() && name.back() == L':') name.pop_back();
  if (name.empty()) return {};
  plat::RegKey key;
  std::wstring device;
  if (key.Open(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Ports") == plat::kRegOk &&
      key.QueryString(name, device) == plat::kRegOk && !device.empty())
    return plat::WideToUtf8(device);
  if (name.size() > 3 && (name.compare(0, 3, L"COM") == 0)) {
    int number = std::wcstol(name.c_str() + 3, nullptr, 10);
    if (number > 0) return "/dev/ttyS" + std::to_string(number - 1);
  }
  return {};
}

// "COM1:19200,N,8,1" gives "COM1:", 19200 and ",N,8,1"; rest keeps its leading comma so the parts
// can be joined again. Without digits after the colon baud is 0, which ApplySettings refuses.
bool SplitPortText(const std::wstring& portText, std::wstring& name, int& baud, std::wstring& rest) {
  size_t colon = portText.find(L':');
  if (colon == std::wstring::npos) return false;
  name = portText.substr(0, colon + 1);
  std::wstring tail = portText.substr(colon + 1);
  size_t comma = tail.find(L',');
  rest = comma == std::wstring::npos ? std::wstring() : tail.substr(comma);
  baud = std::wcstol(tail.c_str(), nullptr, 10);
  return true;
}

// m_line is declared before m_adapter, so it exists when the adapter is handed a reference to it,
// and it is destroyed after the adapter.
CDrvPort::CDrvPort(int bufferSize)
    : m_line(std::make_unique<CLine>(*this)),
      m_adapter(std::make_unique<CK6BtAdapter>(*m_line, DrvK6BtPresence())),
      m_queue(bufferSize <= 0 ? std::make_unique<CDrvReceiveQueue>() : nullptr) {}

CDrvPort::~CDrvPort() { Close(); }

// The reader ends first, so it cannot poll a descriptor number that was closed and perhaps given
// out again, and nothing refills the queue after it is cleared.
void CDrvPort::Close() {
  StopReader();
  CloseLine();
  if (m_queue) m_queue->Clear();
}

void CDrvPort::CloseLine() {
  // The exchange gives the descriptor to one caller, so it is closed once, and IsOpen is false
  // before close runs.
  const int fd = m_fd.exchange(-1);
  if (fd >= 0) close(fd);
}

void CDrvPort::HoldReader() {
  // A pass ends within its idle wait; one that does not is given up.
  if (m_reader && !m_reader->HoldSteps(1000)) StopReader();
}

// Runs with the reader held or absent, so the clearing cannot hit bytes it has just read from the
// new line. If a new reader fails to start, m_reader is emptied again and Read falls back to
// ReadLine.
void CDrvPort::StartReader() {
  if (!m_queue) return;
  m_queue->Clear();
  if (m_reader) {
    m_reader->ReleaseSteps();
    return;
  }
  m_reader = std::make_unique<CDrvSerialThread>(*this, *m_queue);
  if (m_reader->Start() < 0) {
    m_reader.reset();
    return;
  }
  DrvLog("Serial thread created");
}

void CDrvPort::StopReader() { StopAndFreeWorker(m_reader); }

int CDrvPort::ApplySettings(int baud, const std::wstring& rest) {
  struct termios tio {};
  uint32_t line = 0;
  if (!ParseLineSettings(rest, line) || tcgetattr(m_fd, &tio) != 0) return kPortSetStateFailed;
  cfmakeraw(&tio);
  // The size bits must be cleared before the new ones are ORed in: cfmakeraw has set CS8, and CS7
  // on top of it would still read as CS8.
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
  tio.c_cflag |= CLOCAL | CREAD | line;
  tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
  // With both at zero a read returns at once with what is there, even nothing; the waiting is done
  // by poll.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  // A rate termios has no name for is set by its number once the rest is in place.
  const bool named = SpeedOf(baud) != B0;
  if (!named && !IsUnnamedRate(baud)) return kPortSetStateFailed;
  // For 14400 the line is first set to B38400 and SetLineSpeed then gives the real number. The
  // order matters, as a later tcsetattr would put B38400 back.
  const speed_t speed = named ? SpeedOf(baud) : B38400;
  if (cfsetispeed(&tio, speed) != 0 || cfsetospeed(&tio, speed) != 0) return kPortSetStateFailed;
  if (tcsetattr(m_fd, TCSANOW, &tio) != 0) return kPortSetStateFailed;
  if (!named && !plat::SetLineSpeed(m_fd, baud)) return kPortSetStateFailed;
  return 0;
}

// A reopen (another rate) keeps the reader, held off the line meanwhile; what
// it had queued belongs to the old settings and is dropped.
int CDrvPort::Open(const std::wstring& portText) {
  // Taken before OpenLine closes the old descriptor; it tells a first open from a change of rate.
  const bool wasOpen = IsOpen();
  HoldReader();
  const int rc = OpenLine(portText);
  if (rc != 0) {
    StopReader();
    if (m_queue) m_queue->Clear();
    return rc;
  }
  StartReader();
  // Comes after StartReader, which clears the queue and would throw away an adapter's answer
  // queued earlier. A reopen sends the speed but does not probe again.
  if (m_adapterPort) {
    m_adapter->SendSpeed(m_baud, !wasOpen);
    if (!wasOpen) {
      m_adapter->ResetProbe();
      m_adapter->Detect();
    }
  }
  return 0;
}

int CDrvPort::OpenLine(const std::wstring& portText) {
  // The old line goes before the new text is checked, so a failed open leaves the port closed.
  CloseLine();
  m_countsKnown = false;
  m_noCounters = false;
  std::wstring name, rest;
  int baud = 0;
  const std::string narrowText = DrvLogNarrow(portText);
  if (!SplitPortText(portText, name, baud, rest)) {
    DrvLog("OpenComPort %s CreateFile failed, LE=%d, R=%d", narrowText.c_str(), EINVAL, kPortOpenFailed);
    return kPortOpenFailed;
  }
  m_adapterPort = IsAdapterName(name);
  const std::string device = ResolveDrvPortDevice(m_adapterPort ? L"COM" + name.substr(3) : name);
  // O_NONBLOCK keeps open from waiting for a carrier and makes a full output buffer answer EAGAIN,
  // which WriteRaw relies on. O_NOCTTY keeps the line from becoming the controlling terminal.
  const int fd = device.empty() ? -1 : open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    int error = device.empty() ? ENOENT : errno;
    int result = error == EACCES || error == EBUSY ? kPortInUse : kPortOpenFailed;
    DrvLog("OpenComPort %s CreateFile failed, LE=%d, R=%d", DrvLogNarrow(name).c_str(), error, result);
    return result;
  }
  m_fd = fd;
  if (int rc = ApplySettings(baud, rest); rc != 0) {
    DrvLog("OpenComPort %s SetCommState failed, LE=%d, R=%d", DrvLogNarrow(name).c_str(), errno, rc);
    CloseLine();
    return rc;
  }
  // Stored only on success, so after a failed reopen ChangeSerialSpeed still starts from the last
  // text that opened.
  m_portText = portText;
  m_baud = baud;
  return 0;
}

bool CDrvPort::PollAdapter() { return m_adapterPort && m_adapter->Poll(); }

// With an adapter present, A5 01 goes out as A5 A5 01 and written is 2, the caller's own length.
// After a failure written is 0, because a count of escaped bytes does not map back to the caller's
// data.
int CDrvPort::Write(const void* data, uint32_t length, uint32_t* written) {
  if (!m_adapterPort || !DrvK6BtPresence().IsPresent()) return WriteRaw(static_cast<const uint8_t*>(data), length, written);
  if (written) *written = 0;
  if (m_fd < 0) return kPortNotOpen;
  const std::vector<uint8_t> escaped = k6bt::Escape(static_cast<const uint8_t*>(data), static_cast<int>(length));
  uint32_t sent = 0;
  const int rc = WriteRaw(escaped.data(), static_cast<uint32_t>(escaped.size()), &sent);
  if (written) *written = rc == 0 ? length : 0;
  return rc;
}

int CDrvPort::WriteRaw(const uint8_t* bytes, uint32_t length, uint32_t* written) {
  if (written) *written = 0;
  if (m_fd < 0) return kPortNotOpen;
  uint32_t done = 0;
  // write may take only part of the bytes, so the loop goes on from done. The one-second wait
  // applies to each stall, not to the whole transfer.
  while (done < length) {
    ssize_t n = write(m_fd, bytes + done, length - done);
    if (n > 0) {
      done += static_cast<uint32_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      struct pollfd p {m_fd, POLLOUT, 0};
      // A peer that takes nothing for a second is gone as far as a transfer is concerned.
      if (poll(&p, 1, 1000) > 0 && !(p.revents & (POLLERR | POLLHUP))) continue;
    }
    if (written) *written = done;
    return kPortIoError;
  }
  if (written) *written = done;
  return 0;
}

namespace {
int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

// A read that finds nothing queued waits on the line itself and queues what
// came in one piece, so byte-wise readers take the rest from the queue.
int CDrvPort::Read(void* buffer, uint32_t max, uint32_t* got, uint32_t timeoutMs) {
  // No reader means a polled port, or one whose reader could not start: the caller reads the line
  // itself.
  if (!m_reader) return ReadLine(buffer, max, got, timeoutMs);
  *got = 0;
  if (!IsOpen()) return kPortNotOpen;
  if (max == 0) return 0;
  int rc = m_queue->Take(buffer, max, got, 0);
  if (rc != 0 || *got) return rc;
  std::lock_guard<std::mutex> line(m_lineLock);
  // The reader may have queued bytes before this thread got the line.
  rc = m_queue->Take(buffer, max, got, 0);
  if (rc != 0 || *got) return rc;
  // Set only for a read that really waits. A read with timeout 0 leaves both marks alone, so
  // frequent polling does not keep the reader off the line.
  m_readerWaits = timeoutMs > 0;
  // Takes up to 2048 bytes whatever max is: a one-byte read that meets 40 bytes queues all 40,
  // returns one and leaves 39 for the next reads.
  rc = LineToQueue(*m_queue, m_queue->WaitForRoom(0), timeoutMs);
  if (timeoutMs > 0) m_lastLineRead = SteadyNs();
  m_readerWaits = false;
  return rc != 0 ? rc : m_queue->Take(buffer, max, got, 0);
}

int CDrvPort::QueueLine(CDrvReceiveQueue& queue, uint32_t room, uint32_t waitMs) {
  // With waitMs 50 the reader stays away while a read waits and for 50 ms (50,000,000 ns) after it
  // ended, so a protocol that reads in quick succession keeps the line to itself.
  if (m_readerWaits || SteadyNs() - m_lastLineRead < int64_t(waitMs) * 1000000) return 1;
  const int fd = m_fd.load();
  if (fd < 0) return kPortNotOpen;
  // The wait leaves the line free for a read that waits on it itself.
  struct pollfd p {fd, POLLIN, 0};
  const int ready = poll(&p, 1, static_cast<int>(waitMs));
  if (ready < 0) return errno == EINTR ? 0 : kPortIoError;
  if (ready == 0) {
    queue.SetGone(false);
    return 0;
  }
  // A direct read may have emptied the line since the poll above. LineToQueue therefore runs with
  // no wait, and finding nothing is a normal result.
  std::lock_guard<std::mutex> line(m_lineLock);
  return LineToQueue(queue, room, 0);
}

// Under m_lineLock.
int CDrvPort::LineToQueue(CDrvReceiveQueue& queue, uint32_t room, uint32_t waitMs) {
  uint8_t bytes[2048];
  uint32_t got = 0;
  const int rc = ReadLine(bytes, std::min<uint32_t>(room, sizeof bytes), &got, waitMs);
  if (rc != 0) return rc;
  if (got) queue.Put(bytes, got);
  else queue.SetGone(false);
  return 0;
}

// Returns 0 with got 0 for a timeout, an interrupted wait or an empty read, so a caller must look
// at got and not only at the result.
int CDrvPort::ReadLine(void* buffer, uint32_t max, uint32_t* got, uint32_t timeoutMs) {
  *got = 0;
  if (m_fd < 0) return kPortNotOpen;
  if (max == 0) return 0;
  ReportLineErrors();
  struct pollfd p {m_fd, POLLIN, 0};
  int ready = poll(&p, 1, static_cast<int>(timeoutMs));
  if (ready < 0) return errno == EINTR ? 0 : kPortIoError;
  if (ready == 0) return 0;
  ssize_t n = read(m_fd, buffer, max);
  if (n > 0) {
    *got = static_cast<uint32_t>(n);
    return 0;
  }
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
  // A raw line answers a read with nothing now and then though it was ready;
  // only a hang-up the line reports (or EIO) means the other end is gone.
  if (n == 0 && !(p.revents & (POLLHUP | POLLERR))) return 0;
  return kPortIoError;
}

// Changes only the number in the stored text: "COM1:19200,N,8,1" with 57600 becomes
// "COM1:57600,N,8,1". Before a first successful open the text is empty, has no colon and gives
// kPortNotOpen.
int CDrvPort::ChangeSerialSpeed(int baud, int* oldBaud) {
  std::wstring name, rest;
  int current = 0;
  if (!SplitPortText(m_portText, name, current, rest)) return kPortNotOpen;
  if (oldBaud) *oldBaud = current;
  int rc = Open(name + std::to_wstring(baud) + rest);
  if (rc != 0) DrvLog("  ChangeSerialSpeed to %d failed with %d", baud, rc);
  return rc;
}

// The kernel counts a serial line's errors; new ones since the last look are
// reported. Lines without the counters (a pseudo-terminal) report none.
void CDrvPort::ReportLineErrors() {
  if (m_noCounters) return;
  struct serial_icounter_struct counts {};
  if (ioctl(m_fd, TIOCGICOUNT, &counts) != 0) {
    // Asked once a line: a line without them does not grow them later.
    m_noCounters = errno == ENOTTY || errno == EINVAL;
    return;
  }
  const int now[4] = {counts.overrun + counts.buf_overrun, counts.parity, counts.frame, counts.brk};
  const uint32_t kinds[4] = {commerr::kOverrun, commerr::kParity, commerr::kFrame, commerr::kBreak};
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) {
    // The first look after an open only records the counters: a frame count of 7 is stored
    // silently, and 9 at the next look sets kFrame. The test is for a difference, so a counter
    // that wraps is noticed too.
    if (m_countsKnown && static_cast<uint32_t>(now[i]) != m_errorCounts[i]) bits |= kinds[i];
    m_errorCounts[i] = static_cast<uint32_t>(now[i]);
  }
  m_countsKnown = true;
  // Both stay 0 if the driver does not answer the queue sizes; the error line is still written.
  int in = 0, out = 0;
  ioctl(m_fd, FIONREAD, &in);
  ioctl(m_fd, TIOCOUTQ, &out);
  const std::string line = m_errors.Check(bits, in, out);
  if (!line.empty()) DrvLog("%s", line.c_str());
}

// A rate without digits becomes 0, giving "COM1:0", which Open then refuses. A colon already in
// the interface name is not doubled.
std::wstring PortText(const std::wstring& intf, const std::wstring& rate) {
  std::wstring port = intf;
  if (port.find(L':') == std::wstring::npos) port += L':';
  return port + std::to_wstring(std::wcstol(rate.c_str(), nullptr, 10));
}
