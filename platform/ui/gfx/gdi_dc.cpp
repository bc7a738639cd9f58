// Device contexts: creation over surfaces and bitmaps, selected objects, saved
// states, origin, clipping and the context's colours and modes.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "platform/ui/gfx/gdi_internal.h"
#include "platform/ui/window/screen.h"

namespace plat::gdi {
namespace {

// Guards the set of live contexts, not the fields of a context. Being a local static, it is built
// on first use, whichever caller comes first.
std::mutex& DcLock() {
  static std::mutex lock;
  return lock;
}

// Allocated once and never freed, so contexts can still be looked up and deleted while other
// static objects are being destroyed at exit.
std::unordered_set<const void*>& LiveDcs() {
  static auto* live = new std::unordered_set<const void*>();
  return *live;
}

RECT SurfaceRect(const CSurface* s) { return s ? RECT{0, 0, s->Width(), s->Height()} : RECT{}; }

// Keeps the selection counts in step with the slot: the new object gains one and the old one loses
// one. Reselecting the same object changes nothing, and null on either side is skipped, which lets
// NewDc start from empty slots.
void Select(HGDIOBJ& slot, HGDIOBJ object) {
  if (slot == object) return;
  if (object) AddSelection(object, 1);
  if (slot) AddSelection(slot, -1);
  slot = object;
}

// Points the context at a bitmap's pixels; the clip becomes the whole bitmap.
void UseBitmap(HDC__* dc, HBITMAP bitmap) {
  Bitmap* b = AsBitmap(bitmap);
  dc->target = b ? b->surface.get() : nullptr;
  dc->bounds = SurfaceRect(dc->target);
  dc->state.clip = dc->bounds;
}

// Saved states hold plain handles without a selection count, so a pen, brush or font in them may
// have been deleted since. Such a handle fails its As... check and the object selected now stays
// in place.
void SetStateObjects(HDC__* dc, const DcState& from) {
  // Select needs HGDIOBJ references, so the typed handles go through local copies and are cast
  // back afterwards.
  HGDIOBJ pen = dc->state.pen, brush = dc->state.brush, font = dc->state.font, bitmap = dc->state.bitmap;
  Select(pen, AsPen(from.pen) ? from.pen : static_cast<HGDIOBJ>(dc->state.pen));
  Select(brush, AsBrush(from.brush) ? from.brush : static_cast<HGDIOBJ>(dc->state.brush));
  Select(font, AsFont(from.font) ? from.font : static_cast<HGDIOBJ>(dc->state.font));
  dc->state.pen = static_cast<HPEN>(pen);
  dc->state.brush = static_cast<HBRUSH>(brush);
  dc->state.font = static_cast<HFONT>(font);
  if (dc->memory && from.bitmap != dc->state.bitmap && AsBitmap(from.bitmap) && !IsSelected(from.bitmap)) {
    Select(bitmap, from.bitmap);
    dc->state.bitmap = static_cast<HBITMAP>(bitmap);
    UseBitmap(dc, dc->state.bitmap);
  }
}

// The stock objects are selected through Select so that their counts match the releases in
// DeleteDC. The context enters the live set last, when it is complete; until then Dc would not
// accept it.
HDC NewDc(CSurface* target, bool memory, POINT base, const RECT& bounds) {
  auto* dc = new HDC__();
  dc->target = target;
  dc->memory = memory;
  dc->base = base;
  dc->bounds = bounds;
  dc->state.clip = bounds;
  HGDIOBJ pen = nullptr, brush = nullptr, font = nullptr;
  Select(pen, GetStockObject(BLACK_PEN));
  Select(brush, GetStockObject(WHITE_BRUSH));
  Select(font, GetStockObject(SYSTEM_FONT));
  dc->state.pen = static_cast<HPEN>(pen);
  dc->state.brush = static_cast<HBRUSH>(brush);
  dc->state.font = static_cast<HFONT>(font);
  std::lock_guard<std::mutex> lock(DcLock());
  LiveDcs().insert(dc);
  return dc;
}

}  // namespace

// Looks the pointer up without reading through it, so a stale or made-up handle gives null. The
// lock is released on return and does not keep the context alive for the caller.
HDC__* Dc(HDC dc) {
  std::lock_guard<std::mutex> lock(DcLock());
  return LiveDcs().count(dc) ? dc : nullptr;
}

// Contexts made over a surface have no bitmap to flip and give null, which makes a FlipScope do
// nothing.
Bitmap* FlippedBitmapOf(const HDC__* dc) {
  if (!dc->memory) return nullptr;
  Bitmap* b = AsBitmap(dc->state.bitmap);
  return b && b->bottomUp ? b : nullptr;
}

namespace {

// Copies rows between the bottom-up bits and the top-down surface.
void CopyRows(Bitmap* b, bool toSurface) {
  CSurface& s = *b->surface;
  const int height = s.Height();
  // Only pixel bytes are copied, not row padding: 3 pixels at 24 bits are 9 bytes of a 12-byte
  // row. The surface's pitch may differ from the section's stride, so each side steps by its own.
  const size_t bytes = static_cast<size_t>(s.Width()) * (s.BitsPerPixel() / 8);
  auto* surfaceRows = static_cast<uint8_t*>(s.Bits());
  for (int y = 0; y < height; ++y) {
    uint8_t* top = surfaceRows + static_cast<size_t>(y) * s.Pitch();
    // The first surface row is the last row in memory: with height 3, row 0 pairs with memory row
    // 2.
    uint8_t* bits = b->memory.get() + static_cast<size_t>(height - 1 - y) * b->stride;
    if (toSurface) std::memcpy(top, bits, bytes);
    else std::memcpy(bits, top, bytes);
  }
}

}  // namespace

// Only the outermost scope copies the bits in. A nested one must not, because the surface may
// already hold drawing that has not reached the bits yet.
FlipScope::FlipScope(Bitmap* bitmap) : m_bitmap(bitmap && bitmap->bottomUp ? bitmap : nullptr) {
  if (m_bitmap && m_bitmap->depth++ == 0) CopyRows(m_bitmap, true);
}

// The last scope to close writes the surface back, so the caller's bits show the result once the
// drawing call returns.
FlipScope::~FlipScope() {
  if (m_bitmap && --m_bitmap->depth == 0) CopyRows(m_bitmap, false);
}

// Rectangles that do not meet give all zeros instead of inverted edges: 0..10 and 20..30 would
// otherwise yield left 20 and right 10.
RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (IsEmpty(r)) return RECT{};
  return r;
}

