#pragma once
// The two items of a touch gesture, never stored: the drag frame that follows
// the stylus while an item is moved and snaps to the screen edges and to the
// other items, and the simulator arrow drawn from the aircraft to set course
// and speed.
#include "config/items/MapSym.h"

class CDragSym : public CMapSym {
 public:
  static constexpr int32_t kId = 2;
  // Edges closer than this snap together (pixels, not scaled).
  static constexpr int32_t kSnapPx = 8;

  CDragSym();
  void Draw(CCanvas* canvas, CMapPage* page, bool force) override;
  void CopyFrom(const CMapSym& other) override;

  void BeginDrag(const plat::RECT& itemRect, plat::POINT point);
  void GetDragStart(plat::RECT& itemRect, plat::POINT& point) const;
  // The frame moved with the stylus, then snapped to the screen and to the
  // page's visible items.
  void DragTo(int32_t x, int32_t y, CMapPage* page);
  plat::POINT GetCurrent() const { return m_current; }
  // The map view's client size; 0 x 0: the reference screen's map area.
  void SetScreen(int32_t width, int32_t height) {
    m_screenWidth = width;
    m_screenHeight = height;
  }

 private:
  void Snap(const plat::RECT& reference);

  plat::RECT m_origin{0, 0, 0, 0};
  plat::POINT m_start{0, 0};
  plat::POINT m_current{0, 0};
  int32_t m_screenWidth = 0;
  int32_t m_screenHeight = 0;
};

class CSimArrowSym : public CMapSym {
 public:
  static constexpr int32_t kId = 1;
  CSimArrowSym();
  // Painted over the finished frame instead (Paint).
  void Draw(CCanvas*, CMapPage*, bool) override {}
  void Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) override;
  void CopyFrom(const CMapSym& other) override;

  void SetStart(int32_t x, int32_t y);
  void SetEnd(int32_t x, int32_t y);
  plat::POINT GetStart() const { return m_start; }
  plat::POINT GetEnd() const { return m_end; }
  void SetCourse(double mapAngle, double screenAngle, double speed);
  // The course over ground (radians, below 2 pi) and the speed (m/s).
  void GetResult(double& course, double& speed) const;
  // The line with the course on one side and the speed on the other, each
  // only when the line is longer than its text.
  void Paint(CCanvas& canvas, const CMapPage& page) const;

 private:
  void UpdateRect();
  void PaintAlong(CCanvas& canvas, const std::wstring& text, int32_t across) const;

  plat::POINT m_start{0, 0};
  plat::POINT m_end{0, 0};
  double m_mapAngle = 0;
  double m_screenAngle = 0;
  double m_speed = 0;
  int32_t m_textHeight = 0;
  int32_t m_margin = 0;
};
