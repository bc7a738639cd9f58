// Copies between device contexts: plain and stretched copies, raster
// operations that combine source and destination, and colour-keyed copies.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/ui/gfx/gdi_internal.h"

namespace plat::gdi {
namespace {

// Sets the destination surface's clip for one blit and lifts it afterwards.
class ClipScope {
 public:
  // SDL limits a blit to the clip rectangle of the destination surface, so the context's clip is
  // lent to that surface for this object's lifetime. Exclusive edges turn into sizes: left 10 and
  // right 30 give a width of 20.
  ClipScope(HDC__* dc) : m_surface(dc->target->Sdl()) {
    const RECT& c = dc->state.clip;
    const SDL_Rect clip{c.left, c.top, c.right - c.left, c.bottom - c.top};
    SDL_SetClipRect(m_surface, &clip);
  }
  // A null rectangle opens the whole surface again; a clip left behind would cut later blits made
  // through other contexts on the same surface.
  ~ClipScope() { SDL_SetClipRect(m_surface, nullptr); }

 private:
  SDL_Surface* m_surface;
};

// With SRCAND a white source pixel keeps the destination and a black one makes it black; with
// SRCPAINT black keeps it and white makes it white. A mask and a picture can be combined this way
// in two blits.
COLORREF Combine(COLORREF src, COLORREF dst, DWORD rop) {
  switch (rop) {
    case SRCPAINT: return src | dst;
    case SRCAND: return src & dst;
    case SRCINVERT: return src ^ dst;
    default: return src;
  }
}

// Pixels are read and written one at a time through CSurface, so the clip is tested by hand here
// instead of through ClipScope. A size of zero or less runs no loop and still counts as success.
bool CombineBlit(HDC__* d, int x, int y, int w, int h, HDC__* s, int sx, int sy, DWORD rop) {
  const RECT& clip = d->state.clip;
  for (int row = 0; row < h; ++row) {
    const int dy = y + row;
    if (dy < clip.top || dy >= clip.bottom) continue;
    for (int col = 0; col < w; ++col) {
      const int dx = x + col;
      if (dx < clip.left || dx >= clip.right) continue;
      const COLORREF src = s->target->GetPixel(sx + col, sy + row);
      // CLR_INVALID is a marker and not a colour; combining it would write a false pixel, so the
      // destination is left alone.
      if (src == CLR_INVALID) continue;
      d->target->SetPixel(dx, dy, Combine(src, d->target->GetPixel(dx, dy), rop));
    }
  }
  return true;
}

bool SurfaceBlit(HDC__* d, int x, int y, int w, int h, CSurface* src, int sx, int sy, int sw, int sh) {
  // A destination size of zero or less is a failure. With a positive one, an empty clip or an
  // empty source draws nothing and reports success.
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0 || IsEmpty(d->state.clip)) return w > 0 && h > 0;
  ClipScope clip(d);
  SDL_Rect from{sx, sy, sw, sh};
  // SDL writes the clipped area back into the destination rectangle, so it must be a local that
  // can change.
  SDL_Rect to{x, y, w, h};
  if (sw == w && sh == h) return SDL_BlitSurface(src->Sdl(), &from, d->target->Sdl(), &to) == 0;
  return SDL_BlitScaled(src->Sdl(), &from, d->target->Sdl(), &to) == 0;
}

bool KeyedBlit(HDC__* d, int x, int y, int w, int h, CSurface* src, int sx, int sy, int sw, int sh, COLORREF key) {
  SDL_Surface* s = src->Sdl();
  // The key stays on the source surface and would affect later plain copies from it, so it is set
  // for one blit and removed whatever the result.
  SDL_SetColorKey(s, SDL_TRUE, src->MapColor(key));
  const bool ok = SurfaceBlit(d, x, y, w, h, src, sx, sy, sw, sh);
  SDL_SetColorKey(s, SDL_FALSE, 0);
  return ok;
}

// A stretched copy whose rectangles may have negative sizes: a destination
// extending left (up) from its point, or a source read right to left (bottom
// to top). Sizes of opposite signs mirror the picture.
bool MirroredBlit(HDC__* d, int x, int y, int w, int h, CSurface* src, int sx, int sy, int sw, int sh) {
  if (w == 0 || h == 0 || sw == 0 || sh == 0) return true;
  // Only a difference in sign mirrors: width -10 from source width 10 flips, while -10 from -10
  // does not.
  const bool flipX = (w < 0) != (sw < 0), flipY = (h < 0) != (sh < 0);
  // From here on the rectangles have positive sizes: x 20 with width -10 covers columns 10 to 19.
  const int left = std::min(x, x + w), top = std::min(y, y + h), width = std::abs(w), height = std::abs(h);
  const int srcLeft = std::min(sx, sx + sw), srcTop = std::min(sy, sy + sh), srcWidth = std::abs(sw), srcHeight = std::abs(sh);
  const RECT& clip = d->state.clip;
  for (int row = 0; row < height; ++row) {
    const int dy = top + row;
    if (dy < clip.top || dy >= clip.bottom) continue;
    // Nearest row by integer division: 2 source rows over 4 destination rows give 0, 0, 1, 1, and
    // flipped 1, 1, 0, 0.
    int from = row * srcHeight / height;
    if (flipY) from = srcHeight - 1 - from;
    for (int col = 0; col < width; ++col) {
      const int dx = left + col;
      if (dx < clip.left || dx >= clip.right) continue;
      int fromX = col * srcWidth / width;
      if (flipX) fromX = srcWidth - 1 - fromX;
      const COLORREF c = src->GetPixel(srcLeft + fromX, srcTop + from);
      if (c != CLR_INVALID) d->target->SetPixel(dx, dy, c);
    }
  }
  return true;
}

}  // namespace
}  // namespace plat::gdi

