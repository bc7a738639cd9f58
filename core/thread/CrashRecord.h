#pragma once
// The exception filter shared by every guard. It keeps the exception for the
// report that the guard's handler writes next, one record per thread, so two
// threads faulting at once each report their own exception.
#include <cstdint>

#include "platform/os/thread/crash_guard.h"

struct CrashRecord {
  uint32_t code = 0;  // the code handed to the filter
  plat::ExceptionRecord record;
};

// Stores code and record for the calling thread; always 1 (run the handler).
int CrashFilter(uint32_t code, const plat::ExceptionRecord* record);

// The calling thread's last filtered exception.
const CrashRecord& GetCrashRecord();
