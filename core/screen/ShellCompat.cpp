/*
 * Resolves the Pocket PC shell functions at run time and routes calls to them, with a fallback on
 * the window layer for each. LoadShellLibraries stores the function pointers in one process-wide
 * state; a wrapper looks up its pointer and forwards the call when it is set. A null pointer,
 * whether the whole library or just that function is absent, selects the fallback, which ranges
 * from a fixed return value to filling in panel information or resizing a dialog. Wrappers called
 * before loading therefore take the fallback too.
 */
#include "core/screen/ShellCompat.h"

#include <cmath>

#include "core/text/NumberText.h"
#include "platform/os/system/library.h"
#include "platform/os/registry/registry.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/window/cwnd.h"
#include "platform/ui/window/input_panel.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"
#include "core/screen/ShellCompatState.h"

using namespace plat;

namespace shellcompat {

// The state is built on the first call, so it is ready whichever source of the layer asks for it
// first.
State& GetState() {
  static State state;
  return state;
}

}  // namespace shellcompat

namespace {

using shellcompat::GetState;
using shellcompat::State;

// The order is that of shellcompat::Fn: the address of name i is stored in functions[i], so a name
// added or moved here must be added or moved in the enum too.
const char* const kShellFunctions[] = {
    "SHSetAppKeyWndAssoc", "SHFullScreen",       "SHSipPreference",        "SHSipInfo",
    "SHSetNavBarText",     "SHRecognizeGesture", "SHDoneButton",           "SHInitDialog",
    "SHHandleWMActivate",  "SHHandleWMSettingChange", "SHCreateMenuBar",
};

// A missing key or value counts as not disabled; only a DWORD that can be read and is not zero
// keeps the shell library out.
bool RegistryDisablesShell() {
  RegKey key;
  uint32_t value = 0;
  return key.Open(RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\CeMfc") == kRegOk &&
         key.QueryDword(L"DisableAygLoad", value) == kRegOk && value != 0;
}

// The cast is unchecked, so Fn has to match the exported function's real signature. The result is
// null when the function was not found, which the wrappers test before calling.
template <class Fn>
Fn Shell(shellcompat::Fn index) {
  return reinterpret_cast<Fn>(GetState().functions[index]);
}

}  // namespace

bool LoadShellLibraries(bool disable) {
  State& s = GetState();
  // These two functions are looked up even when the shell library is disabled, since their
  // wrappers do not depend on it.
  if (!s.coreLoaded) {
    s.coreLoaded = true;
    s.coreLibrary = LoadLibrary(L"COREDLL.DLL");
    if (s.coreLibrary) {
      s.powerStatus = GetProcAddress(s.coreLibrary, "GetSystemPowerStatusEx2");
      s.sipGetInfo = GetProcAddress(s.coreLibrary, "SipGetInfo");
    }
  }
  s.loadAttempted = disable;
  if (RegistryDisablesShell()) s.loadAttempted = true;
  if (s.loadAttempted) return s.shellLibrary != nullptr;
  s.loadAttempted = true;
  s.shellLibrary = LoadLibrary(L"AYGSHELL.DLL");
  SetShellLoaded(s.shellLibrary != nullptr);
  // Without the library each entry is set to null, which is what makes the wrappers choose their
  // fallback.
  for (size_t i = 0; i < shellcompat::kFunctionCount; ++i) {
    s.functions[i] = s.shellLibrary ? GetProcAddress(s.shellLibrary, kShellFunctions[i]) : nullptr;
  }
  if (s.shellLibrary) {
    s.docListLibrary = LoadLibrary(L"DOCLIST.DLL");
    s.docListCreate = s.docListLibrary ? GetProcAddress(s.docListLibrary, "DocList_Create") : nullptr;
  }
  return s.shellLibrary != nullptr;
}

void SetShellScale(double scaleX, double scaleY) {
  GetState().scaleX = scaleX;
  GetState().scaleY = scaleY;
}

double GetShellScaleX() { return GetState().scaleX; }
double GetShellScaleY() { return GetState().scaleY; }

BOOL CompatSHSetAppKeyWndAssoc(BYTE key, HWND window) {
  if (auto fn = Shell<BOOL (*)(BYTE, HWND)>(shellcompat::kSetAppKeyWndAssoc)) return fn(key, window);
  return FALSE;
}

BOOL CompatSHFullScreen(HWND window, DWORD flags) {
  // The shell's own result is not used: the button window is handled below with or without the
  // shell, and the caller gets TRUE either way. With both button flags set, hiding wins.
  if (auto fn = Shell<BOOL (*)(HWND, DWORD)>(shellcompat::kFullScreen)) fn(window, flags);
  if (flags & (SHFS_SHOWSIPBUTTON | SHFS_HIDESIPBUTTON)) {
    if (HWND sip = FindWindow(L"MS_SIPBUTTON", L"MS_SIPBUTTON")) {
      ShowWindow(sip, (flags & SHFS_HIDESIPBUTTON) ? SW_HIDE : SW_SHOW);
    }
  }
  return TRUE;
}

BOOL CompatSHSipPreference(HWND window, int state) {
  if (auto fn = Shell<BOOL (*)(HWND, int)>(shellcompat::kSipPreference)) return fn(window, state);
  return TRUE;
}

BOOL CompatSHSipInfo(UINT action, UINT param, void* info, UINT winIni) {
  if (auto fn = Shell<BOOL (*)(UINT, UINT, void*, UINT)>(shellcompat::kSipInfo)) return fn(action, param, info, winIni);
  auto* sip = static_cast<SIPINFO*>(info);
  // Only the query is emulated; other actions fail and leave the structure untouched.
  if (action != SPI_GETSIPINFO || sip == nullptr || sip->cbSize < 48) return FALSE;
  RECT work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  RECT panel;
  const bool shown = GetInputPanel(&panel);
  sip->fdwFlags = SIPF_DOCKED | (shown ? SIPF_ON : 0);
  sip->rcVisibleDesktop = VisibleDesktop();
  // With no panel on screen this is the whole work area, so a caller must look at SIPF_ON before
  // treating it as the panel's place.
  sip->rcSipRect = shown ? panel : work;
  sip->dwImDataSize = 0;
  sip->pvImData = nullptr;
  return TRUE;
}

BOOL CompatSHSetNavBarText(HWND window, const wchar_t* text) {
  if (auto fn = Shell<BOOL (*)(HWND, const wchar_t*)>(shellcompat::kSetNavBarText)) return fn(window, text);
  const std::wstring value = text ? text : L"";
  BOOL mainResult = FALSE;
  HWND main = GetMainWindow();
  // The main window gets the text as well as the given one. The given window's result is returned
  // when there is one, else the main window's; a null text empties both titles.
  if (main) mainResult = SetWindowText(main, value);
  if (window) return SetWindowText(window, value);
  return main ? mainResult : FALSE;
}

BOOL CompatSHDoneButton(HWND window, DWORD state) {
  if (auto fn = Shell<BOOL (*)(HWND, DWORD)>(shellcompat::kDoneButton)) return fn(window, state);
  return TRUE;
}

BOOL CompatSHInitDialog(SHINITDLGINFO* info) {
  if (auto fn = Shell<BOOL (*)(SHINITDLGINFO*)>(shellcompat::kInitDialog)) return fn(info);
  if (info == nullptr) return FALSE;
  if (info->dwFlags & SHIDIF_SIZEDLGFULLSCREEN) EmulateFullScreenDialog(info->hDlg);
  return TRUE;
}

BOOL CompatSHHandleWMActivate(HWND window, WPARAM wParam, LPARAM lParam, void* info, DWORD flags) {
  if (auto fn = Shell<BOOL (*)(HWND, WPARAM, LPARAM, void*, DWORD)>(shellcompat::kHandleWMActivate)) {
    return fn(window, wParam, lParam, info, flags);
  }
  return TRUE;
}

BOOL CompatSHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM lParam, void* info) {
  if (auto fn = Shell<BOOL (*)(HWND, WPARAM, LPARAM, void*)>(shellcompat::kHandleWMSettingChange)) {
    return fn(window, wParam, lParam, info);
  }
  return TRUE;
}

