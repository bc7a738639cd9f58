#pragma once
// Where the view takes its ready-made background from: the "Map" thread's
// layer buffers. The view never renders a background itself; without a source
// (or before the first buffer is ready) the map is drawn on white.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/os/types.h"

class CDibCanvas;
class CMapPage;
class CRotatedProjection;
class CWpEnumMid;
struct CMapLabel;

class IMapBackground {
 public:
  virtual ~IMapBackground() = default;
  // Copies the background of the view into canvas over rect; the buffer index
  // used, or -1 when none is ready.
  virtual int GetBackground(CDibCanvas& canvas, const CRotatedProjection& projection, const plat::RECT& rect,
                            const CMapPage& page, bool keepRequest, bool allowCoarser) = 0;
  // The view's fix (radians, UTC days; -16384 unknown): automatic hill shading
  // is lit from where the sun stands there.
  virtual void SetViewFix(double lon, double lat, double time) {
    (void)lon;
    (void)lat;
    (void)time;
  }
  // Non-zero while the thread renders.
  virtual int GetRenderState() const = 0;
  // The waypoints the buffer carries, handed to draw while the buffer is held;
  // nothing when it carries none.
  virtual void WithWaypoints(int buffer, const std::function<void(CWpEnumMid&)>& draw) {
    (void)buffer;
    (void)draw;
  }
  // The labels collected while the buffer was drawn (place names, airspace
  // names), handed to draw while the buffer is held.
  virtual void WithLabels(int buffer, const std::function<void(const std::vector<CMapLabel>&)>& draw) {
    (void)buffer;
    (void)draw;
  }
};

// Set by start-up when the "Map" thread runs; null when it stops.
void SetMapBackground(IMapBackground* source);
IMapBackground* GetMapBackground();
// The source's render state, 0 without a source.
int GetMapRenderState();
