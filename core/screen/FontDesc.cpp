/*
 * Turns a font description into a GDI handle on demand and owns that handle until it is deleted or
 * parked. GetHandle rebuilds it when the description no longer matches the copy saved at creation,
 * while the setters drop it at once.
 */
#include "core/screen/FontDesc.h"

#include <cstring>

#include "core/screen/CanvasStyle.h"
#include "core/screen/FontDeleteList.h"
#include "platform/gfx/gdi.h"

CFontDesc::CFontDesc() {
  // GetHandle compares these two structures byte by byte, so both start with every byte zero.
  std::memset(&m_font, 0, sizeof m_font);
  std::memset(&m_handleFont, 0, sizeof m_handleFont);
}

CFontDesc::~CFontDesc() { ReleaseHandle(); }

plat::HFONT CFontDesc::CreateHandle() {
  ReleaseHandle();
  m_font.lfQuality = plat::NONANTIALIASED_QUALITY;
  m_handle = plat::CreateFontIndirectW(&m_font);
  // Copied after lfQuality is forced, so the next comparison finds them equal and keeps the
  // handle.
  m_handleFont = m_font;
  return m_handle;
}

void CFontDesc::ReleaseHandle() {
  if (!m_handle) return;
  if (!plat::DeleteObject(m_handle)) ParkFontHandle(m_handle);
  m_handle = nullptr;
}

plat::HFONT CFontDesc::GetHandle() {
  if (!m_handle || std::memcmp(&m_handleFont, &m_font, sizeof m_font) != 0) CreateHandle();
  return m_handle;
}

void CFontDesc::GetLogFont(plat::LOGFONTW* destination) const {
  if (destination) *destination = m_font;
}

void CFontDesc::SetLogFont(const plat::LOGFONTW* source) {
  ReleaseHandle();
  if (source) m_font = *source;
}

void CFontDesc::SetColor(plat::COLORREF color) {
  ReleaseHandle();
  m_color = color;
}

void CFontDesc::Copy(const CFontDesc& other) {
  SetLogFont(&other.m_font);
  SetColor(other.m_color);
}

void CFontDesc::SelectInto(ICanvasStyle* canvas) const {
  if (!canvas) return;
  canvas->SetFont(this);
  canvas->SetTextColor(m_color);
}

void CFontDesc::SelectIntoDC(plat::HDC dc) {
  if (!dc) return;
  if (plat::HFONT font = GetHandle()) plat::SelectObject(dc, font);
  plat::SetTextColor(dc, m_color);
}
