#pragma once
// Plane geometry over outlines in longitude/latitude: area, crossings of a
// segment, all over the closed ring (the last point joins the first).
#include "airspace/item/GeoPointArray.h"

// Twice the signed area, in radians squared, of the ring closed back to its first point.
double TwiceRingArea(const CGeoPoint* points, int count);

// Fractions 0..1 at which the segment start-end crosses the closed ring, in
// increasing order, with 0.0 first when the start is inside and 1.0 last when
// the end is inside; at most maximum values. Returns the count.
int IntersectSegmentPolygon(const CGeoPoint* points, int count, const CGeoPoint& start,
                            const CGeoPoint& end, double* fractions, int maximum);

// Half-open ray test of the closed ring (toggles for every edge crossed to the right).
bool RingContains(const CGeoPoint* points, int count, double x, double y);
