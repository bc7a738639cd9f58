#pragma once
// Measuring texts and shortening them with "..." to fit a width.
#include <functional>
#include <string>

#include "platform/ui/gfx/gdi_types.h"
#include "platform/os/types.h"

// Width and height in the context's current font; an empty text is measured as "H".
plat::SIZE GetTextSizeDC(plat::HDC dc, const std::wstring& text);
// Shortens text in place when measuredWidth exceeds the rectangle's width less
// the margin: the longest start that fits followed by "...", at least one
// character.
void FitTextToWidth(std::wstring& text, plat::HDC dc, const plat::RECT& rect, int measuredWidth, int margin);
// The same shortening with any measure of a text's width in pixels.
void FitTextMeasured(std::wstring& text, const plat::RECT& rect, int measuredWidth, int margin,
                     const std::function<int(const std::wstring&)>& width);
// The window's text, shortened to its client width less 6 pixels in its own font.
void SetWindowTextFitted(plat::HWND window, const std::wstring& text);
// "&&" becomes "&"; characters below 32 are dropped.
std::wstring UnescapeAmpersands(const std::wstring& text);