BOOL CompatGetSystemPowerStatusEx2(void* status, DWORD length, BOOL update) {
  if (auto fn = reinterpret_cast<DWORD (*)(void*, DWORD, BOOL)>(GetState().powerStatus)) return static_cast<BOOL>(fn(status, length, update));
  return FALSE;
}

BOOL CompatSipGetInfo(SIPINFO* info) {
  if (auto fn = reinterpret_cast<BOOL (*)(SIPINFO*)>(GetState().sipGetInfo)) return fn(info);
  // This clears cbSize as well, so the caller has to set it again before using the structure for
  // another query.
  if (info) *info = SIPINFO{0, 0, {}, {}, 0, nullptr};
  return FALSE;
}

bool IsValidWindow(HWND hwnd) {
  return hwnd != nullptr && hwnd != reinterpret_cast<HWND>(-1) && IsWindow(hwnd);
}

void EmulateFullScreenDialog(HWND dialog) {
  if (!IsValidWindow(dialog) || CWnd::FromHandlePermanent(dialog) == nullptr) return;
  HWND parent = GetParent(dialog);
  // WS_CAPTION consists of two style bits, and the comparison asks for both: a parent with a plain
  // border has just one of them and counts as having no caption.
  const bool parentHasCaption = parent && (GetWindowLong(parent, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
  const int caption = parentHasCaption ? GetSystemMetrics(SM_CYCAPTION) : 0;
  RECT rect;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &rect, 0);
  const bool shell = IsShellLoaded();
  // At scale 2 the edge is 2 pixels: the dialog starts 2 further left and becomes 2 wider, so its
  // right side stays in place.
  const int edge = rect.top == 0 && !shell && caption == 0 ? static_cast<int>(RoundHalfAway(GetState().scaleX)) : 0;
  // Without a parent the dialog covers the work area, below a task bar when there is one.
  POINT pos{rect.left - edge, rect.top - caption};
  const bool child = (GetWindowLong(dialog, GWL_STYLE) & WS_CHILD) != 0;
  if (parent) {
    GetWindowRect(parent, &rect);
    // A child is placed in its parent's client coordinates, where the caption lies above 0: a
    // caption of 24 gives y = -24 and adds 24 to the height. A dialog that is not a child needs
    // the same point in screen coordinates.
    pos = POINT{-edge, -caption};
    if (!child) ClientToScreen(parent, &pos);
  }
  RECT work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  if (shell || work.top != 0) SetWindowLong(dialog, GWL_STYLE, GetWindowLong(dialog, GWL_STYLE) & ~static_cast<intptr_t>(WS_CAPTION));
  SetWindowLong(dialog, GWL_EXSTYLE, (GetWindowLong(dialog, GWL_EXSTYLE) & ~static_cast<intptr_t>(WS_EX_WINDOWEDGE)) | WS_EX_TOOLWINDOW);
  SetWindowPos(dialog, nullptr, pos.x, pos.y, rect.Width() + edge, rect.Height() + caption, SWP_NOZORDER | SWP_NOACTIVATE);
}
