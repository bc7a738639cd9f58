#pragma once
// Turning the display through the platform's display settings. Angles are the
// settings' values: 0, 1 (90 degrees), 2 (180), 4 (270).
#include <cstdint>

class CDisplayRotation {
 public:
  // Mask of the angles besides 0 the display can take (1 | 2 | 4), 0 when none.
  uint32_t GetSupportedAngles() const;
  uint32_t GetAngle() const;
  bool SetAngle(uint32_t angle);
  // The angle that shows the screen upright: the current one when the work area
  // is as tall as wide, else the next supported one clockwise.
  uint32_t GetPortraitAngle() const;
};
