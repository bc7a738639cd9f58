/*
 * Opens a serial or RFCOMM device, moves its bytes into a ring buffer and writes with a time
 * limit. In threaded mode the Serial thread fills the buffer and Read empties it; otherwise Read
 * does both itself. Open and Close park the thread before they touch the descriptor. A closed port
 * can keep its thread for the next open, or pass it to another port through TakeThread and
 * GiveThread.
 */
#include "input/port/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <mutex>

#include "core/memory/RingBuffer.h"
#include "core/thread/TickCount.h"
#include "input/bluetooth/RfcommLink.h"
#include "input/port/PortDevice.h"
#include "input/port/SerialThread.h"
#include "platform/os/thread/sync.h"
#include "platform/os/fs/fs_error.h"
#include "platform/os/text/text.h"

namespace {
// Every write of every port, one at a time.
std::mutex g_portWriteLock;
std::atomic<uint32_t> g_writeBaseMs{1000};
std::atomic<uint32_t> g_writePerByteMs{10};

// B0 stands for a rate outside the table, or text that is no number; OpenDevice then reports a
// line settings error.
speed_t BaudConstant(long baud) {
  static const struct {
    long baud;
    speed_t constant;
  } kRates[] = {{1200, B1200},     {2400, B2400},     {4800, B4800},     {9600, B9600},
                {19200, B19200},   {38400, B38400},   {57600, B57600},   {115200, B115200},
                {230400, B230400}, {460800, B460800}, {921600, B921600}};
  for (const auto& rate : kRates)
    if (rate.baud == baud) return rate.constant;
  return B0;
}

void SetLineFormat(termios& tio, const SPortText& desc) {
  // The settings start from what the device had, so old format bits must go first. "7" with 'E'
  // then gives CS7 and PARENB; a data bits text other than 5, 6 or 7 gives CS8.
  tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CMSPAR);
  const long bits = std::wcstol(desc.dataBits.c_str(), nullptr, 10);
  tio.c_cflag |= bits == 5 ? CS5 : bits == 6 ? CS6 : bits == 7 ? CS7 : CS8;
  switch (desc.parity.empty() ? L'N' : desc.parity[0]) {
    case L'O': tio.c_cflag |= PARENB | PARODD; break;
    case L'E': tio.c_cflag |= PARENB; break;
    // CMSPAR makes the parity bit constant: 1 with PARODD (mark), 0 without it (space).
    case L'M': tio.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case L'S': tio.c_cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  // '2' two stop bits; one and a half does not exist here, it counts as one.
  if (desc.stopBits == L"2") tio.c_cflag |= CSTOPB;
  if (desc.flags & port::kXonXoff) {
    tio.c_iflag |= IXON | IXOFF;
  } else {
    tio.c_iflag &= ~(IXON | IXOFF);
  }
}

void SetModemLine(int fd, int line, bool on) {
  // Pseudo-terminals have no modem lines: a failure here is not an error.
  ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line);
}
}  // namespace

// The limit is shared by all ports. The initial 1000 ms plus 10 ms per byte give an 80-byte write
// 1800 ms.
void CSerialPort::SetWriteTimeLimit(uint32_t baseMs, uint32_t perByteMs) {
  g_writeBaseMs = baseMs;
  g_writePerByteMs = perByteMs;
}

// A buffer size of 0 or less selects the threaded mode, whose queue is reserved at open. The close
// tick lies 1001 ms back so that the first Open does not wait.
CSerialPort::CSerialPort(int bufferSize)
    : CPort(1), m_threaded(bufferSize <= 0), m_lastCloseTick(plat::GetTickCount() - 1001) {
  if (!m_threaded) {
    m_queue = std::make_unique<CRingBuffer>(0, bufferSize);
    if (m_queue->Reserve(bufferSize)) m_queueCapacity = bufferSize;
  }
}

CSerialPort::~CSerialPort() {
  Close();
  m_thread.reset();
  ReleaseBluetooth();
}

// Gives away the idle thread of a closed port, detached first so that it no longer refers to this
// one; otherwise returns null and keeps it.
std::unique_ptr<CSerialThread> CSerialPort::TakeThread() {
  if (IsOpen() || !m_thread || m_thread->IsBusy()) return nullptr;
  m_thread->SetPort(nullptr);
  return std::move(m_thread);
}

// A thread that cannot be used here is destroyed with the parameter.
void CSerialPort::GiveThread(std::unique_ptr<CSerialThread> thread) {
  if (!thread || !m_threaded || m_thread) return;
  thread->SetPort(this);
  m_thread = std::move(thread);
}

bool CSerialPort::IsSamePort(const std::wstring& desc) {
  const std::wstring own = GetPortText();
  if (own.empty()) return false;
  SPortText mine, theirs;
  ParsePortText(own, mine);
  ParsePortText(desc, theirs);
  return wcscasecmp(mine.port.c_str(), theirs.port.c_str()) == 0;
}

