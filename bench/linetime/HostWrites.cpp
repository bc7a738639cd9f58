#include "bench/linetime/HostWrites.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <utility>

namespace {

std::atomic<dev_t> g_device{0};
std::mutex g_lock;
// Under g_lock, with the number of the write each note belongs to.
std::deque<std::pair<uint64_t, SHostWrite>> g_writes;
uint64_t g_next = 0;

bool ToHostLine(int fd) {
  const dev_t device = g_device.load();
  struct stat st {};
  return device != 0 && fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == device;
}

}  // namespace

// Every write() of the process, the driver library's included (the program
// exports it, so the loaded library binds to it). The note is made before the
// bytes go, as the relay may read them before this write returns; what did
// not go is taken off it afterwards.
extern "C" ssize_t write(int fd, const void* data, size_t size) {
  if (size == 0 || !ToHostLine(fd)) return syscall(SYS_write, fd, data, size);
  uint64_t id;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    id = g_next++;
    g_writes.push_back({id, {std::chrono::steady_clock::now(), size}});
  }
  const ssize_t n = syscall(SYS_write, fd, data, size);
  if (n == static_cast<ssize_t>(size)) return n;
  std::lock_guard<std::mutex> lock(g_lock);
  for (auto& [noted, w] : g_writes)
    if (noted == id) w.bytes -= std::min(w.bytes, size - static_cast<size_t>(std::max<ssize_t>(n, 0)));
  return n;
}

bool WatchHostWrites(const std::string& device) {
  struct stat st {};
  if (stat(device.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  std::lock_guard<std::mutex> lock(g_lock);
  g_writes.clear();
  g_device = st.st_rdev;
  return true;
}

std::vector<SHostWrite> TakeHostWrites(size_t bytes) {
  std::vector<SHostWrite> taken;
  std::lock_guard<std::mutex> lock(g_lock);
  // Bytes the relay never read (a flushed line) leave their notes behind: an
  // old note is dropped, and bytes without a note count from their reading.
  const auto stale = std::chrono::steady_clock::now() - std::chrono::milliseconds(200);
  while (!g_writes.empty() && (g_writes.front().second.at < stale || g_writes.front().second.bytes == 0))
    g_writes.pop_front();
  while (bytes > 0 && !g_writes.empty()) {
    SHostWrite& w = g_writes.front().second;
    const size_t n = std::min(bytes, w.bytes);
    taken.push_back({w.at, n});
    bytes -= n;
    w.bytes -= n;
    if (w.bytes == 0) g_writes.pop_front();
  }
  return taken;
}
