/*
 * Posts and withdraws the engine question in step with the engine switch, holding one lock over
 * both the read or change of the switch and what follows from it.
 */
#include "flight/stats/EngineQuestion.h"

#include "flight/FlightSettings.h"
#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"

namespace {
constexpr uint32_t kQuestionMs = 10000;

// The queue's lock around the switch and the question; the switch alone without a queue.
class CQuestionLock {
 public:
  // The pointer is fetched once and kept, so the destructor unlocks the same queue that was locked
  // here, or none when it was null.
  CQuestionLock() : m_queue(GetNotifyQueue()) {
    if (m_queue) m_queue->Lock();
  }
  ~CQuestionLock() {
    if (m_queue) m_queue->Unlock();
  }
  CQuestionLock(const CQuestionLock&) = delete;
  CQuestionLock& operator=(const CQuestionLock&) = delete;
  CNotifyQueue* Queue() const { return m_queue; }

 private:
  CNotifyQueue* m_queue;
};
}  // namespace

void PostEngineQuestion() {
  CQuestionLock lock;
  if (lock.Queue() && GetEngineSwitch())
    PostNotification(kEngineQuestionKind, notify::kInformation, kQuestionMs, L"Engine running?",
                     L"Press here to start soaring");
}

bool ToggleEngineSwitch() {
  CQuestionLock lock;
  const bool on = !GetEngineSwitch();
  SetEngineSwitch(on);
  if (!on && lock.Queue()) lock.Queue()->RemoveKind(kEngineQuestionKind, true);
  return on;
}
