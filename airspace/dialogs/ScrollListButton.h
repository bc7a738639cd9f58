#pragma once
// A button that draws tall content into a bitmap of its own size and scrolls
// it by a stylus drag or a linked scroll bar; derived buttons draw the
// content. The offsets are 0 or negative pixels: the content's top above
// the button's.
#include <memory>

#include "platform/ui/controls/controls.h"

class CDibCanvas;

class CScrollListButton : public CButton {
 public:
  CScrollListButton();
  ~CScrollListButton() override;

  void SetScrollBar(CScrollBar* bar) { m_bar = bar; }
  // WM_VSCROLL of the dialog: only for the linked bar.
  void OnScrollBar(int code, int position, CScrollBar* bar);
  int GetOffset() const { return m_offset; }
  int GetContentHeight() const { return m_contentHeight; }
  void DrawItem(plat::DRAWITEMSTRUCT*) override {}

 protected:
  // Draws the content with its top at rect.top; returns the y below it.
  virtual int DrawContent(plat::HDC dc, plat::RECT rect) = 0;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  void Paint();
  void MoveTo(int offset);

  std::unique_ptr<CDibCanvas> m_canvas;
  CScrollBar* m_bar = nullptr;
  int m_committed = 0;
  int m_offset = 0;
  int m_contentHeight = -1;
  plat::POINT m_press{};
  bool m_pressed = false;
};
