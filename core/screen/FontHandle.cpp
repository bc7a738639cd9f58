// The drawing half of CFontDesc: the handle made from the description.
#include <cstring>

#include "core/screen/FontDeleteList.h"
#include "core/style/FontDesc.h"
#include "platform/ui/gfx/gdi.h"

namespace {

// CreateHandle keeps this function's address in m_deleteHandle beside each handle it makes. A
// handle still selected into a device context is parked, not lost.
void DeleteFontHandle(plat::HFONT handle) {
  if (!plat::DeleteObject(handle)) ParkFontHandle(handle);
}

}  // namespace

plat::HFONT CFontDesc::CreateHandle() {
  ReleaseHandle();
  m_font.lfQuality = plat::NONANTIALIASED_QUALITY;
  m_handle = plat::CreateFontIndirectW(&m_font);
  m_deleteHandle = &DeleteFontHandle;
  // Saved only after the quality was set; saved earlier, it could differ from m_font and cost a
  // needless rebuild.
  m_handleFont = m_font;
  return m_handle;
}

plat::HFONT CFontDesc::GetHandle() {
  if (!m_handle || std::memcmp(&m_handleFont, &m_font, sizeof m_font) != 0) CreateHandle();
  return m_handle;
}

void CFontDesc::SelectIntoDC(plat::HDC dc) {
  if (!dc) return;
  if (plat::HFONT font = GetHandle()) plat::SelectObject(dc, font);
  plat::SetTextColor(dc, m_color);
}
