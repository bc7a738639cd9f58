/*
 * Maps style codes to English or translated texts, treating a code outside the table as unknown.
 */
#include "waypoints/point/WpStyle.h"

#include "core/locale/Localization.h"

namespace {

// Indexed by style code, so the order must follow WpStyle.
const wchar_t* const kStyleTexts[kStyleCount] = {
    L"Unknown",      L"Waypoint",      L"Mountain top",  L"Grass airfield", L"Outlanding",   L"Glider site",
    L"Solid airfield", L"Mountain pass", L"Sender",      L"Vor",            L"Ndb",          L"Cooling tower",
    L"Dam",          L"Tunnel",        L"Bridge",        L"Power plant",    L"Castle",       L"Intersection",
    L"Marker",       L"Control point", L"Takeoff (PG)",  L"Landing (PG)",
};

}  // namespace

const wchar_t* GetStyleEnglishText(int32_t style) {
  return style >= 0 && style < kStyleCount ? kStyleTexts[style] : kStyleTexts[kStyleUnknown];
}

std::wstring GetStyleText(int32_t style) {
  // Corrected before use, because the code selects both the text id and the English text: style 3
  // gives id 45454.
  if (style < 0 || style >= kStyleCount) style = kStyleUnknown;
  std::wstring out;
  Translate(out, kStyleTextIdBase + style, kStyleTexts[style]);
  return out;
}
