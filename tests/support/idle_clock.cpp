#include "tests/support/idle_clock.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/thread/tick_file.h"

namespace mvtest {
namespace {

using IdleSteady = std::chrono::steady_clock;

// A thread's state letter from /proc/PID/task/TID/stat (after the name,
// which may hold spaces and parentheses); 0 when it is gone.
char IdleClockThreadState(const std::string& statPath) {
  const int fd = ::open(statPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[512];
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return 0;
  text[n] = '\0';
  const char* close = std::strrchr(text, ')');
  return close && close[1] == ' ' ? close[2] : 0;
}

// The processor time a thread has had, in nanoseconds, from
// /proc/PID/task/TID/schedstat; 0 when it is gone.
uint64_t IdleClockThreadRunTime(const std::string& schedstatPath) {
  const int fd = ::open(schedstatPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[128];
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return 0;
  text[n] = '\0';
  return std::strtoull(text, nullptr, 10);
}

class CIdleClock {
 public:
  CIdleClock(std::atomic<uint32_t>* counter, std::string path)
      : m_counter(counter), m_path(std::move(path)), m_owner(::getpid()) {
    m_thread = std::thread([this] { Run(); });
  }
  // At the process's exit; a forked child (a death test) has no such thread
  // and leaves the file to its parent.
  void Stop() {
    if (::getpid() != m_owner) return;
    m_stop = true;
    m_thread.join();
    ::unlink(m_path.c_str());
  }
  void KeepRealPace(bool on) { m_realPace = on; }
  void Hold(bool on) { m_held = on; }
  uint32_t Now() const { return m_counter->load(std::memory_order_acquire); }
  void Watch(pid_t pid) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_watched.push_back(pid);
  }

 private:
  // One look at the watched threads: whether all of them wait (none runs,
  // is ready to run or waits on the disk), and the most processor time one
  // of them got since the last look. A process that is gone is watched no more.
  struct SLook {
    bool allWaiting = true;
    std::chrono::nanoseconds busiest{0};
  };
  SLook Look() {
    std::vector<pid_t> pids{::getpid()};
    {
      std::lock_guard<std::mutex> guard(m_lock);
      pids.insert(pids.end(), m_watched.begin(), m_watched.end());
    }
    SLook look;
    std::map<pid_t, uint64_t> seen;
    for (pid_t pid : pids) {
      const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
      DIR* dir = ::opendir(tasks.c_str());
      if (!dir) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_watched.erase(std::remove(m_watched.begin(), m_watched.end(), pid), m_watched.end());
        continue;
      }
      while (dirent* entry = ::readdir(dir)) {
        const pid_t tid = std::atoi(entry->d_name);
        if (entry->d_name[0] == '.' || tid == m_tid) continue;
        const std::string task = tasks + "/" + entry->d_name;
        const char state = IdleClockThreadState(task + "/stat");
        if (state == 'R' || state == 'D') look.allWaiting = false;
        const uint64_t ran = IdleClockThreadRunTime(task + "/schedstat");
        seen[tid] = ran;
        const auto before = m_ranBefore.find(tid);
        if (before != m_ranBefore.end() && ran > before->second)
          look.busiest = std::max(look.busiest, std::chrono::nanoseconds(ran - before->second));
      }
      ::closedir(dir);
    }
    m_ranBefore = std::move(seen);
    return look;
  }
  void Run() {
    m_tid = static_cast<pid_t>(::syscall(SYS_gettid));
    // A step of the real clock counts whole only up to this: a late wake of
    // this thread tells nothing about the others meanwhile.
    constexpr auto kLongestStep = std::chrono::microseconds(4000);
    // A thread that never waits (a step that polls the clock) would stop it
    // for good: once a thread has had this much of the processor without
    // all of them waiting, the clock runs on by the processor time the
    // busiest thread gets. A loaded machine that keeps the threads from the
    // processor so moves it no faster than their work goes.
    constexpr auto kLongestBusy = std::chrono::milliseconds(250);
    auto last = IdleSteady::now();
    std::chrono::nanoseconds busy{0};
    std::chrono::nanoseconds owed{0};
    while (!m_stop) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      const auto now = IdleSteady::now();
      const auto real = std::chrono::duration_cast<std::chrono::nanoseconds>(now - last);
      last = now;
      std::chrono::nanoseconds step{0};
      if (m_held) {
        continue;
      } else if (m_realPace) {
        step = real;
      } else if (const SLook look = Look(); look.allWaiting) {
        busy = std::chrono::nanoseconds{0};
        step = std::min<std::chrono::nanoseconds>(real, kLongestStep);
      } else {
        busy += look.busiest;
        if (busy < kLongestBusy) continue;
        step = std::min(real, look.busiest);
      }
      owed += step;
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(owed);
      owed -= ms;
      m_counter->fetch_add(static_cast<uint32_t>(ms.count()), std::memory_order_release);
    }
  }

