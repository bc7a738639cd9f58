#pragma once
// The "Awake" thread: every 900 ms it lets the link sync with an idle
// recorder, which would otherwise fall asleep between transfers. Its waits
// end early when it is stopped, and every port read it makes is bounded.
#include "core/thread/WorkerThread.h"

class CCommLink;

class CKeepAwakeThread : public CWorkerThread {
 public:
  static constexpr uint32_t kPeriodMs = 900;

  explicit CKeepAwakeThread(CCommLink& link);
  ~CKeepAwakeThread() override;
  void Step() override;

 private:
  CCommLink& m_link;
};
