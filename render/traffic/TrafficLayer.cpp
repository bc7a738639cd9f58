/*
 * Draws a snapshot of traffic targets one by one, each under a shared lock held only while that
 * target is drawn. A target with a bearing gets its track, then a symbol and label if its position
 * is in view; one without gets a ring around the own position. The symbol comes from a registered
 * outline source when it has a shape for the target, else from the built-in arrow. Colour and
 * staleness are decided here in either case, so both kinds of symbol follow the same rules.
 */
#include "render/traffic/TrafficLayer.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "config/mappage/MapPage.h"
#include "core/geo/UnitConverter.h"
#include "core/objects/ItfArray.h"
#include "flight/traffic/RadarEnum.h"
#include "flight/traffic/Rp.h"
#include "flight/traffic/RpIds.h"
#include "render/canvas/Canvas.h"
#include "render/projection/Projection.h"

namespace traffic_layer {
namespace {
constexpr double kStaleRangeM = 3000.0;
constexpr double kTwoPi = 6.283185307179586;
constexpr int kRingDots = 36;
constexpr int kSymbolPx = 9;
constexpr uint32_t kLockMs = 100;
constexpr double kLabelAngle = kTwoPi / 6;

// Caller colours are 0xTTBBGGRR: a COLORREF is opaque as it is.
uint32_t Opaque(plat::COLORREF colour) { return colour & 0x00FFFFFF; }
// The transparency byte at its largest, so the brush leaves the inside of the shape unpainted.
constexpr uint32_t kInvisible = 0xFF000000u;

bool Inside(const plat::RECT& r, int x, int y) { return x > r.left && x < r.right && y > r.top && y < r.bottom; }

// Screen y grows downwards, so a positive turn is clockwise: at size 1 and a quarter turn the tip
// moves from (0, -10.8) to (10.8, 0), pointing right. A stale target keeps the shape but shows
// only a grey outline.
void DrawSymbol(CCanvas& canvas, int x, int y, double turn, double size, plat::COLORREF fill, bool stale) {
  // An arrow pointing along the track: tip, right wing, tail notch, left wing.
  const double shape[4][2] = {{0, -1.2}, {0.9, 0.9}, {0, 0.4}, {-0.9, 0.9}};
  plat::POINT points[4];
  const double c = std::cos(turn), s = std::sin(turn), r = kSymbolPx * size;
  for (int i = 0; i < 4; ++i) {
    const double px = shape[i][0] * r, py = shape[i][1] * r;
    points[i] = {static_cast<int32_t>(std::lround(x + px * c - py * s)),
                 static_cast<int32_t>(std::lround(y + px * s + py * c))};
  }
  canvas.SetPenWidth(1);
  canvas.SetPenColor(Opaque(stale ? kStaleColour : 0));
  canvas.SetBrushColor(stale ? kInvisible : Opaque(fill));
  canvas.Polygon(points, 4, false, false);
}

// The dots start at the top and go clockwise every 10 degrees; their number is fixed, so they
// spread apart as the radius grows.
void DrawRing(CCanvas& canvas, const plat::POINT& centre, double radius) {
  canvas.SetPenColor(Opaque(kRingColour));
  canvas.SetBrushColor(Opaque(kRingColour));
  for (int i = 0; i < kRingDots; ++i) {
    const double a = i * kTwoPi / kRingDots;
    canvas.Circle(static_cast<int>(std::lround(centre.x + radius * std::sin(a))),
                  static_cast<int>(std::lround(centre.y - radius * std::cos(a))), 2, false);
  }
}

// The track is drawn whole when at least one of its points lies inside the view, otherwise not at
// all. It takes two points to make a line.
void DrawTrack(CCanvas& canvas, const CProjection& projection, const plat::RECT& view, const CRp& target) {
  SRpTrackPoint points[CRpTrack::kCapacity];
  const int n = target.trackHistory.CopyNewestFirst(points, CRpTrack::kCapacity);
  if (n < 2) return;
  std::vector<plat::POINT> line(static_cast<size_t>(n));
  bool anyInside = false;
  for (int i = 0; i < n; ++i) {
    projection.WorldToScreen(points[i].longitude, points[i].latitude, &line[i].x, &line[i].y);
    anyInside = anyInside || Inside(view, line[i].x, line[i].y);
  }
  if (!anyInside) return;
  canvas.SetPenWidth(1);
  canvas.SetPenColor(Opaque(0));
  canvas.Polyline(line.data(), n, false, true, false);
}

// Without a unit converter the text is empty. An unset relative height or climb leaves out its own
// part.
std::wstring LabelHeight(const CRp& target, bool relative, double climb) {
  std::wstring text;
  CUnitConverter* units = g_activeUnits;
  if (!units) return text;
  if (relative && target.relativeVertical != CRp::kUnsetInt) units->FormatAltitude(text, L"%+.0f", target.relativeVertical, true);
  else if (!relative) target.GetColumnText(text, 3, 0);
  if (climb != rp::kUnset) {
    std::wstring vario;
    units->FormatVario(vario, climb, true);
    text += L", " + vario;
  }
  return text;
}

// Two lines to the right of the point, the name above y and the height below it: at (100, 200),
// with texts 40 and 52 wide and 12 high, the box spans 108 to 164 and 188 to 212. The name appears
// only for class N when it differs from the code, cut to 12 characters; an empty name still keeps
// its line.
void DrawLabel(CCanvas& canvas, int x, int y, const CRp& target, const CMapPage& page, double climb) {
  std::wstring name;
  if (target.idClass == L'N' && !rp::SameId(target.GetName(), target.GetCode())) name = target.GetName().substr(0, 12);
  const std::wstring height = LabelHeight(target, page.relativeAltitude, climb);
  canvas.SetFont(&page.fonts[kFontRadar]);
  plat::SIZE a{0, 0}, b{0, 0};
  canvas.GetTextExtent(&a, name.c_str());
  canvas.GetTextExtent(&b, height.c_str());
  const int width = std::max(a.cx, b.cx) + 4, lineHeight = std::max(a.cy, b.cy);
  // Only the margin is left, so both texts are empty and no box is drawn.
  if (width <= 4) return;
  const plat::RECT box{x + 8, y - lineHeight, x + 8 + width, y + lineHeight};
  canvas.FillRectTransparent(box, 0xFFFFFF, page.radarLabelsAlpha);
  canvas.SetTextColor(0);
  canvas.TextOut(box.left + 2, box.top, 0, nullptr, name.c_str(), 0);
  canvas.TextOut(box.left + 2, box.top + lineHeight, 0, nullptr, height.c_str(), 0);
}
}  // namespace

// Alarm levels above 3 take the colour of 3. Without an alarm, an unknown relative height counts
// as not above.
plat::COLORREF SymbolColour(const CRp& target) {
  if (target.alarm > 0) return kAlarmColours[target.alarm > 3 ? 3 : target.alarm];
  return target.relativeVertical != CRp::kUnsetInt && target.relativeVertical > 0 ? kAboveColour : kBelowColour;
}

// An unknown distance or fix time gives false, as does a target beyond the range, so those are
// drawn as current. The report's age and its limit are both in days, and reaching the limit is
// enough.
bool IsStale(const CRp& target, double fixTime) {
  if (target.distance == rp::kUnset || target.distance > kStaleRangeM) return false;
  if (rp::IsNetworkAircraftType(target.aircraftType) || fixTime == rp::kUnset) return false;
  return fixTime - target.lastUpdateTime >= target.ageLimit;
}
}  // namespace traffic_layer

