/*
 * Turns a port text such as "rfcomm:00:11:22:33:44:55,3" into an address and channel, and opens a
 * Bluetooth stream socket to it. ParseRfcommDevice checks the text and fills the target;
 * OpenRfcomm takes that target and connects within a time limit. Both report failure through their
 * return value and put a text for the pilot in error.
 */
#include "input/bluetooth/RfcommLink.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/os/fs/fs_error.h"
#include "platform/os/text/text.h"

namespace {

constexpr char kPrefix[] = "rfcomm:";
// The kernel's values; the Bluetooth headers are not needed for them.
constexpr int kAfBluetooth = 31;
constexpr int kBtProtoRfcomm = 3;

// Has to match the memory layout of the kernel's own RFCOMM address, since connect receives it as
// raw bytes.
struct SRfcommAddress {
  sa_family_t family;
  uint8_t address[6];  // the least significant byte first
  uint8_t channel;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::wstring Reason(const char* what, int error) {
  return plat::Utf8ToWide(std::string(what) + ": " + plat::ErrnoText(error));
}

}  // namespace

bool IsRfcommDevice(const std::string& device) { return device.rfind(kPrefix, 0) == 0; }

bool ParseRfcommDevice(const std::string& device, SRfcommTarget& target, std::wstring& error) {
  if (!IsRfcommDevice(device)) {
    error = L"not a Bluetooth device";
    return false;
  }
  // sizeof counts the closing null character too, hence the minus one.
  std::string text = device.substr(sizeof kPrefix - 1);
  int channel = 1;
  if (const size_t comma = text.find(','); comma != std::string::npos) {
    const std::string number = text.substr(comma + 1);
    char* end = nullptr;
    const long value = std::strtol(number.c_str(), &end, 10);
    // The empty check is needed because strtol leaves end on the null character of an empty text,
    // as it does after a good number.
    if (number.empty() || *end != '\0' || value < 1 || value > 30) {
      error = L"the Bluetooth channel is not 1 to 30";
      return false;
    }
    channel = static_cast<int>(value);
    text.resize(comma);
  }
  // Twelve digits, the most significant first; ':' only between whole bytes.
  uint64_t address = 0;
  int digits = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const int d = HexDigit(text[i]);
    if (d >= 0) {
      address = address << 4 | static_cast<uint64_t>(d);
      ++digits;
    } else if (text[i] != ':' || digits % 2 != 0 || digits == 0 || digits == 12) {
      digits = -1;
      break;
    }
  }
  // Either no colons or all five: 12 digits + 5 colons = 17 characters. "0011:22334455" passes the
  // loop but is refused here.
  if (digits != 12 || (text.find(':') != std::string::npos && text.size() != 17)) {
    error = L"the Bluetooth address is not twelve hex digits";
    return false;
  }
  // Filled only after all checks, so a refused text leaves the target unchanged. 00:11:22:33:44:55
  // gives low 0x22334455 and high 0x0011.
  target.addressLow = static_cast<uint32_t>(address);
  target.addressHigh = static_cast<uint16_t>(address >> 32);
  target.channel = channel;
  return true;
}

// Returns a connected socket that the caller must close and that is still non-blocking, or -1.
int OpenRfcomm(const SRfcommTarget& target, int timeoutMs, std::wstring& error) {
  const int fd = ::socket(kAfBluetooth, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, kBtProtoRfcomm);
  if (fd < 0) {
    error = errno == EAFNOSUPPORT || errno == EPROTONOSUPPORT ? L"this system has no Bluetooth"
                                                               : Reason("no Bluetooth socket", errno);
    return -1;
  }
  SRfcommAddress to{};
  to.family = kAfBluetooth;
  const uint64_t address = (uint64_t{target.addressHigh} << 32) | target.addressLow;
  // For 00:11:22:33:44:55 the bytes go out as 55 44 33 22 11 00.
  for (int i = 0; i < 6; ++i) to.address[i] = static_cast<uint8_t>(address >> (8 * i));
  to.channel = static_cast<uint8_t>(target.channel);
  int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  int failure = result == 0 ? 0 : errno;
  // A non-blocking connect normally ends here with the link still being set up. poll also wakes
  // when the attempt fails, so SO_ERROR is asked for the real outcome, 0 meaning connected.
  if (failure == EINPROGRESS) {
    pollfd p{fd, POLLOUT, 0};
    result = ::poll(&p, 1, timeoutMs);
    socklen_t size = sizeof failure;
    if (result == 0) failure = ETIMEDOUT;
    else if (result < 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &size) != 0) failure = errno;
  }
  if (failure != 0) {
    ::close(fd);
    // Uses the saved failure, because close may have changed errno.
    error = failure == ENODEV || failure == EHOSTUNREACH || failure == EADDRNOTAVAIL
                ? Reason("no Bluetooth adapter reaches the device", failure)
                : Reason("the Bluetooth device does not answer", failure);
    return -1;
  }
  return fd;
}
