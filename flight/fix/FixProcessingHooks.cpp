/*
 * Holds two separate registrations in atomic pointers: the hooks, where null selects a do-nothing
 * default, and the logger's state source, which may stay null. The default GetLoggerState reads
 * the second, so hooks that do not override it still see the logger.
 */
#include "flight/fix/FixProcessingHooks.h"

#include <atomic>

namespace {
CFixProcessingHooks g_fixProcessingHooksNone;
std::atomic<CFixProcessingHooks*> g_hooks{&g_fixProcessingHooksNone};
std::atomic<const CLoggerStateSource*> g_loggerState{nullptr};
}  // namespace

int GetRegisteredLoggerState() {
  const CLoggerStateSource* source = g_loggerState.load();
  return source ? source->GetLoggerState() : 0;
}

bool IsLoggerTouchedDown() {
  const CLoggerStateSource* source = g_loggerState.load();
  // Without a source the call is skipped.
  return source && source->IsTouchedDown();
}

int CFixProcessingHooks::GetLoggerState() { return GetRegisteredLoggerState(); }

void SetLoggerStateSource(const CLoggerStateSource* source) { g_loggerState = source; }

void SetFixProcessingHooks(CFixProcessingHooks* hooks) { g_hooks = hooks ? hooks : &g_fixProcessingHooksNone; }

CFixProcessingHooks& GetFixProcessingHooks() { return *g_hooks.load(); }