// Edges are exclusive, so equal edges hold no pixel; inverted ones count as empty too.
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT ToDevice(const HDC__* dc, const RECT& logical) {
  return RECT{DevX(dc, logical.left), DevY(dc, logical.top), DevX(dc, logical.right), DevY(dc, logical.bottom)};
}

void FillClipped(HDC__* dc, const RECT& device, COLORREF color) {
  if (!dc->target) return;
  dc->target->Fill(Intersect(device, dc->state.clip), color);
}

// XOR is its own inverse: the same call with the same rectangle, clip and colour restores the
// pixels, provided nothing was drawn there in between.
void XorClipped(HDC__* dc, const RECT& device, COLORREF color) {
  CSurface* s = dc->target;
  if (!s) return;
  const RECT r = Intersect(device, dc->state.clip);
  if (IsEmpty(r)) return;
  SDL_Surface* sdl = s->Sdl();
  // The colour is mapped to the surface's pixel value once, and the raw bits are combined with it.
  // On an 8-bit surface this changes palette indices, not colours.
  const uint32_t mask = s->MapColor(color);
  const int bpp = sdl->format->BytesPerPixel;
  // SDL asks for a lock before pixels are accessed directly, as some surfaces have no usable pixel
  // pointer without one.
  SDL_LockSurface(sdl);
  for (int y = r.top; y < r.bottom; ++y) {
    auto* p = static_cast<uint8_t*>(sdl->pixels) + y * sdl->pitch + r.left * bpp;
    for (int x = r.left; x < r.right; ++x, p += bpp) {
      switch (bpp) {
        case 1: *p ^= static_cast<uint8_t>(mask); break;
        case 2: *reinterpret_cast<uint16_t*>(p) ^= static_cast<uint16_t>(mask); break;
        // Three-byte pixels have no matching integer type, so the mask is applied byte by byte,
        // lowest first.
        case 3:
          p[0] ^= mask & 0xFF;
          p[1] ^= (mask >> 8) & 0xFF;
          p[2] ^= (mask >> 16) & 0xFF;
          break;
        default: *reinterpret_cast<uint32_t*>(p) ^= mask; break;
      }
    }
  }
  SDL_UnlockSurface(sdl);
}

}  // namespace plat::gdi

