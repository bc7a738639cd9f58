#pragma once
// The navbox the map screen draws: the page's navbox with its value computed
// from each fix, its size measured on the canvas, its box drawn, and its
// automatic placement when the pilot switches it on.
#include "config/items/NavBox.h"

class CCanvas;
struct NavBoxContext;

class CMapNavBox : public CNavBox {
 public:
  using CNavBox::CNavBox;
  // The empty navbox of the controls that show navboxes of their own.
  CMapNavBox();

  void Draw(CCanvas* canvas, CMapPage* page, bool force) override;
  void Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) override;
  bool NeedsLayout(uint32_t changes, CMapPage* page, int32_t pageIndex) override;
  void Update(const CGpsFix* fix, const CFastValue* vario, const CTargetDataBase* target, double rotation) override;
  void SetVisible(bool on) override;
  void CopyFrom(const CMapSym& other) override;

  // The value from a context of the caller's (the program's is the live one).
  void UpdateFrom(const NavBoxContext& context);

  // The largest triangle distance shown while the optimiser has a route (m):
  // kept as a number, so that neither rounding nor a unit change moves it.
  double shownTriangle = 0;
};

// The width of a navbox cell: the screen width divided into as many whole
// "LINE1" widths of the page's value font of that size as fit.
int32_t NavBoxCellWidth(const CMapPage& page, CCanvas* canvas, int32_t fontIdx, int32_t screenWidth);
