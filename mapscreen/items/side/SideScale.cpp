/*
 * Works out the side view's grid steps, metres per pixel and altitude span from plain numbers
 * alone.
 */
#include "mapscreen/items/side/SideScale.h"

#include <algorithm>

namespace side {

double NiceStep(int minPixels, double metresPerPixel, double unitsPerMetre) {
  if (unitsPerMetre <= 0 || metresPerPixel <= 0) return 0;
  static const double kFactors[] = {2.0, 2.5, 2.0};
  double step = 1.0 / unitsPerMetre;
  // Three factors together make 10. For 50 pixels at 50 m in kilometres the step goes from 1000
  // over 2000 to 5000.
  for (int i = 0; step < minPixels * metresPerPixel && i < 200; ++i) step *= kFactors[i % 3];
  return step;
}

double HorizontalScale(double mapScale, double targetDistance, int w) {
  double d = targetDistance != kUnset ? targetDistance : (w - 50) * mapScale;
  if (d <= 50000) d = 50000;
  // A target at 60 km, 200 m a pixel and a width of 450 give 60000 / 400 = 150.
  if ((w - 50) * mapScale > d) return d / (w - 50);
  return mapScale;
}

SVertical VerticalRange(double altitude, const std::vector<int>& samples) {
  const int a0 = altitude == kUnset ? 0 : static_cast<int>(altitude);
  int top = a0, low = 0;
  for (int s : samples) {
    if (s == static_cast<int>(kUnset)) continue;
    top = std::max(top, s);
    low = std::min(low, s);
  }
  top = std::max(top, a0 + 1000);
  top = ((top + 500) / 1000) * 1000;
  // Render divides by the span, so it must not be 0.
  if (low == top) top += 1000;
  return {low, top};
}

}  // namespace side
