#pragma once
// The waypoints of a background buffer over the map, by the page's label rows:
// each point in the area as its style's symbol turned with its runway, with up
// to two lines of label text (a box behind a line tells whether the point is
// within reach at the MacCready value, green, or only at best glide, orange),
// or, when the area holds too many points, as a small blue square. The
// navigation target's point comes first and always with its labels; then the
// airfields, then every other point, their labels kept apart by the label
// grid as the page's declutter switches ask. UI thread, with the buffer's lock
// held by the caller.
#include <cstdint>

class CCanvas;
class CGpsFix;
class CLabelGrid;
class CMapPage;
class CProjection;
class CTargetDataBase;
class CWpEnumMid;
class CWpItem;

// The area: west, north, east, south (radians); a point is drawn strictly inside.
struct SWpArea {
  double west = 0, north = 0, east = 0, south = 0;
  bool Contains(double longitude, double latitude) const {
    return west < longitude && longitude < east && south < latitude && latitude < north;
  }
};

// What one repaint of a snapshot keeps between its passes.
struct SWpDrawing {
  const CMapPage* page = nullptr;  // none: nothing is drawn
  int32_t targetIndex = -1;        // the navigation target's point in the snapshot
  bool targetDrawn = false;
  int32_t inArea = 0;  // points strictly inside the area
  const CGpsFix* fix = nullptr;  // the newest fix, for the reach of each drawn point; none: no boxes
};

// Once per repaint, before the passes.
void PrepareWaypointDrawing(SWpDrawing& drawing, CWpEnumMid& points, const SWpArea& area, const CMapPage* page,
                            const CTargetDataBase& target);

// Draws points from index downwards for up to about 51 ms and leaves index at
// the next one (-1 when done). The airfields' pass takes styles 3, 5 and 6, the
// other pass every other style.
void DrawWaypointPass(SWpDrawing& drawing, CWpEnumMid& points, CCanvas& canvas, const SWpArea& area,
                      const CProjection& projection, int32_t& index, bool airfieldsPass, bool squaresOnly,
                      CLabelGrid& labels);

// The two passes over the whole snapshot, each run until done.
void DrawWaypointLayer(SWpDrawing& drawing, CWpEnumMid& points, CCanvas& canvas, const SWpArea& area,
                       const CProjection& projection, CLabelGrid& labels);
