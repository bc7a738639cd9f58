#pragma once
// The lines the status pane shows, handed from a worker thread (the receiver's
// fix listener) to the UI thread. A worker fills them under the lock; the UI
// thread only tries the lock and keeps what it has while a worker holds it,
// so it never waits for a worker.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class CStatusLines {
 public:
  // Any thread: fill changes the lines in place, under the lock.
  void Update(const std::function<void(std::vector<std::wstring>& lines)>& fill);
  void Publish(std::vector<std::wstring> lines);
  // Any thread: make fills the lines on the thread that takes them, so lines
  // replaced before anyone looked are never made (a fast replay's fixes).
  void Defer(std::function<void(std::vector<std::wstring>& lines)> make);
  // UI thread: true with the lines when they changed since the last take and
  // the lock was free; false otherwise (lines untouched).
  bool TryTake(std::vector<std::wstring>& lines);

 private:
  std::mutex m_lock;  // guards m_lines, m_deferred and m_version
  std::vector<std::wstring> m_lines;
  std::function<void(std::vector<std::wstring>& lines)> m_deferred;
  uint64_t m_version = 0;
  uint64_t m_taken = 0;  // the UI thread's own
};
