#pragma once
// Small geometric building blocks: rectangles in geographic coordinates, the
// crossings of a segment with a polygon outline, screen vectors for touch
// input and degree-minute values. Angles in radians.
#include <cstdint>

#include "platform/os/types.h"

struct GeoRect {
  double west;
  double north;
  double east;
  double south;
};

GeoRect MakeGeoRect(double west, double north, double east, double south);
// Overlapping or touching.
bool GeoRectsOverlap(const GeoRect& a, const GeoRect& b);
// a contains b; edges may coincide.
bool GeoRectContains(const GeoRect& a, const GeoRect& b);
// Strictly inside.
bool GeoRectContainsPoint(const GeoRect& rect, double x, double y);

// What converts screen points to positions (the map projection).
class IScreenToGeo {
 public:
  virtual ~IScreenToGeo() = default;
  virtual void ScreenToGeo(double x, double y, double& lon, double& lat) = 0;
};
// The bounding rectangle of the screen rectangle's four corners.
void ScreenRectToGeoRect(const plat::RECT& screen, IScreenToGeo& projection, GeoRect& out);

struct GeoVertex {
  double x;  // longitude
  double y;  // latitude
};
// Crossings of the segment (x1,y1)-(x2,y2) with the outline through the
// vertices (closed only when the last repeats the first), as fractions along
// the segment in edge order; 0.0 first when the start lies inside, 1.0 last
// when the end does, as far as capacity allows. The outline's longitudes are
// taken continuously and the segment is moved beside it, so outlines across
// the date line work wherever the segment lies.
int32_t IntersectSegmentPolygon(const GeoVertex* vertices, int32_t count, double x1, double y1, double x2, double y2,
                                double* fractions, int32_t capacity);

// dx right, dy up (screen y grows downward).
void ScreenOffset(const plat::POINT& origin, const plat::POINT& point, double& dx, double& dy);
double VectorLength(double dx, double dy);
// Clockwise from screen up, in [0, 2 pi).
double VectorBearing(double dx, double dy);
// A magnitude written as degrees + minutes / 100 (48.07038 = 48 deg 7.038 min).
double DegMinToRadians(double value);
