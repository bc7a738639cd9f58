#pragma once
// The vertical scroll bar a list draws inside its own window when its rows do
// not all fit: where its parts are, what a tap on it means, how it looks.
#include "platform/os/types.h"

namespace plat::ctl {

class ListScrollBar {
 public:
  // bar: where the bar lies in the list's client area; rows first .. first+visible of total.
  ListScrollBar(const RECT& bar, int first, int visible, int total);

  RECT Up() const;
  RECT Down() const;
  RECT Thumb() const;
  // Rows to scroll for a tap at pt: -1/+1 on the arrows, a page on the track; 0 on the thumb.
  int TapDelta(POINT pt) const;
  bool OnThumb(POINT pt) const { return Thumb().Contains(pt); }
  // The first row that puts the thumb's top at y (drag), not clamped.
  int FirstRowForThumbAt(int y) const;
  void Paint(HDC dc) const;

 private:
  int Arrow() const;
  RECT Track() const;
  int ThumbLength() const;
  RECT m_bar;
  int m_first;
  int m_visible;
  int m_total;
};

}  // namespace plat::ctl
