#pragma once
// Screen metrics against the 240 x 320 portrait reference screen: scale
// factors, scaled pixel sizes, font point/pixel conversions, the screen kind
// and the choice among a screen's portrait, landscape and tall dialog templates.
#include <cstdint>

#include "platform/ui/gfx/gdi_types.h"
#include "platform/os/types.h"

enum ScreenKind : int32_t { kScreenLandscape = 0, kScreenPortrait = 1, kScreenTallPortrait = 2 };

plat::RECT GetScreenRect();
// Measures the screen once at start-up, before any window is laid out.
void InitScreenMetrics();
// Landscape from the start-up measurement; tall portrait from the current size.
void UpdateScreenKind();

int32_t ScaleX(int32_t n);
int32_t ScaleY(int32_t n);
int32_t ScaleMin(int32_t n);
double ScaleXf(double value);
double ScaleYf(double value);
double ScaleMinf(double value);

// Negative character height for a font description of that point size.
int32_t PointsToFontHeight(int32_t points);
// Point size of a font description (0 for null): negative heights convert directly;
// others are measured: the font's text height less its internal leading.
int32_t GetFontPointSize(const plat::LOGFONTW* font);

// The template id to use: portrait, or the landscape / tall variant when that exists.
int32_t SelectDialogTemplate(int32_t portraitId, int32_t landscapeId, int32_t tallId);

int32_t GetVerticalDpi();
bool IsLandscapeScreen();
double GetScreenScaleX();
double GetScreenScaleY();
int32_t GetScreenKind();
// Ready-made small distances: ScaleMin(n) for n = 1..9 (0 outside).
int32_t ScaledPixelsX(int32_t n);
int32_t ScaledPixelsY(int32_t n);
