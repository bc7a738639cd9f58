#pragma once
// The side view's scales, apart from its drawing so that they can be checked.
#include <vector>

namespace side {

constexpr int kAircraftX = 25;
constexpr int kSamples = 100;
constexpr double kUnset = -16384.0;

// A step in metres of at least minPixels at metresPerPixel: one display unit
// (unitsPerMetre display units a metre) times 1, 2, 5, 10, 20, 50 ...
double NiceStep(int minPixels, double metresPerPixel, double unitsPerMetre);

// Metres per pixel across width w: never more than the larger of 50 km and the
// target's distance (kUnset: none) in w - 50 pixels, never more than the map's.
double HorizontalScale(double mapScale, double targetDistance, int w);

// The altitudes the picture spans: low is 0 or the lowest sample, top a whole
// thousand metres at least 1000 m above the aircraft.
struct SVertical {
  int low = 0;
  int top = 0;
};
SVertical VerticalRange(double altitude, const std::vector<int>& samples);

}  // namespace side
