/*
 * Draws each waypoint style of kLooks into an icon strip of its own and registers the strip with
 * the waypoint symbol table. MakeWaypointSymbolStrips walks the styles, MakeStrip lays out the
 * frames, and DrawShape and DrawRunway paint them. Strips() owns the strips while the table gets
 * only plain pointers, so replacing or freeing a strip has to go with a new registration.
 * MadeAtScale() remembers the scale they were made at, which is how a refresh knows whether to
 * redo them.
 */
#include "mapscreen/symbols/WaypointStrips.h"

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "app/ui/controls/WaypointSymbol.h"
#include "core/style/ScreenScale.h"
#include "render/canvas/IconStrip.h"

namespace {

enum class Shape { kCircle, kTriangle, kSquare, kDiamond, kCross, kBowtie, kHexagon, kTower };

struct SStyleLook {
  Shape shape;
  plat::COLORREF pen;
  plat::COLORREF fill;
  bool runway;  // eight frames with the runway bar
  int radius;   // at the reference screen
};

// Colours are in blue, green, red order, so 0x00A5FF is orange. None may equal kWaypointStripKey,
// or those pixels would show the map instead.
constexpr plat::COLORREF kWaypointStripsBlack = 0x000000, kWaypointStripsWhite = 0xFFFFFF, kMagenta = 0xFF00FF, kBrown = 0x134B8B;
constexpr plat::COLORREF kBlue = 0xC00000, kGreen = 0x008000, kWaypointStripsOrange = 0x00A5FF, kGrey = 0x808080;

// By style code 0 .. 21.
constexpr SStyleLook kLooks[kWaypointSymbols] = {
    {Shape::kCircle, kWaypointStripsBlack, kWaypointStripsWhite, false, 3},      // unknown
    {Shape::kCircle, kWaypointStripsBlack, kWaypointStripsWhite, false, 3},      // waypoint
    {Shape::kTriangle, kBrown, kBrown, false, 4},    // mountain top
    {Shape::kCircle, kMagenta, kWaypointStripsWhite, true, 5},     // grass airfield
    {Shape::kCircle, kWaypointStripsOrange, kWaypointStripsWhite, true, 4},      // outlanding
    {Shape::kCircle, kMagenta, kMagenta, true, 5},   // glider site
    {Shape::kCircle, kWaypointStripsBlack, kMagenta, true, 5},     // solid airfield
    {Shape::kBowtie, kBrown, kBrown, false, 4},      // mountain pass
    {Shape::kTower, kWaypointStripsBlack, kWaypointStripsBlack, false, 4},       // sender
    {Shape::kHexagon, kBlue, kWaypointStripsWhite, false, 4},      // VOR
    {Shape::kCircle, kBlue, kBlue, false, 3},        // NDB
    {Shape::kSquare, kGrey, kWaypointStripsWhite, false, 3},       // cooling tower
    {Shape::kSquare, kBlue, kBlue, false, 3},        // dam
    {Shape::kBowtie, kGrey, kGrey, false, 3},        // tunnel
    {Shape::kSquare, kWaypointStripsBlack, kGrey, false, 3},       // bridge
    {Shape::kSquare, kWaypointStripsBlack, kWaypointStripsOrange, false, 3},     // power plant
    {Shape::kTower, kBrown, kBrown, false, 4},       // castle
    {Shape::kCross, kWaypointStripsBlack, kWaypointStripsBlack, false, 3},       // intersection
    {Shape::kDiamond, kWaypointStripsBlack, kWaypointStripsWhite, false, 3},     // marker
    {Shape::kDiamond, kWaypointStripsBlack, kGreen, false, 4},     // control point
    {Shape::kTriangle, kGreen, kGreen, false, 4},    // paraglider take-off
    {Shape::kCircle, kGreen, kGreen, true, 4},       // paraglider landing
};

constexpr int kTurnedFrames = 8;

std::array<std::unique_ptr<CIconStrip>, kWaypointSymbols>& Strips() {
  static std::array<std::unique_ptr<CIconStrip>, kWaypointSymbols> strips;
  return strips;
}

// The point at distance r, with the angle in radians clockwise from up. For r 4 and pi / 3 that is
// 3 right and 2 up from the centre.
plat::POINT At(int cx, int cy, double r, double angle) {
  return plat::POINT{cx + static_cast<int>(std::lround(r * std::sin(angle))),
                     cy - static_cast<int>(std::lround(r * std::cos(angle)))};
}

void DrawShape(CCanvas& canvas, const SStyleLook& look, int cx, int cy, int r) {
  canvas.SetPenColor(look.pen);
  canvas.SetBrushColor(look.fill);
  canvas.SetPenWidth(ScaleMin(1));
  std::vector<plat::POINT> p;
  switch (look.shape) {
    // Circle and cross paint themselves and return; the other shapes fill p for the polygon call
    // below.
    case Shape::kCircle: canvas.Circle(cx, cy, r, false); return;
    case Shape::kTriangle: p = {{cx, cy - r}, {cx + r, cy + r}, {cx - r, cy + r}}; break;
    case Shape::kSquare: p = {{cx - r, cy - r}, {cx + r, cy - r}, {cx + r, cy + r}, {cx - r, cy + r}}; break;
    case Shape::kDiamond: p = {{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}}; break;
    // The outline passes the centre twice, which makes two triangles, one above and one below,
    // touching at their tips.
    case Shape::kBowtie: p = {{cx - r, cy - r}, {cx + r, cy - r}, {cx, cy}, {cx + r, cy + r}, {cx - r, cy + r}, {cx, cy}}; break;
    case Shape::kHexagon:
      for (int k = 0; k < 6; ++k) p.push_back(At(cx, cy, r, k * std::numbers::pi / 3));
      break;
    case Shape::kTower: p = {{cx, cy - r}, {cx + r / 2, cy + r}, {cx - r / 2, cy + r}}; break;
    case Shape::kCross:
      canvas.MoveTo(cx - r, cy - r);
      canvas.LineTo(cx + r + 1, cy + r + 1);
      canvas.MoveTo(cx - r, cy + r);
      canvas.LineTo(cx + r + 1, cy - r - 1);
      return;
  }
  canvas.Polygon(p.data(), static_cast<int>(p.size()), false, false);
  canvas.FlushPendingFill();
}

void DrawRunway(CCanvas& canvas, int cx, int cy, int r, double direction) {
  canvas.SetPenColor(kWaypointStripsBlack);
  canvas.SetPenWidth(std::max(2, ScaleMin(2)));
  // One pixel beyond the circle's radius at both ends, so the bar sticks out of the circle.
  const plat::POINT a = At(cx, cy, r + 1, direction), b = At(cx, cy, r + 1, direction + std::numbers::pi);
  canvas.MoveTo(a.x, a.y);
  canvas.LineTo(b.x, b.y);
}

std::unique_ptr<CIconStrip> MakeStrip(const SStyleLook& look) {
  const int r = ScaleMin(look.radius);
  // Two pixels of margin on every side leave room for the runway's ends, and the odd size gives a
  // true centre pixel. Radius 5 gives size 15 with the centre at 7; the runway then spans 1 to 13.
  const int size = 2 * (r + 2) + 1;
  const int frames = look.runway ? kTurnedFrames : 1;
  auto strip = std::make_unique<CIconStrip>();
  // Null makes the caller register an empty entry for this style.
  if (!strip->MakeBlank(size, frames, kWaypointStripKey)) return nullptr;
  for (int f = 0; f < frames; ++f) {
    const int cx = f * size + size / 2, cy = size / 2;
    DrawShape(*strip, look, cx, cy, r);
    // Half a turn over eight frames is 22.5 degrees a step: frame 0 points up and frame 4 lies
    // across.
    if (look.runway) DrawRunway(*strip, cx, cy, r, f * std::numbers::pi / frames);
  }
  return strip;
}

int& MadeAtScale() {
  static int scale = 0;  // ScaleMin(100) when made; 0 none
  return scale;
}

}  // namespace

void MakeWaypointSymbolStrips() {
  // Scaling 100 rather than a small radius lets even slight scale changes show in the number.
  MadeAtScale() = ScaleMin(100);
  for (int style = 0; style < kWaypointSymbols; ++style) {
    std::unique_ptr<CIconStrip>& strip = Strips()[static_cast<size_t>(style)];
    strip = MakeStrip(kLooks[style]);
    SetWaypointSymbolStrip(style, strip ? WaypointSymbolStrip{strip.get(), strip->GetWidth(), strip->GetHeight()}
                                        : WaypointSymbolStrip{});
  }
}

void RefreshWaypointSymbolStrips() {
  if (MadeAtScale() != 0 && MadeAtScale() != ScaleMin(100)) MakeWaypointSymbolStrips();
}

void FreeWaypointSymbolStrips() {
  MadeAtScale() = 0;
  for (int style = 0; style < kWaypointSymbols; ++style) {
    // Unregistered before the reset, so the table does not keep a pointer to a freed strip.
    SetWaypointSymbolStrip(style, WaypointSymbolStrip{});
    Strips()[static_cast<size_t>(style)].reset();
  }
}
