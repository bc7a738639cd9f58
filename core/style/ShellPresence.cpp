#include "core/style/ShellPresence.h"

#include <atomic>

namespace {
// Recorded once at start-up, read by any thread: an atomic.
std::atomic<bool> g_shellLoaded{false};
}  // namespace

bool IsShellLoaded() { return g_shellLoaded.load(std::memory_order_acquire); }

void SetShellLoaded(bool loaded) { g_shellLoaded.store(loaded, std::memory_order_release); }
