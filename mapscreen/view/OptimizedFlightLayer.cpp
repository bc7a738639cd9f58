/*
 * Draws the optimiser's route and triangle and places the shared FAI area along one side. The
 * layer function asks the registered source for a result, draws the lines, lets PlaceFaiArea
 * choose the side from the settings' counters, stores the counters if they were reduced, and draws
 * the area. The same area object answers the later hit test, so the paths that draw no area reset
 * it.
 */
#include "mapscreen/view/OptimizedFlightLayer.h"

#include <atomic>
#include <cmath>

#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "render/canvas/Canvas.h"
#include "render/fai/FaiArea.h"
#include "render/projection/Projection.h"

namespace {
constexpr double kFaiAreaFrom = 20000.0;  // m of triangle
constexpr double kFlatShape = 0.15;

std::atomic<IOptimizedFlightSource*> g_optimizedFlightLayerSource{nullptr};

void Polyline(CCanvas& canvas, const CProjection& projection, const SOptimizedFlight::SPlace* places, size_t count,
              bool closed) {
  // A closed line needs its first place again at the end: a triangle runs 0, 1, 2, 0 through the
  // modulo below. An empty list must not come here with closed set, as the modulo would divide by
  // zero.
  std::vector<plat::POINT> points(count + (closed ? 1 : 0));
  for (size_t i = 0; i < points.size(); ++i) {
    const SOptimizedFlight::SPlace& p = places[i % count];
    projection.WorldToScreen(p.lon, p.lat, &points[i].x, &points[i].y);
  }
  canvas.Polyline(points.data(), static_cast<int>(points.size()), false, true, true);
}

// Whether c lies right of a to b, on a plane through a (x east, y north).
bool RightOf(const SOptimizedFlight::SPlace& a, const SOptimizedFlight::SPlace& b,
             const SOptimizedFlight::SPlace& c) {
  const double k = std::cos(a.lat);
  // Negative means right: with b due north of a and c due east, the first product is 0 and the
  // second positive, so cross is below zero.
  const double cross = (b.lon - a.lon) * k * (c.lat - a.lat) - (b.lat - a.lat) * (c.lon - a.lon) * k;
  return cross < 0;
}
}  // namespace

void SetOptimizedFlightSource(IOptimizedFlightSource* source) { g_optimizedFlightLayerSource.store(source); }
IOptimizedFlightSource* GetOptimizedFlightSource() { return g_optimizedFlightLayerSource.load(); }

bool PlaceFaiArea(CFaiArea& area, const SOptimizedFlight& flight, int32_t& twoSides, int32_t& threeSides) {
  // The negated comparison also refuses a NaN perimeter; exactly 20 km is refused as well.
  if (!flight.hasTriangle || !(flight.trianglePerimeter > kFaiAreaFrom)) {
    area.Reset();
    return false;
  }
  // The sign of the shape does not matter. A flat triangle with fewer than two route points falls
  // through to its own sides.
  if (std::fabs(flight.triangleShape) < kFlatShape && flight.route.size() >= 2) {
    twoSides = ((twoSides % 2) + 2) % 2;
    threeSides = 0;
    const SOptimizedFlight::SPlace& a = twoSides == 0 ? flight.route.front() : flight.route.back();
    const SOptimizedFlight::SPlace& b = twoSides == 0 ? flight.route.back() : flight.route.front();
    area.SetPoints(a.lon, a.lat, b.lon, b.lat, true);
    return true;
  }
  // The remainder of a negative counter is negative, so 3 is added and the remainder taken again:
  // -1 becomes 2, which makes corners 2 and 0 the leg and corner 1 the third.
  threeSides = ((threeSides % 3) + 3) % 3;
  const SOptimizedFlight::SPlace& a = flight.triangle[threeSides];
  const SOptimizedFlight::SPlace& b = flight.triangle[(threeSides + 1) % 3];
  const SOptimizedFlight::SPlace& c = flight.triangle[(threeSides + 2) % 3];
  // The area lies right of A to B: the leg is taken the way that puts the third corner there.
  area.SetPoints(a.lon, a.lat, b.lon, b.lat, RightOf(a, b, c));
  return true;
}

void DrawOptimizedFlight(CCanvas& canvas, const CProjection& projection, const CMapPage& page,
                         const SOptimizedFlight& flight) {
  if (page.showOpt && flight.route.size() >= 2) {
    page.flightPens[kOptColor].SelectPen(&canvas);
    Polyline(canvas, projection, flight.route.data(), flight.route.size(), false);
  }
  if (page.showFaiTriangle && flight.hasTriangle) {
    page.flightPens[kTriOptColor].SelectPen(&canvas);
    Polyline(canvas, projection, flight.triangle, 3, true);
  }
}

void DrawOptimizedFlightLayer(CCanvas& canvas, const CProjection& projection, const CMapPage& page) {
  IOptimizedFlightSource* source = GetOptimizedFlightSource();
  SOptimizedFlight flight;
  CFaiArea& area = GetFaiArea();
  // An area not drawn this frame is no place to tap; one drawn again over the
  // same leg keeps what it computed.
  if (!source || !source->GetOptimizedFlight(flight)) {
    area.Reset();
    return;
  }
  DrawOptimizedFlight(canvas, projection, page, flight);
  if (!page.showFai || !g_settings) {
    area.Reset();
    return;
  }
  CTaskOptionSettings options = g_settings->Read(&CSettings::taskOptions);
  int32_t two = options.faiAreaIndex2, three = options.faiAreaIndex1;
  if (!PlaceFaiArea(area, flight, two, three)) return;
  // The write lock is taken only when reducing changed a counter, so a frame with counters already
  // in range writes nothing.
  if (two != options.faiAreaIndex2 || three != options.faiAreaIndex1) {
    auto lock = g_settings->WriteLock();
    g_settings->taskOptions.faiAreaIndex2 = two;
    g_settings->taskOptions.faiAreaIndex1 = three;
  }
  area.Draw(canvas, projection, page);
}

bool FaiAreaShownAt(double longitude, double latitude) { return GetFaiArea().IsInside(longitude, latitude); }
