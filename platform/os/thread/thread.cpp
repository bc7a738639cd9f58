/*
 * Runs a body on its own named thread and lets the owner reprioritise it, wait for it or let it
 * go. Start fills a State that owner and thread both hold, so either may finish first. The thread
 * records its tid there, applies the priority, runs the body and marks the end; the owner's calls
 * use the same State under its mutex.
 */
#include "platform/os/thread/thread.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include "platform/os/thread/crash_guard.h"
#include "platform/os/thread/sync.h"
#include "platform/os/text/text.h"

namespace plat {

namespace {

int ReadNice(pid_t who) {
  // -1 is both a valid nice value and the error return, so only a cleared errno tells them apart.
  errno = 0;
  int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(who));
  return errno == 0 ? nice : 0;
}

// Taken during static construction, on the main thread: threads started from a
// lowered thread still map onto the process's own level.
const int g_processNice = ReadNice(0);

pid_t CurrentTid() { return static_cast<pid_t>(syscall(SYS_gettid)); }

void ApplyNice(pid_t tid, int priority) {
  // With a process nice of 10, priority 7 asks for 10 + 19 = 29 and gets 19.
  int nice = std::clamp(g_processNice + NiceOffsetForPriority(priority), -20, 19);
  // Raising a thread above the process level needs a privilege the program
  // rarely has; the recorded priority stands either way.
  setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice);
}

}  // namespace

int NiceOffsetForPriority(int priority) {
  static constexpr int kOffsets[] = {-15, -10, -5, 0, 5, 10, 15, 19};
  return kOffsets[std::clamp(priority, 0, 7)];
}

int CurrentThreadNice() { return ReadNice(CurrentTid()); }

struct Thread::State {
  std::mutex mutex;
  std::wstring name;
  int priority = kThreadPriorityNormal;
  pid_t tid = 0;
  bool ended = false;
  Event endedEvent{true, false};
};

Thread::Thread() = default;

Thread::~Thread() {
  if (!m_thread.joinable()) return;
  if (HasEnded())
    m_thread.join();
  else
    m_thread.detach();
}

bool Thread::Start(const std::wstring& name, int priority, std::function<void()> body) {
  // m_state stays set after the end, so an object runs one thread; a failed start clears it and
  // may be retried.
  if (m_state) return false;
  auto state = std::make_shared<State>();
  state->name = name;
  state->priority = priority;
  // Published before the thread exists: its body may already ask for it.
  m_state = state;
  try {
    m_thread = std::thread([state, body = std::move(body)] {
      std::string utf8 = WideToUtf8(state->name);
      // Linux rejects names longer than 15 bytes plus the terminator.
      pthread_setname_np(pthread_self(), utf8.substr(0, 15).c_str());
      {
        // A priority set before this point was only recorded, as tid was still 0; under the lock
        // it is either picked up here or applied later by SetPriority.
        std::lock_guard lock(state->mutex);
        state->tid = CurrentTid();
        ApplyNice(state->tid, state->priority);
      }
      {
        ThreadCrashScope scope(state->name);
        body();
      }
      // Marked under the lock: while SetPriority holds it and sees ended false, the tid still
      // belongs to this thread.
      std::lock_guard lock(state->mutex);
      state->ended = true;
      state->endedEvent.Set();
    });
  } catch (const std::system_error&) {
    m_state.reset();
    return false;
  }
  return true;
}

bool Thread::SetPriority(int priority) {
  if (!m_state) return false;
  std::lock_guard lock(m_state->mutex);
  if (m_state->ended) return false;
  m_state->priority = priority;
  if (m_state->tid != 0) ApplyNice(m_state->tid, priority);
  return true;
}

int Thread::GetPriority() const {
  if (!m_state) return kThreadPriorityNormal;
  std::lock_guard lock(m_state->mutex);
  return m_state->ended ? kThreadPriorityNormal : m_state->priority;
}

bool Thread::IsStarted() const { return m_state != nullptr; }

bool Thread::HasEnded() const {
  if (!m_state) return false;
  std::lock_guard lock(m_state->mutex);
  return m_state->ended;
}

bool Thread::WaitEnded(uint32_t milliseconds) {
  if (!m_state) return false;
  // The event provides the time limit, which a join lacks; the join then waits only for the
  // thread's last steps.
  if (m_state->endedEvent.Wait(milliseconds) != WAIT_OBJECT_0) return false;
  if (m_thread.joinable()) m_thread.join();
  return true;
}

void Thread::Detach() {
  if (m_thread.joinable()) m_thread.detach();
}

}  // namespace plat
