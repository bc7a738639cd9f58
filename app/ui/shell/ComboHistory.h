#pragma once
// Combo boxes over a string list kept most recent first (folders, send
// texts, search words).
#include <string>

#include "platform/os/types.h"

class CStrList;

// An empty text is ignored; equal entries go, the text comes first.
void AddRecent(CStrList& list, const std::wstring& text);
void GetFirstOrEmpty(std::wstring& out, const CStrList& list);
// Empties the combo box, adds the strings and shows the text (or the first string).
void FillComboFromStringList(const CStrList& list, const wchar_t* selected, plat::HWND combo);
// The combo box's text (trimmed when asked) put first in the list and copied out.
void ReadComboText(CStrList& list, std::wstring& out, plat::HWND combo, bool trim);
// Adds the strings and selects the text's item: a drop-down list falls back to
// item 0; other styles also show the text.
void FillComboAndSelect(const CStrList& list, plat::HWND combo, const std::wstring& text);
