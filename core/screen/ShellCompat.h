#pragma once
// Shell compatibility layer: one wrapper per Pocket PC shell function the
// system uses. Each calls the shell library's function when it was loaded and
// found, else an emulation on the window layer: full-screen dialogs, the
// tap-and-hold gesture, a menu bar at the bottom of the work area and
// input-panel information.
#include <cstdint>
#include <functional>
#include <string>

#include "core/style/ShellPresence.h"
#include "platform/ui/message/messages.h"

struct SIPINFO {
  plat::DWORD cbSize = sizeof(SIPINFO);
  plat::DWORD fdwFlags = 0;
  plat::RECT rcVisibleDesktop;
  plat::RECT rcSipRect;
  plat::DWORD dwImDataSize = 0;
  void* pvImData = nullptr;
};

struct SHRGINFO {
  plat::DWORD cbSize = sizeof(SHRGINFO);
  plat::HWND hwndClient = nullptr;
  plat::POINT ptDown;  // client coordinates
  plat::DWORD dwFlags = 0;
};

struct NMRGINFO {
  plat::NMHDR hdr;
  plat::POINT ptAction;
  plat::DWORD dwItemSpec = 0;
};

struct SHINITDLGINFO {
  plat::DWORD dwMask = 0;
  plat::HWND hDlg = nullptr;
  plat::DWORD dwFlags = 0;
};

struct SHMENUBARINFO {
  plat::DWORD cbSize = sizeof(SHMENUBARINFO);
  plat::HWND hwndParent = nullptr;
  plat::DWORD dwFlags = 0;
  plat::UINT nToolBarId = 0;
  void* hInstRes = nullptr;
  int nBmpId = 0;
  int cBmpImages = 0;
  plat::HWND hwndMB = nullptr;  // out: the menu bar window
  plat::COLORREF clrBk = 0;
};

inline constexpr plat::DWORD SHFS_SHOWTASKBAR = 0x1;
inline constexpr plat::DWORD SHFS_HIDETASKBAR = 0x2;
inline constexpr plat::DWORD SHFS_SHOWSIPBUTTON = 0x4;
inline constexpr plat::DWORD SHFS_HIDESIPBUTTON = 0x8;
inline constexpr plat::DWORD SHFS_SHOWSTARTICON = 0x10;
inline constexpr plat::DWORD SHFS_HIDESTARTICON = 0x20;
inline constexpr plat::DWORD SIPF_ON = 0x1;
inline constexpr plat::DWORD SIPF_DOCKED = 0x2;
inline constexpr plat::DWORD SHRG_RETURNCMD = 0x1;
inline constexpr plat::DWORD SHRG_NOTIFYPARENT = 0x2;
inline constexpr plat::DWORD SHIDIF_SIZEDLGFULLSCREEN = 0x4;
inline constexpr int kGestureContextMenu = 1000;  // GN_CONTEXTMENU
// Placeholder menu bar the shell path creates first.
inline constexpr plat::UINT kPlaceholderMenuBarId = 28700;
inline constexpr const wchar_t* kMenuBarClass = L"SkarvelCmdBar";
inline constexpr int kMenuBarToolbarId = 0xE800;
inline constexpr plat::UINT kMenuBarPopupCommand = 0xF000;

// Loads the shell library once; whether it was loaded is IsShellLoaded().
bool LoadShellLibraries(bool disable);
void SetShellScale(double scaleX, double scaleY);
// Height of the menu bar in pixels from the font's text height (null: default font).
int ComputeMenuBarHeight(plat::HFONT font, double scale);
int GetMenuBarHeight();
using MenuBarLabelHook = std::function<std::wstring(const std::wstring&)>;
// Set before each menu bar: translates labels; spreads the buttons over the
// window's width when eight letters take less than a fifth of it.
void SetMenuBarLabelHook(plat::HWND window, MenuBarLabelHook hook);

plat::BOOL CompatSHSetAppKeyWndAssoc(plat::BYTE key, plat::HWND window);
plat::BOOL CompatSHFullScreen(plat::HWND window, plat::DWORD flags);
plat::BOOL CompatSHSipPreference(plat::HWND window, int state);
plat::BOOL CompatSHSipInfo(plat::UINT action, plat::UINT param, void* info, plat::UINT winIni);
plat::BOOL CompatSHSetNavBarText(plat::HWND window, const wchar_t* text);
plat::DWORD CompatSHRecognizeGesture(SHRGINFO* info);
plat::BOOL CompatSHDoneButton(plat::HWND window, plat::DWORD state);
plat::BOOL CompatSHInitDialog(SHINITDLGINFO* info);
plat::BOOL CompatSHHandleWMActivate(plat::HWND window, plat::WPARAM wParam, plat::LPARAM lParam, void* info, plat::DWORD flags);
plat::BOOL CompatSHHandleWMSettingChange(plat::HWND window, plat::WPARAM wParam, plat::LPARAM lParam, void* info);
plat::BOOL CompatSHCreateMenuBar(SHMENUBARINFO* info);
plat::BOOL CompatGetSystemPowerStatusEx2(void* status, plat::DWORD length, plat::BOOL update);
plat::BOOL CompatSipGetInfo(SIPINFO* info);

void EmulateFullScreenDialog(plat::HWND dialog);
// Inverts the rectangle's pixels, its right and bottom edge included.
void InvertRectFrame(plat::HDC dc, const plat::RECT& rect);
bool IsValidWindow(plat::HWND hwnd);

// What the tap-and-hold emulation draws on the screen: a saved square, inverted
// squares that grow while the stylus is held, and the square restored at the end.
class IGestureFeedback {
 public:
  virtual ~IGestureFeedback() = default;
  virtual void SaveSquare(const plat::RECT& screenRect) = 0;
  virtual void InvertSquare(const plat::RECT& screenRect) = 0;
  virtual void RestoreSquare() = 0;
};
// Null: the feedback is drawn on the screen itself.
void SetGestureFeedback(IGestureFeedback* feedback);
IGestureFeedback* GetGestureFeedback();

// The shell layer's settings: the scales and the loaded state.
double GetShellScaleX();
double GetShellScaleY();
