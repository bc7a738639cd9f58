/*
 * Turns a value into a colour in two steps: RampParameters fixes scale and offset once for a
 * range, then RampColour places each value on the hue circle and reads three channels off one
 * shared curve.
 */
#include "flight/trace/ColourRamp.h"

namespace ramp {
void RampParameters(int32_t mode, float minimum, float maximum, float& scale, float& offset) {
  const float range = maximum - minimum;
  switch (mode) {
    case 0:
      scale = offset = 0.0f;
      break;
    case 1:
    case 2:
      scale = maximum != 0.0f ? (-1.0f / 6.0f) / maximum : 0.0f;
      offset = 1.0f / 3.0f;
      break;
    case 3:
      scale = range != 0.0f ? 2.0f / range / 3.0f : 0.0f;
      offset = -(scale * minimum);
      break;
    case 4:
      scale = range != 0.0f ? -2.0f / range / 3.0f : 0.0f;
      // With minimum 100 and maximum 300 the scale is -1/300 and the offset 1: 100 gives hue 2/3,
      // 300 gives 0.
      offset = range != 0.0f ? 2.0f / 3.0f - scale * minimum : 2.0f / 3.0f;
      break;
    default:
      break;
  }
}

// Rises to 255 by 1/6, holds until 1/2, falls to 0 at 2/3 and stays there; a position above 1
// drops its whole turns, a negative one gives 0.
int32_t HueChannel(float t) {
  if (t > 1.0f) t -= static_cast<float>(static_cast<int32_t>(t));
  float v = 0.0f;
  if (t < 0.16667f) v = t * 1530.0f;
  else if (t < 0.5f) v = 255.0f;
  else if (t < 0.66667f) v = 1020.0f - t * 1530.0f;
  if (v > 255.0f) v = 255.0f;
  if (v < 0.0f) v = 0.0f;
  return static_cast<int32_t>(v + 0.5f);
}

uint32_t HueToColour(float hue) {
  const uint32_t red = static_cast<uint32_t>(HueChannel(hue + 1.3333334f));
  const uint32_t green = static_cast<uint32_t>(HueChannel(hue));
  const uint32_t blue = static_cast<uint32_t>(HueChannel(hue + 0.6666667f));
  return red | (green << 8) | (blue << 16);
}

uint32_t RampColour(float value, float scale, float offset) { return HueToColour(value * scale + offset); }
}  // namespace ramp
