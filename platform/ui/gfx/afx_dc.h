/*
 * Puts the drawing functions on an object that holds one context handle, mostly as inline calls
 * that pass the handle on. A typical use obtains a CDC through FromHandle, Attach or
 * CreateCompatibleDC, selects objects into it, draws, and selects the earlier objects back. The
 * wrapper adds no drawing state of its own: colours, clipping and selection belong to the context,
 * so two wrappers of one handle share them.
 */
#pragma once
// The framework's device context wrapper. A CDC made by CreateCompatibleDC
// owns its context; one attached to another context (a window's) does not.
#include <string_view>

#include "platform/ui/gfx/afx_gdi.h"

namespace plat {

class CDC {
 public:
  // Starts without a context; one has to be attached or created before drawing.
  CDC() = default;
  virtual ~CDC();
  // A copy of an owning wrapper would delete the same context a second time.
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // A wrapper of a context made elsewhere (a paint handler's): not owned, valid
  // while the context lives; null for null.
  static CDC* FromHandle(HDC dc);
  BOOL Attach(HDC dc);
  HDC Detach();
  HDC GetSafeHdc() const { return m_hDC; }
  // Lets a CDC stand where a plain function wants a handle. Ownership stays here, so the receiver
  // must not delete it.
  operator HDC() const { return m_hDC; }
  BOOL CreateCompatibleDC(CDC* dc);
  // FALSE when there was no context to let go.
  BOOL DeleteDC();

  // The overloads return the kind of object they were given, so the earlier pen, brush, font or
  // bitmap can be selected back without a cast.
  CGdiObject* SelectObject(CGdiObject* object);
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  // Unlike the pointer overloads, this one passes a null handle on and returns a bare handle
  // instead of a wrapper.
  HGDIOBJ SelectObject(HGDIOBJ object) { return ::plat::SelectObject(m_hDC, object); }
  CGdiObject* SelectStockObject(int index);
  CFont* GetCurrentFont() const;
  // The number returned here is what RestoreDC takes to go back to this state.
  int SaveDC() { return ::plat::SaveDC(m_hDC); }
  BOOL RestoreDC(int saved) { return ::plat::RestoreDC(m_hDC, saved); }

  COLORREF SetTextColor(COLORREF color) { return ::plat::SetTextColor(m_hDC, color); }
  COLORREF GetTextColor() const { return ::plat::GetTextColor(m_hDC); }
  COLORREF SetBkColor(COLORREF color) { return ::plat::SetBkColor(m_hDC, color); }
  COLORREF GetBkColor() const { return ::plat::GetBkColor(m_hDC); }
  int SetBkMode(int mode) { return ::plat::SetBkMode(m_hDC, mode); }
  UINT SetTextAlign(UINT align) { return ::plat::SetTextAlign(m_hDC, align); }
  int GetDeviceCaps(int index) const { return ::plat::GetDeviceCaps(m_hDC, index); }
  // Returns the earlier origin, so a caller can shift the drawing and put it back afterwards.
  POINT SetViewportOrg(int x, int y);
  POINT OffsetViewportOrg(int dx, int dy);
  int IntersectClipRect(int left, int top, int right, int bottom);
  int IntersectClipRect(const RECT* rect);
  int GetClipBox(RECT* rect) const { return ::plat::GetClipBox(m_hDC, rect); }

  POINT MoveTo(int x, int y);
  BOOL LineTo(int x, int y) { return ::plat::LineTo(m_hDC, x, y); }
  BOOL Polyline(const POINT* points, int count) { return ::plat::Polyline(m_hDC, points, count); }
  BOOL Polygon(const POINT* points, int count) { return ::plat::Polygon(m_hDC, points, count); }
  BOOL Rectangle(int left, int top, int right, int bottom) { return ::plat::Rectangle(m_hDC, left, top, right, bottom); }
  // The RECT overloads of the shapes read the rectangle straight away, so it must not be null.
  BOOL Rectangle(const RECT* r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
  BOOL RoundRect(const RECT* r, POINT corner);
  BOOL Ellipse(int left, int top, int right, int bottom) { return ::plat::Ellipse(m_hDC, left, top, right, bottom); }
  BOOL Ellipse(const RECT* r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
  void FillRect(const RECT* rect, CBrush* brush);
  // Fills with a colour through the background colour, which it leaves set.
  void FillSolidRect(const RECT* rect, COLORREF color);
  void FillSolidRect(int x, int y, int width, int height, COLORREF color);
  void FrameRect(const RECT* rect, CBrush* brush);
  void Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight);
  void Draw3dRect(int x, int y, int width, int height, COLORREF topLeft, COLORREF bottomRight);
  // The rectangle is not const: with BF_ADJUST it is shrunk to the area inside the edge.
  BOOL DrawEdge(RECT* rect, UINT edge, UINT flags) { return ::plat::DrawEdge(m_hDC, rect, edge, flags); }
  void DrawFocusRect(const RECT* rect) { ::plat::DrawFocusRect(m_hDC, rect); }
  BOOL DrawFrameControl(RECT* rect, UINT type, UINT state) { return ::plat::DrawFrameControl(m_hDC, rect, type, state); }
  // Inverting the same rectangle a second time brings the old picture back.
  void InvertRect(const RECT* rect) { ::plat::InvertRect(m_hDC, rect); }
  BOOL PatBlt(int x, int y, int width, int height, DWORD rop) { return ::plat::PatBlt(m_hDC, x, y, width, height, rop); }
  BOOL BitBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, DWORD rop);
  BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, int srcWidth, int srcHeight,
                  DWORD rop);
  COLORREF SetPixel(int x, int y, COLORREF color) { return ::plat::SetPixel(m_hDC, x, y, color); }
  COLORREF GetPixel(int x, int y) const { return ::plat::GetPixel(m_hDC, x, y); }

  BOOL TextOut(int x, int y, std::wstring_view text);
  BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, std::wstring_view text);
  // With DT_CALCRECT the text is measured instead of drawn, and rect receives the size.
  int DrawText(std::wstring_view text, RECT* rect, UINT format);
  SIZE GetTextExtent(std::wstring_view text) const;
  BOOL GetTextMetrics(TEXTMETRICW* metrics) const { return ::plat::GetTextMetricsW(m_hDC, metrics); }

  // Open to direct use, but a handle written here bypasses the ownership flag; Attach and Detach
  // keep the two in step.
  HDC m_hDC = nullptr;

 private:
  // Set by a successful CreateCompatibleDC and cleared by Attach, Detach and DeleteDC. Code that
  // changes the handle has to settle this too, or a context is leaked or a borrowed one deleted.
  bool m_owned = false;
};

}  // namespace plat
