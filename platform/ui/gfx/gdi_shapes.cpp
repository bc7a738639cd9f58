// Lines and shapes drawn with the selected pen and brush. One-pixel lines are
// rasterised here so their end points follow the handheld's rules; wider
// outlines, polygons, ellipses and round corners come from SDL2_gfx.
#include <SDL2/SDL.h>
#include <SDL2/SDL2_gfxPrimitives.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/ui/gfx/gdi_internal.h"

namespace plat::gdi {
namespace {

// Lengths in steps along the line: of each 24 steps, 0 to 17 are drawn and 18 to 23 are left out.
// Wide pens use the same figures as minimum lengths.
constexpr int kDashOn = 18;
constexpr int kDashPeriod = 24;

struct PenInfo {
  bool visible = false;
  bool dashed = false;
  int width = 1;
  COLORREF color = 0;
};

// Copies the pen's values for one drawing call. If the context's handle is not a live pen, visible
// stays false and no outline is drawn.
PenInfo PenOf(const HDC__* dc) {
  PenInfo info;
  if (const Pen* pen = AsPen(dc->state.pen)) {
    info.visible = pen->style != PS_NULL;
    info.dashed = pen->style == PS_DASH;
    info.width = pen->width;
    info.color = pen->color;
  }
  return info;
}

// Writes single pixels inside the clip of a context.
class Plotter {
 public:
  // The colour is converted to the surface's own pixel value once, so Plot only has to store it.
  // Without a target the plotter stays usable and draws nothing.
  Plotter(HDC__* dc, COLORREF color) : m_clip(dc->state.clip), m_surface(dc->target ? dc->target->Sdl() : nullptr) {
    if (m_surface) {
      m_value = dc->target->MapColor(color);
      m_bpp = m_surface->format->BytesPerPixel;
    }
  }
  void Plot(int x, int y) const {
    // The clip is the sole bound tested before the write, so it must lie within the surface.
    if (!m_surface || x < m_clip.left || x >= m_clip.right || y < m_clip.top || y >= m_clip.bottom) return;
    // Pitch is in bytes and may exceed width times pixel size, so the row offset can't be worked
    // out from the width.
    auto* p = static_cast<uint8_t*>(m_surface->pixels) + y * m_surface->pitch + x * m_bpp;
    switch (m_bpp) {
      case 1: *p = static_cast<uint8_t>(m_value); break;
      case 2: *reinterpret_cast<uint16_t*>(p) = static_cast<uint16_t>(m_value); break;
      // Three-byte pixels have no matching integer type, so the value is stored byte by byte,
      // lowest first.
      case 3:
        p[0] = m_value & 0xFF;
        p[1] = (m_value >> 8) & 0xFF;
        p[2] = (m_value >> 16) & 0xFF;
        break;
      default: *reinterpret_cast<uint32_t*>(p) = m_value; break;
    }
  }

