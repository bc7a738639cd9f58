#pragma once
// Wind arrows as the wind list, the thermal view and the wind pictures draw
// them: a black arrow with a white halo, pointing the way the wind blows.
#include "platform/os/types.h"

class CCanvas;

namespace wind {
// A line from start to end with an open head at end; equal points with
// markCalm give a small ellipse (calm). Leaves the pen width at 1.
void DrawWindArrow(CCanvas& canvas, plat::POINT start, plat::POINT end, bool markCalm, int penWidth);
// Around the rectangle's centre, percent of its width long, for the wind
// from direction (radians).
void DrawWindArrowScaled(CCanvas& canvas, const plat::RECT& rect, double direction, double percent, int penWidth);
// As long as the speed (m/s) asks: the rectangle's width stands for 30 m/s.
void DrawWindArrowForSpeed(CCanvas& canvas, const plat::RECT& rect, double direction, double speed);
}  // namespace wind
