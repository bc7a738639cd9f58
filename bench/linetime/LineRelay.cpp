#include "bench/linetime/LineRelay.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <vector>

#include "bench/linetime/HostWrites.h"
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

// Bytes read from a side at one time: none of them can have entered the line earlier.
struct SChunk {
  std::vector<unsigned char> bytes;
  size_t sent = 0;
  std::chrono::steady_clock::time_point ready;
  int64_t byteNs = 0;  // at the rate of the line when they came
};

// The system's timers wake a sleeper late, by a tenth of a millisecond or
// more; the last stretch before a piece is due is waited awake. Its side acts
// on the last piece of what the other wrote (a whole frame): that one is
// waited for awake longer, as a late timer is often late by more.
constexpr auto kAwake = std::chrono::microseconds(300);
constexpr auto kAwakeLast = std::chrono::microseconds(1000);

// Waits for input until the deadline (none: 20 ms), awake for its last
// stretch; true when some is waiting.
bool WaitInput(int fd, const std::chrono::steady_clock::time_point* deadline, std::chrono::microseconds awake) {
  using Clock = std::chrono::steady_clock;
  struct pollfd p {fd, POLLIN, 0};
  if (!deadline) {
    const struct timespec wait {0, 20'000'000};
    return ppoll(&p, 1, &wait, nullptr) > 0;
  }
  const int64_t asleep =
      std::chrono::duration_cast<std::chrono::nanoseconds>(*deadline - awake - Clock::now()).count();
  if (asleep > 0) {
    const struct timespec wait {time_t(asleep / 1'000'000'000), long(asleep % 1'000'000'000)};
    if (ppoll(&p, 1, &wait, nullptr) > 0) return true;
  }
  const struct timespec now {0, 0};
  while (Clock::now() < *deadline)
    if (ppoll(&p, 1, &now, nullptr) > 0) return true;
  return false;
}

}  // namespace

CLineRelay::CLineRelay(int hostFd, int deviceFd) : m_hostFd(hostFd), m_deviceFd(deviceFd) {
  m_down = std::thread([=, this] { Carry(hostFd, deviceFd, true); });
  m_up = std::thread([=, this] { Carry(deviceFd, hostFd, false); });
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
  std::lock_guard<std::mutex> lock(m_idleLock);
  m_idle = {};
  m_turnOpen = false;
}

double CLineRelay::LineSeconds() const { return double(m_downNs.load() + m_upNs.load()) / 1e9; }

CLineRelay::SIdle CLineRelay::Idle() {
  std::lock_guard<std::mutex> lock(m_idleLock);
  return m_idle;
}

void CLineRelay::NoteRead(Clock::time_point at) {
  std::lock_guard<std::mutex> lock(m_idleLock);
  if (!m_turnOpen) return;
  m_turnOpen = false;
  const double gap = std::max(0.0, std::chrono::duration<double>(at - m_lastDelivery).count());
  (m_lastToDevice ? m_idle.device : m_idle.host) += gap;
}

void CLineRelay::NoteDelivery(Clock::time_point at, Clock::duration late, bool toDevice, bool last) {
  std::lock_guard<std::mutex> lock(m_idleLock);
  m_idle.late += std::chrono::duration<double>(late).count();
  if (!last) return;
  m_lastDelivery = at;
  m_lastToDevice = toDevice;
  m_turnOpen = true;
}

// The master of a pty shares the slave's settings: the rate the driver chose.
// A device's side that is a pty too is set to it (a simulator that listens
// only at its own rate hears the host's); a socket has no settings.
int64_t CLineRelay::ByteNanoseconds() {
  struct termios host {};
  if (tcgetattr(m_hostFd, &host) != 0) return 10'000'000'000LL / 9600;
  const int bits = BitsPerSecond(cfgetospeed(&host));
  std::lock_guard<std::mutex> lock(m_rateLock);
  struct termios device {};
  if (bits != m_rate && tcgetattr(m_deviceFd, &device) == 0) {
    cfsetspeed(&device, cfgetospeed(&host));
    tcsetattr(m_deviceFd, TCSANOW, &device);
  }
  m_rate = bits;
  return 10'000'000'000LL / bits;
}

