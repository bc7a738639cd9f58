/*
 * Sends answers to a descriptor, either at once or paced as a cable would carry them. SimWriteAll
 * copies the shared rate, then gives WriteNow the whole answer or one piece per time slot, and
 * CountSent adds up what went out. The rate and the next free slot are shared by all threads under
 * one lock, which is not held while a thread sleeps or writes.
 */
#include "tools/recorder-sim/line/SimWrite.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// One line per simulator: the modes that answer from more than one thread
// share it, as they would share a cable.
struct CPacedLine {
  std::mutex lock;
  int rate = 0;
  Clock::time_point free{};
};
CPacedLine g_line;
std::atomic<uint64_t> g_sent{0};
constexpr uint64_t kReportEvery = 4096;

// A partial write advances the pointer. A full buffer is waited out in polls of 50 ms, so a
// dropped run flag is noticed even when the host has stopped reading.
bool WriteNow(int fd, const unsigned char* bytes, size_t size, const std::atomic<bool>& run) {
  while (size > 0) {
    if (!run) return false;
    const ssize_t n = write(fd, bytes, size);
    if (n > 0) {
      bytes += n;
      size -= static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    struct pollfd p {fd, POLLOUT, 0};
    poll(&p, 1, 50);
  }
  return true;
}

void CountSent(size_t size, bool report) {
  const uint64_t before = g_sent.fetch_add(size);
  const uint64_t after = before + size;
  // Counts in different 4096-byte steps mean a mark was passed: 4000 + 200 = 4200 goes from step 0
  // to step 1 and prints 4096.
  if (!report || after / kReportEvery == before / kReportEvery) return;
  std::printf("line: %llu bytes sent\n", static_cast<unsigned long long>(after / kReportEvery * kReportEvery));
  std::fflush(stdout);
}

}  // namespace

void SimMakeNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

void SimSetLineRate(int bytesPerSecond) {
  std::lock_guard<std::mutex> guard(g_line.lock);
  g_line.rate = std::max(0, bytesPerSecond);
}

uint64_t SimBytesSent() { return g_sent.load(); }

bool SimWriteAll(int fd, const void* data, size_t size, const std::atomic<bool>& run) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  int rate;
  {
    std::lock_guard<std::mutex> guard(g_line.lock);
    rate = g_line.rate;
  }
  if (rate == 0) {
    if (!WriteNow(fd, bytes, size, run)) return false;
    CountSent(size, false);
    return true;
  }
  // Pieces of about 10 ms: each leaves once the line has carried the one before.
  const size_t piece = std::max<size_t>(1, size_t(rate) / 100);
  while (size > 0) {
    const size_t n = std::min(piece, size);
    Clock::time_point due;
    {
      std::lock_guard<std::mutex> guard(g_line.lock);
      // Starting from now after an idle spell keeps unused time from being saved up for a burst.
      // At rate 1920 a piece is 19 bytes and books about 9.9 ms; another thread books behind it.
      g_line.free = std::max(g_line.free, Clock::now()) + std::chrono::nanoseconds(int64_t(n) * 1'000'000'000 / rate);
      due = g_line.free;
    }
    std::this_thread::sleep_until(due);
    if (!WriteNow(fd, bytes, n, run)) return false;
    CountSent(n, true);
    bytes += n;
    size -= n;
  }
  return true;
}