namespace plat {

using namespace gdi;

// The parameter is not read. NewDc starts without a target, and UseBitmap then supplies target,
// bounds and clip from the default bitmap, so drawing has a surface from the start.
HDC CreateCompatibleDC(HDC) {
  HDC dc = NewDc(nullptr, true, POINT{}, RECT{});
  HGDIOBJ bitmap = nullptr;
  Select(bitmap, DefaultBitmap());
  dc->state.bitmap = static_cast<HBITMAP>(bitmap);
  UseBitmap(dc, dc->state.bitmap);
  return dc;
}

// The clip is cut to the surface and becomes both the starting clip and the lasting bounds, so a
// later RestoreDC cannot reach beyond it. A clip of -5..50 on a surface 40 wide becomes 0..40.
HDC CreateSurfaceDC(CSurface* surface, POINT origin, const RECT& clip) {
  if (!surface) return nullptr;
  return NewDc(surface, false, origin, Intersect(clip, SurfaceRect(surface)));
}

namespace {

// Copies the rows of a rectangle between the surface and a buffer.
void CopyKept(CSurface& s, HDC__::Kept& k, bool toSurface) {
  // The buffer holds rows back to back without padding, while the surface steps by its pitch: a
  // rectangle 10 wide at 2 bytes a pixel uses 20 bytes per row. Both directions rely on the same
  // layout.
  const size_t bpp = static_cast<size_t>(s.BitsPerPixel() / 8);
  const size_t rowBytes = static_cast<size_t>(k.rect.Width()) * bpp;
  auto* base = static_cast<uint8_t*>(s.Bits());
  for (int y = k.rect.top; y < k.rect.bottom; ++y) {
    uint8_t* row = base + static_cast<size_t>(y) * s.Pitch() + static_cast<size_t>(k.rect.left) * bpp;
    uint8_t* buffer = k.pixels.data() + static_cast<size_t>(y - k.rect.top) * rowBytes;
    if (toSurface) std::copy_n(buffer, rowBytes, row);
    else std::copy_n(row, rowBytes, buffer);
  }
}

}  // namespace

// Takes the pixels as they are at this moment, so it has to be called before the drawing it
// protects against. Formats below 8 bits are refused because the copying works in whole bytes per
// pixel.
BOOL KeepPixels(HDC handle, const RECT& device) {
  HDC__* dc = Dc(handle);
  if (!dc || !dc->target || dc->target->BitsPerPixel() < 8) return FALSE;
  // Only the part inside the present clip is saved; when nothing is left there is nothing to
  // protect, and the call succeeds.
  const RECT r = Intersect(device, dc->state.clip);
  if (IsEmpty(r)) return TRUE;
  HDC__::Kept k{r, std::vector<uint8_t>(static_cast<size_t>(r.Width()) * r.Height() * (dc->target->BitsPerPixel() / 8))};
  CopyKept(*dc->target, k, false);
  dc->kept.push_back(std::move(k));
  return TRUE;
}

BOOL DeleteDC(HDC handle) {
  {
    // Leaving the live set comes first: from here Dc rejects the handle, and a second DeleteDC
    // returns FALSE without touching freed memory.
    std::lock_guard<std::mutex> lock(DcLock());
    if (!LiveDcs().erase(handle)) return FALSE;
  }
  HDC__* dc = handle;
  // Last kept first: overlapping rectangles come back as they were before any drawing.
  for (auto it = dc->kept.rbegin(); it != dc->kept.rend(); ++it) CopyKept(*dc->target, *it, true);
  // Gives back the counts taken on selection; without this the objects could never be deleted.
  // Entries in the saved list took no counts, so they need no release.
  AddSelection(dc->state.pen, -1);
  AddSelection(dc->state.brush, -1);
  AddSelection(dc->state.font, -1);
  // Contexts over a surface have no bitmap selected.
  if (dc->state.bitmap) AddSelection(dc->state.bitmap, -1);
  delete dc;
  return TRUE;
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
  HDC__* dc = Dc(handle);
  if (!dc) return nullptr;
  HGDIOBJ previous = nullptr;
  // The slots have different handle types, so the lambda passes a generic copy to Select and casts
  // the result back. It leaves the old object in previous, which the caller can select again
  // later.
  auto swap = [&](auto& slot) {
    previous = slot;
    HGDIOBJ current = slot;
    Select(current, object);
    slot = static_cast<std::remove_reference_t<decltype(slot)>>(current);
    return previous;
  };
  switch (KindOf(object)) {
    case OBJ_PEN: return swap(dc->state.pen);
    case OBJ_BRUSH: return swap(dc->state.brush);
    case OBJ_FONT: return swap(dc->state.font);
    case OBJ_BITMAP:
      // A context over a surface has a fixed target and takes no bitmap.
      if (!dc->memory) return nullptr;
      // This must precede the next check, which would refuse the bitmap for being selected, here
      // in this very context. The clip is also left as it is.
      if (object == dc->state.bitmap) return object;
      // The default bitmap is exempt because every new memory context starts with it, so it can be
      // selected in several at once.
      if (IsSelected(object) && object != DefaultBitmap()) return nullptr;
      swap(dc->state.bitmap);
      // Target, bounds and clip follow the new bitmap; an earlier clip does not survive the
      // change.
      UseBitmap(dc, dc->state.bitmap);
      return previous;
    default: return nullptr;
  }
}

HGDIOBJ GetCurrentObject(HDC handle, UINT kind) {
  HDC__* dc = Dc(handle);
  if (!dc) return nullptr;
  switch (kind) {
    case OBJ_PEN: return dc->state.pen;
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_FONT: return dc->state.font;
    case OBJ_BITMAP: return dc->state.bitmap;
    default: return nullptr;
  }
}

// Returns the new depth, which is also the level RestoreDC accepts: the first save gives 1, so 0
// is free to mean failure. The objects are saved without being counted as selected.
int SaveDC(HDC handle) {
  HDC__* dc = Dc(handle);
  if (!dc) return 0;
  dc->saved.push_back(dc->state);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int saved) {
  HDC__* dc = Dc(handle);
  if (!dc) return FALSE;
  const int count = static_cast<int>(dc->saved.size());
  // With three saved states, -1 means level 3 and -3 means level 1, while -4 gives 0 and fails, as
  // does passing 0.
  const int level = saved < 0 ? count + 1 + saved : saved;
  if (level < 1 || level > count) return FALSE;
  // Copied before the list shrinks, since the resize destroys this entry along with the newer
  // ones. Restoring level 2 of 3 leaves only level 1.
  const DcState state = dc->saved[level - 1];
  dc->saved.resize(level - 1);
  SetStateObjects(dc, state);
  // The handles really selected may differ from the saved ones, so they are remembered here and
  // put back after the whole state is overwritten. Otherwise the slots and the selection counts
  // would disagree.
  const DcState now = dc->state;
  dc->state = state;
  dc->state.pen = now.pen;
  dc->state.brush = now.brush;
  dc->state.font = now.font;
  dc->state.bitmap = now.bitmap;
  // The bounds may belong to another bitmap than the one in use when the state was saved, so the
  // old clip is cut to them.
  dc->state.clip = Intersect(state.clip, dc->bounds);
  return TRUE;
}

// Only the viewport part of the origin changes; the base given at creation stays added underneath.
// The clip is kept in device coordinates and does not move along.
BOOL SetViewportOrgEx(HDC handle, int x, int y, POINT* previous) {
  HDC__* dc = Dc(handle);
  if (!dc) return FALSE;
  if (previous) *previous = dc->state.viewport;
  dc->state.viewport = POINT{x, y};
  return TRUE;
}

// Offsets add up: 5 and then 3 gives 8 from the starting point.
BOOL OffsetViewportOrgEx(HDC handle, int dx, int dy, POINT* previous) {
  HDC__* dc = Dc(handle);
  if (!dc) return FALSE;
  if (previous) *previous = dc->state.viewport;
  dc->state.viewport.x += dx;
  dc->state.viewport.y += dy;
  return TRUE;
}

BOOL GetViewportOrgEx(HDC handle, POINT* origin) {
  HDC__* dc = Dc(handle);
  if (!dc || !origin) return FALSE;
  *origin = dc->state.viewport;
  return TRUE;
}

// Can only narrow the clip; RestoreDC brings back a wider one. With a base of 10 and no viewport,
// logical 5..50 becomes device 15..60 before it meets the current clip.
int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
  HDC__* dc = Dc(handle);
  if (!dc) return ERROR_REGION;
  dc->state.clip = Intersect(dc->state.clip, ToDevice(dc, RECT{left, top, right, bottom}));
  return IsEmpty(dc->state.clip) ? NULLREGION : SIMPLEREGION;
}

