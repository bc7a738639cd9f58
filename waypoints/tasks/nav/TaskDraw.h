#pragma once
// What the task drawing needs besides the painter: the zone styles, the
// course pen, the visible rectangle and the map page's label option.
#include <cstdint>

#include "core/style/PenBrush.h"
#include "platform/os/types.h"
#include "waypoints/zone/OzPainter.h"

struct STaskDrawStyle {
  OzDrawStyles zones;
  CPenBrush course;
  plat::RECT clip{0, 0, 0, 0};
  // The map page leaves the labels of points made from waypoints to the waypoint layer.
  bool labelsByWaypointLayer = false;
};

// An arrowhead at the visible end of the segment; nothing when under 2 points are visible.
void DrawArrowHead(IOzPainter& painter, plat::POINT from, plat::POINT to, const plat::RECT& clip, int32_t screenScale);
void DrawCourseArrows(IOzPainter& painter, const plat::POINT* points, int32_t count, const plat::RECT& clip,
                      int32_t screenScale);
