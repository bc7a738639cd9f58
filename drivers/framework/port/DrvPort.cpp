#include "drivers/framework/port/DrvPort.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cwchar>

#include "drivers/framework/log/DrvLog.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace {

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

}  // namespace

std::string ResolvePortDevice(const std::wstring& portName) {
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

CDrvPort::~CDrvPort() { Close(); }

void CDrvPort::Close() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
}

int CDrvPort::ApplySettings(int baud) {
  struct termios tio {};
  if (tcgetattr(m_fd, &tio) != 0) return kPortSetStateFailed;
  cfmakeraw(&tio);
  tio.c_cflag |= CLOCAL | CREAD;
  tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  speed_t speed = SpeedOf(baud);
  if (speed == B0 || cfsetispeed(&tio, speed) != 0 || cfsetospeed(&tio, speed) != 0) return kPortSetStateFailed;
  if (tcsetattr(m_fd, TCSANOW, &tio) != 0) return kPortSetStateFailed;
  return 0;
}

int CDrvPort::Open(const std::wstring& portText) {
  Close();
  std::wstring name, rest;
  int baud = 0;
  const std::string narrowText = DrvLogNarrow(portText);
  if (!SplitPortText(portText, name, baud, rest)) {
    DrvLog("OpenComPort %s CreateFile failed, LE=%d, R=%d", narrowText.c_str(), EINVAL, kPortOpenFailed);
    return kPortOpenFailed;
  }
  const std::string device = ResolvePortDevice(name);
  m_fd = device.empty() ? -1 : open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (m_fd < 0) {
    int error = device.empty() ? ENOENT : errno;
    int result = error == EACCES || error == EBUSY ? kPortInUse : kPortOpenFailed;
    DrvLog("OpenComPort %s CreateFile failed, LE=%d, R=%d", DrvLogNarrow(name).c_str(), error, result);
    return result;
  }
  if (int rc = ApplySettings(baud); rc != 0) {
    DrvLog("OpenComPort %s SetCommState failed, LE=%d, R=%d", DrvLogNarrow(name).c_str(), errno, rc);
    Close();
    return rc;
  }
  m_portText = portText;
  return 0;
}

int CDrvPort::Write(const void* data, uint32_t length, uint32_t* written) {
  if (written) *written = 0;
  if (m_fd < 0) return kPortNotOpen;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  uint32_t done = 0;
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

int CDrvPort::Read(void* buffer, uint32_t max, uint32_t* got, uint32_t timeoutMs) {
  *got = 0;
  if (m_fd < 0) return kPortNotOpen;
  if (max == 0) return 0;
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
  // End of file or EIO: the other end has hung up.
  return kPortIoError;
}

int CDrvPort::ChangeSerialSpeed(int baud, int* oldBaud) {
  std::wstring name, rest;
  int current = 0;
  if (!SplitPortText(m_portText, name, current, rest)) return kPortNotOpen;
  if (oldBaud) *oldBaud = current;
  int rc = Open(name + std::to_wstring(baud) + rest);
  if (rc != 0) DrvLog("  ChangeSerialSpeed to %d failed with %d", baud, rc);
  return rc;
}
