#pragma once
// The detail page of one waypoint, drawn into a device context: name and
// elevation, distance and bearing, arrival altitudes, the required MacCready
// and glide ratio, runway and radio of landing places, the sun times at the
// point and the description.
#include <string>
#include <vector>

#include "platform/ui/gfx/gdi_types.h"

class CWpItem;

struct SWpDetailPageStyle {
  bool landscape = false;
  bool tall = false;
  bool sunWarning = false;  // the blink state: an implausible sunrise shows "Check UTC offset!"
  int valueFontHeight = 0;  // LOGFONT height of the value font (negative: character height)
};

// Draws the page over rect; returns the y below the last line. Each text drawn
// goes to texts, in drawing order.
int DrawWpDetailPage(plat::HDC dc, const plat::RECT& rect, const CWpItem& wp, const SWpDetailPageStyle& style,
                     std::vector<std::wstring>& texts);
