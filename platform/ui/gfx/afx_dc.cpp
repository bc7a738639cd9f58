/*
 * Carries the wrapper's calls to the plain drawing functions, which are named with ::plat::
 * because the members of the same name would hide them. Attach, CreateCompatibleDC, Detach and
 * DeleteDC change the handle and the ownership flag together, and that flag decides whether
 * letting go also deletes the context. FromHandle keeps a map of non-owning wrappers for each
 * thread.
 */
#include "platform/ui/gfx/afx_dc.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/ui/gfx/gdi_internal.h"

namespace plat {

// Repeated calls on one thread give the same wrapper while its context lives. A later call may
// destroy the wrapper of a dead context, so the pointer should not be kept beyond the context.
CDC* CDC::FromHandle(HDC dc) {
  if (!dc) return nullptr;
  thread_local std::unordered_map<HDC, std::unique_ptr<CDC>> temps;
  thread_local size_t sweepAt = 16;
  if (temps.size() >= sweepAt) {
    // Contexts come and go with every paint: drop the wrappers of dead ones, at a
    // cost spread over as many calls as there are wrappers left.
    std::erase_if(temps, [](auto& entry) {
      if (gdi::Dc(entry.first)) return false;
      // Emptied first, so the destructor run by the erase finds no handle to act on.
      entry.second->Detach();
      return true;
    });
    // With 6 wrappers left the next sweep comes at 16, with 40 left at 80.
    sweepAt = std::max<size_t>(16, temps.size() * 2);
  }
  auto& slot = temps[dc];
  if (!slot) {
    slot = std::make_unique<CDC>();
    slot->Attach(dc);
  }
  return slot.get();
}

CDC::~CDC() { DeleteDC(); }

// A null handle changes nothing; otherwise the context held so far is let go first.
BOOL CDC::Attach(HDC dc) {
  if (!dc) return FALSE;
  DeleteDC();
  m_hDC = dc;
  m_owned = false;
  return TRUE;
}

// Whoever takes the handle also takes over deleting it, if this wrapper owned it.
HDC CDC::Detach() {
  HDC dc = m_hDC;
  m_hDC = nullptr;
  m_owned = false;
  return dc;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
  // Made before the old context is let go: a failure leaves the wrapper unchanged, and dc may be
  // this wrapper itself.
  HDC created = ::plat::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
  if (!created) return FALSE;
  DeleteDC();
  m_hDC = created;
  m_owned = true;
  return TRUE;
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  // A context that is not owned is just forgotten, which counts as success.
  const BOOL result = m_owned ? ::plat::DeleteDC(m_hDC) : TRUE;
  m_hDC = nullptr;
  m_owned = false;
  return result;
}

// A null object leaves the selection alone and returns null. Otherwise the result wraps the object
// selected before, which the caller selects again when done.
CGdiObject* CDC::SelectObject(CGdiObject* object) {
  if (!object) return nullptr;
  return CGdiObject::FromHandle(::plat::SelectObject(m_hDC, object->m_hObject));
}

CPen* CDC::SelectObject(CPen* pen) {
  if (!pen) return nullptr;
  return CPen::FromHandle(static_cast<HPEN>(::plat::SelectObject(m_hDC, pen->m_hObject)));
}

CBrush* CDC::SelectObject(CBrush* brush) {
  if (!brush) return nullptr;
  return CBrush::FromHandle(static_cast<HBRUSH>(::plat::SelectObject(m_hDC, brush->m_hObject)));
}

CFont* CDC::SelectObject(CFont* font) {
  if (!font) return nullptr;
  return CFont::FromHandle(static_cast<HFONT>(::plat::SelectObject(m_hDC, font->m_hObject)));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  if (!bitmap) return nullptr;
  return CBitmap::FromHandle(static_cast<HBITMAP>(::plat::SelectObject(m_hDC, bitmap->m_hObject)));
}

CGdiObject* CDC::SelectStockObject(int index) {
  return CGdiObject::FromHandle(::plat::SelectObject(m_hDC, GetStockObject(index)));
}

CFont* CDC::GetCurrentFont() const {
  return CFont::FromHandle(static_cast<HFONT>(GetCurrentObject(m_hDC, OBJ_FONT)));
}

POINT CDC::SetViewportOrg(int x, int y) {
  // Zeroed, so a call that writes nothing back yields (0, 0).
  POINT previous{};
  SetViewportOrgEx(m_hDC, x, y, &previous);
  return previous;
}

POINT CDC::OffsetViewportOrg(int dx, int dy) {
  POINT previous{};
  OffsetViewportOrgEx(m_hDC, dx, dy, &previous);
  return previous;
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
  return ::plat::IntersectClipRect(m_hDC, left, top, right, bottom);
}

int CDC::IntersectClipRect(const RECT* rect) {
  // Null does not mean "no clipping" here: the clip region stays as it is and the error value
  // comes back.
  return rect ? IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom) : ERROR_REGION;
}

POINT CDC::MoveTo(int x, int y) {
  POINT previous{};
  MoveToEx(m_hDC, x, y, &previous);
  return previous;
}

BOOL CDC::RoundRect(const RECT* r, POINT corner) {
  return ::plat::RoundRect(m_hDC, r->left, r->top, r->right, r->bottom, corner.x, corner.y);
}

void CDC::FillRect(const RECT* rect, CBrush* brush) {
  ::plat::FillRect(m_hDC, rect, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr);
}

// An opaque text call with no characters paints just the rectangle's background, so no brush has
// to be made.
void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
  ::plat::SetBkColor(m_hDC, color);
  ::plat::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color) {
  // The right and bottom edges are exclusive: x = 10 with width 5 covers columns 10 to 14.
  const RECT r{x, y, x + width, y + height};
  FillSolidRect(&r, color);
}

void CDC::FrameRect(const RECT* rect, CBrush* brush) {
  ::plat::FrameRect(m_hDC, rect, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr);
}

void CDC::Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight) {
  Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int width, int height, COLORREF topLeft, COLORREF bottomRight) {
  FillSolidRect(x, y, width - 1, 1, topLeft);
  FillSolidRect(x, y, 1, height - 1, topLeft);
  FillSolidRect(x + width - 1, y, 1, height, bottomRight);
  FillSolidRect(x, y + height - 1, width, 1, bottomRight);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, DWORD rop) {
  // A null source suits raster operations that read no source, such as PATCOPY.
  return ::plat::BitBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, srcX, srcY, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, int srcWidth,
                     int srcHeight, DWORD rop) {
  return ::plat::StretchBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, srcX, srcY, srcWidth, srcHeight,
                            rop);
}

BOOL CDC::TextOut(int x, int y, std::wstring_view text) { return ExtTextOut(x, y, 0, nullptr, text); }

BOOL CDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, std::wstring_view text) {
  // The length goes along explicitly, so the view needs no terminating zero.
  return ::plat::ExtTextOutW(m_hDC, x, y, options, rect, text.data(), static_cast<UINT>(text.size()), nullptr);
}

int CDC::DrawText(std::wstring_view text, RECT* rect, UINT format) {
  return ::plat::DrawTextW(m_hDC, text.data(), static_cast<int>(text.size()), rect, format);
}

SIZE CDC::GetTextExtent(std::wstring_view text) const {
  SIZE size{};
  GetTextExtentPoint32W(m_hDC, text.data(), static_cast<int>(text.size()), &size);
  return size;
}

}  // namespace plat
