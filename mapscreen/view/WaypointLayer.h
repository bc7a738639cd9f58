#pragma once
// The waypoints of a background buffer over the map: each point in the view
// as a small symbol (a landable point filled, any other a ring) and a label
// with its name and, once the newest fix gives it, the height the glider
// would arrive at above it (at the MacCready speed to fly). A label that would
// overlap one already placed is left out; the symbols are all drawn. UI thread,
// with the buffer's lock held by the caller.
#include "platform/os/types.h"

class CCanvas;
class CGpsFix;
class CLabelGrid;
class CMapPage;
class CProjection;
class CWpEnumMid;

void DrawWaypointLayer(CCanvas& canvas, const CProjection& projection, const plat::RECT& rect, CMapPage& page,
                       CWpEnumMid& points, const CGpsFix& fix, CLabelGrid& labels);
