/*
 * Keeps the key registrations of all windows in one list under a mutex. Registering and looking up
 * first drop entries of dead windows, so a closed window gives up its keys without unregistering.
 */
#include "platform/ui/window/hot_keys.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/ui/window/window.h"

namespace plat {
namespace {

struct HotKey {
  HWND hwnd;
  int id;
  UINT modifiers;
  UINT vk;
};

std::mutex g_hotKeysMutex;
// Callers hold g_hotKeysMutex. The list is never deleted, so it stays usable while the process
// shuts down.
std::vector<HotKey>& Keys() {
  static auto* keys = new std::vector<HotKey>;
  return *keys;
}

// Registrations of windows that are gone go with them.
void DropDeadWindows() { std::erase_if(Keys(), [](const HotKey& k) { return !IsWindow(k.hwnd); }); }

}  // namespace

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) {
  if (!IsWindow(hwnd)) return FALSE;
  std::lock_guard lock(g_hotKeysMutex);
  DropDeadWindows();
  auto& keys = Keys();
  if (std::any_of(keys.begin(), keys.end(), [&](const HotKey& k) { return k.vk == vk && k.hwnd != hwnd; })) return FALSE;
  // Registering again replaces: a window with id 1 on key A and id 2 on key B that now registers
  // id 1 on B is left with that single entry.
  std::erase_if(keys, [&](const HotKey& k) { return k.hwnd == hwnd && (k.id == id || k.vk == vk); });
  keys.push_back(HotKey{hwnd, id, modifiers, vk});
  return TRUE;
}

BOOL UnregisterHotKey(HWND hwnd, int id) {
  std::lock_guard lock(g_hotKeysMutex);
  return std::erase_if(Keys(), [&](const HotKey& k) { return k.hwnd == hwnd && k.id == id; }) > 0;
}

HWND FindHotKey(UINT vk, int* id, UINT* modifiers) {
  std::lock_guard lock(g_hotKeysMutex);
  DropDeadWindows();
  for (const HotKey& k : Keys()) {
    if (k.vk != vk) continue;
    if (id) *id = k.id;
    if (modifiers) *modifiers = k.modifiers;
    return k.hwnd;
  }
  return nullptr;
}

}  // namespace plat
