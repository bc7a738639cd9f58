#pragma once
// For a program without a screen: the notice shown first, as one line of
// text, once per posting. It also runs the queue's timer as the screen would,
// so notices expire and their sounds start.
#include <cstdint>
#include <string>

class CNotifyQueue;
class CNotifyMsg;

class CNoticeEcho {
 public:
  explicit CNoticeEcho(CNotifyQueue& queue) : m_queue(queue) {}
  // Every 100 ms: "title body" of a notice newly shown first, else empty.
  std::wstring Poll();

 private:
  CNotifyQueue& m_queue;
  const CNotifyMsg* m_shown = nullptr;
  uint32_t m_shownTick = 0;
};
