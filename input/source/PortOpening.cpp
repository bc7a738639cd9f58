/*
 * Holds one atomic hook, loaded once per call so a concurrent reset cannot fall between test and
 * call.
 */
#include "input/source/PortOpening.h"

#include <atomic>

namespace {
std::atomic<PortOpeningHook> g_hook{nullptr};
}  // namespace

void SetPortOpeningHook(PortOpeningHook hook) { g_hook.store(hook); }

void TellPortOpening(bool opening) {
  if (PortOpeningHook hook = g_hook.load()) hook(opening);
}