int GetClipBox(HDC handle, RECT* rect) {
  HDC__* dc = Dc(handle);
  if (!dc || !rect) return ERROR_REGION;
  const RECT& c = dc->state.clip;
  // Takes off the origin that DevX and DevY add, so device 15..60 with an origin of 10 is reported
  // as 5..50.
  const int dx = dc->base.x + dc->state.viewport.x, dy = dc->base.y + dc->state.viewport.y;
  *rect = IsEmpty(c) ? RECT{} : RECT{c.left - dx, c.top - dy, c.right - dx, c.bottom - dy};
  return IsEmpty(c) ? NULLREGION : SIMPLEREGION;
}

int GetDeviceCaps(HDC handle, int index) {
  HDC__* dc = Dc(handle);
  const CSurface* s = dc ? dc->target : nullptr;
  // Falls back to 96 when the configuration has no positive value, which also keeps the divisions
  // below from dividing by zero.
  const int dpi = GetScreenConfig().dpi > 0 ? GetScreenConfig().dpi : 96;
  switch (index) {
    case HORZRES: return s ? s->Width() : 0;
    case VERTRES: return s ? s->Height() : 0;
    // Millimetres at 25.4 to the inch, in whole numbers: 240 pixels at 96 dpi give 60960 / 960 =
    // 63. Without a target the size is 0, but indexes that depend on no surface still answer.
    case HORZSIZE: return s ? s->Width() * 254 / (dpi * 10) : 0;
    case VERTSIZE: return s ? s->Height() * 254 / (dpi * 10) : 0;
    case BITSPIXEL: return s ? s->BitsPerPixel() : 0;
    case PLANES: return 1;
    case NUMFONTS: return 4;
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    // What the drawing layer does: blits, stretched blits, device-independent
    // bitmaps; circles, ellipses, rounded rectangles; polylines; polygons and
    // rectangles; rectangular clipping. Text has no scaling or rotation caps.
    case RASTERCAPS: return 0x0001 | 0x0008 | 0x0080 | 0x0200 | 0x0800;
    case CURVECAPS: return 0x0001 | 0x0008 | 0x0100;
    case LINECAPS: return 0x0002;
    case POLYGONALCAPS: return 0x0001 | 0x0002;
    case CLIPCAPS: return 0x0001;
    default: return 0;
  }
}

