#pragma once
// The trace's line simplified for drawing, on any array of points: the map
// simplifies its own copy, so the trace is neither marked nor held meanwhile.
#include <cstdint>

#include "flight/trace/TracePoint.h"

namespace trace {
// Marks with bit the points of first..last (0 <= first < last) that draw the
// line within the tolerance (m) and no closer than the spacing (m); the ends
// always. The number of marked points.
int32_t SimplifyPoints(TracePoint* points, int32_t first, int32_t last, double tolerance, double spacing,
                       uint16_t bit);
}  // namespace trace
