#pragma once
// What an item library does when it is loaded and unloaded, and its two
// exports (by ordinal 240 and 241), over one item and one dialog object.
#include "platform/os/types.h"
#include "today/item/TodayMessages.h"

struct STodayVariant;

// Load: the screen scale, the item window object with its icon, the options
// dialog object with its title. Unload: both objects deleted.
void TodayLibraryAttach(void* instance, const STodayVariant& variant);
void TodayLibraryDetach();

plat::HWND InitializeCustomItem(TODAYLISTITEM* item, plat::HWND parent);
intptr_t CustomItemOptionsDlgProc(plat::HWND dialog, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