CSurface* GetDCSurface(HDC handle) {
  HDC__* dc = Dc(handle);
  return dc ? dc->target : nullptr;
}

// Makes a setter that returns the previous value and a getter, both giving the fail value for an
// unknown handle. Values are stored unchecked, and being part of DcState they are covered by
// SaveDC and RestoreDC.
#define MV_DC_PROPERTY(Set, Get, Type, field, fail)   \
  Type Set(HDC handle, Type value) {                   \
    HDC__* dc = Dc(handle);                            \
    if (!dc) return fail;                              \
    Type previous = dc->state.field;                   \
    dc->state.field = value;                           \
    return previous;                                   \
  }                                                    \
  Type Get(HDC handle) {                               \
    HDC__* dc = Dc(handle);                            \
    return dc ? dc->state.field : fail;                \
  }

// The fail values lie outside normal settings: alignment uses all bits set because 0 is a valid
// alignment, top left.
MV_DC_PROPERTY(SetTextColor, GetTextColor, COLORREF, textColor, CLR_INVALID)
MV_DC_PROPERTY(SetBkColor, GetBkColor, COLORREF, bkColor, CLR_INVALID)
MV_DC_PROPERTY(SetBkMode, GetBkMode, int, bkMode, 0)
MV_DC_PROPERTY(SetTextAlign, GetTextAlign, UINT, textAlign, 0xFFFFFFFFu)
#undef MV_DC_PROPERTY

