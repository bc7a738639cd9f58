// Drawing objects: creation, the registry of live handles, stock objects and
// deletion that refuses selected objects.
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/os/system_font.h"
#include "platform/ui/gfx/gdi_internal.h"

namespace plat::gdi {
namespace {

// Holds what is known about a live handle, kept apart from the object itself. The New functions
// register an object once it is filled in, the As functions look the handle up before they cast
// it, and DeleteObject removes the entry before it frees the object. An unknown pointer is
// therefore only compared by address and not dereferenced.
struct Entry {
  // Zero when the object matched none of the four classes. KindOf also returns zero for an
  // unregistered handle, so callers can't tell the two apart.
  UINT kind = 0;
  // Running count changed by AddSelection. Above zero it blocks deletion.
  int selections = 0;
  bool stock = false;
};

std::mutex& RegistryLock() {
  static std::mutex lock;
  return lock;
}

// Allocated once and not freed, so handles can still be looked up while other static objects are
// destroyed at exit. Hold RegistryLock for as long as the map or an iterator into it is in use.
std::unordered_map<const void*, Entry>& Registry() {
  static auto* registry = new std::unordered_map<const void*, Entry>();
  return *registry;
}

// The casts need a real, living object, so this runs at registration and later lookups read the
// stored kind instead.
UINT KindFromObject(HGDIOBJ object) {
  if (dynamic_cast<Pen*>(object)) return OBJ_PEN;
  if (dynamic_cast<Brush*>(object)) return OBJ_BRUSH;
  if (dynamic_cast<Font*>(object)) return OBJ_FONT;
  if (dynamic_cast<Bitmap*>(object)) return OBJ_BITMAP;
  return 0;
}

// The kind check makes the downcast valid. The pointer goes back through HGDIOBJ first because
// that is the type it was registered as. The lock is already released on return, so the caller
// must keep the object alive.
template <class T>
T* As(const void* handle, UINT kind) {
  if (!handle || KindOf(handle) != kind) return nullptr;
  return static_cast<T*>(static_cast<HGDIOBJ>(const_cast<void*>(handle)));
}

}  // namespace

// A new entry starts with no selections. Registering the same address again replaces the old
// entry.
void Register(HGDIOBJ object, bool stock) {
  std::lock_guard<std::mutex> lock(RegistryLock());
  Registry()[object] = Entry{KindFromObject(object), 0, stock};
}

UINT KindOf(const void* handle) {
  std::lock_guard<std::mutex> lock(RegistryLock());
  auto it = Registry().find(handle);
  return it == Registry().end() ? 0 : it->second.kind;
}

// Delta is positive to add selections and negative to take them away. An unregistered object is
// ignored.
void AddSelection(HGDIOBJ object, int delta) {
  std::lock_guard<std::mutex> lock(RegistryLock());
  auto it = Registry().find(object);
  if (it != Registry().end()) it->second.selections += delta;
}

bool IsSelected(HGDIOBJ object) {
  std::lock_guard<std::mutex> lock(RegistryLock());
  auto it = Registry().find(object);
  return it != Registry().end() && it->second.selections > 0;
}

Pen* AsPen(const void* handle) { return As<Pen>(handle, OBJ_PEN); }
Brush* AsBrush(const void* handle) { return As<Brush>(handle, OBJ_BRUSH); }
Font* AsFont(const void* handle) { return As<Font>(handle, OBJ_FONT); }
Bitmap* AsBitmap(const void* handle) { return As<Bitmap>(handle, OBJ_BITMAP); }

// Resolves a brush argument that may be a real handle, a disguised colour index or neither. In the
// last case, which includes null, hollow is set and the returned 0 is not a colour to paint with.
COLORREF BrushColor(HBRUSH brush, bool* hollow) {
  *hollow = false;
  if (Brush* b = AsBrush(brush)) {
    *hollow = b->hollow;
    return b->color;
  }
  // A system colour index plus one stands for that colour's brush.
  const auto value = reinterpret_cast<uintptr_t>(brush);
  // The registry is asked first, so small numbers get here as plain values. For example, 6 gives
  // index 5, the white window colour.
  if (value >= 1 && value <= static_cast<uintptr_t>(COLOR_COUNT)) return GetSysColor(static_cast<int>(value - 1));
  *hollow = true;
  return 0;
}

}  // namespace plat::gdi

