#pragma once
// The title of a section of a text page: the title in the small statistics
// font with a rule under it.
#include <string>

#include "platform/ui/gfx/gdi_types.h"

class CCanvas;

// Draws the title (none when empty) at the rectangle's top and a one-pixel
// black rule across its width under it; the top moves below both. Leaves the
// small statistics font selected.
void DrawSectionTitle(CCanvas& canvas, plat::RECT& rect, const std::wstring& title);
