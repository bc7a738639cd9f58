#pragma once
// The traffic radar: a square with a cross and rings at 1, 2 and 3 km on
// which the traffic is drawn, offered while the map is zoomed out beyond the
// traffic display range and a traffic source is connected.
#include "config/items/MapSym.h"

class CRadarContainer;

class CKestraRadarSym : public CMapSym {
 public:
  static constexpr int32_t kId = 19;
  static constexpr uint32_t kAlarmOpaqueMs = 6000;
  // The radar is 6 km across.
  static constexpr double kSpanM = 6000.0;

  CKestraRadarSym();
  void Draw(CCanvas* canvas, CMapPage* page, bool force) override;
  void Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) override;
  bool HitTest(CMapPage* page, plat::POINT point, bool tolerant) override;
  void Update(const CGpsFix* fix, const CFastValue* vario, const CTargetDataBase* target, double rotation) override;
  bool IsWanted(const CMapPage* page) const;

  // The traffic drawn (the program's container by default).
  void SetTraffic(CRadarContainer* traffic) { m_traffic = traffic; }

 private:
  void DrawTraffic(CCanvas& canvas, CMapPage& page);

  CRadarContainer* m_traffic = nullptr;
  double m_longitude = -16384.0;
  double m_latitude = -16384.0;
  double m_altitude = -16384.0;
  double m_fixTime = -16384.0;
  double m_rotation = 0;
};