namespace plat {
namespace {

using namespace gdi;

HPEN NewPen(int style, int width, COLORREF color, bool stock) {
  auto* pen = new Pen();
  pen->style = style;
  // Zero and negative widths become 1, so the drawing code can count on at least one pixel.
  pen->width = width < 1 ? 1 : width;
  // Keeps the three colour bytes and drops the top one.
  pen->color = color & 0xFFFFFF;
  Register(pen, stock);
  return pen;
}

HBRUSH NewBrush(COLORREF color, bool hollow, bool stock) {
  auto* brush = new Brush();
  brush->color = color & 0xFFFFFF;
  brush->hollow = hollow;
  Register(brush, stock);
  return brush;
}

HFONT NewFont(const LOGFONTW& log, bool stock) {
  auto* font = new Font();
  font->log = log;
  font->face = CFontFace::Open(ResolveFont(log));
  Register(font, stock);
  return font;
}

struct StockObjects {
  // Slots the constructor does not fill stay null, and GetStockObject returns that null for them.
  HGDIOBJ objects[DEFAULT_GUI_FONT + 1] = {};
  HBRUSH sysBrushes[COLOR_COUNT] = {};
  HBITMAP defaultBitmap = nullptr;
  StockObjects() {
    objects[WHITE_BRUSH] = NewBrush(RGB(255, 255, 255), false, true);
    objects[LTGRAY_BRUSH] = NewBrush(RGB(192, 192, 192), false, true);
    objects[GRAY_BRUSH] = NewBrush(RGB(128, 128, 128), false, true);
    objects[DKGRAY_BRUSH] = NewBrush(RGB(64, 64, 64), false, true);
    objects[BLACK_BRUSH] = NewBrush(RGB(0, 0, 0), false, true);
    objects[NULL_BRUSH] = NewBrush(0, true, true);
    objects[WHITE_PEN] = NewPen(PS_SOLID, 1, RGB(255, 255, 255), true);
    objects[BLACK_PEN] = NewPen(PS_SOLID, 1, RGB(0, 0, 0), true);
    objects[NULL_PEN] = NewPen(PS_NULL, 1, 0, true);
    objects[SYSTEM_FONT] = NewFont(SystemFontDescription(), true);
    // Both indices share one font object, so their handles compare equal.
    objects[DEFAULT_GUI_FONT] = objects[SYSTEM_FONT];
    for (int i = 0; i < COLOR_COUNT; ++i) sysBrushes[i] = NewBrush(GetSysColor(i), false, true);
    auto* bitmap = new Bitmap();
    bitmap->surface = CSurface::Create(1, 1);
    Register(bitmap, true);
    defaultBitmap = bitmap;
  }
};

// Built on first use and kept for the life of the process. The constructor must not call anything
// that comes back here, because the static would still be under construction.
StockObjects& Stock() {
  static auto* stock = new StockObjects();
  return *stock;
}

}  // namespace

namespace gdi {
HBITMAP DefaultBitmap() { return Stock().defaultBitmap; }
}  // namespace gdi

HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index > DEFAULT_GUI_FONT) return nullptr;
  return Stock().objects[index];
}

HPEN CreatePen(int style, int width, COLORREF color) {
  // Styles other than solid, dashed and null are drawn as solid.
  if (style != PS_SOLID && style != PS_DASH && style != PS_NULL) style = PS_SOLID;
  return NewPen(style, width, color, false);
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (!pen) return nullptr;
  return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) { return NewBrush(color, false, false); }

