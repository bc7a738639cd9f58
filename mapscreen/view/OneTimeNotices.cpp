/*
 * Passes a notice to one registered hook, loaded once so the null test and the call use the same
 * pointer.
 */
#include "mapscreen/view/OneTimeNotices.h"

#include <atomic>

namespace {
std::atomic<OneTimeNoticeHook> g_hook{nullptr};
constexpr intptr_t kNothingShown = 6;
}  // namespace

void SetOneTimeNoticeHook(OneTimeNoticeHook hook) { g_hook.store(hook); }

intptr_t ShowOneTimeNoticeBox(int32_t bit) {
  const OneTimeNoticeHook hook = g_hook.load();
  return hook ? hook(bit) : kNothingShown;
}
