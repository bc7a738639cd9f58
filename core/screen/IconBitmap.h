#pragma once
// An icon rendered onto a background colour at another size, for image lists
// and buttons that take bitmaps: the icon drawn at its own size, then
// stretched. Null when the target lies within 10 % of the icon's size (the
// caller then uses the icon itself) or when drawing fails.
#include "platform/ui/gfx/gdi_types.h"
#include "platform/os/types.h"

// With a mask output: a black (opaque) mask of the target size, or with
// maskFromColour the pixels of the background colour transparent (callers pass
// pure red as that colour key).
plat::HBITMAP CreateIconBitmap(plat::HWND window, plat::HICON icon, int iconWidth, int iconHeight, int targetWidth,
                               int targetHeight, plat::COLORREF background, plat::HBITMAP* mask, bool maskFromColour);