HBITMAP CreateCompatibleBitmap(HDC handle, int width, int height) {
  HDC__* dc = Dc(handle);
  PixelFormat format = PixelFormat::kXrgb8888;
  // An unknown handle, a missing target or an 8-bit target all lead to 32-bit pixels; other
  // targets pass on their own format.
  if (dc && dc->target && dc->target->Format() != PixelFormat::kIndex8) format = dc->target->Format();
  auto surface = CSurface::Create(width, height, format);
  if (!surface) return nullptr;
  auto* bitmap = new Bitmap();
  bitmap->surface = std::move(surface);
  Register(bitmap, false);
  return bitmap;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, void*, DWORD) {
  // Cleared first, so that every failure below leaves the caller with a null pointer.
  if (bits) *bits = nullptr;
  if (!info) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const int width = h.biWidth;
  const bool bottomUp = h.biHeight > 0;
  const int height = bottomUp ? h.biHeight : -h.biHeight;
  // The limit keeps the sizes in range: 16384 pixels at 32 bits are 524288 bits a row, and the
  // largest section takes 1 GiB.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
  PixelFormat format;
  DWORD masks[3] = {0, 0, 0};
  switch (h.biBitCount) {
    case 8: format = PixelFormat::kIndex8; break;
    case 16:
      format = PixelFormat::kRgb565;
      masks[0] = 0xF800; masks[1] = 0x07E0; masks[2] = 0x001F;
      if (h.biCompression == BI_BITFIELDS) {
        // With BI_BITFIELDS the colour table starts with three DWORD masks for red, green and
        // blue; any layout but 565 is refused.
        const auto* given = reinterpret_cast<const DWORD*>(info->bmiColors);
        if (given[0] != masks[0] || given[1] != masks[1] || given[2] != masks[2]) return nullptr;
      } else if (h.biCompression != BI_RGB) {
        return nullptr;
      }
      break;
    case 24: format = PixelFormat::kBgr24; break;
    case 32: format = PixelFormat::kXrgb8888; break;
    default: return nullptr;
  }
  // Rounds each row up to whole 32-bit words: 3 pixels at 24 bits are 72 bits, and 103 / 32 = 3
  // words, or 12 bytes.
  const int stride = ((width * h.biBitCount + 31) / 32) * 4;
  auto* bitmap = new Bitmap();
  // The trailing parentheses zero the pixels, and nothrow turns a failed allocation into null,
  // which the surface check below catches.
  bitmap->memory.reset(new (std::nothrow) uint8_t[static_cast<size_t>(stride) * height]());
  if (bitmap->memory) {
    // A top-down section draws straight into the caller's bits. A bottom-up one gets a surface of
    // its own, which FlipScope keeps in step.
    bitmap->surface = bottomUp ? CSurface::Create(width, height, format)
                               : CSurface::Wrap(bitmap->memory.get(), width, height, stride, format);
  }
  if (!bitmap->surface) {
    delete bitmap;
    return nullptr;
  }
  if (format == PixelFormat::kIndex8) {
    COLORREF palette[256];
    // A count of 0 means the full 256 entries; larger counts are cut to the size of the array.
    const int used = h.biClrUsed ? static_cast<int>(std::min<DWORD>(h.biClrUsed, 256)) : 256;
    for (int i = 0; i < used; ++i)
      palette[i] = RGB(info->bmiColors[i].rgbRed, info->bmiColors[i].rgbGreen, info->bmiColors[i].rgbBlue);
    bitmap->surface->SetPalette(palette, used);
  }
  bitmap->dib = true;
  bitmap->bottomUp = bottomUp;
  bitmap->stride = stride;
  bitmap->header = h;
  std::copy(masks, masks + 3, bitmap->masks);
  // Registered last, so the handle becomes known only once the bitmap is complete.
  Register(bitmap, false);
  if (bits) *bits = bitmap->memory.get();
  return bitmap;
}

}  // namespace plat