int CSerialPort::Open(const std::wstring& descText, int mode) {
  SPortText desc;
  ParsePortText(descText, desc);
  SetReaderEnabled(false);
  // The same port with a working line keeps its descriptor: the queued input goes, and OpenDevice
  // applies the new settings to the open line.
  if (IsSamePort(descText) && !m_lineFailed) {
    DiscardInput();
  } else {
    // One sleep for the rest of the gap: the Reader reopens a silent port
    // every few seconds, and it waits here.
    for (uint32_t since; (since = TickDiff(m_lastCloseTick, plat::GetTickCount())) < 1000;) plat::Sleep(1000 - since);
    Close();
  }
  int result = OpenDevice(desc);
  if (result != 0) {
    SetPortText(L"");
    // A failed open counts as a close, so the next try waits out the same second.
    m_lastCloseTick = plat::GetTickCount();
  } else {
    SetPortText(descText);
    m_openError.clear();
    if (m_threaded && !ReserveQueue()) {
      Close();
      result = port::kNoQueue;
    } else if (m_threaded && !m_thread) {
      m_thread = std::make_unique<CSerialThread>(*this);
      m_thread->Start();
    }
  }
  SetReaderEnabled(IsOpen());
  return result;
}

// Halves the request until memory allows it, giving up at 6000 bytes or less. A queue once
// reserved is kept for later opens.
bool CSerialPort::ReserveQueue() {
  if (m_queue) return true;
  for (int32_t size = kQueueSize; size > 6000; size /= 2) {
    auto queue = std::make_unique<CRingBuffer>(0, size);
    if (queue->Reserve(size)) {
      m_queue = std::move(queue);
      m_queueCapacity = size;
      return true;
    }
  }
  return false;
}

int CSerialPort::OpenDevice(const SPortText& desc) {
  std::wstring name = desc.port;
  while (!name.empty() && name.back() == L':') name.pop_back();
  if (name.empty()) return port::kNoDevice;
  const std::string device = ResolvePortDevice(desc.port);
  // "cannot open /dev/ttyUSB0: reason", with the port's own name when it maps to another device.
  const std::wstring hostName = plat::Utf8ToWide(device.empty() ? "no device" : device);
  const std::wstring described =
      L"cannot open " + (name == hostName ? hostName : name + L" (" + hostName + L")");
  // True when this call opens the descriptor and so must close it again on failure; a port already
  // open keeps its own.
  const bool created = m_fd < 0;
  if (IsRfcommDevice(device)) return created ? OpenRfcommDevice(device, described) : 0;
  if (created) {
    // Non-blocking, so that the open does not wait for a carrier and Write can keep its own time
    // limit; O_NOCTTY keeps the device from becoming the controlling terminal.
    const int fd = device.empty() ? -1 : ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      const int error = device.empty() ? ENOENT : errno;
      m_openError = described + L": " + plat::Utf8ToWide(plat::ErrnoText(error));
      return error == EACCES || error == EPERM ? port::kAccessDenied : port::kNoDevice;
    }
    m_fd = fd;
    m_lineFailed = false;
  }
  termios tio{};
  const speed_t speed = BaudConstant(std::wcstol(desc.baud.c_str(), nullptr, 10));
  int result = 0;
  if (tcgetattr(m_fd, &tio) != 0 || speed == B0) {
    result = port::kLineSettings;
  } else {
    cfmakeraw(&tio);
    // CLOCAL ignores the modem's carrier line and CREAD turns the receiver on.
    tio.c_cflag |= CLOCAL | CREAD;
    SetLineFormat(tio, desc);
    // Reads never wait in the driver: the Serial thread waits with poll.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    if (tcsetattr(m_fd, TCSANOW, &tio) != 0) result = port::kLineSettings;
  }
  if (result != 0) {
    m_openError = described + L": the line settings " + desc.baud + L"," + desc.parity + L"," + desc.dataBits +
                  L"," + desc.stopBits + L" cannot be set";
    if (created) {
      ::close(m_fd);
      m_fd = -1;
    }
    return result;
  }
  SetModemLine(m_fd, TIOCM_DTR, desc.flags & port::kDtr);
  SetModemLine(m_fd, TIOCM_RTS, desc.flags & port::kRts);
  return 0;
}

// A radio link has no line to set: connected, it is open.
int CSerialPort::OpenRfcommDevice(const std::string& device, const std::wstring& described) {
  SRfcommTarget target;
  std::wstring error;
  const int fd = ParseRfcommDevice(device, target, error) ? OpenRfcomm(target, kRfcommConnectMs, error) : -1;
  if (fd < 0) {
    m_openError = described + L": " + error;
    return port::kNoDevice;
  }
  m_fd = fd;
  m_lineFailed = false;
  return 0;
}

int CSerialPort::Close() {
  // Parked, not ended: a reopen of the port takes it up again. One still on
  // the line after the wait is ended instead.
  SetReaderEnabled(false);
  if (m_thread && m_thread->IsBusy()) m_thread.reset();
  int result = port::kNotOpen;
  // The exchange hands the descriptor to one caller, so two closes cannot close the same number
  // twice.
  const int fd = m_fd.exchange(-1);
  if (fd >= 0) {
    ::close(fd);
    m_lastCloseTick = plat::GetTickCount();
    result = 0;
  }
  if (m_queue) m_queue->Reset();
  SetPortText(L"");
  return result;
}

