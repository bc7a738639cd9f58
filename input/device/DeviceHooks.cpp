/*
 * Holds the registered hooks in an atomic pointer; the caller keeps ownership and must outlive
 * their use.
 */
#include "input/device/DeviceHooks.h"

#include <atomic>

namespace {
CDeviceProgramHooks g_default;
std::atomic<CDeviceProgramHooks*> g_hooks{nullptr};
}  // namespace

void SetDeviceProgramHooks(CDeviceProgramHooks* hooks) { g_hooks.store(hooks); }

CDeviceProgramHooks& GetDeviceProgramHooks() {
  CDeviceProgramHooks* hooks = g_hooks.load();
  return hooks ? *hooks : g_default;
}
