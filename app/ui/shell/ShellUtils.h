#pragma once
// Small operations of the application shell many screens use.
#include <string>

#include "platform/win/types.h"

// Sets the window's title through the shell layer and remembers the text; 0 for a null window.
int SetWindowTitle(plat::HWND window, const std::wstring& text);
// The text last set through SetWindowTitle.
std::wstring GetWindowTitle();
// Centres the window over the parent's client area (or the work area without
// one), at the parent's top with atTop; never above or left of the origin.
void CenterWindow(plat::HWND window, plat::HWND parent, bool atTop);
// "12.5km" -> number "12.5", text "km"; scans back to the last digit and stops
// at a sign, comma or point before it. Without a digit both stay.
void SplitNumberAndUnit(std::wstring& text, std::wstring& number);
