/*
 * Alternates an interruptible sleep with one sync step, rechecking for a stop in between; the
 * destructor stops the thread.
 */
#include "drivers/norvik/link/KeepAwakeThread.h"

#include "drivers/norvik/link/CommLink.h"

CKeepAwakeThread::CKeepAwakeThread(CCommLink& link) : CDrvWorkerThread(L"Awake", 0, 3), m_link(link) {}

CKeepAwakeThread::~CKeepAwakeThread() { Stop(); }

void CKeepAwakeThread::DrvStep() {
  SleepWhileRunning(this, kPeriodMs);
  if (IsRunning()) m_link.KeepAwakeStep();
}
