#pragma once
// Text extents for the window layer's layout (dialog units, toolbar buttons,
// menu bars). The drawing layer installs the real measurement of its fonts;
// until then an estimate of the default font is used.
#include <string_view>

#include "platform/win/types.h"

namespace plat {

using TextExtentFn = SIZE (*)(HFONT font, std::wstring_view text);

// Creates a font by face and character height in pixels (negative as fonts are described).
using FontCreateFn = HFONT (*)(std::wstring_view face, int height, int weight);

void SetTextExtentFunction(TextExtentFn fn);
void SetFontCreateFunction(FontCreateFn fn);
// Null until the drawing layer provides fonts.
HFONT CreateLayoutFont(std::wstring_view face, int height, int weight);
// Extent of a single line in the font (null = the default font).
SIZE MeasureText(HFONT font, std::wstring_view text);

}  // namespace plat
