#pragma once
// The base of the program's lists, made for the stylus: a horizontal stroke
// from one outer third to the other turns the page of the sheet holding the
// list; in a single-selection list a drag of more than 8 pixels scrolls like a
// joystick (the further from the press, the faster) until the stylus lifts.
#include <cstdint>

#include "platform/win/common_control_wrappers.h"

inline constexpr plat::UINT WM_MV_SCROLL_STEP = 0x466;
inline constexpr plat::WPARAM kSelfPostedMove = 0x1000;

class CVtxListCtrl : public CListCtrl {
 public:
  void SetNoStylusScrolling(bool off) { m_noStylusScrolling = off; }
  bool IsScrolling() const { return m_scrolling; }
  // The item under a point of the client area, -1 below the last; returns the count.
  int ItemFromPoint(plat::POINT point, int& topIndex, int& item);

 protected:
  void PreSubclassWindow() override;
  void OnLButtonDown(plat::UINT flags, CPoint point);
  void OnLButtonUp(plat::UINT flags, CPoint point);
  void OnMouseMove(plat::UINT flags, CPoint point);
  plat::LRESULT OnScrollStep(plat::WPARAM flags, plat::LPARAM point);
  DECLARE_MESSAGE_MAP()

 private:
  // A finished stroke across the list: the sheet's previous or next page.
  bool FinishStroke(CPoint point);
  void StopScrolling();
  bool m_buttonDown = false;
  bool m_scrolling = false;
  bool m_dragPending = false;
  bool m_noStylusScrolling = false;
  bool m_multiSelect = false;
  bool m_strokeStarted = false;
  plat::POINT m_strokeStart{};
  plat::POINT m_pressPoint{};
  int m_itemHeight = -1;
  int m_firstItemTop = -1;
};
