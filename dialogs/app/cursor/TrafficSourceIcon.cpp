/*
 * Draws the source icons of the traffic rows into one strip and picks the icon for a target. The
 * kind serves as slot number for both: the strip builder offsets each drawing by kind times size,
 * and a row uses the same value as index. The drawing helpers scale with the side s, mostly in
 * integer arithmetic.
 */
#include "dialogs/app/cursor/TrafficSourceIcon.h"

#include <algorithm>
#include <cmath>

#include "flight/traffic/Rp.h"
#include "render/canvas/IconStrip.h"

namespace {

constexpr plat::COLORREF kRadioGreen = 0x00007800;   // RGB(0, 120, 0)
constexpr plat::COLORREF kGlobeBlue = 0x00C84600;    // RGB(0, 70, 200)
constexpr plat::COLORREF kNetworkPurple = 0x00800080;  // RGB(128, 0, 128)
constexpr plat::COLORREF kTrafficSourceIconWhite = 0x00FFFFFF;
constexpr plat::COLORREF kSourceIconKey = 0x00FF00FF;  // magenta: in no icon
// Five slots, 0 to 4; slots 2 and 3 get no drawing and keep the key colour.
constexpr int kSourceIconCount = kSourceNetwork + 1;

void TrafficSourceIconPen(CCanvas& c, plat::COLORREF colour, int width) {
  c.SetPenColor(colour);
  c.SetBrushColor(colour);
  c.SetPenWidth(width);
}

void Line(CCanvas& c, int x0, int y0, int x1, int y1) {
  c.MoveTo(x0, y0);
  c.LineTo(x1, y1);
}

// An arc of radius r round (x, y) from angle a to b (radians, 0 = right, y down).
void Arc(CCanvas& c, int x, int y, double r, double a, double b) {
  plat::POINT p[7];
  // Seven points make six chords; the division is in double, so i = 0 falls on a and i = 6 on b.
  for (int i = 0; i < 7; ++i) {
    const double t = a + (b - a) * i / 6;
    p[i] = plat::POINT{x + static_cast<int>(std::lround(r * std::cos(t))), y + static_cast<int>(std::lround(r * std::sin(t)))};
  }
  c.Polyline(p, 7, false, false, false);
}

void DrawRadio(CCanvas& c, int l, int t, int s, int w) {
  TrafficSourceIconPen(c, kRadioGreen, w);
  // With s = 24 the mast top is 9 below t and the wave radii are 5.28 and 9.6.
  const int x = l + s / 2, top = t + s * 3 / 8;
  Line(c, x, top, x, t + s - 1);
  Line(c, x - s / 4, t + s - 1, x + s / 4, t + s - 1);
  c.Circle(x, top, std::max(1, s / 10), false);
  for (const double r : {s * 0.22, s * 0.4}) {
    Arc(c, x, top, r, M_PI * 0.75, M_PI * 1.25);   // left waves
    Arc(c, x, top, r, -M_PI * 0.25, M_PI * 0.25);  // right waves
  }
}

void DrawGlobe(CCanvas& c, int l, int t, int s, int w) {
  // The 1 taken off keeps the disc inside its slot: s = 24 gives centre 12 and radius 11.
  const int x = l + s / 2, y = t + s / 2, r = s / 2 - 1;
  TrafficSourceIconPen(c, kGlobeBlue, 1);
  c.Circle(x, y, r, false);
  TrafficSourceIconPen(c, kTrafficSourceIconWhite, w);
  Line(c, x - r + 1, y, x + r - 1, y);
  Line(c, x, y - r + 1, x, y + r - 1);
  // The arc's centre lies on the opposite rim, so it bows 0.2 r past the middle line; the two make
  // a narrow lens.
  Arc(c, x + r, y, r * 1.2, M_PI * 0.8, M_PI * 1.2);
  Arc(c, x - r, y, r * 1.2, -M_PI * 0.2, M_PI * 0.2);
}

void DrawNetwork(CCanvas& c, int l, int t, int s, int w) {
  TrafficSourceIconPen(c, kNetworkPurple, w);
  const plat::POINT n[3] = {{l + s / 2, t + s / 5}, {l + s / 5, t + s * 4 / 5}, {l + s * 4 / 5, t + s * 4 / 5}};
  // The modulo joins the last node to the first and closes the triangle.
  for (int i = 0; i < 3; ++i) Line(c, n[i].x, n[i].y, n[(i + 1) % 3].x, n[(i + 1) % 3].y);
  for (const plat::POINT& p : n) c.Circle(p.x, p.y, std::max(2, s / 7), false);
}

}  // namespace

TrafficSourceIconKind TrafficSourceIconOf(const CRp& target) {
  // Tested first, so a network id wins even when the source is 'I'.
  if (target.idType == L'N') return kSourceNetwork;
  return target.source == L'I' ? kSourceInternet : kSourceDevice;
}

std::unique_ptr<CIconStrip> MakeTrafficSourceIcons(int size) {
  auto strip = std::make_unique<CIconStrip>();
  // On failure the strip is returned undrawn, so the caller still gets an object and not null.
  if (!strip->MakeBlank(size, kSourceIconCount, kSourceIconKey)) return strip;
  const int width = size >= 24 ? 2 : 1;
  DrawRadio(*strip, kSourceDevice * size, 0, size, width);
  DrawGlobe(*strip, kSourceInternet * size, 0, size, width);
  DrawNetwork(*strip, kSourceNetwork * size, 0, size, width);
  return strip;
}
