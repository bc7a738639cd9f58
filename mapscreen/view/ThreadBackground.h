#pragma once
// The view's background from the "Map" thread: each frame posts the view's
// request and copies the ready buffer nearest in scale, rotated and scaled;
// -1 until the thread has rendered one. The view never waits for a render.
#include "mapscreen/view/MapBackground.h"

class CMapThread;

class CMapThreadBackground : public IMapBackground {
 public:
  explicit CMapThreadBackground(CMapThread& thread) : m_thread(thread) {}
  int GetBackground(CDibCanvas& canvas, const CRotatedProjection& projection, const plat::RECT& rect,
                    const CMapPage& page, bool keepRequest, bool allowCoarser) override;
  int GetRenderState() const override;
  void SetViewFix(double lon, double lat, double time) override {
    m_fixLon = lon;
    m_fixLat = lat;
    m_fixTime = time;
  }
  void WithWaypoints(int buffer, const std::function<void(CWpEnumMid&)>& draw) override;
  void WithLabels(int buffer, const std::function<void(const std::vector<CMapLabel>&)>& draw) override;
  CMapThread& Thread() const { return m_thread; }

 private:
  CMapThread& m_thread;
  double m_fixLon = -16384.0, m_fixLat = -16384.0, m_fixTime = -16384.0;  // UI thread's
};
