/*
 * Keeps icons and cursors as heap objects whose addresses serve as handles, with a set of live
 * handles under one mutex. Creation inserts the finished object; destruction erases the handle
 * first and deletes afterwards. Functions that need the picture take a private copy under the
 * lock, so drawing and bitmap making run with the lock released.
 */
#include "platform/ui/gfx/icon.h"

#include <mutex>
#include <unordered_set>
#include <utility>

#include "platform/ui/gfx/gdi.h"

struct plat::HICON__ {
  MaskedImage image;
  bool isIcon = true;
  POINT hotSpot;
};

namespace plat {
namespace {

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

std::unordered_set<HICON>& Live() {
  // Never deleted, so code that runs during static destruction still finds a valid set.
  static auto* live = new std::unordered_set<HICON>();
  return *live;
}

// The icon behind a live handle (copied out under the lock: icons may be destroyed by another thread).
bool Copy(HICON icon, HICON__* out) {
  std::lock_guard lock(Lock());
  // Only the pointer value is compared, so a stale or null handle is turned down without being
  // dereferenced.
  if (!Live().count(icon)) return false;
  *out = *icon;
  return true;
}

}  // namespace

HICON CreateIconFromImage(const MaskedImage& image, bool isIcon, POINT hotSpot) {
  if (image.Empty()) return nullptr;
  auto* icon = new HICON__{image, isIcon, hotSpot};
  std::lock_guard lock(Lock());
  Live().insert(icon);
  return icon;
}

HICON CreateIconIndirect(const ICONINFO* info) {
  if (!info) return nullptr;
  BITMAP bm{};
  if (!GetObject(info->hbmColor, sizeof bm, &bm)) return nullptr;
  const POINT hot{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
  return CreateIconFromImage(ReadMaskedImage(info->hbmColor, info->hbmMask, 0, 0, bm.bmWidth, bm.bmHeight),
                             info->fIcon != FALSE, hot);
}

BOOL DestroyIcon(HICON icon) {
  {
    std::lock_guard lock(Lock());
    // The erase decides who deletes: of two calls with the same handle, the second finds nothing
    // and returns FALSE.
    if (!Live().erase(icon)) return FALSE;
  }
  delete icon;
  return TRUE;
}

BOOL IsIcon(HICON icon) {
  std::lock_guard lock(Lock());
  return Live().count(icon) ? TRUE : FALSE;
}

bool GetIconImage(HICON icon, MaskedImage* image) {
  HICON__ copy;
  if (!image || !Copy(icon, &copy)) return false;
  *image = std::move(copy.image);
  return true;
}

BOOL GetIconInfo(HICON icon, ICONINFO* info) {
  HICON__ copy;
  if (!info || !Copy(icon, &copy)) return FALSE;
  info->fIcon = copy.isIcon ? TRUE : FALSE;
  info->xHotspot = static_cast<DWORD>(copy.hotSpot.x);
  info->yHotspot = static_cast<DWORD>(copy.hotSpot.y);
  info->hbmColor = MaskedImageColorBitmap(copy.image);
  info->hbmMask = MaskedImageMaskBitmap(copy.image);
  return TRUE;
}

HICON CopyIcon(HICON icon) {
  HICON__ copy;
  if (!Copy(icon, &copy)) return nullptr;
  return CreateIconFromImage(copy.image, copy.isIcon, copy.hotSpot);
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT flags) {
  HICON__ copy;
  if (!Copy(icon, &copy)) return FALSE;
  if (width <= 0) width = copy.image.width;
  if (height <= 0) height = copy.image.height;
  MaskedDraw how;
  // DI_MASK alone draws the black and white shape, DI_IMAGE alone paints masked-out pixels black;
  // with both bits or neither, the two settings keep their defaults.
  if ((flags & DI_NORMAL) == DI_MASK) how.maskOnly = true;
  if ((flags & DI_NORMAL) == DI_IMAGE) how.background = RGB(0, 0, 0);
  return DrawMaskedImage(dc, x, y, width, height, copy.image, how);
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

}  // namespace plat
