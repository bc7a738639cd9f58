#pragma once
// A small map inside a dialog: one object (a task point with its zone, an
// airspace) over terrain, place names, waypoints and airspaces, and the
// glider at the current position. The background is drawn in steps, one
// self-posted message (0x470) a step, so the dialog answers meanwhile; later
// paints only copy it and draw the object and the overlay on top.
// Subclasses say which object is shown and how it is drawn.
//
// Use: a member of the dialog, SubclassDlgItem onto an owner-drawn button;
// SetFix when the dialog has a fix; Invalidate after the object changed.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/geo/PointArray.h"
#include "platform/ui/controls/controls.h"
#include "render/canvas/Canvas.h"
#include "render/canvas/DibCanvas.h"
#include "render/labels/LabelGrid.h"
#include "render/labels/MapLabel.h"
#include "render/mapthread/MapTerrainPainter.h"
#include "render/projection/Projection.h"

class IMiniMapAirspaces;
class CGpsFix;
class CItfBase;
class CMapPage;
class CMapSym;
class CTargetDataBase;
class CWpEnumMid;
struct SWpDrawing;

inline constexpr plat::UINT WM_MV_MINIMAP_STEP = 0x470;

class CMiniMapCtrl : public CButton {
 public:
  CMiniMapCtrl();
  ~CMiniMapCtrl() override;

  // A new picture at the next paint: refit and a new background.
  void Invalidate();
  void SetFix(const CGpsFix* fix, const double* fastValue) {
    m_fix = fix;
    m_fastValue = fastValue;
  }
  const CMapProjection& Projection() const { return m_projection; }
  bool BackgroundReady() const { return m_backgroundReady; }
  // True while background steps remain.
  bool StepsPending() const;
  bool Crowded() const { return m_crowded; }
  void SetLayers(bool airspaces, bool waypoints) {
    m_drawAirspaces = airspaces;
    m_drawWaypoints = waypoints;
  }
  // The picture of the last paint (tests and the script).
  CDibCanvas& Front() { return m_front; }

  void DrawItem(plat::DRAWITEMSTRUCT*) override {}

 protected:
  virtual bool DrawsLayers() const { return true; }
  // The object of this paint, referenced and locked, or null; released after the paint.
  virtual CItfBase* GetShownObject() = 0;
  // The object's bounds into the view box (west, north, east, south) and the margin factor.
  virtual bool GetShownBounds(CItfBase* object, double box[4], double& margin) = 0;
  virtual void ReleaseShownObject(CItfBase* object) = 0;
  virtual bool HasShownObject() = 0;
  virtual void DrawShownObject(CCanvas& canvas) = 0;
  virtual void DrawOverlay(CCanvas& canvas) = 0;
  // The target record that pins the nearest waypoint; null for none.
  virtual CTargetDataBase* MakeTargetRecord() = 0;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

  const CGpsFix* m_fix = nullptr;
  const double* m_fastValue = nullptr;
  CMapProjection m_projection;
  CLabelGrid m_overlayGrid;
  CPointArray m_points;
  CMapPage* m_page = nullptr;

 private:
  void Paint();
  void Restart();
  void Step();
  void DrawGlider(CCanvas& canvas, const plat::RECT& client);

  plat::RECT m_client{0, 0, 0, 0};
  CCanvas m_background;
  CDibCanvas m_front;
  bool m_newImage = true;
  double m_viewBox[4] = {0, 0, 0, 0};
  bool m_fitted = false;
  bool m_backgroundReady = false;
  bool m_drawAirspaces = true;
  bool m_drawWaypoints = true;
  bool m_crowded = false;
  CMapTerrainPainter m_terrain;  // resumed a step at a time
  int m_labelStep = -1;
  int m_airspaceIndex = -1;
  int m_waypointIndex[2] = {-1, -1};  // airfields first, then the others
  CWpEnumMid* m_waypoints = nullptr;
  std::unique_ptr<IMiniMapAirspaces> m_airspaces;
  std::vector<CMapLabel> m_labels;
  CLabelGrid m_backgroundGrid;
  std::unique_ptr<CMapSym> m_glider;
  std::unique_ptr<SWpDrawing> m_drawing;  // the waypoint passes' state
};
