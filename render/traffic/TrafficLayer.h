#pragma once
// The traffic layer of the moving map: a symbol per target turned along its
// track and coloured by its alarm level and height, its track, a label with
// name, height and climb, and a ring of dots at the reported distance for a
// target the device gives no direction for.
#include <cstdint>

#include "platform/os/types.h"

class CCanvas;
class CMapPage;
class CProjection;
class CRadarEnum;
class CRp;

struct STrafficView {
  const CMapPage* page = nullptr;  // the page's traffic settings and font
  double fixTime = -16384.0;       // days: the view's newest fix
  double ownLongitude = 0;         // radians
  double ownLatitude = 0;
  const CRp* selected = nullptr;   // always drawn, and drawn last
  bool mainMap = true;             // tracks and labels only there; small maps draw smaller symbols
  bool buddiesOnly = false;        // far zoom: only buddies with a direction
};

namespace traffic_layer {
// Fill colours (COLORREF) of the symbols.
inline constexpr plat::COLORREF kAlarmColours[4] = {0, 0x00FFFF, 0x0080FF, 0x0000FF};  // -, yellow, orange, red
inline constexpr plat::COLORREF kAboveColour = 0xC80000;  // blue: above the own aircraft
inline constexpr plat::COLORREF kBelowColour = 0x008C00;  // green: level or below
inline constexpr plat::COLORREF kStaleColour = 0x808080;  // outline of a symbol no longer current
inline constexpr plat::COLORREF kRingColour = 0x000000;
// The symbol's fill colour for a target: its alarm, else above or below.
plat::COLORREF SymbolColour(const CRp& target);
// Drawn as not current: near, a device target, its report older than its age limit.
bool IsStale(const CRp& target, double fixTime);
}  // namespace traffic_layer

// The outline of a target's aircraft type, which the map screen gives; the
// layer chooses the fill (alarm or height) and whether it is current.
class ITrafficSymbolSource {
 public:
  virtual ~ITrafficSymbolSource() = default;
  // Draws the target's outline centred at (x, y), turned by turn (radians,
  // screen), size times its normal size; false when its type has none, and
  // the layer then draws its arrow.
  virtual bool DrawSymbol(CCanvas& canvas, const CMapPage& page, const CRp& target, plat::POINT at, double turn,
                          double size, plat::COLORREF fill, bool stale) = 0;
};
// Start-up registers the map screen's; null: the layer's own arrows.
void SetTrafficSymbolSource(ITrafficSymbolSource* source);

// One target's symbol at a point as the layer draws it: the registered
// outline, else the layer's arrow.
void DrawTrafficSymbol(CCanvas& canvas, const CMapPage& page, const CRp& target, plat::POINT at, double turn,
                       double size, plat::COLORREF fill, bool stale);

// Sorts the snapshot by distance (farthest first, the selected target last)
// and draws it.
void DrawTrafficLayer(CCanvas& canvas, const plat::RECT& view, const CProjection& projection, CRadarEnum& targets,
                      const STrafficView& settings);
