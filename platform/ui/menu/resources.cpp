/*
 * Keeps one program-wide table of pictures by id and turns its entries into bitmaps, icons and
 * cursors. An entry holds pixels, a PNG path or a drawing function, and a load with an instance
 * goes through ResourcesFind, which copies the picture out so that scaling and conversion run
 * without the lock. A null instance bypasses the table and yields the built-in check boxes or
 * stock cursors. The current cursor is a separate atomic handle.
 */
#include "platform/ui/menu/resources.h"

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/icon.h"
#include "platform/ui/gfx/png_file.h"
#include "platform/ui/gfx/surface.h"

namespace plat {
namespace {

// Ready pixels fill image, a file fills path, and a drawn picture fills draw and size;
// ResourcesFind tests draw first. The registration functions fill the members by position, so
// their order matters there.
struct ResourcesEntry {
  std::optional<MaskedImage> image;  // empty until a file is read
  std::string path;
  POINT hotSpot;
  ImageResourceDrawer draw;  // set: drawn at each asked size
  SIZE size{};               // the drawn picture's own size
};

std::mutex& ResourcesLock() {
  static std::mutex lock;
  return lock;
}

// Allocated once and never deleted, so it stays usable while static objects are destroyed. Callers
// hold ResourcesLock for as long as they use the reference or an iterator from it.
std::map<int, ResourcesEntry>& Table() {
  static auto* table = new std::map<int, ResourcesEntry>();
  return *table;
}

MaskedImage ReadPng(const std::string& path) {
  MaskedImage image;
  auto surface = LoadPng(path);
  if (!surface) return image;
  image.width = surface->Width();
  image.height = surface->Height();
  image.colors.resize(static_cast<size_t>(image.width) * image.height);
  image.opaque.resize(image.colors.size());
  // Offsets into these rows are in bytes while i counts pixels: for x = 2, y = 1 and a pitch of 64
  // the alpha is at 64 + 8 + 3 = 75.
  const auto* bits = static_cast<const uint8_t*>(surface->Bits());
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const size_t i = static_cast<size_t>(y * image.width + x);
      image.colors[i] = surface->GetPixel(x, y);
      // The loader keeps the alpha in the fourth byte of each pixel.
      image.opaque[i] = bits[y * surface->Pitch() + x * 4 + 3] >= 128 ? 1 : 0;
    }
  }
  return image;
}

// The picture of an application resource, read from its file on first use;
// a drawn one is drawn at cx x cy (0: its own size), outside the lock.
bool ResourcesFind(int id, MaskedImage* image, POINT* hotSpot, int cx = 0, int cy = 0) {
  ImageResourceDrawer draw;
  SIZE size{};
  {
    std::lock_guard lock(ResourcesLock());
    auto it = Table().find(id);
    if (it == Table().end()) return false;
    ResourcesEntry& e = it->second;
    *hotSpot = e.hotSpot;
    if (e.draw) {
      // Copied so that it can run after the lock is released: the drawer may then look up other
      // resources without deadlocking on the non-recursive mutex, and a removal meanwhile cannot
      // destroy it.
      draw = e.draw;
      // Stands in for each side separately: with an own size of 16 x 16, a request for 32 x 0 is
      // drawn 32 x 16.
      size = e.size;
    } else {
      // The result is kept even when the read failed, so a bad file is tried once and stays not
      // found until its id is registered again.
      if (!e.image) e.image = ReadPng(e.path);
      if (e.image->Empty()) return false;
      *image = *e.image;
      return true;
    }
  }
  *image = draw(cx > 0 ? cx : size.cx, cy > 0 ? cy : size.cy);
  return !image->Empty();
}

// The four check box pictures (plain, checked, pushed, pushed and checked) of 13x13 each.
HBITMAP CheckBoxesBitmap() {
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 4 * 13, 13);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (int i = 0; i < 4; ++i) {
    RECT r{i * 13, 0, i * 13 + 13, 13};
    // Bit 0 of i means checked and bit 1 pushed, so i = 2 is the pushed, unchecked box at x = 26.
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONCHECK | ((i & 1) ? DFCS_CHECKED : 0) | ((i & 2) ? DFCS_PUSHED : 0));
  }
  // The bitmap must leave the context before that is deleted, because it is handed to the caller.
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

