#pragma once
// The "Awake" thread: every 900 ms it lets the link sync with an idle
// recorder, which would otherwise fall asleep between transfers. Its waits
// end early when it is stopped, and every port read it makes is bounded.
#include "drivers/framework/thread/StepTimer.h"

class CCommLink;

class CKeepAwakeThread : public CDrvWorkerThread {
 public:
  static constexpr uint32_t kPeriodMs = 900;

  explicit CKeepAwakeThread(CCommLink& link);
  ~CKeepAwakeThread() override;

 protected:
  void DrvStep() override;

 private:
  CCommLink& m_link;
};
