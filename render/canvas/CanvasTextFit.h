#pragma once
// Measuring texts on a canvas and shortening them with "..." to fit a width,
// as core/screen/TextFit does on a device context.
#include <string>

#include "platform/ui/gfx/gdi_types.h"

class CCanvas;

// Width and height in the canvas font; an empty text is measured as "H".
plat::SIZE GetTextSizeCanvas(CCanvas& canvas, const std::wstring& text);
// Shortens text in place when measuredWidth exceeds the rectangle's width less
// the margin: the longest start narrower than that followed by "...", at least
// one character.
void FitTextToWidthCanvas(std::wstring& text, CCanvas& canvas, const plat::RECT& rect, int measuredWidth, int margin);
