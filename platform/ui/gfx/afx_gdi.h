/*
 * Declares a base class holding one untyped handle and the pen, brush, font and bitmap classes
 * that add creation and typed access. The Create methods pass the new handle straight to Attach,
 * so success replaces the held object and failure leaves it. Conversions and GetSafeHandle only
 * lend the handle; Detach is the way to take it out without deleting the object.
 */
#pragma once
// Framework wrappers of the drawing objects. A wrapper owns its handle and
// deletes it when destroyed; FromHandle gives a wrapper for a handle the
// caller does not own (kept by the thread, never deleting the object).
#include "platform/ui/gfx/gdi.h"

namespace plat {

class CGdiObject {
 public:
  CGdiObject() = default;
  // Must stay virtual: TempWrapper destroys its objects through a pointer to T, and the derived
  // destructor has to run to clear the handle first.
  virtual ~CGdiObject();
  // Two copies would hold the same handle and each would delete it.
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  static CGdiObject* FromHandle(HGDIOBJ handle);
  BOOL Attach(HGDIOBJ handle);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  operator HGDIOBJ() const { return m_hObject; }
  // The qualified name reaches the free function; unqualified, the call would find this member.
  int GetObject(int size, void* buffer) const { return ::plat::GetObject(m_hObject, size, buffer); }

  HGDIOBJ m_hObject = nullptr;

 protected:
  template <class T>
  static T* TempWrapper(HGDIOBJ handle);
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  // A constructor cannot return the result, so a failed creation shows only as a null handle.
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  static CPen* FromHandle(HPEN handle);
  BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::plat::CreatePen(style, width, color)); }
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  static CBrush* FromHandle(HBRUSH handle);
  BOOL CreateSolidBrush(COLORREF color) { return Attach(::plat::CreateSolidBrush(color)); }
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CFont : public CGdiObject {
 public:
  static CFont* FromHandle(HFONT handle);
  BOOL CreateFontIndirect(const LOGFONTW* font) { return Attach(::plat::CreateFontIndirectW(font)); }
  int GetLogFont(LOGFONTW* font) const { return GetObject(sizeof(LOGFONTW), font); }
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class CBitmap : public CGdiObject {
 public:
  static CBitmap* FromHandle(HBITMAP handle);
  BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
  int GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

}  // namespace plat
