/*
 * Adds constructors and helpers to the plain platform structs without adding fields, so values
 * convert from those structs implicitly. Rectangles are changed in place and are not normalised,
 * so a side may end up past its opposite; IsRectEmpty treats that as empty.
 */
#pragma once
// Point, size and rectangle classes with the small arithmetic the screens use.
#include <algorithm>

#include "platform/os/types.h"

class CPoint : public plat::POINT {
 public:
  CPoint() = default;
  CPoint(int px, int py) : plat::POINT{px, py} {}
  CPoint(const plat::POINT& p) : plat::POINT(p) {}
  // Explicit, so a message parameter does not silently become a point.
  explicit CPoint(plat::LPARAM lp) : plat::POINT{plat::GET_X_LPARAM(lp), plat::GET_Y_LPARAM(lp)} {}
  void Offset(int dx, int dy) { x += dx; y += dy; }
};

class CSize : public plat::SIZE {
 public:
  CSize() = default;
  CSize(int w, int h) : plat::SIZE{w, h} {}
  CSize(const plat::SIZE& s) : plat::SIZE(s) {}
};

class CRect : public plat::RECT {
 public:
  CRect() = default;
  CRect(int l, int t, int r, int b) : plat::RECT{l, t, r, b} {}
  CRect(const plat::RECT& r) : plat::RECT(r) {}
  CRect(plat::POINT p, plat::SIZE s) : plat::RECT{p.x, p.y, p.x + s.cx, p.y + s.cy} {}
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  // Halves truncate toward zero: 0 and 5 give 2, -5 and 0 give -2.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  CSize Size() const { return CSize(Width(), Height()); }
  bool IsRectEmpty() const { return right <= left || bottom <= top; }
  bool PtInRect(plat::POINT p) const { return Contains(p); }
  void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
  void SetRectEmpty() { *this = CRect(); }
  void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
  // Both sides move, so 10 to 20 with dx 3 becomes 7 to 23.
  void InflateRect(int dx, int dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  bool IntersectRect(const plat::RECT& a, const plat::RECT& b) {
    *this = CRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom));
    // Separate inputs produce crossed edges, such as left 20 and right 10, which are reset here.
    // The new value is built before assignment, so a or b may be this rectangle.
    if (IsRectEmpty()) SetRectEmpty();
    return !IsRectEmpty();
  }
};