namespace plat {

using namespace gdi;

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
  // These operations use no source, so they leave before the source handle is checked and src may
  // be null.
  if (rop == PATCOPY || rop == PATINVERT || rop == DSTINVERT || rop == BLACKNESS || rop == WHITENESS)
    return PatBlt(dest, x, y, width, height, rop);
  HDC__* d = Dc(dest);
  HDC__* s = Dc(src);
  if (!d || !s || !d->target || !s->target) return FALSE;
  // Both scopes must be open before any pixel is touched. If source and destination are the same
  // section, its depth reaches 2 and the rows are still copied in once and out once.
  const FlipScope flipDest(FlippedBitmapOf(d)), flipSrc(FlippedBitmapOf(s));
  const int dx = DevX(d, x), dy = DevY(d, y), sx = DevX(s, srcX), sy = DevY(s, srcY);
  if (rop == SRCCOPY) return SurfaceBlit(d, dx, dy, width, height, s->target, sx, sy, width, height);
  if (rop == SRCPAINT || rop == SRCAND || rop == SRCINVERT) return CombineBlit(d, dx, dy, width, height, s, sx, sy, rop);
  return FALSE;
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop) {
  HDC__* d = Dc(dest);
  HDC__* s = Dc(src);
  if (!d || !s || !d->target || !s->target || rop != SRCCOPY) return FALSE;
  const FlipScope flipDest(FlippedBitmapOf(d)), flipSrc(FlippedBitmapOf(s));
  // A negative size on either side needs the pixel loop, since SurfaceBlit draws nothing for sizes
  // of zero or less.
  if (width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0) {
    return MirroredBlit(d, DevX(d, x), DevY(d, y), width, height, s->target, DevX(s, srcX), DevY(s, srcY), srcWidth,
                        srcHeight);
  }
  return SurfaceBlit(d, DevX(d, x), DevY(d, y), width, height, s->target, DevX(s, srcX), DevY(s, srcY), srcWidth,
                     srcHeight);
}

BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                      int srcHeight, COLORREF key) {
  HDC__* d = Dc(dest);
  HDC__* s = Dc(src);
  if (!d || !s || !d->target || !s->target) return FALSE;
  const FlipScope flipDest(FlippedBitmapOf(d)), flipSrc(FlippedBitmapOf(s));
  return KeyedBlit(d, DevX(d, x), DevY(d, y), width, height, s->target, DevX(s, srcX), DevY(s, srcY), srcWidth,
                   srcHeight, key);
}

BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HBITMAP src, int srcX, int srcY, int srcWidth,
                      int srcHeight, COLORREF key) {
  HDC__* d = Dc(dest);
  CSurface* s = GetBitmapSurface(src);
  if (!d || !d->target || !s) return FALSE;
  // The source is a bare bitmap without a context, so srcX and srcY are used as pixel positions
  // with no origin added.
  const FlipScope flipDest(FlippedBitmapOf(d)), flipSrc(AsBitmap(src));
  return KeyedBlit(d, DevX(d, x), DevY(d, y), width, height, s, srcX, srcY, srcWidth, srcHeight, key);
}

}  // namespace plat
