#include "core/screen/ScreenMetrics.h"

#include <algorithm>
#include <cmath>

#include "core/text/NumberText.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/gfx/gdi.h"

namespace {

constexpr int kReferenceShort = 240;
constexpr int kReferenceLong = 320;

struct Metrics {
  int32_t verticalDpi = 0;
  bool landscape = false;
  double scaleX = 1.0;
  double scaleY = 1.0;
  int32_t kind = kScreenPortrait;
  int32_t pixelsX[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  int32_t pixelsY[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
};

Metrics g_metrics;

int32_t Round(double v) { return static_cast<int32_t>(RoundHalfAway(v)); }

}  // namespace

plat::RECT GetScreenRect() {
  return plat::RECT{0, 0, plat::GetSystemMetrics(plat::SM_CXSCREEN), plat::GetSystemMetrics(plat::SM_CYSCREEN)};
}

void InitScreenMetrics() {
  g_metrics.verticalDpi = plat::GetScreenConfig().dpi;
  const plat::RECT r = GetScreenRect();
  const int width = std::abs(r.right - r.left);
  const int height = std::abs(r.bottom - r.top);
  g_metrics.landscape = height < width;
  const int refWidth = g_metrics.landscape ? kReferenceLong : kReferenceShort;
  const int refHeight = g_metrics.landscape ? kReferenceShort : kReferenceLong;
  g_metrics.scaleX = static_cast<double>(width) / refWidth;
  g_metrics.scaleY = width == height ? g_metrics.scaleX : static_cast<double>(height) / refHeight;
  for (int n = 1; n <= 9; ++n) {
    g_metrics.pixelsX[n - 1] = ScaleMin(n);
    g_metrics.pixelsY[n - 1] = ScaleMin(n);
  }
  // The kind follows the measurement at once: templates are chosen from it.
  UpdateScreenKind();
}

void UpdateScreenKind() {
  if (g_metrics.landscape) {
    g_metrics.kind = kScreenLandscape;
    return;
  }
  const plat::RECT r = GetScreenRect();
  const double width = std::abs(r.right - r.left);
  const double height = std::abs(r.bottom - r.top);
  g_metrics.kind = width > 0 && height / width > 14.0 / 9.0 ? kScreenTallPortrait : kScreenPortrait;
}

int32_t ScaleX(int32_t n) { return Round(n * g_metrics.scaleX); }
int32_t ScaleY(int32_t n) { return Round(n * g_metrics.scaleY); }
int32_t ScaleMin(int32_t n) { return Round(n * std::min(g_metrics.scaleX, g_metrics.scaleY)); }
double ScaleXf(double value) { return value * g_metrics.scaleX; }
double ScaleYf(double value) { return value * g_metrics.scaleY; }
double ScaleMinf(double value) { return value * std::min(g_metrics.scaleX, g_metrics.scaleY); }

int32_t PointsToFontHeight(int32_t points) {
  return Round(-(static_cast<double>(points) * g_metrics.verticalDpi) / 72.0);
}

int32_t GetFontPointSize(const plat::LOGFONTW* font) {
  if (font == nullptr) return 0;
  // Before the metrics are measured there is no resolution to convert with.
  const double dpi = g_metrics.verticalDpi > 0 ? g_metrics.verticalDpi : plat::GetScreenConfig().dpi;
  if (font->lfHeight < 0) return Round(-static_cast<double>(font->lfHeight) * 72.0 / dpi);
  int32_t height = font->lfHeight;
  if (plat::HFONT handle = plat::CreateFontIndirect(font)) {
    plat::HDC dc = plat::CreateCompatibleDC(nullptr);
    plat::HGDIOBJ old = plat::SelectObject(dc, reinterpret_cast<plat::HGDIOBJ>(handle));
    plat::TEXTMETRICW tm{};
    if (plat::GetTextMetrics(dc, &tm)) height = tm.tmHeight - tm.tmInternalLeading;
    plat::SelectObject(dc, old);
    plat::DeleteDC(dc);
    plat::DeleteObject(reinterpret_cast<plat::HGDIOBJ>(handle));
  }
  return Round(height * 72.0 / dpi);
}

int32_t SelectDialogTemplate(int32_t portraitId, int32_t landscapeId, int32_t tallId) {
  if (g_metrics.kind == kScreenPortrait) return portraitId;
  const int32_t candidate = g_metrics.kind == kScreenLandscape ? landscapeId : tallId;
  if (candidate == portraitId) return candidate;
  return plat::FindDialogTemplate(candidate) ? candidate : portraitId;
}

int32_t GetVerticalDpi() { return g_metrics.verticalDpi; }
bool IsLandscapeScreen() { return g_metrics.landscape; }
double GetScreenScaleX() { return g_metrics.scaleX; }
double GetScreenScaleY() { return g_metrics.scaleY; }
int32_t GetScreenKind() { return g_metrics.kind; }
int32_t ScaledPixelsX(int32_t n) { return n >= 1 && n <= 9 ? g_metrics.pixelsX[n - 1] : 0; }
int32_t ScaledPixelsY(int32_t n) { return n >= 1 && n <= 9 ? g_metrics.pixelsY[n - 1] : 0; }
