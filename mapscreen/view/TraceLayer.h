#pragma once
// The flight trace on the map: coloured by climb, altitude or speed as the
// page asks, engine runs in their own pen, only what lies in the view and
// simplified to the screen's resolution; in the thermal view the current climb
// is drawn as a wider tail. UI thread.
#include <cstdint>

class CCanvas;
class CFlightTrace;
class CMapPage;
class CProjection;
struct TracePoint;

struct STraceDraw {
  double viewBox[4] = {0, 0, 0, 0};  // west, north, east, south (radians)
  double fromTime = -16384.0;        // days; unset: from the first point
  bool tail = false;                 // the current climb as a tail
  double tailStart = -16384.0;       // days: the start of the newest thermal, when known
};

// The colour of a point in the page's colour mode ("FltColorKind") with the
// trace's extremes; false when the point has no value in that mode (the
// page's own trace pen then draws it).
bool TraceColour(int32_t mode, const TracePoint& point, const TracePoint& minimum, const TracePoint& maximum,
                 uint32_t& colour);

void DrawFlightTrace(CCanvas& canvas, const CProjection& projection, const CMapPage& page, CFlightTrace& trace,
                     const STraceDraw& draw);