namespace {
// Holds the pointer without owning it: a registered source has to outlive its use by the drawing.
std::atomic<ITrafficSymbolSource*> g_symbolSource{nullptr};
}  // namespace

void SetTrafficSymbolSource(ITrafficSymbolSource* source) { g_symbolSource.store(source); }

void DrawTrafficSymbol(CCanvas& canvas, const CMapPage& page, const CRp& target, plat::POINT at, double turn,
                       double size, plat::COLORREF fill, bool stale) {
  // Loaded once, so the pointer tested is the one called even if another is registered meanwhile.
  ITrafficSymbolSource* outlines = g_symbolSource.load();
  if (!outlines || !outlines->DrawSymbol(canvas, page, target, at, turn, size, fill, stale))
    traffic_layer::DrawSymbol(canvas, at.x, at.y, turn, size, fill, stale);
}

void DrawTrafficLayer(CCanvas& canvas, const plat::RECT& view, const CProjection& projection, CRadarEnum& targets,
                      const STrafficView& s) {
  using namespace traffic_layer;
  if (!s.page || targets.GetCount() == 0) return;
  // Targets drawn later cover earlier ones; small maps keep the snapshot's order.
  if (s.mainMap) targets.Sort(CRadarEnum::kByDistance, false, s.selected);
  const CMapPage& page = *s.page;
  // A page size of 0 or less counts as 1; a page size of 1.5 on a small map gives 1.05.
  const double size = (page.kestraSymSize > 0 ? page.kestraSymSize : 1.0) * (s.mainMap ? 1.0 : 0.7);
  const bool tracks = s.mainMap && page.showRadarTrack;
  const bool labels = s.mainMap && page.showRadarLabels;
  plat::POINT own{};
  projection.WorldToScreen(s.ownLongitude, s.ownLatitude, &own.x, &own.y);
  const double metresPerPixel = projection.GetMetresPerPixel();
  for (int32_t i = 0; i < targets.GetCount(); ++i) {
    // Null means there is no locked object to draw or give back, so the loop moves on without the
    // unlock and release below.
    auto* target = static_cast<CRp*>(targets.GetAt(i, ITF_LOCK_SHARED, kLockMs));
    if (!target) continue;
    const bool shown = target == s.selected || !s.buddiesOnly || (target->buddy == L'Y' && target->HasBearing());
    if (shown && target->lastUpdateTime != rp::kUnset) {
      if (!target->HasBearing()) {
        if (metresPerPixel > 1e-8 && target->relativeNorth > 0) {
          // With no bearing, relativeNorth serves as the distance: 500 m at 10 m per pixel gives a
          // radius of 50, and the label lands 43 right of and 25 above the own position.
          const double radius = target->relativeNorth / metresPerPixel;
          DrawRing(canvas, own, radius);
          // The label sits on the ring at 60 degrees.
          if (labels)
            DrawLabel(canvas, static_cast<int>(std::lround(own.x + radius * std::sin(kLabelAngle))),
                      static_cast<int>(std::lround(own.y - radius * std::cos(kLabelAngle))), *target, page,
                      rp::kUnset);
        }
      } else {
        const double climb = target->GetClimbRate(15);
        // Comes before the symbol's view test, so the track of a target outside the view can still
        // show, and lies under the symbol.
        if (tracks) DrawTrack(canvas, projection, view, *target);
        int x = 0, y = 0;
        projection.WorldToScreen(target->longitude, target->latitude, &x, &y);
        if (Inside(view, x, y)) {
          // The track is measured from north, so the map's rotation is taken off: 0.5 on a map
          // turned by 1.0 gives -0.5, brought to about 5.78. An unknown track points up the
          // screen.
          double turn = target->track != rp::kUnset ? target->track - projection.GetRotation() : 0.0;
          if (turn < 0) turn += 2 * 3.141592653589793;
          const plat::COLORREF fill = SymbolColour(*target);
          const bool stale = IsStale(*target, s.fixTime);
          DrawTrafficSymbol(canvas, page, *target, {x, y}, turn, size, fill, stale);
          if (labels) DrawLabel(canvas, x, y, *target, page, climb);
        }
      }
    }
    // The lock is given back while the reference is still held.
    target->Unlock(ITF_LOCK_SHARED);
    target->Release();
  }
}
