#pragma once
// The program's own picture (bitmap 190): a glider over the hills under the
// sun, drawn at each size asked for. The about box, the splash and the
// profile chooser show it in their control 1230.
#include "platform/ui/gfx/masked_image.h"
#include "platform/ui/dialog/dialog_template.h"

inline constexpr int kProductPictureControl = 1230;
inline constexpr int kProductPictureBitmap = 190;

// The square picture, size pixels a side; every pixel drawn.
plat::MaskedImage DrawProductPicture(int size);
// The control's template: a picture static in dialog units.
plat::DialogItemTemplate ProductPictureItem(int x, int y, int cx, int cy);
// Puts the picture into the dialog's control 1230, as large as the control
// lets it be square and centred on the dialog's face; nothing without the control.
void ShowProductPicture(plat::HWND dialog);
