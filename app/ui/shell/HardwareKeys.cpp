/*
 * Finds the application buttons defined in the shell's registry and redirects them to one window.
 * EnumHardwareKeys chooses the grab mode and fills the table of taken keys; GrabAppKeys then works
 * from both, so the enumeration has to come first. Releasing also goes by the current mode and
 * table, so keys should be given back before either is changed.
 */
#include "app/ui/shell/HardwareKeys.h"

#include <array>
#include <cwctype>

#include "core/screen/ShellCompat.h"
#include "platform/os/registry/registry.h"
#include "platform/os/system/system_info.h"
#include "platform/ui/window/hot_keys.h"
#include "platform/ui/window/window.h"

namespace {

constexpr const wchar_t* kShellKeys = L"SOFTWARE\\Microsoft\\Shell\\Keys";

struct KeyState {
  // One slot for each code from 0xC1 to 0xCF, 15 in all; key 0xC3 is slot 2.
  std::array<bool, kLastHardwareKey - kFirstHardwareKey + 1> taken{};
  int32_t mode = 1;
  plat::HWND holder = nullptr;
};

KeyState g_keys;

// Does no range check: the caller must have made sure that the key lies between the first and last
// code.
bool& Taken(int32_t key) { return g_keys.taken[static_cast<size_t>(key - kFirstHardwareKey)]; }

// The key code is the hexadecimal number of the name's third and fourth letters ("40C1").
int32_t KeyOfSubkey(const std::wstring& name) {
  if (name.size() < 4) return -1;
  try {
    return std::stoi(name.substr(2, 2), nullptr, 16);
  } catch (const std::exception&) {
    // A name that is no hexadecimal number gives -1, which the caller's range check drops.
    return -1;
  }
}

// The voice recorder keeps its button.
bool StartsRecorder(const plat::RegKey& key) {
  std::wstring target;
  if (key.QueryString(L"", target) != plat::kRegOk) return false;
  for (wchar_t& c : target) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return target.find(L"\\RECORD.LNK") != std::wstring::npos || target.find(L"\\AUFNAHME.LNK") != std::wstring::npos;
}

int32_t ModeForSystem() {
  uint32_t major = 0;
  uint32_t minor = 0;
  if (!plat::GetOsVersion(major, minor)) return 1;
  // Version 4.20 and everything later gives mode 1, 4.19 and earlier mode 0; an unknown version
  // counts as new.
  return major > 4 || (major == 4 && minor > 19) ? 1 : 0;
}

bool Assign(int32_t key, plat::HWND window) {
  // A null window means release. In mode 1 the key code is also the hot key's id, and
  // unregistering needs the window that registered it, so the holder must still be set.
  if (g_keys.mode == 1) {
    return window ? plat::RegisterHotKey(window, key, plat::MOD_WIN, static_cast<plat::UINT>(key)) != 0
                  : plat::UnregisterHotKey(g_keys.holder, key) != 0;
  }
  return CompatSHSetAppKeyWndAssoc(static_cast<uint8_t>(key), window) != 0;
}

}  // namespace

int32_t SetHotKeyGrabMode(int32_t mode) { return g_keys.mode = mode; }
int32_t GetHotKeyGrabMode() { return g_keys.mode; }

bool IsHardwareKeyTaken(int32_t key) { return key >= kFirstHardwareKey && key <= kLastHardwareKey && Taken(key); }

plat::HWND GetHardwareKeyHolder() { return g_keys.holder; }

void EnumHardwareKeys(const HardwareKeyCallback& callback) {
  g_keys.mode = ModeForSystem();
  g_keys.taken.fill(false);
  // Stopping here leaves the table empty, but the mode is already set.
  if (callback && !callback(kKeyScanStart, 0, L"")) return;
  plat::RegKey keys;
  if (keys.Open(plat::RegHive::LocalMachine, kShellKeys) != plat::kRegOk) return;
  std::wstring name;
  for (uint32_t i = 0; keys.EnumSubKey(i, name) == plat::kRegOk; ++i) {
    if (name.size() > 145) continue;
    const int32_t code = KeyOfSubkey(name);
    if (code < kFirstHardwareKey || code > kLastHardwareKey) continue;
    plat::RegKey sub;
    if (sub.Open(plat::RegHive::LocalMachine, std::wstring(kShellKeys) + L"\\" + name) != plat::kRegOk) continue;
    if (StartsRecorder(sub)) continue;
    // Without a callback each key found is taken; a refused key stays out of the table and its
    // name and icon are not reported.
    if (callback && !callback(kKeyFound, code, L"")) continue;
    Taken(code) = true;
    if (!callback) continue;
    std::wstring text;
    if (sub.QueryString(L"Name", text) == plat::kRegOk) callback(kKeyName, code, text);
    if (sub.QueryString(L"Icon", text) == plat::kRegOk) callback(kKeyIcon, code, text);
  }
}

bool GrabAppKeys(plat::HWND window, bool grab, const std::function<bool(int32_t key)>& filter) {
  if (!plat::IsWindow(window)) return false;
  bool result = true;
  if (g_keys.holder) {
    for (int32_t key = kFirstHardwareKey; key <= kLastHardwareKey; ++key) {
      if (Taken(key)) result = Assign(key, nullptr);
    }
    // Cleared only after the loop, because Assign reads the holder to unregister the keys.
    g_keys.holder = nullptr;
  }
  if (!grab) return result;
  for (int32_t key = kFirstHardwareKey; key <= kLastHardwareKey; ++key) {
    if (Taken(key) && (!filter || filter(key))) result = Assign(key, window);
  }
  g_keys.holder = window;
  return result;
}
