#pragma once
// What the Today screen and its items say to each other, and the item
// descriptor the screen keeps for each item it loaded.
#include <string>

#include "platform/os/types.h"

// Screen -> item.
inline constexpr plat::UINT WM_TODAYCUSTOM_CLEARCACHE = 1266;
inline constexpr plat::UINT WM_TODAYCUSTOM_QUERYREFRESHCACHE = 1267;  // wParam: the descriptor
// Item -> screen (sent).
inline constexpr plat::UINT TODAYM_GETCOLOR = 1124;
inline constexpr plat::WPARAM TODAYCOLOR_TEXT = 0x10000004;
inline constexpr plat::UINT TODAYM_DRAWWATERMARK = 1125;  // lParam: the STodayDrawWatermarkInfo

struct STodayDrawWatermarkInfo {
  plat::HDC hdc = nullptr;
  plat::RECT rc;
  plat::HWND hwnd = nullptr;
};

inline constexpr plat::DWORD kTodayItemCustom = 4;  // the registry's "Type" of a library item

struct TODAYLISTITEM {
  std::wstring name;
  plat::DWORD type = kTodayItemCustom;
  plat::DWORD cyp = 0;  // the item's height, written by the item
  bool enabled = true;
  bool options = false;
  std::wstring dllPath;
  void* module = nullptr;
  plat::HWND hwndCustom = nullptr;
};

// The ordinals of an item library's two exports.
inline constexpr unsigned kInitializeCustomItemOrdinal = 240;
inline constexpr unsigned kCustomItemOptionsDlgProcOrdinal = 241;
using InitializeCustomItemFn = plat::HWND (*)(TODAYLISTITEM* item, plat::HWND parent);
using CustomItemOptionsDlgProcFn = intptr_t (*)(plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM);

// The options dialog's template in the item library.
inline constexpr int kTodayOptionsDialogId = 103;
