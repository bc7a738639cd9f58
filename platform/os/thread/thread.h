#pragma once
// Named threads on the handheld's priority scale: 0 (highest) to 7 (lowest),
// 3 normal. The priority is always recorded; on Linux it is also applied as the
// thread's nice value where the process may do so, and silently not otherwise.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace plat {

inline constexpr int kThreadPriorityHighest = 0;
inline constexpr int kThreadPriorityAboveNormal = 2;
inline constexpr int kThreadPriorityNormal = 3;
inline constexpr int kThreadPriorityBelowNormal = 4;
inline constexpr int kThreadPriorityIdle = 7;

// The nice value a priority maps onto, relative to the process's own nice value.
int NiceOffsetForPriority(int priority);
// The nice value of the calling thread (Linux keeps one per thread).
int CurrentThreadNice();

class Thread {
 public:
  Thread();
  // A thread still running is left detached; it keeps its own state alive.
  ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Runs body on a new thread named name at the given priority. The body also
  // runs inside the crash guard's per-thread scope under that name. False when
  // already started or the thread could not be created.
  bool Start(const std::wstring& name, int priority, std::function<void()> body);

  // Records the priority and applies it when allowed. False when the thread
  // was never started or its body has returned.
  bool SetPriority(int priority);
  // The recorded priority; kThreadPriorityNormal before start and after the end.
  int GetPriority() const;

  bool IsStarted() const;
  // The body has returned.
  bool HasEnded() const;
  // Waits until the body has returned; true when it did within the time.
  bool WaitEnded(uint32_t milliseconds);
  // Gives the thread up: it runs on without an owner. Its own state stays alive.
  void Detach();

 private:
  struct State;
  std::shared_ptr<State> m_state;
  std::thread m_thread;
};

}  // namespace plat
