#pragma once
// The screen's scale against the 240 x 320 portrait reference screen, as plain
// numbers: what layouts, fonts and settings defaults are sized by. The screen
// layer measures the screen (core/screen/ScreenMetrics.h) and hands it in here.
#include <cstdint>

enum ScreenKind : int32_t { kScreenLandscape = 0, kScreenPortrait = 1, kScreenTallPortrait = 2 };

// The measured screen: its vertical resolution and size in pixels.
void SetScreenMeasurement(int32_t verticalDpi, int width, int height);
// Landscape from the measurement; tall portrait from the current size.
void SetScreenKindFromSize(int width, int height);

int32_t ScaleX(int32_t n);
int32_t ScaleY(int32_t n);
int32_t ScaleMin(int32_t n);
double ScaleXf(double value);
double ScaleYf(double value);
double ScaleMinf(double value);

// Negative character height for a font description of that point size.
int32_t PointsToFontHeight(int32_t points);

int32_t GetVerticalDpi();
bool IsLandscapeScreen();
double GetScreenScaleX();
double GetScreenScaleY();
int32_t GetScreenKind();
// Ready-made small distances: ScaleMin(n) for n = 1..9 (0 outside).
int32_t ScaledPixelsX(int32_t n);
int32_t ScaledPixelsY(int32_t n);
