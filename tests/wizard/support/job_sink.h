#pragma once
// A page for the worker: it keeps what the worker posts and lets a test wait
// for a result.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "drivers/host/jobs/DevJobSink.h"

namespace mvtest {

class CTestJobSink : public IDevJobSink {
 public:
  bool HasTarget() override { return true; }
  void PostJobDone(int result, int job) override {
    std::lock_guard lock(m_lock);
    m_done.emplace_back(result, job);
    m_changed.notify_all();
  }
  void PostProgress(int percent, int code) override {
    std::lock_guard lock(m_lock);
    m_progress.emplace_back(percent, code);
    m_changed.notify_all();
  }
  // The first result posted after `after` results, waiting up to the limit;
  // {-9999, -1} when none came.
  std::pair<int, int> WaitResult(size_t after, int limitMs = 60000) {
    std::unique_lock lock(m_lock);
    m_changed.wait_for(lock, std::chrono::milliseconds(limitMs), [&] { return m_done.size() > after; });
    return m_done.size() > after ? m_done[after] : std::pair<int, int>{-9999, -1};
  }
  // Waits until a report after the first `after` ones reaches the percentage.
  bool WaitProgress(int percent, size_t after, int limitMs = 60000) {
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(limitMs), [&] {
      for (size_t i = after; i < m_progress.size(); ++i)
        if (m_progress[i].first >= percent) return true;
      return false;
    });
  }
  size_t Results() {
    std::lock_guard lock(m_lock);
    return m_done.size();
  }
  std::vector<std::pair<int, int>> Progress() {
    std::lock_guard lock(m_lock);
    return m_progress;
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::vector<std::pair<int, int>> m_done, m_progress;
};

}  // namespace mvtest
