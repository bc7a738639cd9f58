#pragma once
// Objects behind the drawing handles, shared by the gdi_*.cpp files only.
#include <memory>
#include <vector>

#include "platform/ui/gfx/font_face.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/surface.h"

namespace plat::gdi {

struct Pen final : HPEN__ {
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

struct Brush final : HBRUSH__ {
  bool hollow = false;
  COLORREF color = 0;
};

struct Font final : HFONT__ {
  LOGFONTW log{};
  std::shared_ptr<CFontFace> face;  // null when no face could be opened
};

struct Bitmap final : HBITMAP__ {
  std::unique_ptr<CSurface> surface;
  std::unique_ptr<uint8_t[]> memory;  // pixel memory of a DIB section
  bool dib = false;
  // Rows of memory bottom-up: the surface is a top-down copy, refreshed
  // before and written back after every drawing call.
  bool bottomUp = false;
  int stride = 0;
  int depth = 0;  // drawing calls under way (they nest)
  BITMAPINFOHEADER header{};
  DWORD masks[3] = {0, 0, 0};
};

// Keeps a bottom-up section's surface in step with its bits for one call;
// does nothing for other bitmaps or null.
class FlipScope {
 public:
  explicit FlipScope(Bitmap* bitmap);
  ~FlipScope();
  FlipScope(const FlipScope&) = delete;
  FlipScope& operator=(const FlipScope&) = delete;

 private:
  Bitmap* m_bitmap;
};

// Registers a new object; the handle is valid until DeleteObject succeeds.
void Register(HGDIOBJ object, bool stock);
// Kind of a live object (0 for an unknown handle); safe on any value.
UINT KindOf(const void* handle);
// Selection counting: a selected object cannot be deleted.
void AddSelection(HGDIOBJ object, int delta);
// A selected bitmap belongs to one context only.
bool IsSelected(HGDIOBJ object);

// Null unless the handle is a live object of that kind; safe on any value.
Pen* AsPen(const void* handle);
Brush* AsBrush(const void* handle);
Font* AsFont(const void* handle);
Bitmap* AsBitmap(const void* handle);
HBITMAP DefaultBitmap();

struct DcState {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;
  POINT viewport{};
  RECT clip{};  // device coordinates
  COLORREF textColor = 0;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  UINT textAlign = TA_TOP | TA_LEFT;
  POINT position{};
};

}  // namespace plat::gdi

struct plat::HDC__ {
  CSurface* target = nullptr;
  bool memory = false;
  POINT base{};     // device position of the logical origin before the viewport
  RECT bounds{};    // device area the context may draw on
  gdi::DcState state;
  std::vector<gdi::DcState> saved;
  // Device rectangles and their pixels put back when the context goes (KeepPixels).
  struct Kept {
    RECT rect;
    std::vector<uint8_t> pixels;
  };
  std::vector<Kept> kept;
};

namespace plat::gdi {

// Null unless dc is a live context.
HDC__* Dc(HDC dc);
// The bottom-up section selected into a memory context, else null.
Bitmap* FlippedBitmapOf(const HDC__* dc);
inline int DevX(const HDC__* dc, int x) { return x + dc->base.x + dc->state.viewport.x; }
inline int DevY(const HDC__* dc, int y) { return y + dc->base.y + dc->state.viewport.y; }
RECT ToDevice(const HDC__* dc, const RECT& logical);
RECT Intersect(const RECT& a, const RECT& b);
bool IsEmpty(const RECT& r);
// Fills the part of a device rectangle inside the clip.
void FillClipped(HDC__* dc, const RECT& device, COLORREF color);
// XORs the pixels of a device rectangle (inside the clip) with a colour.
void XorClipped(HDC__* dc, const RECT& device, COLORREF color);
COLORREF BrushColor(HBRUSH brush, bool* hollow);

}  // namespace plat::gdi