// Parking waits up to a second for the thread to leave the line. It may still be busy afterwards,
// which is why Close checks again. Turning it on does not wait here.
void CSerialPort::SetReaderEnabled(bool on) {
  if (!m_thread) return;
  m_thread->SetEnabled(on);
  if (on) return;
  const uint32_t start = plat::GetTickCount();
  while (m_thread->IsBusy() && TicksSince(start) < 1000) plat::Sleep(1);
}

// Moves at most one block from the driver to the queue. True also covers no data, a full queue and
// an interrupted poll; false means that there is no open line or queue, or that a step failed.
bool CSerialPort::ReadIntoQueue(int timeoutMs, int interruptFd) {
  const int fd = m_fd.load();
  if (fd < 0 || !m_queue) return false;
  int waiting = 0;
  if (ioctl(fd, FIONREAD, &waiting) == 0) m_driverQueued = waiting;
  m_queueFill = m_queue->GetAvailable();
  // A full queue leaves the bytes in the driver, which holds the sender back:
  // nothing read is ever thrown away.
  const int32_t room = std::min<int32_t>(kReadBlock, m_queue->GetMaxQueued() - m_queueFill.load());
  if (room <= 0) {
    if (timeoutMs > 0) plat::Sleep(static_cast<uint32_t>(std::min(timeoutMs, kFullQueueWaitMs)));
    return true;
  }
  pollfd p[2] = {{fd, POLLIN, 0}, {interruptFd, POLLIN, 0}};
  const int ready = ::poll(p, interruptFd >= 0 ? 2 : 1, timeoutMs);
  if (ready < 0) return errno == EINTR;
  if (interruptFd >= 0 && (p[1].revents & POLLIN)) {
    // The pending signal is taken out, or the next poll would return at once.
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t taken = ::read(interruptFd, &count, sizeof count);
  }
  if (p[0].revents == 0) return true;
  uint8_t block[kReadBlock];
  const ssize_t n = ::read(fd, block, static_cast<size_t>(room));
  if (n > 0) return m_queue->Write(block, static_cast<int32_t>(n));
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
  // End of file or an error with data announced: the line hung up.
  m_lineFailed = true;
  return false;
}

int32_t CSerialPort::GetQueued() const { return m_queue ? m_queue->GetAvailable() : 0; }

int CSerialPort::Read(uint8_t* buffer, int size, int& count) {
  count = 0;
  if (!IsOpen() || !m_queue) return port::kReadFailed;
  int result = 0;
  if (m_threaded) {
    // Held over both the state check and the read. Bytes queued before the thread failed are still
    // handed out, together with the error code.
    m_queue->Lock();
    result = m_thread && m_thread->IsOk() ? 0 : port::kReadFailed;
    int32_t moved = 0;
    m_queue->Read(buffer, size, &moved);
    m_queue->Unlock();
    count = moved;
    return result;
  }
  while (count < size) {
    // A timeout of 0 takes what the driver has now; if this fails, count keeps the bytes already
    // moved.
    if (!ReadIntoQueue(0)) return port::kNotOpen;
    int32_t moved = 0;
    m_queue->Read(buffer + count, size - count, &moved);
    if (moved == 0) break;
    count += moved;
    plat::Sleep(0);
  }
  return result;
}

int CSerialPort::Write(const uint8_t* data, int length, int& written) {
  written = 0;
  if (!IsOpen()) return port::kWriteFailed;
  if (length <= 0) return 0;
  // A stalled line may hold the write lock only this long.
  const uint32_t limit = g_writeBaseMs + g_writePerByteMs * static_cast<uint32_t>(length);
  std::lock_guard<std::mutex> guard(g_portWriteLock);
  // Started after the lock is won, so time spent waiting for another port's write does not count.
  const uint32_t start = plat::GetTickCount();
  while (written < length) {
    const ssize_t n = ::write(m_fd, data + written, static_cast<size_t>(length - written));
    if (n > 0) {
      written += static_cast<int>(n);
      continue;
    }
    // A full driver or a signal leads to another wait. On failure, written still tells how many
    // bytes the driver took.
    if (n < 0 && errno != EAGAIN && errno != EINTR) return port::kWriteFailed;
    const uint32_t spent = TicksSince(start);
    if (spent >= limit) return port::kWriteFailed;
    pollfd p{m_fd, POLLOUT, 0};
    ::poll(&p, 1, static_cast<int>(std::min<uint32_t>(limit - spent, 50)));
  }
  return 0;
}

void CSerialPort::DiscardInput() {
  if (IsOpen() && m_queue) m_queue->Reset();
}

void CSerialPort::PurgeOutput() {
  // TCOFLUSH drops bytes written but not yet sent; received ones stay.
  if (IsOpen()) tcflush(m_fd, TCOFLUSH);
}
