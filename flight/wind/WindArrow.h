#pragma once
// The length of a wind arrow and the speed a dragged arrow stands for: an
// arrow as long as the width stands for 30 m/s. The drawing uses these.
namespace wind {
double WindArrowLength(double speed, double width);
double WindSpeedFromArrow(double dx, double dy, double width);
}  // namespace wind
