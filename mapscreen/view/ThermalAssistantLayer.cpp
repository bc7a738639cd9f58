/*
 * Draws the overlay on the map in one pass per call, from a state copy, the flight trace and the
 * aircraft symbol's position. The newest trace points are cut back to one full turn, that turn
 * becomes dots on a ring, and the climb deviation decides whether an arrow follows. The three
 * helper functions take plain values and touch no canvas, while DrawThermalAssistant gathers the
 * inputs and paints. Dots and arrow subtract the same rotation, so both turn with the map.
 */
#include "mapscreen/view/ThermalAssistantLayer.h"

#include <algorithm>
#include <cmath>

#include "config/items/MapSym.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/geo/Geodesy.h"
#include "flight/assist/ThermalAssistant.h"
#include "flight/trace/FlightTrace.h"
#include "flight/trace/TracePoint.h"
#include "input/fix/GpsFix.h"
#include "render/canvas/Canvas.h"
#include "render/wind/WindArrows.h"
#include "core/style/ScreenScale.h"

namespace {
constexpr int kThermalAssistantLayerAirplaneSymId = 10;
constexpr size_t kTurnLookBack = 600;  // points: a circle is far shorter
constexpr double kThermalAssistantLayerPi = 3.14159265358979323846;

bool HasClimbAndTrack(const TracePoint& p) { return p.vario != trace::kUnset16 && p.track != trace::kUnsetTrack; }
}  // namespace

// Heading changes are summed as absolute values, so a change of circling direction adds to the
// turn instead of cancelling it. If the points never add up to a full circle, all of them come
// back; a single point comes back alone.
std::vector<TracePoint> LastFullTurn(const std::vector<TracePoint>& points) {
  if (points.empty()) return {};
  size_t first = points.size() - 1;
  double turned = 0;
  for (size_t i = points.size() - 1; i-- > 0;) {
    first = i;
    const TracePoint &a = points[i], &b = points[i + 1];
    // The remainder brings the difference into -pi..pi, so 350 to 10 degrees counts as 20 and not
    // 340. A pair with an unset track adds nothing, but its points stay in the result.
    if (a.track != trace::kUnsetTrack && b.track != trace::kUnsetTrack)
      turned += std::fabs(std::remainder(trace::DecodeTrack(b.track) - trace::DecodeTrack(a.track), 2 * kThermalAssistantLayerPi));
    if (turned > 2 * kThermalAssistantLayerPi) break;
  }
  return {points.begin() + static_cast<std::ptrdiff_t>(first), points.end()};
}

std::vector<SThermalDot> ThermalDots(const std::vector<TracePoint>& turn, plat::POINT centre, int ringRadius,
                                     int maxDot, int baseDot, double rotation) {
  // Starting at 0 means a turn with nothing but sink leaves the scale at 1.0, avoids a division by
  // zero and gives each dot the base radius.
  double largest = 0;
  for (const TracePoint& p : turn)
    if (p.vario != trace::kUnset16) largest = std::max(largest, p.vario / 100.0);
  const double scale = largest > 0 ? maxDot / largest : 1.0;
  // Screen y grows downwards, hence the quarter turn: track 0 on an unrotated map gives the angle
  // -pi/2, cosine 0 and sine -1, which is straight above the centre.
  const double w = rotation + kThermalAssistantLayerPi / 2;
  std::vector<SThermalDot> dots;
  for (const TracePoint& p : turn) {
    if (!HasClimbAndTrack(p)) continue;
    const double climb = p.vario / 100.0, angle = trace::DecodeTrack(p.track) - w;
    SThermalDot dot;
    dot.centre = {centre.x + static_cast<int>(std::lround(ringRadius * std::cos(angle))),
                  centre.y + static_cast<int>(std::lround(ringRadius * std::sin(angle)))};
    // With maxDot 20, baseDot 2 and a largest climb of 4 m/s the scale is 5: a climb of 2 gives 10
    // + 2 = 12, and 4 gives 22, capped at 20. Sink counts as 0 and keeps the base radius.
    dot.radius = std::min(maxDot, static_cast<int>(std::max(0.0, climb) * scale) + baseDot);
    dot.climb = climb;
    dots.push_back(dot);
  }
  return dots;
}

int BestLiftArrowPercent(double deviation) {
  const int percent = std::min(80, static_cast<int>(40 * deviation));
  return percent < 20 ? 0 : percent;
}

void DrawThermalAssistant(CCanvas& canvas, const plat::RECT& view, const CMapPage& page, const CGpsFix& fix,
                          double rotation) {
  const CThermalAssistant::SState state = GetThermalAssistant().GetState();
  if (!state.overlayShown || fix.circleCount <= 0 || !g_settings) return;
  const CMapSym* plane = page.FindSym(kThermalAssistantLayerAirplaneSymId);
  if (!plane) return;
  plat::POINT centre{0, 0};
  plane->GetCenter(centre);
  const int side = std::min(view.right - view.left, view.bottom - view.top);
  const int ring = static_cast<int>(side / 3.5);
  CFlightTrace& trace = GetFlightTrace();
  const int32_t count = trace.GetCount();
  const std::vector<TracePoint> turn =
      LastFullTurn(trace.CopyPoints(std::max<int32_t>(0, count - static_cast<int32_t>(kTurnLookBack)), count - 1));
  // -16384.0 marks an average that is not set; the fill below then compares with 0.
  const double average = trace.GetAverageVario();
  for (const SThermalDot& dot : ThermalDots(turn, centre, ring, side / 16, 2, rotation)) {
    g_settings->polar.ClimbFill(dot.climb, average == -16384.0 ? 0 : average).SelectInto(&canvas);
    canvas.Ellipse(dot.centre.x - dot.radius, dot.centre.y - dot.radius, dot.centre.x + dot.radius,
                   dot.centre.y + dot.radius, true);
  }
  const int percent = BestLiftArrowPercent(state.lastDeviation);
  // The dots are already drawn here, so a weak deviation or an unset best track leaves out the
  // arrow alone.
  if (percent == 0 || state.lastBestTrack == -16384.0) return;
  // Through the aircraft towards the best lift, in the wind arrows' look.
  const double direction = state.lastBestTrack - (rotation + kThermalAssistantLayerPi / 2) + 3 * kThermalAssistantLayerPi / 2;
  const plat::RECT square{centre.x - ring, centre.y - ring, centre.x + ring, centre.y + ring};
  wind::DrawWindArrowScaled(canvas, square, direction, percent, std::max(2, static_cast<int>(ScaleMin(3))));
}
