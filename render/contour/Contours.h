#pragma once
// Iso-lines of one level in a grid of 16-bit samples, in one pass (marching
// squares joining the pieces as it goes). Sample (column c, row r) sits at
// (c + 0.5, r + 0.5); samples equal to the level count as above it. A closed
// line repeats its first point at the end.
#include <cstdint>
#include <vector>

struct ContourPoint {
  double x;
  double y;
};
using ContourLine = std::vector<ContourPoint>;

// Appends to lines, in the order the lines were started; nothing for grids
// narrower or lower than 2 samples.
void TraceContours(int width, int height, const int16_t* samples, int level, std::vector<ContourLine>& lines);

// Where the level crosses the edge from sample a to sample b, as a fraction
// from a; kept off the samples themselves (0.02 .. 0.98).
float ContourFraction(int a, int level, int b);
