/*
 * Passes the screen's size and resolution on to the shared screen measurements, converts font
 * heights to points and picks the dialog template for the screen's shape. UpdateScreenKind hands
 * over the size alone, InitScreenMetrics the resolution as well.
 */
#include "core/screen/ScreenMetrics.h"

#include <cmath>

#include "core/text/NumberText.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/screen.h"

namespace {
int32_t Round(double v) { return static_cast<int32_t>(RoundHalfAway(v)); }
}  // namespace

plat::RECT GetScreenRect() {
  return plat::RECT{0, 0, plat::GetSystemMetrics(plat::SM_CXSCREEN), plat::GetSystemMetrics(plat::SM_CYSCREEN)};
}

void InitScreenMetrics() {
  const plat::RECT r = GetScreenRect();
  SetScreenMeasurement(plat::GetScreenConfig().dpi, r.right - r.left, r.bottom - r.top);
}

void UpdateScreenKind() {
  const plat::RECT r = GetScreenRect();
  SetScreenKindFromSize(r.right - r.left, r.bottom - r.top);
}

int32_t GetFontPointSize(const plat::LOGFONTW* font) {
  if (font == nullptr) return 0;
  // Before the metrics are measured there is no resolution to convert with.
  const double dpi = GetVerticalDpi() > 0 ? GetVerticalDpi() : plat::GetScreenConfig().dpi;
  // A negative height is the character height without internal leading: -16 at 96 dpi gives 16 *
  // 72 / 96 = 12 points.
  if (font->lfHeight < 0) return Round(-static_cast<double>(font->lfHeight) * 72.0 / dpi);
  int32_t height = font->lfHeight;
  if (plat::HFONT handle = plat::CreateFontIndirect(font)) {
    plat::HDC dc = plat::CreateCompatibleDC(nullptr);
    plat::HGDIOBJ old = plat::SelectObject(dc, reinterpret_cast<plat::HGDIOBJ>(handle));
    plat::TEXTMETRICW tm{};
    // A positive height includes internal leading, so the font is measured and the leading taken
    // off: a cell of 20 with 4 of leading counts as 16. If measuring fails, the raw height is
    // used.
    if (plat::GetTextMetrics(dc, &tm)) height = tm.tmHeight - tm.tmInternalLeading;
    plat::SelectObject(dc, old);
    plat::DeleteDC(dc);
    plat::DeleteObject(reinterpret_cast<plat::HGDIOBJ>(handle));
  }
  return Round(height * 72.0 / dpi);
}

int32_t SelectDialogTemplate(int32_t portraitId, int32_t landscapeId, int32_t tallId) {
  const int32_t kind = GetScreenKind();
  if (kind == kScreenPortrait) return portraitId;
  const int32_t candidate = kind == kScreenLandscape ? landscapeId : tallId;
  if (candidate == portraitId) return candidate;
  // A layout without a template of its own falls back to the portrait one.
  return plat::FindDialogTemplate(candidate) ? candidate : portraitId;
}
