// The side view's picture: background, terrain cut, airspaces, grids, glide
// lines, target and aircraft.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "flight/trace/FlightTrace.h"
#include "mapscreen/items/side/SideFrame.h"
#include "mapscreen/items/side/SideScale.h"
#include "mapscreen/items/side/SideSym.h"
#include "mapscreen/items/side/SideViewAirspaces.h"
#include "render/canvas/Canvas.h"
#include "render/labels/LabelGrid.h"
#include "terrain/Terrain.h"
#include "waypoints/target/TargetData.h"

namespace {

constexpr plat::COLORREF kFirstLine = 0x392FBA;
// Airspace limits from this value up are heights above the ground: 100300 means 300 m above the
// terrain.
constexpr double kAboveGround = 100000.0;
constexpr int kTransparentPen = static_cast<int>(0xFF000000u);

}  // namespace


void CSideSym::Render() {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  // Returns before m_rendered is set, so Draw shows nothing and the next update tries again.
  if (w < 1 || h < 1 || !m_page) return;
  if (!m_canvas) m_canvas = std::make_unique<CCanvas>();
  if (m_canvas->GetWidth() != w || m_canvas->GetHeight() != h) m_canvas->Create(w, h);
  CCanvas& canvas = *m_canvas;
  // The canvas lives on between pictures, so its text colour and alignment are kept here and put
  // back at the end.
  const plat::COLORREF textColor = canvas.GetTextColor();
  const uint8_t textAlign = canvas.GetTextAlign();
  plat::SIZE nine{};
  // One label size serves all grid labels and the target's name when places are reserved.
  canvas.GetTextExtent(&nine, L"9999");
  // Set before the return below, so that a picture with only the background is shown too while
  // position, course or scale is unknown.
  m_rendered = true;

  canvas.SetPenColor(kTransparentPen);
  if (skyColor == horizonColor) canvas.FillRect(plat::RECT{0, 0, w, h}, skyColor);
  else canvas.FillRectGradient(plat::RECT{0, 0, w, h}, skyColor, horizonColor);
  if (longitude == side::kUnset || latitude == side::kUnset || scale <= 0 || course == side::kUnset) return;

  Frame f{canvas, *m_page, w, h, nine.cx, nine.cy};
  scale = side::HorizontalScale(scale, m_target->distance, w);
  f.scale = scale;
  f.range = (w - side::kAircraftX) * scale;
  Destination(f.endLon, f.endLat, longitude, latitude, f.range, course);
  // The cut starts behind the aircraft, which puts the aircraft 25 pixels from the left edge. At
  // 100 m a pixel and a width of 425, the line runs from 2500 m behind to 40000 m ahead.
  Destination(f.startLon, f.startLat, longitude, latitude, side::kAircraftX * scale, course + M_PI);

  plat::POINT samples[side::kSamples];
  // Samples that the terrain does not fill keep the unset value, which VerticalRange skips.
  for (plat::POINT& p : samples) p.y = static_cast<int>(side::kUnset);
  GetTerrain().GetElevationProfile(f.startLon, f.startLat, f.endLon, f.endLat, samples, side::kSamples);
  std::vector<int> heights(side::kSamples);
  for (int i = 0; i < side::kSamples; ++i) heights[i] = samples[i].y;
  const side::SVertical v = side::VerticalRange(altitude, heights);
  f.low = v.low;
  f.top = v.top;
  // Pixels per metre. A height of 200 for 0 to 4000 m gives 0.05, so YT puts 1000 m at 200 - 50 =
  // 150.
  f.k = static_cast<double>(h) / (f.top - f.low);
  for (int i = 0; i < side::kSamples; ++i) f.terrain.push_back({f.SampleX(i), f.YT(heights[i])});
  // The two corners close the polygon along the bottom edge. They come after the samples, so that
  // an index below kSamples still means a sample in DrawAirspaces.
  f.terrain.push_back({w, h});
  f.terrain.push_back({0, h});

  // The grid of taken places is shared by the airspace, grid and target labels; those drawn first
  // get their place first.
  f.labels.Reset(plat::RECT{0, 0, w, h});
  canvas.SetTextAlign(6);
  // The terrain is painted after the airspaces and hides what lies below the ground; grids, target
  // and aircraft come on top of both.
  DrawAirspaces(f);
  // DrawAirspaces leaves the colour of its last label behind.
  canvas.SetTextColor(textColor);
  terrainStyle.SelectInto(&canvas);
  canvas.SetPenWidth(1);
  canvas.Polygon(f.terrain.data(), static_cast<int>(f.terrain.size()), false, false);
  canvas.SetTextAlign(0);
  DrawGrids(f);
  DrawTarget(f);
  canvas.SetPenWidth(1);
  canvas.SetPenColor(0);
  canvas.SetBrushColor(0xFFFFFF);
  canvas.Circle(side::kAircraftX, f.YA(altitude), 6, false);
  canvas.SetTextColor(textColor);
  canvas.SetTextAlign(textAlign);
}

