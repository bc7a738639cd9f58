#pragma once
// Helpers of the owner-data lists (their rows live outside the list view).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/os/types.h"

class CListCtrl;

// LVM_GETITEMTEXT of an owner-data list: the text of the asked sub-item copied
// into the item's buffer (cut to it); the characters copied.
plat::LRESULT AnswerItemText(plat::LPARAM lParam, const std::function<std::wstring(int subItem)>& text);
// The list's column order and widths as the settings keep them (ints as bytes).
void StoreColumnLayout(CListCtrl& list, int columns, std::vector<uint8_t>& order, std::vector<uint8_t>& widths);
