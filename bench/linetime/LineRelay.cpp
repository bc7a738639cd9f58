#include "bench/linetime/LineRelay.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "tools/recorder-sim/line/SimWrite.h"

namespace {

// A real line hands over byte by byte; small pieces keep the delay of the
// first byte of an answer near one byte time.
constexpr size_t kPiece = 16;

int BitsPerSecond(speed_t speed) {
  static const struct {
    speed_t code;
    int bits;
  } kRates[] = {{B1200, 1200},   {B2400, 2400},   {B4800, 4800},     {B9600, 9600},
                {B19200, 19200}, {B38400, 38400}, {B57600, 57600},   {B115200, 115200},
                {B230400, 230400}, {B460800, 460800}, {B921600, 921600}};
  for (const auto& r : kRates)
    if (r.code == speed) return r.bits;
  return 9600;
}

}  // namespace

CLineRelay::CLineRelay(int hostFd, int deviceFd) : m_hostFd(hostFd), m_deviceFd(deviceFd) {
  m_down = std::thread([=, this] { Carry(hostFd, deviceFd, m_toDevice, m_downNs); });
  m_up = std::thread([=, this] { Carry(deviceFd, hostFd, m_toHost, m_upNs); });
}

CLineRelay::~CLineRelay() {
  m_run = false;
  m_down.join();
  m_up.join();
}

void CLineRelay::ResetCounts() {
  m_toDevice = 0;
  m_toHost = 0;
  m_downNs = 0;
  m_upNs = 0;
}

double CLineRelay::LineSeconds() const { return double(m_downNs.load() + m_upNs.load()) / 1e9; }

// The master of a pty shares the slave's settings: the rate the driver chose.
int64_t CLineRelay::ByteNanoseconds() {
  struct termios host {};
  if (tcgetattr(m_hostFd, &host) != 0) return 10'000'000'000LL / 9600;
  const int bits = BitsPerSecond(cfgetospeed(&host));
  std::lock_guard<std::mutex> lock(m_rateLock);
  struct termios device {};
  if (bits != m_rate && tcgetattr(m_deviceFd, &device) == 0) {
    cfsetspeed(&device, cfgetospeed(&host));
    tcsetattr(m_deviceFd, TCSANOW, &device);
    m_rate = bits;
  }
  return 10'000'000'000LL / bits;
}

void CLineRelay::Carry(int from, int to, std::atomic<uint64_t>& count, std::atomic<int64_t>& busyNs) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point lineFree = Clock::now();
  unsigned char buf[kPiece];
  while (m_run) {
    struct pollfd p {from, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    const ssize_t n = read(from, buf, sizeof buf);
    if (n <= 0) {
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      // A side without its other end open (EIO on a pty): wait for it.
      poll(nullptr, 0, 20);
      continue;
    }
    // The piece leaves when the line is free and arrives when its last byte is through.
    const auto busy = std::chrono::nanoseconds(ByteNanoseconds() * n);
    lineFree = std::max(lineFree, Clock::now()) + busy;
    std::this_thread::sleep_until(lineFree);
    if (!SimWriteAll(to, buf, size_t(n), m_run)) continue;
    count += uint64_t(n);
    busyNs += busy.count();
  }
}
