#pragma once
// How text is drawn: a font description, a text colour and an outline flag,
// with the font handle created on demand and kept until the description changes.
// The description is plain data; making and selecting the handle is drawing and
// lives with the screen helpers (core/screen/FontHandle.cpp).
#include "platform/os/logfont.h"

class ICanvasStyle;

class CFontDesc {
 public:
  CFontDesc();
  ~CFontDesc();
  CFontDesc(const CFontDesc&) = delete;
  CFontDesc& operator=(const CFontDesc&) = delete;

  // Releases any handle, forces non-smoothed quality into the description and
  // creates the handle; null on failure.
  plat::HFONT CreateHandle();
  // Deletes the handle, parking it for a later purge when it is still selected.
  void ReleaseHandle();
  // The handle, created first when there is none or when the description was
  // edited in place since it was made.
  plat::HFONT GetHandle();

  void GetLogFont(plat::LOGFONTW* destination) const;
  // A null source keeps the description; the handle is released either way.
  void SetLogFont(const plat::LOGFONTW* source);
  plat::COLORREF GetColor() const { return m_color; }
  void SetColor(plat::COLORREF color);
  bool GetOutline() const { return m_outline; }
  void SetOutline(bool outline) { m_outline = outline; }
  // Description and colour; the outline flag stays.
  void Copy(const CFontDesc& other);

  void SelectInto(ICanvasStyle* canvas) const;
  void SelectIntoDC(plat::HDC dc);

  // For dialogs that edit the description and the colour in place.
  plat::LOGFONTW* LogFont() { return &m_font; }
  plat::COLORREF* Color() { return &m_color; }

 private:
  plat::LOGFONTW m_font;
  plat::COLORREF m_color = 0;
  bool m_outline = false;
  plat::HFONT m_handle = nullptr;
  void (*m_deleteHandle)(plat::HFONT) = nullptr;  // set by whoever made the handle
  plat::LOGFONTW m_handleFont;  // the description the handle was made from
};
