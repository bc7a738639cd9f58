#pragma once
// The kinds waiting in a notification queue, first shown first.
#include <vector>

#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"

namespace mvtest {
inline std::vector<int> QueuedKinds(CNotifyQueue& queue) {
  std::vector<int> kinds;
  queue.Lock();
  for (const CNotifyMsg* message : queue.GetMessagesLocked()) kinds.push_back(message->kind);
  queue.Unlock();
  return kinds;
}

// Registers a queue for one test.
struct ScopedQueue {
  ScopedQueue() { SetNotifyQueue(&queue); }
  ~ScopedQueue() { SetNotifyQueue(nullptr); }
  bool Has(int kind) {
    for (int k : QueuedKinds(queue))
      if (k == kind) return true;
    return false;
  }
  CNotifyQueue queue;
};
}  // namespace mvtest
