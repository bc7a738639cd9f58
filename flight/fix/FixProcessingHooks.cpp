#include "flight/fix/FixProcessingHooks.h"

#include <atomic>

namespace {
CFixProcessingHooks g_none;
std::atomic<CFixProcessingHooks*> g_hooks{&g_none};
}  // namespace

void SetFixProcessingHooks(CFixProcessingHooks* hooks) { g_hooks = hooks ? hooks : &g_none; }

CFixProcessingHooks& GetFixProcessingHooks() { return *g_hooks.load(); }
