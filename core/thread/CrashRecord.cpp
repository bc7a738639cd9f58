/*
 * Copies each filtered exception into thread-local storage; a null record resets the stored one,
 * so no earlier details remain.
 */
#include "core/thread/CrashRecord.h"

namespace {
thread_local CrashRecord t_record;
}

int CrashFilter(uint32_t code, const plat::ExceptionRecord* record) {
  t_record.code = code;
  t_record.record = record ? *record : plat::ExceptionRecord{};
  return 1;
}

const CrashRecord& GetCrashRecord() { return t_record; }