COLORREF GetSysColor(int index) {
  static const COLORREF kColors[COLOR_COUNT] = {
      RGB(212, 208, 200),  // scroll bar
      RGB(0, 128, 128),    // background
      RGB(0, 0, 128),      // active caption
      RGB(128, 128, 128),  // inactive caption
      RGB(212, 208, 200),  // menu
      RGB(255, 255, 255),  // window
      RGB(0, 0, 0),        // window frame
      RGB(0, 0, 0),        // menu text
      RGB(0, 0, 0),        // window text
      RGB(255, 255, 255),  // caption text
      RGB(212, 208, 200),  // active border
      RGB(212, 208, 200),  // inactive border
      RGB(128, 128, 128),  // application workspace
      RGB(49, 106, 197),   // highlight
      RGB(255, 255, 255),  // highlight text
      RGB(212, 208, 200),  // button face
      RGB(128, 128, 128),  // button shadow
      RGB(128, 128, 128),  // grey text
      RGB(0, 0, 0),        // button text
      RGB(212, 208, 200),  // inactive caption text
      RGB(255, 255, 255),  // button highlight
      RGB(64, 64, 64),     // 3D dark shadow
      RGB(232, 230, 226),  // 3D light
  };
  return index >= 0 && index < COLOR_COUNT ? kColors[index] : 0;
}

// Returns a shared stock brush, so callers may pass it to DeleteObject without losing it.
HBRUSH GetSysColorBrush(int index) {
  return index >= 0 && index < COLOR_COUNT ? Stock().sysBrushes[index] : nullptr;
}

HFONT CreateFontIndirectW(const LOGFONTW* font) {
  if (!font) return nullptr;
  return NewFont(*font, false);
}

BOOL DeleteObject(HGDIOBJ object) {
  Stock();  // the stock objects exist before any handle can be compared with them
  {
    std::lock_guard<std::mutex> lock(RegistryLock());
    auto it = Registry().find(object);
    if (it == Registry().end()) return FALSE;
    // Reports success but leaves the object in place, since other holders share it.
    if (it->second.stock) return TRUE;
    if (it->second.selections > 0) return FALSE;
    // The entry goes while the lock is held, so a second call with the same handle finds nothing
    // and returns FALSE. The object is freed after the lock is released.
    Registry().erase(it);
  }
  delete object;
  return TRUE;
}

UINT GetObjectType(HGDIOBJ object) { return KindOf(object); }

// Copies the description that fits the object's kind. A null buffer asks for the size needed, and
// a buffer that is too small gets nothing and yields 0.
int GetObjectW(HGDIOBJ object, int size, void* buffer) {
  auto copy = [&](const auto& value) -> int {
    if (!buffer) return static_cast<int>(sizeof value);
    if (size < static_cast<int>(sizeof value)) return 0;
    std::memcpy(buffer, &value, sizeof value);
    return static_cast<int>(sizeof value);
  };
  if (Pen* pen = AsPen(object)) return copy(LOGPEN{static_cast<UINT>(pen->style), POINT{pen->width, 0}, pen->color});
  if (Brush* brush = AsBrush(object)) return copy(LOGBRUSH{brush->hollow ? 1u : 0u, brush->color});
  if (Font* font = AsFont(object)) return copy(font->log);
  Bitmap* bitmap = AsBitmap(object);
  if (!bitmap) return 0;
  CSurface& s = *bitmap->surface;
  BITMAP bm{0, s.Width(), s.Height(), bitmap->dib ? bitmap->stride : s.Pitch(), 1,
            static_cast<WORD>(s.BitsPerPixel()), bitmap->dib ? bitmap->memory.get() : nullptr};
  // A DIB gives the longer structure when the buffer has room for it or when only the size is
  // asked. With a smaller buffer it falls through to the plain BITMAP.
  if (bitmap->dib && (size >= static_cast<int>(sizeof(DIBSECTION)) || !buffer)) {
    DIBSECTION ds{};
    ds.dsBm = bm;
    ds.dsBmih = bitmap->header;
    std::memcpy(ds.dsBitfields, bitmap->masks, sizeof ds.dsBitfields);
    return copy(ds);
  }
  return copy(bm);
}

CSurface* GetBitmapSurface(HBITMAP bitmap) {
  Bitmap* b = AsBitmap(bitmap);
  return b ? b->surface.get() : nullptr;
}

}  // namespace plat