 private:
  RECT m_clip;
  SDL_Surface* m_surface;
  uint32_t m_value = 0;
  int m_bpp = 4;
};

// Bresenham from (x0, y0) up to but not including (x1, y1), in device pixels.
void ThinLine(const Plotter& plot, int x0, int y0, int x1, int y1, bool dashed) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // The error term decides which axis moves. From (0, 0) to (3, 1), dx is 3, dy is -1 and err
  // starts at 2. The pixels drawn are (0, 0), (1, 0) and (2, 1), and the loop stops on reaching
  // (3, 1).
  int err = dx + dy;
  // Leaving out the end point lets joined segments share a corner without drawing it twice. A line
  // of zero length draws nothing. The dash count starts again at 0 for each line.
  for (int step = 0; x0 != x1 || y0 != y1; ++step) {
    if (!dashed || step % kDashPeriod < kDashOn) plot.Plot(x0, y0);
    // Both tests use the same doubled error, taken before either step, so one pass can move
    // diagonally.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// The surface's renderer limited to the clip, or null when nothing can be drawn.
SDL_Renderer* Renderer(HDC__* dc) {
  // An empty clip has to stop here, because the code below would otherwise pass SDL a rectangle
  // with no area or a negative size.
  if (!dc->target || IsEmpty(dc->state.clip)) return nullptr;
  SDL_Renderer* renderer = dc->target->Renderer();
  if (!renderer) return nullptr;
  const RECT& c = dc->state.clip;
  const SDL_Rect clip{c.left, c.top, c.right - c.left, c.bottom - c.top};
  // Set again on each call because contexts that share a surface may have different clips. Pair
  // each non-null result with a Flush after drawing.
  SDL_RenderSetClipRect(renderer, &clip);
  return renderer;
}

// Draws what the renderer queued. The renderer leaves its clip on the surface,
// where it would silently limit later fills and blits of other contexts.
void Flush(HDC__* dc, SDL_Renderer* renderer) {
  SDL_RenderFlush(renderer);
  SDL_SetClipRect(dc->target->Sdl(), nullptr);
}

// A wide dashed line: thick dashes whose length and gaps grow with the pen so
// that they stay apart.
void DashedThickLine(HDC__* dc, const PenInfo& pen, int x0, int y0, int x1, int y1) {
  const double length = std::hypot(x1 - x0, y1 - y0);
  // A zero length is turned away before the division below that forms the unit direction.
  SDL_Renderer* r = length > 0 ? Renderer(dc) : nullptr;
  if (!r) return;
  // A width of 5 gives dashes of 18 and gaps of 10, a period of 28. A width of 10 gives 30 and 20.
  // Without the growth, thick strokes would close the gaps.
  const double on = std::max(kDashOn, 3 * pen.width);
  const double period = on + std::max(kDashPeriod - kDashOn, 2 * pen.width);
  const double ux = (x1 - x0) / length, uy = (y1 - y0) / length;
  const auto at = [](int origin, double offset) { return static_cast<Sint16>(std::lround(origin + offset)); };
  for (double start = 0; start < length; start += period) {
    // The last dash is cut at the end of the line. With length 60 and width 5 the dashes run 0 to
    // 18, 28 to 46 and 56 to 60.
    const double end = std::min(length, start + on);
    // The thickness parameter is a single byte, so wider pens are held at 255 instead of wrapping
    // round to a thin line.
    thickLineRGBA(r, at(x0, ux * start), at(y0, uy * start), at(x0, ux * end), at(y0, uy * end),
                  static_cast<Uint8>(std::min(pen.width, 255)), GetRValue(pen.color), GetGValue(pen.color),
                  GetBValue(pen.color), 255);
  }
  Flush(dc, r);
}

// Chooses the way a segment is drawn, with coordinates already in device pixels. One-pixel pens
// write straight to the surface and wider ones go through the renderer, so work queued earlier
// must be flushed before this is called.
void DeviceLine(HDC__* dc, const PenInfo& pen, int x0, int y0, int x1, int y1) {
  if (!pen.visible) return;
  if (pen.width <= 1) {
    ThinLine(Plotter(dc, pen.color), x0, y0, x1, y1, pen.dashed);
    return;
  }
  if (pen.dashed) {
    DashedThickLine(dc, pen, x0, y0, x1, y1);
    return;
  }
  if (SDL_Renderer* r = Renderer(dc)) {
    thickLineRGBA(r, x0, y0, x1, y1, static_cast<Uint8>(std::min(pen.width, 255)), GetRValue(pen.color),
                  GetGValue(pen.color), GetBValue(pen.color), 255);
    Flush(dc, r);
  }
}

// Outline of a device rectangle [l, r) x [t, b) with the pen centred on its edge pixels.
void FrameDevice(HDC__* dc, const PenInfo& pen, const RECT& d) {
  if (!pen.visible || IsEmpty(d)) return;
  // With width 3 and edges 10 and 20, out is 1. The left strip covers 9 to 11, around edge pixel
  // 10, and the right strip covers 18 to 20, around pixel 19. An even width puts its extra pixel
  // on the inside.
  const int out = (pen.width - 1) / 2;
  const int l = d.left - out, t = d.top - out, r = d.right + out, b = d.bottom + out;
  const int w = pen.width;
  if (pen.dashed && pen.width > 1) {
    // The pen's middle runs on the edge pixels, as for solid outlines.
    DashedThickLine(dc, pen, d.left, d.top, d.right - 1, d.top);
    DashedThickLine(dc, pen, d.right - 1, d.top, d.right - 1, d.bottom - 1);
    DashedThickLine(dc, pen, d.right - 1, d.bottom - 1, d.left, d.bottom - 1);
    DashedThickLine(dc, pen, d.left, d.bottom - 1, d.left, d.top);
    return;
  }
  if (pen.dashed) {
    const Plotter plot(dc, pen.color);
    // The four sides run round the rectangle head to tail. Each leaves out its end pixel, which is
    // the next side's first.
    ThinLine(plot, d.left, d.top, d.right - 1, d.top, true);
    ThinLine(plot, d.right - 1, d.top, d.right - 1, d.bottom - 1, true);
    ThinLine(plot, d.right - 1, d.bottom - 1, d.left, d.bottom - 1, true);
    ThinLine(plot, d.left, d.bottom - 1, d.left, d.top, true);
    return;
  }
  // A solid outline is four filled strips that overlap at the corners, which keeps the corners
  // square at each pen width.
  FillClipped(dc, RECT{l, t, r, t + w}, pen.color);
  FillClipped(dc, RECT{l, b - w, r, b}, pen.color);
  FillClipped(dc, RECT{l, t, l + w, b}, pen.color);
  FillClipped(dc, RECT{r - w, t, r, b}, pen.color);
}

// Gives one axis of the points in device pixels, as SDL2_gfx takes x and y in separate arrays of
// 16-bit values.
std::vector<Sint16> Coords(const HDC__* dc, const POINT* points, int count, bool xs) {
  std::vector<Sint16> v(count);
  for (int i = 0; i < count; ++i) v[i] = static_cast<Sint16>(xs ? DevX(dc, points[i].x) : DevY(dc, points[i].y));
  return v;
}

// Normalised device rectangle of a shape; right and bottom exclusive.
RECT ShapeRect(const HDC__* dc, int left, int top, int right, int bottom) {
  // Corners may come in either order. They are sorted before conversion, so (30, 5, 10, 20)
  // becomes (10, 5, 30, 20).
  RECT r = ToDevice(dc, RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
  return r;
}

}  // namespace
}  // namespace plat::gdi

namespace plat {

using namespace gdi;

BOOL MoveToEx(HDC handle, int x, int y, POINT* previous) {
  HDC__* dc = Dc(handle);
  if (!dc) return FALSE;
  // The position is kept in logical coordinates and converted when a line is drawn.
  if (previous) *previous = dc->state.position;
  dc->state.position = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC handle, int x, int y) {
  HDC__* dc = Dc(handle);
  if (!dc) return FALSE;
  // The scope object stays alive until the function returns, so it spans all the pixel work below.
  // The other drawing functions open it in the same place, before they touch the target.
  const FlipScope flip(FlippedBitmapOf(dc));
  const POINT from = dc->state.position;
  DeviceLine(dc, PenOf(dc), DevX(dc, from.x), DevY(dc, from.y), DevX(dc, x), DevY(dc, y));
  // Moves even when the pen is invisible, so a chain of LineTo calls stays connected.
  dc->state.position = POINT{x, y};
  return TRUE;
}

// Draws an open chain and leaves the current position alone. The very last point is not drawn by a
// one-pixel pen, because ThinLine stops before it.
BOOL Polyline(HDC handle, const POINT* points, int count) {
  HDC__* dc = Dc(handle);
  if (!dc || !points || count < 2) return FALSE;
  const FlipScope flip(FlippedBitmapOf(dc));
  const PenInfo pen = PenOf(dc);
  for (int i = 1; i < count; ++i)
    DeviceLine(dc, pen, DevX(dc, points[i - 1].x), DevY(dc, points[i - 1].y), DevX(dc, points[i].x),
               DevY(dc, points[i].y));
  return TRUE;
}

BOOL Polygon(HDC handle, const POINT* points, int count) {
  HDC__* dc = Dc(handle);
  if (!dc || !points || count < 2) return FALSE;
  const FlipScope flip(FlippedBitmapOf(dc));
  bool hollow = false;
  const COLORREF fill = BrushColor(dc->state.brush, &hollow);
  // Two points enclose no area, so they only get the outline.
  if (!hollow && count >= 3) {
    if (SDL_Renderer* r = Renderer(dc)) {
      const auto xs = Coords(dc, points, count, true), ys = Coords(dc, points, count, false);
      filledPolygonRGBA(r, xs.data(), ys.data(), count, GetRValue(fill), GetGValue(fill), GetBValue(fill), 255);
      // The fill is drawn out before the outline starts. Thin outlines are written directly to the
      // surface, and a fill still in the queue would later cover them.
      Flush(dc, r);
    }
  }
  const PenInfo pen = PenOf(dc);
  for (int i = 0; i < count; ++i) {
    const POINT& a = points[i];
    // The remainder closes the shape: with 4 points, i = 3 joins point 3 back to point 0.
    const POINT& b = points[(i + 1) % count];
    DeviceLine(dc, pen, DevX(dc, a.x), DevY(dc, a.y), DevX(dc, b.x), DevY(dc, b.y));
  }
  return TRUE;
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
  HDC__* dc = Dc(handle);
  if (!dc) return FALSE;
  const FlipScope flip(FlippedBitmapOf(dc));
  const RECT d = ShapeRect(dc, left, top, right, bottom);
  const PenInfo pen = PenOf(dc);
  bool hollow = false;
  const COLORREF fill = BrushColor(dc->state.brush, &hollow);
  if (!hollow) {
    // Without a pen the filled area is one pixel smaller, as on the handheld.
    const RECT inner = pen.visible ? d : RECT{d.left, d.top, d.right - 1, d.bottom - 1};
    FillClipped(dc, inner, fill);
  }
  // The outline comes after the fill, because both cover the edge pixels and the pen has to win.
  FrameDevice(dc, pen, d);
  return TRUE;
}

BOOL RoundRect(HDC handle, int left, int top, int right, int bottom, int width, int height) {
  HDC__* dc = Dc(handle);
  if (!dc) return FALSE;
  const FlipScope flip(FlippedBitmapOf(dc));
  const RECT d = ShapeRect(dc, left, top, right, bottom);
  if (IsEmpty(d)) return TRUE;
  // Width and height are the full size of the corner curve, so the radius is half of the smallest
  // limit. A 100 by 40 rectangle with a 16 by 12 corner gets min(16, 12, 100, 40) / 2 = 6.
  // Negative sizes give square corners.
  const int radius = std::max(0, std::min({width, height, d.right - d.left, d.bottom - d.top}) / 2);
  SDL_Renderer* r = Renderer(dc);
  if (!r) return TRUE;
  bool hollow = false;
  const COLORREF fill = BrushColor(dc->state.brush, &hollow);
  if (!hollow)
    roundedBoxRGBA(r, d.left, d.top, d.right - 1, d.bottom - 1, radius, GetRValue(fill), GetGValue(fill),
                   GetBValue(fill), 255);
  const PenInfo pen = PenOf(dc);
  if (pen.visible) {
    // A wide pen is built from one-pixel rings going inwards, each with a radius one smaller. The
    // loop ends before a ring would collapse to a line or turn inside out. The dash setting is not
    // used here.
    for (int i = 0; i < pen.width && d.left + i < d.right - 1 - i && d.top + i < d.bottom - 1 - i; ++i)
      roundedRectangleRGBA(r, d.left + i, d.top + i, d.right - 1 - i, d.bottom - 1 - i, std::max(0, radius - i),
                           GetRValue(pen.color), GetGValue(pen.color), GetBValue(pen.color), 255);
  }
  // One flush serves both fill and outline, since both went to the renderer in drawing order.
  Flush(dc, r);
  return TRUE;
}

BOOL Ellipse(HDC handle, int left, int top, int right, int bottom) {
  HDC__* dc = Dc(handle);
  if (!dc) return FALSE;
  const FlipScope flip(FlippedBitmapOf(dc));
  const RECT d = ShapeRect(dc, left, top, right, bottom);
  if (IsEmpty(d)) return TRUE;
  SDL_Renderer* r = Renderer(dc);
  if (!r) return TRUE;
  // Right and bottom are exclusive, hence the -1. For left 10 and right 21 the centre is 15 and
  // the radius 5, which covers pixels 10 to 20.
  const int cx = (d.left + d.right - 1) / 2, cy = (d.top + d.bottom - 1) / 2;
  const int rx = (d.right - d.left - 1) / 2, ry = (d.bottom - d.top - 1) / 2;
  bool hollow = false;
  const COLORREF fill = BrushColor(dc->state.brush, &hollow);
  if (!hollow) filledEllipseRGBA(r, cx, cy, rx, ry, GetRValue(fill), GetGValue(fill), GetBValue(fill), 255);
  const PenInfo pen = PenOf(dc);
  if (pen.visible) {
    // Rings shrink towards the centre and stop when either radius would go below zero, so a pen
    // wider than the shape just fills it.
    for (int i = 0; i < pen.width && i <= rx && i <= ry; ++i)
      ellipseRGBA(r, cx, cy, rx - i, ry - i, GetRValue(pen.color), GetGValue(pen.color), GetBValue(pen.color), 255);
  }
  Flush(dc, r);
  return TRUE;
}

// Takes its brush as an argument, which may also be a system colour index plus one, and ignores
// the selected one. A hollow brush paints nothing but still counts as success.
int FillRect(HDC handle, const RECT* rect, HBRUSH brush) {
  HDC__* dc = Dc(handle);
  if (!dc || !rect) return 0;
  const FlipScope flip(FlippedBitmapOf(dc));
  bool hollow = false;
  const COLORREF color = BrushColor(brush, &hollow);
  if (!hollow) FillClipped(dc, ToDevice(dc, *rect), color);
  return 1;
}

int FrameRect(HDC handle, const RECT* rect, HBRUSH brush) {
  HDC__* dc = Dc(handle);
  if (!dc || !rect) return 0;
  const FlipScope flip(FlippedBitmapOf(dc));
  bool hollow = false;
  const COLORREF color = BrushColor(brush, &hollow);
  // The frame is a solid one-pixel line in the brush's colour, whatever pen is selected.
  if (!hollow) FrameDevice(dc, PenInfo{true, false, 1, color}, ToDevice(dc, *rect));
  return 1;
}

BOOL InvertRect(HDC handle, const RECT* rect) {
  HDC__* dc = Dc(handle);
  if (!dc || !rect) return FALSE;
  const FlipScope flip(FlippedBitmapOf(dc));
  // XOR with white flips each colour bit, so a second call on the same area restores it.
  XorClipped(dc, ToDevice(dc, *rect), RGB(255, 255, 255));
  return TRUE;
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
  HDC__* dc = Dc(handle);
  if (!dc || !dc->target) return CLR_INVALID;
  const FlipScope flip(FlippedBitmapOf(dc));
  const int dx = DevX(dc, x), dy = DevY(dc, y);
  const RECT& c = dc->state.clip;
  if (dx < c.left || dx >= c.right || dy < c.top || dy >= c.bottom) return CLR_INVALID;
  dc->target->SetPixel(dx, dy, color);
  // Reads the pixel back because the surface may not be able to hold the exact colour. The caller
  // gets what was really stored.
  return dc->target->GetPixel(dx, dy);
}

COLORREF GetPixel(HDC handle, int x, int y) {
  HDC__* dc = Dc(handle);
  if (!dc || !dc->target) return CLR_INVALID;
  const FlipScope flip(FlippedBitmapOf(dc));
  return dc->target->GetPixel(DevX(dc, x), DevY(dc, y));
}

BOOL PatBlt(HDC handle, int x, int y, int width, int height, DWORD rop) {
  HDC__* dc = Dc(handle);
  if (!dc) return FALSE;
  const FlipScope flip(FlippedBitmapOf(dc));
  // Negative sizes reach to the left or upwards: x = 10 with width -4 covers 6 to 10.
  const RECT d = ShapeRect(dc, x, y, x + width, y + height);
  bool hollow = false;
  const COLORREF brush = BrushColor(dc->state.brush, &hollow);
  switch (rop) {
    // The two pattern operations depend on the selected brush and do nothing if it is hollow. The
    // other three use fixed colours and work with any brush.
    case PATCOPY:
      if (!hollow) FillClipped(dc, d, brush);
      return TRUE;
    case PATINVERT:
      if (!hollow) XorClipped(dc, d, brush);
      return TRUE;
    case DSTINVERT: XorClipped(dc, d, RGB(255, 255, 255)); return TRUE;
    case BLACKNESS: FillClipped(dc, d, RGB(0, 0, 0)); return TRUE;
    case WHITENESS: FillClipped(dc, d, RGB(255, 255, 255)); return TRUE;
    default: return FALSE;
  }
}

BOOL DrawEdge(HDC handle, RECT* rect, UINT edge, UINT flags) {
  HDC__* dc = Dc(handle);
  if (!dc || !rect) return FALSE;
  const FlipScope flip(FlippedBitmapOf(dc));
  RECT r = *rect;
  // Outer ring then inner ring; each ring is light on top-left, dark on bottom-right.
  struct Ring {
    UINT raised, sunken;
    int light, dark, sunkenLight, sunkenDark;
  };
  const Ring rings[] = {
      {BDR_RAISEDOUTER, BDR_SUNKENOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_3DSHADOW, COLOR_3DHILIGHT},
      {BDR_RAISEDINNER, BDR_SUNKENINNER, COLOR_3DHILIGHT, COLOR_3DSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
  };
  for (const Ring& ring : rings) {
    // A ring that is not asked for is skipped without shrinking r, so an inner ring drawn alone
    // sits on the outermost pixels.
    if (!(edge & (ring.raised | ring.sunken))) continue;
    // If both bits of a ring are set, raised wins.
    const bool raised = edge & ring.raised;
    // For a sunken ring, sunkenLight is the top-left colour and is the darker one. The outer ring
    // then has grey 128 at the top left and white at the bottom right, which makes the area look
    // pressed in.
    const COLORREF light = GetSysColor(raised ? ring.light : ring.sunkenLight);
    const COLORREF dark = GetSysColor(raised ? ring.dark : ring.sunkenDark);
    const RECT d = ToDevice(dc, r);
    if (flags & BF_TOP) FillClipped(dc, RECT{d.left, d.top, d.right, d.top + 1}, light);
    if (flags & BF_LEFT) FillClipped(dc, RECT{d.left, d.top, d.left + 1, d.bottom}, light);
    // Bottom and right are painted after top and left, so the dark colour takes the two corners
    // they share.
    if (flags & BF_BOTTOM) FillClipped(dc, RECT{d.left, d.bottom - 1, d.right, d.bottom}, dark);
    if (flags & BF_RIGHT) FillClipped(dc, RECT{d.right - 1, d.top, d.right, d.bottom}, dark);
    // Shrinks only the sides that were drawn, so the next ring fits inside this one and an open
    // side stays open.
    if (flags & BF_LEFT) ++r.left;
    if (flags & BF_TOP) ++r.top;
    if (flags & BF_RIGHT) --r.right;
    if (flags & BF_BOTTOM) --r.bottom;
  }
  // Hands back the space left inside the edge: with both rings and four sides, two units less on
  // each side. Without the flag the caller's rectangle is untouched.
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}

BOOL DrawFocusRect(HDC handle, const RECT* rect) {
  HDC__* dc = Dc(handle);
  if (!dc || !rect) return FALSE;
  const FlipScope flip(FlippedBitmapOf(dc));
  const RECT d = ToDevice(dc, *rect);
  // Dotted, inverting: drawing it twice restores the picture.
  for (int x = d.left; x < d.right; x += 2) {
    XorClipped(dc, RECT{x, d.top, x + 1, d.top + 1}, RGB(255, 255, 255));
    // In a rectangle one pixel high, top and bottom are the same row. Inverting it twice would
    // erase the dots, so the second pass is skipped. The right column below has the same guard.
    if (d.bottom - 1 > d.top) XorClipped(dc, RECT{x, d.bottom - 1, x + 1, d.bottom}, RGB(255, 255, 255));
  }
  // Starts two below the top and stops before the bottom row, so no corner dot is inverted twice.
  // A 5 by 5 rectangle has dots at 0, 2 and 4 along top and bottom, and at 2 down the sides.
  for (int y = d.top + 2; y < d.bottom - 1; y += 2) {
    XorClipped(dc, RECT{d.left, y, d.left + 1, y + 1}, RGB(255, 255, 255));
    if (d.right - 1 > d.left) XorClipped(dc, RECT{d.right - 1, y, d.right, y + 1}, RGB(255, 255, 255));
  }
  return TRUE;
}

namespace {

// A round radio mark: a ring on the window colour, a dot in it when checked.
void DrawRadioMark(HDC handle, const RECT& r, UINT state, COLORREF ink) {
  // The mark is a circle, so it takes the shorter side and is centred along the longer one.
  const int size = std::min(r.Width(), r.Height());
  const int left = r.left + (r.Width() - size) / 2;
  const int top = r.top + (r.Height() - size) / 2;
  HPEN pen = CreatePen(PS_SOLID, 1, ink);
  HBRUSH face = CreateSolidBrush(GetSysColor((state & DFCS_INACTIVE) ? COLOR_BTNFACE : COLOR_WINDOW));
  HGDIOBJ oldPen = SelectObject(handle, pen);
  HGDIOBJ oldBrush = SelectObject(handle, face);
  Ellipse(handle, left, top, left + size, top + size);
  if (state & DFCS_CHECKED) {
    HBRUSH dot = CreateSolidBrush(ink);
    SelectObject(handle, dot);
    // For size 13 the inset is 39 / 10 = 3, which leaves a dot 7 wide. At least 2 is kept so that
    // the ring stays visible round the dot.
    const int inset = std::max(2, size * 3 / 10);
    Ellipse(handle, left + inset, top + inset, left + size - inset, top + size - inset);
    // DeleteObject refuses a selected brush, so the dot has to be replaced in the context before
    // it is deleted. The same order applies to the pen and face at the end.
    SelectObject(handle, face);
    DeleteObject(dot);
  }
  SelectObject(handle, oldBrush);
  SelectObject(handle, oldPen);
  DeleteObject(face);
  DeleteObject(pen);
}

}  // namespace

BOOL DrawFrameControl(HDC handle, RECT* rect, UINT type, UINT state) {
  HDC__* dc = Dc(handle);
  if (!dc || !rect) return FALSE;
  // Handled before this function opens its own FlipScope, since each Ellipse call inside opens
  // one.
  if (type == DFC_BUTTON && (state & DFCS_BUTTONRADIO)) {
    DrawRadioMark(handle, *rect, state, GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    return TRUE;
  }
  const FlipScope flip(FlippedBitmapOf(dc));
  RECT r = *rect;
  const RECT d = ToDevice(dc, r);
  const COLORREF ink = GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
  if (type == DFC_BUTTON && !(state & (DFCS_BUTTONRADIO | DFCS_BUTTONPUSH))) {
    FillClipped(dc, d, GetSysColor((state & DFCS_INACTIVE) ? COLOR_BTNFACE : COLOR_WINDOW));
    // DrawEdge works on the copy r, so the caller's rectangle does not change.
    DrawEdge(handle, &r, EDGE_SUNKEN, BF_RECT);
    if (state & DFCS_CHECKED) {
      const Plotter plot(dc, ink);
      const int w = d.right - d.left, h = d.bottom - d.top;
      // The tick's three points are fractions of the box. For 13 by 13 at the origin they are (3,
      // 6), (5, 10) and (10, 3).
      const int x0 = d.left + w / 4, y0 = d.top + h / 2, x1 = d.left + w * 2 / 5, y1 = d.bottom - h / 4;
      const int x2 = d.right - w / 4, y2 = d.top + h / 4;
      // Two passes one row apart make the tick two pixels high. The second stroke aims one pixel
      // beyond its last point, because ThinLine leaves the end out.
      for (int t = 0; t < 2; ++t) {
        ThinLine(plot, x0, y0 + t, x1, y1 + t, false);
        ThinLine(plot, x1, y1 + t, x2 + 1, y2 + t - 1, false);
      }
    }
    return TRUE;
  }
  // Push buttons, scroll buttons and other types share this face and edge. Only scroll buttons go
  // on to get an arrow.
  FillClipped(dc, d, GetSysColor(COLOR_BTNFACE));
  DrawEdge(handle, &r, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  if (type != DFC_SCROLL) return TRUE;
  // A filled arrow pointing the scroll direction, centred.
  const int w = d.right - d.left, h = d.bottom - d.top;
  const int size = std::max(1, std::min(w, h) / 4);
  // A pressed arrow moves one pixel right and down, along with the sunken edge.
  const int shift = (state & DFCS_PUSHED) ? 1 : 0;
  const int cx = d.left + w / 2 + shift, cy = d.top + h / 2 + shift;
  const Plotter plot(dc, ink);
  for (int i = 0; i < size; ++i) {
    // The low two bits hold the direction, and the default case is right. In a 16 by 16 button,
    // size is 4 and the centre is (8, 8), so an up arrow has rows 6 to 9 with widths 1, 3, 5 and
    // 7. The + 1 makes up for the end pixel ThinLine omits.
    switch (state & 0x3) {
      case DFCS_SCROLLUP: ThinLine(plot, cx - i, cy - size / 2 + i, cx + i + 1, cy - size / 2 + i, false); break;
      case DFCS_SCROLLDOWN: ThinLine(plot, cx - i, cy + size / 2 - i, cx + i + 1, cy + size / 2 - i, false); break;
      case DFCS_SCROLLLEFT: ThinLine(plot, cx - size / 2 + i, cy - i, cx - size / 2 + i, cy + i + 1, false); break;
      default: ThinLine(plot, cx + size / 2 - i, cy - i, cx + size / 2 - i, cy + i + 1, false); break;
    }
  }
  return TRUE;
}

}  // namespace plat