void CSideSym::DrawAirspaces(Frame& f) {
  ISideViewAirspaces* source = GetSideViewAirspaces();
  if (!source) return;
  std::vector<SSideSpan> spans;
  source->CutLine(f.startLon, f.startLat, f.endLon, f.endLat, f.page, spans);
  const int last = side::kSamples - 1;
  std::vector<plat::POINT> shape;
  for (const SSideSpan& s : spans) {
    // i1 is the first sample after the entry and i2 the last one up to the exit. A span from 0.25
    // to 0.5 gives 24.75 and 49.5, so the samples 25 to 49, and at a width of 400 the edges 100
    // and 200. The bounds keep a span ending at 1 inside the samples.
    const int i1 = std::min(static_cast<int>(s.from * last) + 1, last);
    const int i2 = std::min(static_cast<int>(s.to * last), last);
    const int xb = static_cast<int>(s.from * last * f.w / last), xe = static_cast<int>(s.to * last * f.w / last);
    shape.clear();
    int ceilingLow = -1 << 30, floorHigh = 1 << 30;
    // Adds one limit to the outline, the ceiling from left to right and the floor from right to
    // left, so that the points follow each other around the shape.
    auto limitPath = [&](float limit, bool forward) {
      // A limit given as an altitude is a flat line of two points.
      if (limit < kAboveGround) {
        const int y = f.YT(limit);
        shape.push_back({forward ? xb : xe, y});
        shape.push_back({forward ? xe : xb, y});
        return;
      }
      // A limit above the ground follows the terrain, raised by its height in pixels: 300 m at
      // 0.05 is 15 pixels.
      const int raise = static_cast<int>((limit - kAboveGround) * f.k);
      // The edge lies between two samples and takes the height of the nearest one inside the span.
      shape.push_back({forward ? xb : xe, f.terrain[forward ? i1 : i2].y - raise});
      if (forward)
        for (int i = i1; i <= i2; ++i) shape.push_back({f.terrain[i].x, f.terrain[i].y - raise});
      else
        for (int i = i2; i >= i1; --i) shape.push_back({f.terrain[i].x, f.terrain[i].y - raise});
      shape.push_back({forward ? xe : xb, f.terrain[forward ? i2 : i1].y - raise});
    };
    limitPath(s.upper, true);
    // y grows downwards, so the largest y is the lowest point of the ceiling, and the smallest y
    // below is the highest point of the floor.
    for (const plat::POINT& p : shape) ceilingLow = std::max(ceilingLow, static_cast<int>(p.y));
    // The floor's points start here in the shared list.
    const size_t ceilingPoints = shape.size();
    limitPath(s.lower, false);
    for (size_t i = ceilingPoints; i < shape.size(); ++i) floorHigh = std::min(floorHigh, static_cast<int>(shape[i].y));
    // Keeps an unexpected category within the page's table of styles.
    const int category = std::clamp(s.category, 0, CMapPage::kAirspaceTypes - 1);
    const CPenBrush& style = f.page.airspaceStyles[category].pen;
    style.SelectInto(&f.canvas);
    f.canvas.SetPenWidth(1);
    f.canvas.Polygon(shape.data(), static_cast<int>(shape.size()), false, false);
    if (!airspaceLabels || s.label.empty()) continue;
    plat::SIZE size{};
    f.canvas.GetTextExtent(&size, s.label.c_str());
    // Halfway between the ceiling's lowest and the floor's highest point: 60 and 120 give 90.
    const int x = (xb + xe) / 2, y = (ceilingLow + floorHigh) / 2;
    // A label without a free place is left out, while its airspace stays drawn.
    if (x - size.cx < f.w && f.labels.TryPlace(x, y, size.cx, size.cy, false)) {
      f.canvas.SetTextColor(style.GetPenColor());
      f.canvas.TextOut(x, y, 0, nullptr, s.label.c_str(), f.canvas.GetTextStyle());
    }
  }
}

