#pragma once
// The warned airspaces on the map: the airspace module draws them from the
// warning pass's enumeration; start-up registers it (the airspace module comes
// after the map screen).
#include <vector>

#include "core/geo/PointArray.h"
#include "platform/os/types.h"

class CCanvas;
class CItfEnum;
class CMapPage;
class CProjection;

class IWarnedAirspaceLayer {
 public:
  virtual ~IWarnedAirspaceLayer() = default;
  // Draws every airspace in warning state within the view box (west, north,
  // east, south); false when the pass has none warned.
  virtual bool DrawWarned(CCanvas& canvas, const double viewBox[4], const CProjection& projection, CMapPage* page,
                          CPointArray& points) = 0;
};

void SetWarnedAirspaceLayer(IWarnedAirspaceLayer* layer);
IWarnedAirspaceLayer* GetWarnedAirspaceLayer();

// The airspaces and NOTAMs (not inactive, not filtered) whose box meets the
// tap's box (west, north, east, south) and that hold the tapped point: a new
// snapshot with one reference for the caller, or null.
using TapAirspacesSource = CItfEnum* (*)(const double tapBox[4], double longitude, double latitude);
void SetTapAirspacesSource(TapAirspacesSource source);
TapAirspacesSource GetTapAirspacesSource();
