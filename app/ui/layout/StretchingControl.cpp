/*
 * Keeps one process-wide set of marked window handles, with a mutex held around each read and
 * write.
 */
#include "app/ui/layout/StretchingControl.h"

#include <mutex>
#include <set>

#include "platform/ui/window/window.h"

namespace {

std::mutex g_stretchingLock;
std::set<plat::HWND> g_stretching;

}  // namespace

void MarkStretchingControl(plat::HWND control) {
  const std::lock_guard<std::mutex> lock(g_stretchingLock);
  // Dead handles go before each insert, so entries of closed dialogs do not pile up.
  std::erase_if(g_stretching, [](plat::HWND old) { return !plat::IsWindow(old); });
  g_stretching.insert(control);
}

bool IsStretchingControl(plat::HWND control) {
  const std::lock_guard<std::mutex> lock(g_stretchingLock);
  return g_stretching.contains(control);
}
