#pragma once
// Text extents and fonts for the window layer's layout (dialog units, toolbar
// buttons, menu bars), from the drawing layer; tests may put in their own.
#include <string_view>

#include "platform/os/types.h"

namespace plat {

using TextExtentFn = SIZE (*)(HFONT font, std::wstring_view text);

// Creates a font by face and character height in pixels (negative as fonts are described).
using FontCreateFn = HFONT (*)(std::wstring_view face, int height, int weight);

// Null restores the drawing layer's own.
void SetTextExtentFunction(TextExtentFn fn);
void SetFontCreateFunction(FontCreateFn fn);
// Null when the drawing layer has no such font.
HFONT CreateLayoutFont(std::wstring_view face, int height, int weight);
// Extent of a single line in the font (null = the default font).
SIZE MeasureText(HFONT font, std::wstring_view text);

}  // namespace plat
