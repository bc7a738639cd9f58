#pragma once
// A small picture with a per-pixel mask: the pixels of icons and image-list
// entries. Opaque pixels are drawn, the others leave the destination alone.
#include <vector>

#include "platform/ui/gfx/gdi_types.h"

namespace plat {

inline constexpr COLORREF CLR_NONE = 0xFFFFFFFFu;

struct MaskedImage {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> colors;  // top-down rows
  std::vector<uint8_t> opaque;   // 1 where the pixel is drawn

  bool Empty() const { return width <= 0 || height <= 0; }
  COLORREF At(int x, int y) const { return colors[static_cast<size_t>(y * width + x)]; }
  bool OpaqueAt(int x, int y) const { return opaque[static_cast<size_t>(y * width + x)] != 0; }
};

// How a masked image is put down.
struct MaskedDraw {
  COLORREF background = CLR_NONE;  // fills the masked-out pixels unless CLR_NONE
  COLORREF blend = CLR_NONE;       // mixed half and half into the drawn pixels unless CLR_NONE
  bool maskOnly = false;           // black where opaque, white elsewhere
};

// A rectangle of the bitmap; pixels of the mask bitmap that are not black are
// transparent (no mask: all opaque). Empty for a bad handle or rectangle.
MaskedImage ReadMaskedImage(HBITMAP color, HBITMAP mask, int x, int y, int width, int height);
// Transparent where the colour is the key.
MaskedImage ReadKeyedImage(HBITMAP color, COLORREF key, int x, int y, int width, int height);
// Nearest-pixel scaling to another size.
MaskedImage ScaleMaskedImage(const MaskedImage& image, int width, int height);
// Draws at (x, y) stretched to width x height (logical units of the context).
BOOL DrawMaskedImage(HDC dc, int x, int y, int width, int height, const MaskedImage& image, const MaskedDraw& how);
// A new bitmap of the image's colours (masked-out pixels black) or of its mask
// (white where transparent); null for an empty image.
HBITMAP MaskedImageColorBitmap(const MaskedImage& image);
HBITMAP MaskedImageMaskBitmap(const MaskedImage& image);

}  // namespace plat
