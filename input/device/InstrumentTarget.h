#pragma once
// The navigation target as the instruments are sent it. The map view fills
// it from its target (for a task point, the point's own target position).
#include <string>

struct SInstrumentTarget {
  int kind = 0;  // 2 task point, 4 and 5 moving targets (traffic)
  std::wstring name;
  double latitude = -16384.0;  // radians
  double longitude = -16384.0;
  double elevation = -16384.0;  // m
  double distance = -16384.0;   // m from the fix
  double arrivalAltitude = -16384.0;  // m left on arrival
};
