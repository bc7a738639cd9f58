#pragma once
// The band between a polygon and its outline offset by delta pixels, as one
// point list that an even-odd fill paints as the band.
#include "core/geo/PointArray.h"

// Appends the offset rings behind the first count points; returns the new
// point count (0 when cleaning leaves no polygon).
int OffsetPolygon(CPointArray& points, int count, int delta);
