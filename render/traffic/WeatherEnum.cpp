/*
 * Draws the stations of a snapshot, holding a shared lock on each only while it is on its way to
 * the canvas. The station's position decides whether anything is drawn; its wind direction decides
 * only about the arrow, so a station without one still gets its label. The page set beforehand
 * supplies font and transparency, and without it nothing is drawn.
 */
#include "render/traffic/WeatherEnum.h"


#include "config/mappage/MapPage.h"
#include "core/geo/UnitConverter.h"
#include "flight/traffic/WeatherContainer.h"
#include "render/canvas/Canvas.h"
#include "render/projection/Projection.h"
#include "render/wind/WindArrows.h"

namespace {
constexpr uint32_t kLockMs = 100;
constexpr int kPenWidth = 2;
constexpr plat::COLORREF kLabelBox = 0xFFFFFF;

bool Inside(const plat::RECT& r, int x, int y) { return x > r.left && x < r.right && y > r.top && y < r.bottom; }

// An unset value or a missing unit converter gives the dashes, without the lower-bound mark.
std::wstring WindText(double ms, bool atLeast) {
  CUnitConverter* units = g_activeUnits;
  if (ms == CWeatherInfo::kUnset || !units) return L"---";
  std::wstring text;
  units->FormatWind(text, L"%.0f", ms, false);
  return atLeast ? L">" + text : text;
}

// Centres the text on x. The right edge is counted from the left one, so odd widths lose no pixel:
// x = 100 and a width of 41 give a box from 78 to 123 with the text from 80 to 121.
void DrawLabel(CCanvas& canvas, const CMapPage& page, int x, int top, const std::wstring& text) {
  canvas.SetFont(&page.fonts[kFontRadar]);
  plat::SIZE size{0, 0};
  canvas.GetTextExtent(&size, text.c_str());
  const plat::RECT box{x - size.cx / 2 - 2, top, x - size.cx / 2 + size.cx + 2, top + size.cy};
  canvas.FillRectTransparent(box, kLabelBox, page.radarLabelsAlpha);
  canvas.SetTextColor(0);
  canvas.TextOut(box.left + 2, box.top, 0, nullptr, text.c_str(), 0);
}

void DrawStation(CCanvas& canvas, const CMapPage& page, const CProjection& projection, const plat::RECT& view,
                 const CWeatherInfo& station) {
  if (station.latitude == CWeatherInfo::kUnset || station.longitude == CWeatherInfo::kUnset) return;
  int32_t x = 0, y = 0;
  projection.WorldToScreen(station.longitude, station.latitude, &x, &y);
  if (!Inside(view, x, y)) return;
  const int half = CWeatherEnum::kArrowSize / 2;
  if (station.windDirection != CWeatherInfo::kUnset) {
    // The arrow lies on the map as the wind blows over it, whatever way the map is turned.
    const plat::RECT square{x - half, y - half, x + half, y + half};
    wind::DrawWindArrowScaled(canvas, square, station.windDirection - projection.GetRotation(), 100, kPenWidth);
  }
  // With the 30-pixel arrow the label starts 16 pixels below the station, whether or not an arrow
  // was drawn.
  DrawLabel(canvas, page, x, y + half + 1, weather_layer::Label(station));
}
}  // namespace

namespace weather_layer {
std::wstring Label(const CWeatherInfo& station) {
  return WindText(station.windSpeed, station.speedAtLeast) + L"|" + WindText(station.gust, station.gustAtLeast);
}
}  // namespace weather_layer

void CWeatherEnum::Draw(CCanvas& canvas, const plat::RECT& view, const CProjection& projection) {
  if (!m_page) return;
  for (int32_t i = 0; i < GetCount(); ++i) {
    // A station being reported is skipped for this frame rather than waited for.
    auto* station = static_cast<CWeatherInfo*>(GetAt(i, ITF_LOCK_SHARED, kLockMs));
    // No lock was obtained, so there is nothing to unlock or release.
    if (!station) continue;
    DrawStation(canvas, *m_page, projection, view, *station);
    station->Unlock(ITF_LOCK_SHARED);
    station->Release();
  }
}
