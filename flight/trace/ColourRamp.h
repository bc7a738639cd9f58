#pragma once
// Maps a continuous value (vario, altitude, speed) linearly onto a hue and the
// hue onto a fully saturated colour: red 0, yellow 1/6, green 1/3, cyan 1/2,
// blue 2/3. Single precision, as the trace drawing uses it.
#include <cstdint>

namespace ramp {
// 0 every value red; 1 and 2: 0 green, +max yellow, -max cyan; 3: min red,
// max blue; 4: min blue, max red; other modes leave scale and offset alone.
// An empty range (max equal to min, or max 0 for modes 1 and 2) gives scale 0:
// every value takes the colour of the range's start.
void RampParameters(int32_t mode, float minimum, float maximum, float& scale, float& offset);
// Red in the low byte, green in the second, blue in the third.
uint32_t RampColour(float value, float scale, float offset);
uint32_t HueToColour(float hue);
int32_t HueChannel(float position);
}  // namespace ramp
