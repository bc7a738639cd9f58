#include "render/canvas/IconStrip.h"

#include "app/ui/shell/UiHost.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/menu/resources.h"

namespace {

// Copies the bitmap into the strip's own screen-format picture.
bool CopyBitmapInto(CDibCanvas& strip, plat::HBITMAP bitmap) {
  plat::BITMAP info{};
  if (plat::GetObject(bitmap, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0) return false;
  strip.Resize(info.bmWidth, info.bmHeight, false);
  plat::HDC source = plat::CreateCompatibleDC(nullptr);
  plat::HGDIOBJ previous = plat::SelectObject(source, bitmap);
  plat::BitBlt(strip.GetDC(), 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, plat::SRCCOPY);
  plat::SelectObject(source, previous);
  plat::DeleteDC(source);
  return true;
}

}  // namespace

void CIconStrip::KeyOut(plat::COLORREF transparent) {
  m_transparent = transparent;
  SetColorKey(transparent);
}

bool CIconStrip::Load(int resourceId, plat::COLORREF transparent) {
  DetachImage();
  if (plat::HBITMAP bitmap = plat::LoadBitmap(ProgramResources(), resourceId)) {
    CopyBitmapInto(*this, bitmap);
    plat::DeleteObject(bitmap);
  }
  KeyOut(transparent);
  return GetIconCount() > 0;
}

bool CIconStrip::MakeBlank(int iconSize, int count, plat::COLORREF transparent) {
  DetachImage();
  if (iconSize > 0 && count > 0) {
    Resize(iconSize * count, iconSize, false);
    FillRect(plat::RECT{0, 0, iconSize * count, iconSize}, transparent);
  }
  KeyOut(transparent);
  return GetIconCount() > 0;
}

int CIconStrip::GetIconCount() const {
  const int side = GetIconSize();
  return side > 0 ? GetImage()->GetWidth() / side : 0;
}

int CIconStrip::GetIconSize() const { return GetImage() ? GetImage()->GetHeight() : 0; }

int CIconStrip::DrawIconToCanvas(CCanvas& destination, int x, int y, int index) const {
  if (!HasIcon(index)) return 0;
  const int side = GetIconSize();
  return destination.Blit(x, y, side, side, *this, index * side, 0, plat::SRCCOPY);
}

int CIconStrip::DrawIcon(plat::HDC destination, int x, int y, int index, int side) const {
  if (!HasIcon(index)) return 0;
  const int s = GetIconSize();
  if (side <= 0) side = s;
  // The context is made on first use and then kept: only the UI thread draws
  // strips into contexts.
  plat::HDC source = const_cast<CIconStrip*>(this)->GetDC();
  return plat::TransparentImage(destination, x, y, side, side, source, index * s, 0, s, s, m_transparent) ? 1 : 0;
}
