#pragma once
// Icons and cursors: a picture with a mask, made from two bitmaps or from pixels,
// drawn at its own or any size. A cursor is an icon with a hot spot; the window
// layer keeps the current one (SetCursor) for the display to show.
#include "platform/ui/gfx/masked_image.h"

namespace plat {

struct ICONINFO {
  BOOL fIcon = TRUE;
  DWORD xHotspot = 0;
  DWORD yHotspot = 0;
  HBITMAP hbmMask = nullptr;   // not black: transparent
  HBITMAP hbmColor = nullptr;
};

inline constexpr UINT DI_MASK = 0x1;
inline constexpr UINT DI_IMAGE = 0x2;
inline constexpr UINT DI_NORMAL = 0x3;

// Null when the colour bitmap is missing (the mask may be, then all is opaque).
HICON CreateIconIndirect(const ICONINFO* info);
HICON CreateIconFromImage(const MaskedImage& image, bool isIcon = true, POINT hotSpot = {});
BOOL DestroyIcon(HICON icon);
inline BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }
BOOL IsIcon(HICON icon);
// New bitmaps of the icon's colours and mask; the caller deletes them.
BOOL GetIconInfo(HICON icon, ICONINFO* info);
// The icon's pixels; false for an unknown handle.
bool GetIconImage(HICON icon, MaskedImage* image);
HICON CopyIcon(HICON icon);
// Width and height 0: the icon's own size. step and brush are not used.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH brush, UINT flags);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

}  // namespace plat
