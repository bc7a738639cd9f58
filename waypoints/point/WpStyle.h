#pragma once
// The waypoint style codes: what kind of place a point is, whether a glider can
// land there and whether it is an airfield. Display texts are translated by id.
#include <cstdint>
#include <string>

enum WpStyle : int32_t {
  kStyleUnknown = 0,
  kStyleWaypoint = 1,
  kStyleMountainTop = 2,
  kStyleGrassAirfield = 3,
  kStyleOutlanding = 4,
  kStyleGliderSite = 5,
  kStyleSolidAirfield = 6,
  kStyleMountainPass = 7,
  kStyleSender = 8,
  kStyleVor = 9,
  kStyleNdb = 10,
  kStyleCoolingTower = 11,
  kStyleDam = 12,
  kStyleTunnel = 13,
  kStyleBridge = 14,
  kStylePowerPlant = 15,
  kStyleCastle = 16,
  kStyleIntersection = 17,
  kStyleMarker = 18,
  kStyleControlPoint = 19,
  kStyleTakeoffPg = 20,
  kStyleLandingPg = 21,
  kStyleCount = 22,
};

inline constexpr int32_t kStyleTextIdBase = 45451;

inline bool IsLandableStyle(int32_t style) { return style >= kStyleGrassAirfield && style <= kStyleSolidAirfield; }
inline bool IsAirfieldStyle(int32_t style) {
  return style == kStyleGrassAirfield || style == kStyleGliderSite || style == kStyleSolidAirfield;
}

// The English text of a style; "Unknown" for codes outside the table.
const wchar_t* GetStyleEnglishText(int32_t style);
// The translated text (text id 45451 + code).
std::wstring GetStyleText(int32_t style);