// Simple outlines of the stock cursors: an arrow, an hourglass, a pointing hand.
MaskedImage StockCursorImage(int id) {
  // X is black, O white and a dot transparent. The null ends the row loop, so each shape needs
  // exactly eight rows to match the height set below.
  static const char* const kArrow[] = {"X.......", "XX......", "XOX.....", "XOOX....", "XOOOX...", "XOOOOX..",
                                       "XOOXXXX.", "XXX.....", nullptr};
  static const char* const kWait[] = {"XXXXXXX.", "XOOOOOX.", ".XOOOX..", "..XOX...", "..XOX...", ".XOOOX..",
                                      "XOOOOOX.", "XXXXXXX.", nullptr};
  static const char* const kHand[] = {"..XX....", "..XOX...", "..XOXXX.", "XXXOOOOX", "XOOOOOOX", ".XOOOOOX",
                                      "..XOOOX.", "..XXXXX.", nullptr};
  const char* const* rows = id == IDC_WAIT ? kWait : id == IDC_HAND ? kHand : kArrow;
  MaskedImage image;
  image.width = 8;
  image.height = 8;
  for (int y = 0; rows[y]; ++y) {
    for (int x = 0; x < 8; ++x) {
      const char c = rows[y][x];
      image.colors.push_back(c == 'X' ? RGB(0, 0, 0) : RGB(255, 255, 255));
      image.opaque.push_back(c == '.' ? 0 : 1);
    }
  }
  return image;
}

HCURSOR StockCursor(int id) {
  // All three are made on the first call, whichever id is asked for, and later calls return the
  // same handles.
  static HCURSOR arrow = CreateIconFromImage(StockCursorImage(IDC_ARROW), false);
  static HCURSOR wait = CreateIconFromImage(StockCursorImage(IDC_WAIT), false, POINT{3, 3});
  static HCURSOR hand = CreateIconFromImage(StockCursorImage(IDC_HAND), false, POINT{2, 0});
  switch (id) {
    case IDC_ARROW: return arrow;
    case IDC_WAIT: return wait;
    case IDC_HAND: return hand;
    default: return nullptr;
  }
}

std::atomic<HCURSOR> g_cursor{nullptr};

}  // namespace

void RegisterImageResource(int id, MaskedImage image, POINT hotSpot) {
  std::lock_guard lock(ResourcesLock());
  Table()[id] = ResourcesEntry{std::move(image), {}, hotSpot, {}, {}};
}

void RegisterImageResourceFile(int id, std::string pngPath, POINT hotSpot) {
  std::lock_guard lock(ResourcesLock());
  Table()[id] = ResourcesEntry{std::nullopt, std::move(pngPath), hotSpot, {}, {}};
}

void RegisterImageResource(int id, ImageResourceDrawer draw, int width, int height) {
  std::lock_guard lock(ResourcesLock());
  Table()[id] = ResourcesEntry{std::nullopt, {}, {}, std::move(draw), SIZE{width, height}};
}

void RemoveImageResource(int id) {
  std::lock_guard lock(ResourcesLock());
  Table().erase(id);
}

// Does a full lookup, so it may read the file or run the drawer, and an id whose picture comes out
// empty counts as absent.
bool HasImageResource(int id) {
  MaskedImage image;
  POINT hot;
  return ResourcesFind(id, &image, &hot);
}

HBITMAP LoadBitmap(void* instance, int id) {
  if (!instance) return id == OBM_CHECKBOXES ? CheckBoxesBitmap() : nullptr;
  MaskedImage image;
  POINT hot;
  return ResourcesFind(id, &image, &hot) ? MaskedImageColorBitmap(image) : nullptr;
}

void* LoadImage(void* instance, int id, WPARAM kind, int cx, int cy, UINT) {
  if (!instance) {
    if (kind == IMAGE_BITMAP) return LoadBitmap(instance, id);
    return kind == IMAGE_CURSOR ? StockCursor(id) : nullptr;
  }
  MaskedImage image;
  POINT hot;
  if (!ResourcesFind(id, &image, &hot, cx, cy)) return nullptr;
  // Gives stored pictures the asked size; a drawn one already got cx and cy in ResourcesFind.
  image = ScaleMaskedImage(image, cx > 0 ? cx : image.width, cy > 0 ? cy : image.height);
  if (kind == IMAGE_BITMAP) return MaskedImageColorBitmap(image);
  return CreateIconFromImage(image, kind == IMAGE_ICON, hot);
}

HICON LoadIcon(void* instance, int id) { return static_cast<HICON>(LoadImage(instance, id, IMAGE_ICON, 0, 0, 0)); }

HCURSOR LoadCursor(void* instance, int id) {
  return static_cast<HCURSOR>(LoadImage(instance, id, IMAGE_CURSOR, 0, 0, 0));
}

// The exchange is one atomic step, so of two threads setting a cursor at once each gets back the
// handle it really replaced.
HCURSOR SetCursor(HCURSOR cursor) { return g_cursor.exchange(cursor); }
HCURSOR GetCursor() { return g_cursor.load(); }

UINT ExtractIconEx(const wchar_t*, int, HICON* large, HICON* small, UINT count) {
  for (UINT i = 0; i < count; ++i) {
    if (large) large[i] = nullptr;
    if (small) small[i] = nullptr;
  }
  return 0;
}

}  // namespace plat