void CSideSym::DrawGrids(Frame& f) {
  CCanvas& canvas = f.canvas;
  const double altitudeUnits = g_activeUnits ? g_activeUnits->Quantity(EQuantity::Altitude).factor : 1.0;
  const double distanceUnits = g_activeUnits ? g_activeUnits->Quantity(EQuantity::Distance).factor : 0.001;
  const double m = static_cast<double>(f.top - f.low) / f.h;
  // With 4000 m over 200 pixels, a pixel is 20 m and the step must reach 1000 m, which gives a
  // line every 50 pixels.
  const double altStep = side::NiceStep(50, m, altitudeUnits);
  const int py = static_cast<int>(altStep / m);
  std::wstring text;
  canvas.SetPenWidth(1);
  // NiceStep returns 0 for unusable scales; the test of py then keeps the loop from running
  // forever.
  for (int y = f.h - 1, n = 0; y > 0 && py > 0; y -= py, ++n) {
    canvas.SetPenColor(n == 0 ? kFirstLine : gridColor);
    canvas.MoveTo(0, y);
    canvas.LineTo(f.w, y);
    if (g_activeUnits) g_activeUnits->FormatAltitude(text, L"%.0f", n * altStep, true);
    else text = std::to_wstring(static_cast<int>(n * altStep)) + L" m";
    // The topmost line gets its label even when the place is taken.
    if (f.labels.TryPlace(26, y - f.h9, f.w9, f.h9, false) || y - py <= 0)
      canvas.TextOut(26, y - f.h9, 0, nullptr, text.c_str(), canvas.GetTextStyle());
  }
  const double distStep = side::NiceStep(50, f.scale, distanceUnits);
  const int px = static_cast<int>(distStep / f.scale);
  // Distances count from the aircraft and not from the left edge. At 100 m a pixel in kilometres
  // the step is 5000 m, so the lines stand at 25, 75, 125 and so on.
  for (int x = side::kAircraftX, n = 0; x < f.w && px > 0; x += px, ++n) {
    canvas.SetPenColor(n == 0 ? kFirstLine : gridColor);
    canvas.MoveTo(x, 0);
    canvas.LineTo(x, f.h);
    // The line through the aircraft needs no distance.
    if (n == 0) continue;
    if (g_activeUnits) g_activeUnits->FormatDistanceWithUnit(text, n * distStep);
    else text = std::to_wstring(static_cast<int>(n * distStep / 1000)) + L" km";
    // The last line on the right is labelled in any case.
    if (f.labels.TryPlace(x + 1, f.h - f.h9, f.w9, f.h9, false) || x + px >= f.w)
      canvas.TextOut(x + 1, f.h - f.h9, 0, nullptr, text.c_str(), canvas.GetTextStyle());
  }
}

void CSideSym::DrawTarget(Frame& f) {
  CCanvas& canvas = f.canvas;
  const CTargetDataBase& t = *m_target;
  const double glide = GetFlightTrace().GetGlideRatio(false);
  // Without a usable glide ratio the line for the present glide is left out.
  if (glide != side::kUnset && glide > 0 && glide < 99) {
    // Without a target the line runs to the right edge of the picture.
    const double d = t.distance != side::kUnset ? t.distance : f.range;
    f.page.flightPens[kCurTrkColor].SelectInto(&canvas);
    canvas.MoveTo(side::kAircraftX, f.YA(altitude));
    // The height lost is the distance over the ratio: 20000 m at 25 costs 800 m.
    canvas.LineTo(side::kAircraftX + static_cast<int>(d / f.scale), f.YA(altitude - d / glide));
  }
  if (t.distance == side::kUnset) return;
  const int x = static_cast<int>(t.distance / f.scale) + side::kAircraftX;
  const double elevation = t.elevation != side::kUnset ? static_cast<int>(t.elevation) : 0;
  // Both ways give the mark's height above the bottom edge; for a task point the zone is drawn as
  // well.
  const int mark = t.kind == kTargetTaskPoint ? DrawZone(f) : MarkHeight(elevation, f);
  if (t.arrivalHeight != side::kUnset && t.arrivalHeightBestGlide != side::kUnset) {
    canvas.SetPenWidth(2);
    canvas.SetPenColor(0xFFFF);
    // Each line ends at the mark and starts below the aircraft by its arrival height: at 1500 m
    // with 200 m to spare it starts at 1300 m. A negative arrival height starts it above the
    // aircraft.
    canvas.MoveTo(side::kAircraftX, f.YA(altitude - t.arrivalHeightBestGlide));
    canvas.LineTo(x, f.h - mark);
    f.page.flightPens[kTargetColor].SelectInto(&canvas);
    canvas.MoveTo(side::kAircraftX, f.YA(altitude - t.arrivalHeight));
    canvas.LineTo(x, f.h - mark);
  } else {
    // Either branch leaves the target's pen selected for the upright line below.
    f.page.flightPens[kTargetColor].SelectInto(&canvas);
  }
  canvas.MoveTo(x, f.h - mark);
  canvas.LineTo(x, f.h);
  canvas.SetTextColor(f.page.flightPens[kTargetColor].GetPenColor());
  canvas.SetTextAlign(2);
  // A little over two label heights from the bottom, which keeps the name above the distance
  // labels: 35 pixels for a height of 16.
  const int ty = f.h - f.h9 * 22 / 10;
  if (x - 1 - f.w9 < f.w && f.labels.TryPlace(x - 1, ty, f.w9, f.h9, false))
    canvas.TextOut(x - 1, ty, 0, nullptr, t.name.c_str(), canvas.GetTextStyle());
}

int CSideSym::MarkHeight(double elevation, const Frame& f) const {
  // The mark includes the altitude reserve from the settings, or none without settings. An
  // elevation of 400 m and a reserve of 200 m at 0.05 give 30 pixels.
  const double reserve = g_settings ? g_settings->flightProps.altRes : 0;
  return static_cast<int>((elevation + reserve) * f.k);
}