  std::atomic<uint32_t>* m_counter;
  const std::string m_path;  // the shared file, removed with the process's clock
  const pid_t m_owner;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_realPace{false};
  std::atomic<bool> m_held{false};
  pid_t m_tid = 0;
  std::map<pid_t, uint64_t> m_ranBefore;  // the clock's thread alone
  std::mutex m_lock;  // m_watched
  std::vector<pid_t> m_watched;
  std::thread m_thread;
};

std::mutex g_idleClockLock;
CIdleClock* g_idleClock = nullptr;

}  // namespace

void UseIdleClock() {
  std::lock_guard<std::mutex> guard(g_idleClockLock);
  if (g_idleClock) return;
  char path[] = "/tmp/mv-ticks-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0 || ::ftruncate(fd, plat::kTickFileSize) != 0) {
    std::fprintf(stderr, "idle clock: no tick file: %s\n", std::strerror(errno));
    std::abort();
  }
  ::close(fd);
  std::atomic<uint32_t>* counter = plat::MapTickFile(path);
  if (!counter) std::abort();
  // Where the steady clock stands, as the counter a program reads otherwise.
  counter->store(static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(IdleSteady::now().time_since_epoch()).count()));
  ::setenv(plat::kTickFileVariable, path, 1);
  // A program started later opens the file by its name: it goes when this
  // process ends. The clock itself stays: threads may read ticks to the end.
  g_idleClock = new CIdleClock(counter, path);
  std::atexit([] { g_idleClock->Stop(); });
}

IdleClockRealPace::IdleClockRealPace() {
  std::lock_guard<std::mutex> guard(g_idleClockLock);
  if (g_idleClock) g_idleClock->KeepRealPace(true);
}

IdleClockRealPace::~IdleClockRealPace() {
  std::lock_guard<std::mutex> guard(g_idleClockLock);
  if (g_idleClock) g_idleClock->KeepRealPace(false);
}

IdleClockHold::IdleClockHold() {
  std::lock_guard<std::mutex> guard(g_idleClockLock);
  if (g_idleClock) g_idleClock->Hold(true);
}

IdleClockHold::~IdleClockHold() { Release(); }

void IdleClockHold::Release() {
  std::lock_guard<std::mutex> guard(g_idleClockLock);
  if (g_idleClock) g_idleClock->Hold(false);
}

void WaitIdleClock(uint32_t ms) {
  CIdleClock* clock = nullptr;
  {
    std::lock_guard<std::mutex> guard(g_idleClockLock);
    clock = g_idleClock;
  }
  if (!clock) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  const uint32_t start = clock->Now();
  while (clock->Now() - start < ms) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void WatchProcessForIdleClock(pid_t pid) {
  std::lock_guard<std::mutex> guard(g_idleClockLock);
  if (g_idleClock) g_idleClock->Watch(pid);
}

}  // namespace mvtest
