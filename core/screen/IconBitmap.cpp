/*
 * Draws an icon on a solid background at its own size, stretches the result to the target size and
 * can add a mask. Each bitmap is filled through a memory device context and deselected before it
 * is used elsewhere or deleted. The colour-key mask is made from a second drawing at the icon's
 * size and then stretched in the same way.
 */
#include "core/screen/IconBitmap.h"

#include "core/screen/WindowHelpers.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/icon.h"
#include "platform/ui/window/paint.h"

using namespace plat;

namespace {

constexpr COLORREF kColourKey = RGB(255, 0, 0);

// A bitmap of the size filled with the colour, the icon (when given) drawn on
// it; null on failure.
HBITMAP FilledBitmap(HWND window, int width, int height, COLORREF colour, HICON icon = nullptr) {
  HDC screen = GetDC(window);
  if (!screen) return nullptr;
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HDC dc = CreateCompatibleDC(screen);
  bool ok = bitmap && dc;
  if (ok) {
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
    HBRUSH brush = CreateSolidBrush(colour);
    const RECT all{0, 0, width, height};
    FillRect(dc, &all, brush);
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    if (icon) ok = DrawIconEx(dc, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL) != FALSE;
    // A bitmap can be selected into only one device context at a time, so it leaves this one
    // before the caller uses it.
    SelectObject(dc, old);
  }
  if (dc) DeleteDC(dc);
  ReleaseDC(window, screen);
  if (!ok && bitmap) DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
  return ok ? bitmap : nullptr;
}

// Pixels of the key colour white (transparent), all others black.
void KeyToMask(HWND window, HBITMAP bitmap, int width, int height) {
  HDC screen = GetDC(window);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) SetPixel(dc, x, y, GetPixel(dc, x, y) == kColourKey ? RGB(255, 255, 255) : RGB(0, 0, 0));
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(window, screen);
}

void Delete(HBITMAP bitmap) {
  if (bitmap) DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
}

}  // namespace

HBITMAP CreateIconBitmap(HWND window, HICON icon, int iconWidth, int iconHeight, int targetWidth, int targetHeight,
                         COLORREF background, HBITMAP* mask, bool maskFromColour) {
  if (mask) *mask = nullptr;
  HBITMAP drawn = FilledBitmap(window, iconWidth, iconHeight, background, icon);
  if (!drawn) return nullptr;
  HBITMAP keyed = nullptr;
  if (mask && !maskFromColour) {
    *mask = FilledBitmap(window, targetWidth, targetHeight, RGB(0, 0, 0));
  } else if (mask) {
    // Drawn a second time because KeyToMask overwrites the pixels, and the first drawing is needed
    // for the image. The key is pure red, so the background must be that colour to turn
    // transparent.
    keyed = FilledBitmap(window, iconWidth, iconHeight, background, icon);
    if (keyed) KeyToMask(window, keyed, iconWidth, iconHeight);
  }
  const RECT target{0, 0, targetWidth, targetHeight};
  HBITMAP result = StretchBitmap(window, drawn, target);
  Delete(drawn);
  if (keyed) {
    *mask = StretchBitmap(window, keyed, target);
    Delete(keyed);
  }
  // Without an image the caller gets no mask either, so a null result leaves nothing to delete.
  if (!result && mask && *mask) {
    Delete(*mask);
    *mask = nullptr;
  }
  return result;
}
