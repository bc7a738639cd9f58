/*
 * Converts font heights and widths from the screen scale a profile was saved with to the present
 * one, multiplying each font of the settings and pages by the ratio of the two.
 */
#include "config/profile/ProfileFontScale.h"

#include <algorithm>
#include <cmath>

#include "config/settings/Settings.h"
#include "core/style/FontDesc.h"
#include "core/style/ScreenScale.h"

namespace {

void ScaleFontHeight(CFontDesc& font, double factor) {
  plat::LOGFONTW log{};
  font.GetLogFont(&log);
  if (log.lfHeight == 0) return;
  log.lfHeight = static_cast<int32_t>(std::lround(log.lfHeight * factor));
  // A height of 0 would ask the system for its default size, so a tiny font that rounds to 0
  // becomes -1.
  if (log.lfHeight == 0) log.lfHeight = -1;
  log.lfWidth = static_cast<int32_t>(std::lround(log.lfWidth * factor));
  font.SetLogFont(&log);
}

}  // namespace

int32_t CurrentFontScale() {
  // The smaller axis decides: scales of 1.5 and 1.25 give 125.
  return static_cast<int32_t>(std::lround(100.0 * std::min(GetScreenScaleX(), GetScreenScaleY())));
}

void RescaleProfileFonts(CSettings& settings, int32_t savedScale) {
  const int32_t current = CurrentFontScale();
  if (savedScale <= 0 || current <= 0 || savedScale == current) return;
  const double factor = static_cast<double>(current) / savedScale;
  for (CFontDesc& font : settings.fonts) ScaleFontHeight(font, factor);
  for (int i = 0; i < CSettings::kPageCount; ++i)
    for (CFontDesc& font : settings.GetPage(i).fonts) ScaleFontHeight(font, factor);
}
