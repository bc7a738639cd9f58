/*
 * Turns an exception caught by the window guard into a crash report, and lets a test fault be
 * requested through one atomic thread id.
 */
#include "app/ui/shell/UiGuard.h"

#include <atomic>
#include <stdexcept>

#include "core/thread/CrashRecord.h"
#include "core/thread/CrashReport.h"
#include "platform/os/thread/crash_guard.h"
#include "platform/ui/message/message_queue.h"

namespace {
// The thread whose next guarded call throws; 0 for none.
std::atomic<uint32_t> g_raiseOnThread{0};
}  // namespace

void ReportUiException() {
  const plat::ExceptionRecord record = plat::CppExceptionRecord();
  CrashFilter(record.code, &record);
  WriteCrashReport(nullptr, true);
}

void RaiseInNextUiCall() { g_raiseOnThread.store(plat::GetCurrentThreadId()); }

void ThrowRaisedUiFault() {
  uint32_t self = plat::GetCurrentThreadId();
  if (g_raiseOnThread.load(std::memory_order_relaxed) != self) return;
  // The request is cleared before the throw, so it fires once and the guarded calls that follow
  // run normally.
  if (g_raiseOnThread.compare_exchange_strong(self, 0)) throw std::runtime_error("a fault raised on request");
}
