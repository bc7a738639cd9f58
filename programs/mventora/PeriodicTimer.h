#pragma once
// The 100 ms timer of the main frame, until the frame exists: on its own
// thread, which stands in for the UI thread for what it drives (the
// notification queue's expiry and sounds, the power status poll and, every
// 10 s, the battery warnings). It says when a notice appears and when it goes.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CNotifyQueue;

class CPeriodicTimer {
 public:
  explicit CPeriodicTimer(CNotifyQueue& queue) : m_queue(queue) {}
  ~CPeriodicTimer() { Stop(); }
  void Start();
  void Stop();

 private:
  struct SShown {
    int kind;
    uint32_t postTick;
    std::wstring title;
    bool operator==(const SShown&) const = default;
  };
  void Run();
  void Tick();
  void ReportNotices();

  CNotifyQueue& m_queue;
  std::thread m_thread;
  std::mutex m_lock;  // guards m_stop
  std::condition_variable m_wake;
  bool m_stop = false;
  uint32_t m_lastBatteryCheck = 0;
  std::vector<SShown> m_shown;  // the timer thread's own
};
