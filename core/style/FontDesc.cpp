/*
 * Holds a font description and a colour whose setters release the cached font handle first, so
 * that the next request for one builds it from the new values.
 */
#include "core/style/FontDesc.h"

#include <cstring>

#include "core/style/CanvasStyle.h"

CFontDesc::CFontDesc() {
  std::memset(&m_font, 0, sizeof m_font);
  std::memset(&m_handleFont, 0, sizeof m_handleFont);
}

CFontDesc::~CFontDesc() { ReleaseHandle(); }

void CFontDesc::ReleaseHandle() {
  if (!m_handle) return;
  // The deleter is a pointer set with the handle, so this code needs no drawing calls of its own.
  if (m_deleteHandle) m_deleteHandle(m_handle);
  m_handle = nullptr;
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
