#pragma once
// Small drawing helpers of the airspace lists: the settings' list font (bold
// or not), the height of a line, a solid fill.
#include "platform/os/types.h"

plat::HFONT CreateListFont(bool bold);
int LetterHeight(plat::HDC dc);
void FillSolid(plat::HDC dc, const plat::RECT& rect, plat::COLORREF color);
