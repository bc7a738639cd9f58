#pragma once
// The traffic notices a run posts, each taken out of the queue as it comes so
// the next one of the same kind is seen too.
#include <string>
#include <vector>

#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"
#include "platform/os/text/text.h"

namespace mvtest {
struct SeenNotice {
  int kind;
  int priority;
  std::string title;
  std::string body;
  std::vector<uint16_t> sounds;
};

inline void TakeNotices(CNotifyQueue& queue, std::vector<SeenNotice>& seen) {
  std::vector<int> kinds;
  queue.Lock();
  for (const CNotifyMsg* m : queue.GetMessagesLocked()) {
    seen.push_back({m->kind, m->priority, plat::WideToUtf8(m->title), plat::WideToUtf8(m->body), m->GetSounds()});
    kinds.push_back(m->kind);
  }
  queue.Unlock();
  for (int kind : kinds) queue.RemoveKind(kind, false);
}
}  // namespace mvtest