// The line's own clock decides when a piece arrives: it starts when the line
// is free and its bytes were written, never when the relay happened to wake,
// so a late wake-up of the relay delays one piece and not all after it.
// The threads run at the ordinary priority: a thread set to run first, woken
// from another processor, waits for the system to interrupt that processor,
// and where processors are virtual that took longer (a round trip between two
// such processes 0.25 ms, between ordinary ones 0.03 ms, on a machine loaded
// 25 deep) than an ordinary thread waits for its turn.
void CLineRelay::Carry(int from, int to, bool toDevice) {
  std::atomic<uint64_t>& count = toDevice ? m_toDevice : m_toHost;
  std::atomic<int64_t>& busyNs = toDevice ? m_downNs : m_upNs;
  Clock::time_point lineFree = Clock::now();
  std::deque<SChunk> pending;
  Clock::duration carried{};
  unsigned char buf[4096];
  while (m_run) {
    Clock::time_point due{};
    int64_t pieceNs = 0;
    size_t piece = 0;
    if (!pending.empty()) {
      // A relay that fell behind hands over at once all that is due.
      SChunk& c = pending.front();
      const Clock::time_point start = std::max(lineFree, c.ready);
      const int64_t behind = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
      piece = std::min(c.bytes.size() - c.sent, std::max<size_t>(kPiece, size_t(std::max<int64_t>(0, behind) / c.byteNs)));
      pieceNs = c.byteNs * int64_t(piece);
      due = start + std::chrono::nanoseconds(pieceNs);
    }
    // A piece whose time came goes out first: a side that writes faster
    // than the line must not hold the line up by being read.
    if (!pending.empty() && Clock::now() >= due) {
      SChunk& c = pending.front();
      // Handed over as the write begins, and noted so: a receiver woken by
      // it may answer (and the other thread read that) before it returns.
      const Clock::time_point at = Clock::now();
      const bool last = pending.size() == 1 && c.sent + piece == c.bytes.size();
      // Lateness counts once: a piece late after a late one adds only its own.
      const auto late = std::max(Clock::duration::zero(), at - due);
      NoteDelivery(at, std::max(Clock::duration::zero(), late - carried), toDevice, last);
      carried = last ? Clock::duration::zero() : late;
      const bool sent = SimWriteAll(to, c.bytes.data() + c.sent, piece, m_run);
      lineFree = due;
      c.sent += piece;
      if (c.sent == c.bytes.size()) pending.pop_front();
      if (!sent) continue;
      count += piece;
      busyNs += pieceNs;
      continue;
    }
    // Input that comes while a piece waits for its time joins the queue at once.
    const bool last = pending.size() == 1 && pending.front().sent + piece == pending.front().bytes.size();
    if (!WaitInput(from, pending.empty() ? nullptr : &due, last ? kAwakeLast : kAwake)) continue;
    const ssize_t n = read(from, buf, sizeof buf);
    if (n > 0) {
      const Clock::time_point now = Clock::now();
      const int64_t byteNs = ByteNanoseconds();
      // The host's bytes entered the line when it wrote them.
      size_t taken = 0;
      Clock::time_point first = now;
      for (const SHostWrite& w : toDevice ? TakeHostWrites(size_t(n)) : std::vector<SHostWrite>()) {
        const Clock::time_point ready = std::min(w.at, now);
        if (taken == 0) first = ready;
        pending.push_back({std::vector<unsigned char>(buf + taken, buf + taken + w.bytes), 0, ready, byteNs});
        taken += w.bytes;
      }
      NoteRead(first);
      if (taken < size_t(n)) pending.push_back({std::vector<unsigned char>(buf + taken, buf + n), 0, now, byteNs});
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    // A side without its other end open (EIO on a pty): wait for it, but
    // not past the time of the piece on its way out.
    const Clock::time_point later = Clock::now() + std::chrono::milliseconds(20);
    std::this_thread::sleep_until(pending.empty() ? later : std::min(later, due));
  }
}
