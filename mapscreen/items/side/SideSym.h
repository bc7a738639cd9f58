#pragma once
// The side view: a band across the map screen with a vertical cut along the
// course: the terrain ahead, the airspaces the line crosses, the glide to the
// target, altitude and distance grids and the aircraft near the left edge. It
// draws into a picture of its own at most about once a second; painting only
// copies that picture.
#include <cstdint>
#include <memory>
#include <vector>

#include "config/items/MapSym.h"
#include "core/style/PenBrush.h"

class CCanvas;
class CTargetDataBase;

class CSideSym : public CMapSym {
 public:
  static constexpr int32_t kId = 5;
  static constexpr uint32_t kRenderPeriodMs = 920;

  CSideSym();
  ~CSideSym() override;

  void Draw(CCanvas* canvas, CMapPage* page, bool force) override;
  void Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) override;
  bool NeedsLayout(uint32_t, CMapPage*, int32_t) override { return false; }
  void Update(const CGpsFix* fix, const CFastValue* vario, const CTargetDataBase* target, double rotation) override;
  void CopyFrom(const CMapSym& other) override;

  void SetScale(double metresPerPixel);
  // False when the last picture is younger than the render period.
  bool RenderThrottled(double longitude, double latitude, double altitude, double course);
  void Render();
  const CCanvas* GetPicture() const { return m_canvas.get(); }

  double scale = -16384.0;      // metres per pixel
  double longitude = -16384.0;  // radians
  double latitude = -16384.0;
  double altitude = -16384.0;   // metres
  double course = -16384.0;     // radians
  uint32_t renderTick = 0;
  plat::COLORREF skyColor = 0xD28841;
  plat::COLORREF horizonColor = 0xD5C7B6;
  CPenBrush terrainStyle;
  plat::COLORREF gridColor = 0;
  bool airspaceLabels = true;

 private:
  struct Frame;
  void DrawAirspaces(Frame& f);
  void DrawGrids(Frame& f);
  void DrawTarget(Frame& f);
  // The zone of the task point flown to; the target mark's height in pixels.
  int DrawZone(Frame& f);
  int MarkHeight(double elevation, const Frame& f) const;

  std::unique_ptr<CTargetDataBase> m_target;
  CMapPage* m_page = nullptr;  // the last Layout's, not owned
  std::unique_ptr<CCanvas> m_canvas;
  bool m_rendered = false;
};
