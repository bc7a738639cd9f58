#pragma once
// A "Map" thread that a test can stop in the middle of a render: while held,
// the thread waits at its next tile step until released.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "render/mapthread/MapThread.h"

namespace mvtest {

class HeldMapThread : public CMapThread {
 public:
  using CMapThread::CMapThread;
  ~HeldMapThread() override {
    Release();
    Stop();
  }

  void Hold() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hold = true;
    m_waiting = false;
  }
  void Release() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hold = false;
    m_changed.notify_all();
  }
  // Waits until the thread stands at a tile step (false after a minute).
  bool WaitUntilHeld() {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::minutes(1), [&] { return m_waiting; });
  }
  uint32_t StateWhileHeld() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stateWhileHeld;
  }

 protected:
  void OnRenderProgress(int) override {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (!m_hold) return;
    }
    // Read before the test is told the thread waits, so what it reads is this render's.
    const uint32_t state = GetRenderState();
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_hold) return;
    m_stateWhileHeld = state;
    m_waiting = true;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return !m_hold; });
    m_waiting = false;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_hold = false;
  bool m_waiting = false;
  uint32_t m_stateWhileHeld = 0;
};

// Waits until the thread has completed at least n renders (false after a minute).
inline bool WaitForRenders(CMapThread& thread, int n) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (thread.GetCompletedRenders() < n && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return thread.GetCompletedRenders() >= n;
}

}  // namespace mvtest
