/*
 * Turns one screen measurement into scale factors that the conversion functions then apply to
 * sizes meant for the reference screen. All results come from a single shared record, which
 * SetScreenMeasurement fills in a fixed order: orientation, factors, small-distance tables, kind.
 * Until then the factors are 1, so sizes pass through unscaled.
 */
#include "core/style/ScreenScale.h"

#include <algorithm>
#include <cmath>

#include "core/text/NumberText.h"

namespace {

constexpr int kReferenceShort = 240;
constexpr int kReferenceLong = 320;

struct Metrics {
  int32_t verticalDpi = 0;
  bool landscape = false;
  double scaleX = 1.0;
  double scaleY = 1.0;
  int32_t kind = kScreenPortrait;
  int32_t pixelsX[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  int32_t pixelsY[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
};

Metrics g_metrics;

int32_t Round(double v) { return static_cast<int32_t>(RoundHalfAway(v)); }

}  // namespace

void SetScreenMeasurement(int32_t verticalDpi, int width, int height) {
  g_metrics.verticalDpi = verticalDpi;
  width = std::abs(width);
  height = std::abs(height);
  g_metrics.landscape = height < width;
  const int refWidth = g_metrics.landscape ? kReferenceLong : kReferenceShort;
  const int refHeight = g_metrics.landscape ? kReferenceShort : kReferenceLong;
  g_metrics.scaleX = static_cast<double>(width) / refWidth;
  // A square screen counts as portrait, and dividing by 320 would shrink its height: 240 x 240
  // gives 1.0 both ways, not 1.0 and 0.75.
  g_metrics.scaleY = width == height ? g_metrics.scaleX : static_cast<double>(height) / refHeight;
  for (int n = 1; n <= 9; ++n) {
    // ScaleMin reads the factors stored just above, so this loop must stay after them.
    g_metrics.pixelsX[n - 1] = ScaleMin(n);
    g_metrics.pixelsY[n - 1] = ScaleMin(n);
  }
  // The kind follows the measurement at once: templates are chosen from it.
  SetScreenKindFromSize(width, height);
}

void SetScreenKindFromSize(int width, int height) {
  // Orientation comes from the last measurement, not from the arguments, so a changed size alone
  // cannot switch to or from landscape.
  if (g_metrics.landscape) {
    g_metrics.kind = kScreenLandscape;
    return;
  }
  const double w = std::abs(width);
  const double h = std::abs(height);
  // 240 x 320 has a ratio of 1.33 and stays portrait, 240 x 400 has 1.67 and is tall. Testing w
  // first avoids a division by zero.
  g_metrics.kind = w > 0 && h / w > 14.0 / 9.0 ? kScreenTallPortrait : kScreenPortrait;
}

int32_t ScaleX(int32_t n) { return Round(n * g_metrics.scaleX); }
int32_t ScaleY(int32_t n) { return Round(n * g_metrics.scaleY); }
int32_t ScaleMin(int32_t n) { return Round(n * std::min(g_metrics.scaleX, g_metrics.scaleY)); }
double ScaleXf(double value) { return value * g_metrics.scaleX; }
double ScaleYf(double value) { return value * g_metrics.scaleY; }
double ScaleMinf(double value) { return value * std::min(g_metrics.scaleX, g_metrics.scaleY); }

int32_t PointsToFontHeight(int32_t points) {
  // A point is 1/72 inch, so 12 points at 96 dpi give -16.
  return Round(-(static_cast<double>(points) * g_metrics.verticalDpi) / 72.0);
}

int32_t GetVerticalDpi() { return g_metrics.verticalDpi; }
bool IsLandscapeScreen() { return g_metrics.landscape; }
double GetScreenScaleX() { return g_metrics.scaleX; }
double GetScreenScaleY() { return g_metrics.scaleY; }
int32_t GetScreenKind() { return g_metrics.kind; }
int32_t ScaledPixelsX(int32_t n) { return n >= 1 && n <= 9 ? g_metrics.pixelsX[n - 1] : 0; }
int32_t ScaledPixelsY(int32_t n) { return n >= 1 && n <= 9 ? g_metrics.pixelsY[n - 1] : 0; }
