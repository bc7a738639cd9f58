#include "app/ui/shell/UiGuard.h"

#include "core/thread/CrashRecord.h"
#include "core/thread/CrashReport.h"
#include "platform/os/thread/crash_guard.h"

void ReportUiException() {
  const plat::ExceptionRecord record = plat::CppExceptionRecord();
  CrashFilter(record.code, &record);
  WriteCrashReport(nullptr, true);
}
