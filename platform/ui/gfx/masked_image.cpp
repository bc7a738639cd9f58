/*
 * Converts between bitmaps and a plain picture that has one colour and one drawn flag per pixel,
 * row by row, and scales and draws such pictures. A single reader takes a per-pixel test, which is
 * where mask bitmaps and key colours differ; a single writer takes a pixel function. A failed read
 * gives an empty picture, which scaling, drawing and writing all refuse. Where a FlipScope is
 * used, it is opened before the surface is touched and held until the pixels are done.
 */
#include "platform/ui/gfx/masked_image.h"

#include <algorithm>

#include "platform/ui/gfx/gdi_internal.h"

namespace plat {
namespace {

using namespace gdi;

// Reads a rectangle of a bitmap; per pixel, whether it is drawn comes from opaqueOf(colour, x, y).
template <class OpaqueOf>
MaskedImage Read(HBITMAP color, int x, int y, int width, int height, OpaqueOf opaqueOf) {
  MaskedImage image;
  Bitmap* bitmap = AsBitmap(color);
  if (!bitmap || width <= 0 || height <= 0) return image;
  const FlipScope flip(bitmap);
  const CSurface& s = *bitmap->surface;
  // The rectangle is not clipped but refused: reading 16 columns from x 8 of a surface 16 wide
  // reaches 24 and gives an empty picture.
  if (x < 0 || y < 0 || x + width > s.Width() || y + height > s.Height()) return image;
  image.width = width;
  image.height = height;
  image.colors.resize(static_cast<size_t>(width) * height);
  image.opaque.resize(image.colors.size());
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      const size_t i = static_cast<size_t>(row * width + col);
      image.colors[i] = s.GetPixel(x + col, y + row);
      // The test gets bitmap coordinates, not picture ones, so the second 16-wide cell of a strip
      // looks at mask column 16 onwards.
      image.opaque[i] = opaqueOf(image.colors[i], x + col, y + row) ? 1 : 0;
    }
  }
  return image;
}

COLORREF Mix(COLORREF a, COLORREF b) {
  // The sums are made as int before halving, so 200 and 100 give 150 instead of wrapping; odd sums
  // round down, 255 and 0 to 127.
  return RGB(static_cast<BYTE>((GetRValue(a) + GetRValue(b)) / 2), static_cast<BYTE>((GetGValue(a) + GetGValue(b)) / 2),
             static_cast<BYTE>((GetBValue(a) + GetBValue(b)) / 2));
}

// A plain function pointer, so only lambdas without captures can be passed.
HBITMAP NewBitmap(const MaskedImage& image, COLORREF (*pixel)(const MaskedImage&, int, int)) {
  if (image.Empty()) return nullptr;
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, image.width, image.height);
  CSurface* s = GetBitmapSurface(bitmap);
  if (!s) return bitmap;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) s->SetPixel(x, y, pixel(image, x, y));
  return bitmap;
}

}  // namespace

MaskedImage ReadMaskedImage(HBITMAP color, HBITMAP mask, int x, int y, int width, int height) {
  Bitmap* maskBitmap = mask ? AsBitmap(mask) : nullptr;
  if (!maskBitmap) return Read(color, x, y, width, height, [](COLORREF, int, int) { return true; });
  // Must live until Read has returned, because the lambda below keeps reading the mask through m.
  const FlipScope flip(maskBitmap);
  const CSurface& m = *maskBitmap->surface;
  return Read(color, x, y, width, height, [&m](COLORREF, int px, int py) {
    const COLORREF v = m.GetPixel(px, py);
    // CLR_INVALID counts as drawn and has to be tested first: without its top byte it would look
    // white, which means transparent.
    return v == CLR_INVALID || (v & 0xFFFFFF) == 0;
  });
}

MaskedImage ReadKeyedImage(HBITMAP color, COLORREF key, int x, int y, int width, int height) {
  return Read(color, x, y, width, height, [key](COLORREF c, int, int) { return (c & 0xFFFFFF) != (key & 0xFFFFFF); });
}

MaskedImage ScaleMaskedImage(const MaskedImage& image, int width, int height) {
  if (image.Empty() || width <= 0 || height <= 0) return {};
  if (width == image.width && height == image.height) return image;
  MaskedImage out;
  out.width = width;
  out.height = height;
  out.colors.resize(static_cast<size_t>(width) * height);
  out.opaque.resize(out.colors.size());
  for (int y = 0; y < height; ++y) {
    const int sy = y * image.height / height;
    for (int x = 0; x < width; ++x) {
      // Picks the source column by rounding down. From 16 to 32 columns, x 31 gives 31 * 16 / 32 =
      // 15, so sx stays below the source width. Multiplying first keeps the fraction that dividing
      // first would lose.
      const int sx = x * image.width / width;
      const size_t i = static_cast<size_t>(y * width + x);
      out.colors[i] = image.At(sx, sy);
      out.opaque[i] = image.OpaqueAt(sx, sy) ? 1 : 0;
    }
  }
  return out;
}

BOOL DrawMaskedImage(HDC handle, int x, int y, int width, int height, const MaskedImage& image, const MaskedDraw& how) {
  HDC__* dc = Dc(handle);
  if (!dc || !dc->target || image.Empty() || width <= 0 || height <= 0) return FALSE;
  const FlipScope flip(FlippedBitmapOf(dc));
  const RECT& clip = dc->state.clip;
  // Only the corner is mapped to device coordinates; width and height count device pixels. The
  // clip rectangle is compared in the same coordinates.
  const int left = DevX(dc, x), top = DevY(dc, y);
  for (int row = 0; row < height; ++row) {
    const int dy = top + row;
    // Clipped rows and columns are skipped but still counted, so the visible part shows the same
    // source pixels as an unclipped draw.
    if (dy < clip.top || dy >= clip.bottom) continue;
    const int sy = row * image.height / height;
    for (int col = 0; col < width; ++col) {
      const int dx = left + col;
      if (dx < clip.left || dx >= clip.right) continue;
      const int sx = col * image.width / width;
      const bool opaque = image.OpaqueAt(sx, sy);
      COLORREF c;
      // The mask-only case comes first and so overrides both blend and background; blending
      // touches drawn pixels only.
      if (how.maskOnly) {
        c = opaque ? RGB(0, 0, 0) : RGB(255, 255, 255);
      } else if (opaque) {
        c = how.blend == CLR_NONE ? image.At(sx, sy) : Mix(image.At(sx, sy), how.blend);
      } else if (how.background != CLR_NONE) {
        c = how.background;
      } else {
        continue;
      }
      dc->target->SetPixel(dx, dy, c & 0xFFFFFF);
    }
  }
  return TRUE;
}

HBITMAP MaskedImageColorBitmap(const MaskedImage& image) {
  // Black under the transparent pixels and white in the mask let the pair be drawn with SRCAND and
  // then SRCPAINT: white keeps the screen pixel and black adds nothing to it. Reading both back
  // through ReadMaskedImage gives the same transparency.
  return NewBitmap(image, [](const MaskedImage& i, int x, int y) { return i.OpaqueAt(x, y) ? i.At(x, y) : RGB(0, 0, 0); });
}

HBITMAP MaskedImageMaskBitmap(const MaskedImage& image) {
  return NewBitmap(image, [](const MaskedImage& i, int x, int y) { return i.OpaqueAt(x, y) ? RGB(0, 0, 0) : RGB(255, 255, 255); });
}

}  // namespace plat
