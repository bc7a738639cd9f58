// The port half of the link: a termios line opened by its handheld name.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/ostrel4/link/Lo4Link.h"

namespace lo4 {

namespace {

// B0 stands for a rate outside this list; ApplySettings refuses it with kPortSettings.
speed_t SpeedOf(int rate) {
  switch (rate) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
  }
}

}  // namespace

// Starts from the line's present settings and changes just what the link needs: raw bytes, 8 data
// bits, no parity, one stop bit, no flow control. Needs an open m_fd; PortOpen closes the port
// when this fails.
int CLo4Link::ApplySettings(int rate) {
  struct termios tio {};
  const speed_t speed = SpeedOf(rate);
  if (speed == B0 || tcgetattr(m_fd, &tio) != 0) return kPortSettings;
  cfmakeraw(&tio);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  tio.c_cflag |= CS8 | CLOCAL | CREAD;
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  // With both at 0 a read returns at once, even with no byte there, so waiting is left to the
  // callers.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  if (cfsetispeed(&tio, speed) != 0 || cfsetospeed(&tio, speed) != 0 || tcsetattr(m_fd, TCSANOW, &tio) != 0)
    return kPortSettings;
  // DTR and RTS off; a line without modem lines (a pseudo-terminal) has none to clear.
  int lines = TIOCM_DTR | TIOCM_RTS;
  ioctl(m_fd, TIOCMBIC, &lines);
  return 0;
}

// The open port under the same name keeps its descriptor and just gets the new rate; another name
// closes the old port first. After any failure the port is closed.
int CLo4Link::PortOpen(const std::wstring& name, int rate) {
  const std::string text = DrvLogNarrow(name);
  DrvLog("  PortOpen ENTRY: Port = [%s], BaudRate = %d", text.c_str(), rate);
  if (m_fd >= 0 && name != m_portName) PortClose();
  if (m_fd < 0) {
    const std::string device = ResolveDrvPortDevice(name);
    m_fd = device.empty() ? -1 : open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // Saved at once, because the later calls may overwrite errno. A name that resolves to no
    // device counts as ENOENT and so ends as kPortMissing.
    const int error = device.empty() ? ENOENT : errno;
    // Not shared: a second opener of the same line is refused.
    if (m_fd >= 0 && flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
      close(m_fd);
      m_fd = -1;
      DrvLog("  PortOpen EXIT: ERROR_COMMINUSE");
      return kPortInUse;
    }
    if (m_fd < 0) {
      if (error == ENOENT || error == ENXIO || error == ENOTDIR) {
        DrvLog("  PortOpen EXIT: ERROR_COMMNOTEXISTS");
        return kPortMissing;
      }
      if (error == EACCES || error == EBUSY) {
        DrvLog("  PortOpen EXIT: ERROR_COMMINUSE");
        return kPortInUse;
      }
      DrvLog("  PortOpen EXIT: ERROR_COMMOPEN, LastError = %d", error);
      return kPortOpenError;
    }
  }
  if (ApplySettings(rate) != 0) {
    PortClose();
    DrvLog("  PortOpen EXIT: ERROR_COMMSETSTATE");
    return kPortSettings;
  }
  // Drops bytes of an earlier exchange in both directions, so that a stale answer is not read as
  // the next one.
  tcflush(m_fd, TCIOFLUSH);
  DrvLog("  PortOpen EXIT: OK=%d", 0);
  m_portName = name;
  return 0;
}

// Closing the descriptor also gives up the lock taken in PortOpen. Closing a closed port succeeds.
int CLo4Link::PortClose() {
  if (m_fd < 0) return 0;
  DrvLog("  PortClose ENTRY");
  close(m_fd);
  m_fd = -1;
  m_portName.clear();
  DrvLog("  PortClose EXIT");
  return 0;
}

// A closed port and a failed query both give 0, the same as a quiet line.
int CLo4Link::BytesWaiting() {
  int count = 0;
  if (m_fd < 0) return 0;
  if (ioctl(m_fd, FIONREAD, &count) != 0) {
    DrvLog("  ClearCommError, LastError = %d", errno);
    return 0;
  }
  return count;
}

// The descriptor does not block, so a full output queue shows as EAGAIN; the byte then gets one
// wait and one second try.
int CLo4Link::PutByte(uint8_t byte) {
  ssize_t written = m_fd < 0 ? -1 : write(m_fd, &byte, 1);
  if (written < 0 && errno == EAGAIN) {
    // The write time-out of one byte: 10 ms plus 1000 ms.
    struct pollfd p {m_fd, POLLOUT, 0};
    if (poll(&p, 1, 1010) > 0 && !(p.revents & (POLLERR | POLLHUP))) written = write(m_fd, &byte, 1);
  }
  if (written == 1) return 0;
  DrvLog("  WriteFile ERROR %d: handle = 0x%X, cnt = 1, written = %d", errno, unsigned(m_fd), written < 0 ? 0 : int(written));
  return kNotWritten;
}

// The count is held to 1 to 1024, the size of the array. One write without a wait: a partly
// written run counts as not written.
int CLo4Link::SendSync(int count) {
  const int n = count < 1 ? 1 : (count > 1024 ? 1024 : count);
  uint8_t syn[1024];
  for (int i = 0; i < n; ++i) syn[i] = kSyn;
  const ssize_t written = m_fd < 0 ? -1 : write(m_fd, syn, size_t(n));
  if (written == n) return 0;
  DrvLog("  Sync ERROR %d: handle = 0x%X, cnt = 1, written = %d", errno, unsigned(m_fd), written < 0 ? 0 : int(written));
  return kNotWritten;
}

}  // namespace lo4
