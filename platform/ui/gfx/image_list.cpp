/*
 * Stores equally sized pictures in a growable array and draws them by position. Handles are looked
 * up in a set of live lists before the list is touched. Bitmaps enter through a common cell cutter
 * or a single replace, icons are scaled first, and all of them pass Fit, which applies the list's
 * mask setting. Pictures are held by value, so the source bitmaps and icons are not needed
 * afterwards.
 */
#include "platform/ui/gfx/image_list.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "platform/ui/gfx/gdi.h"

struct plat::HIMAGELIST__ {
  int cx = 0;
  int cy = 0;
  bool masked = false;
  int grow = 4;
  COLORREF background = CLR_NONE;
  std::vector<MaskedImage> images;
};

namespace plat {
namespace {

// Image lists belong to the UI thread like the windows using them; the lock
// only guards the set of live handles.
std::mutex& ImageListLock() {
  static std::mutex lock;
  return lock;
}

std::unordered_set<HIMAGELIST>& ImageListLive() {
  static auto* live = new std::unordered_set<HIMAGELIST>();
  return *live;
}

// The lock is released before the caller uses the pointer, so it stays valid only as long as no
// other thread destroys the list.
HIMAGELIST__* ImageListFind(HIMAGELIST list) {
  std::lock_guard lock(ImageListLock());
  return ImageListLive().count(list) ? list : nullptr;
}

// The list must not be null. The special index -1 is rejected here, so functions that accept it
// test for it first.
bool Valid(const HIMAGELIST__* l, int index) { return index >= 0 && static_cast<size_t>(index) < l->images.size(); }

MaskedImage Fit(HIMAGELIST__* l, MaskedImage image) {
  // Without ILC_MASK every pixel is marked as drawn, so transparency from a mask, key colour or
  // icon is lost on entry and drawing needs no special case.
  if (!l->masked) std::fill(image.opaque.begin(), image.opaque.end(), 1);
  return image;
}

void Append(HIMAGELIST__* l, MaskedImage image) {
  // Grows by a fixed step: a full list of 8 with grow 4 reserves room for 12, and the next
  // reservation comes at the thirteenth picture.
  if (l->images.size() == l->images.capacity()) l->images.reserve(l->images.size() + static_cast<size_t>(l->grow));
  l->images.push_back(Fit(l, std::move(image)));
}

// Adds every image-sized cell of the bitmap read by read(x).
template <class Read>
int AddCells(HIMAGELIST list, HBITMAP bitmap, Read read) {
  HIMAGELIST__* l = ImageListFind(list);
  BITMAP bm{};
  // The handle is checked before read is ever called, because the readers passed in use the list's
  // size directly.
  if (!l || !GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth < l->cx || bm.bmHeight < l->cy) return -1;
  const int first = static_cast<int>(l->images.size());
  // Only whole cells are taken: a bitmap 70 wide with cx 16 gives cells at 0, 16, 32 and 48, and
  // the last 6 columns are ignored. Rows below cy are ignored too.
  for (int x = 0; x + l->cx <= bm.bmWidth; x += l->cx) Append(l, read(x));
  return first;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
  // AddCells steps by cx, so a width of 0 would keep its loop from ever ending.
  if (cx < 1 || cy < 1) return nullptr;
  auto* list = new HIMAGELIST__();
  list->cx = cx;
  list->cy = cy;
  list->masked = (flags & ILC_MASK) != 0;
  list->grow = grow > 0 ? grow : 4;
  // This reserves capacity only; the list still starts with no pictures.
  list->images.reserve(static_cast<size_t>(initial > 0 ? initial : 0));
  std::lock_guard lock(ImageListLock());
  ImageListLive().insert(list);
  return list;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  {
    std::lock_guard lock(ImageListLock());
    if (!ImageListLive().erase(list)) return FALSE;
  }
  delete list;
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list) {
  HIMAGELIST__* l = ImageListFind(list);
  return l ? static_cast<int>(l->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  HIMAGELIST__* l = ImageListFind(list);
  if (!l || !cx || !cy) return FALSE;
  *cx = l->cx;
  *cy = l->cy;
  return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
  return AddCells(list, image, [&](int x) { return ReadMaskedImage(image, mask, x, 0, list->cx, list->cy); });
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF key) {
  return AddCells(list, image, [&](int x) { return ReadKeyedImage(image, key, x, 0, list->cx, list->cy); });
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon) {
  HIMAGELIST__* l = ImageListFind(list);
  MaskedImage image;
  // Index -1 has to be let through before Valid is asked. The icon's pixels arrive as a copy, so
  // the icon may be destroyed later.
  if (!l || !GetIconImage(icon, &image) || (index != -1 && !Valid(l, index))) return -1;
  image = ScaleMaskedImage(image, l->cx, l->cy);
  if (index == -1) {
    Append(l, std::move(image));
    return static_cast<int>(l->images.size()) - 1;
  }
  l->images[static_cast<size_t>(index)] = Fit(l, std::move(image));
  return index;
}

BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask) {
  HIMAGELIST__* l = ImageListFind(list);
  if (!l || !Valid(l, index)) return FALSE;
  MaskedImage read = ReadMaskedImage(image, mask, 0, 0, l->cx, l->cy);
  // Tested before the assignment, so a bitmap smaller than one cell leaves the old picture in
  // place.
  if (read.Empty()) return FALSE;
  l->images[static_cast<size_t>(index)] = Fit(l, std::move(read));
  return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST list, int index) {
  HIMAGELIST__* l = ImageListFind(list);
  if (!l || (index != -1 && !Valid(l, index))) return FALSE;
  // Removing a single picture moves the later ones down: after removing 1 from a list of four, the
  // old 2 and 3 answer to 1 and 2.
  if (index == -1) l->images.clear();
  else l->images.erase(l->images.begin() + index);
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color) {
  HIMAGELIST__* l = ImageListFind(list);
  if (!l) return CLR_NONE;
  const COLORREF old = l->background;
  l->background = color;
  return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list) {
  HIMAGELIST__* l = ImageListFind(list);
  return l ? l->background : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
  HIMAGELIST__* l = ImageListFind(list);
  if (!l || !Valid(l, index)) return FALSE;
  MaskedDraw how;
  how.maskOnly = (style & ILD_MASK) != 0;
  if (!(style & ILD_TRANSPARENT)) how.background = l->background;
  // Both blend styles give the same result, since the drawing code mixes the two colours in equal
  // parts.
  if (style & (ILD_BLEND50 | ILD_BLEND25)) how.blend = GetSysColor(COLOR_HIGHLIGHT);
  return DrawMaskedImage(dc, x, y, l->cx, l->cy, l->images[static_cast<size_t>(index)], how);
}

HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT) {
  HIMAGELIST__* l = ImageListFind(list);
  if (!l || !Valid(l, index)) return nullptr;
  // The default arguments make it an icon with hot spot 0,0. It holds its own pixels and outlives
  // the list.
  return CreateIconFromImage(l->images[static_cast<size_t>(index)]);
}

}  // namespace plat
