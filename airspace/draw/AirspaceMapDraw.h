#pragma once
// The airspaces of an enumeration on a map canvas. DrawAirspaces works in
// slices of about half a second from the end of the enumeration towards its
// start (the first item ends on top) and leaves the index to resume at (-1
// when done); DrawWarnedAirspaces highlights every item in warning state and,
// when the page asks, the line and distance from the aircraft to it.
#include <vector>

#include "airspace/item/AirspaceItem.h"
#include "core/geo/PointArray.h"
#include "platform/os/types.h"

class CAirspaceEnum;
class CCanvas;
class CMapPage;
class CProjection;
struct CMapLabel;

void DrawAirspaces(CAirspaceEnum& airspaces, CCanvas& canvas, const CGeoBox& view, const CProjection& projection,
                   const CMapPage* page, CPointArray& points, int& resumeIndex, bool drawNames,
                   std::vector<CMapLabel>* labels);
void DrawWarnedAirspaces(CAirspaceEnum& airspaces, CCanvas& canvas, const CGeoBox& view,
                         const CProjection& projection, CMapPage* page, CPointArray& points);
