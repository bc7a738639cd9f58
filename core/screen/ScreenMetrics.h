#pragma once
// Screen metrics against the 240 x 320 portrait reference screen: the screen
// measured on the window layer into the plain scale numbers (core/style/),
// font point sizes measured by drawing, and the choice among a screen's
// portrait, landscape and tall dialog templates.
#include <cstdint>

#include "core/style/ScreenScale.h"
#include "platform/ui/gfx/gdi_types.h"

plat::RECT GetScreenRect();
// Measures the screen once at start-up, before any window is laid out.
void InitScreenMetrics();
// Landscape from the start-up measurement; tall portrait from the current size.
void UpdateScreenKind();

// Point size of a font description (0 for null): negative heights convert directly;
// others are measured: the font's text height less its internal leading.
int32_t GetFontPointSize(const plat::LOGFONTW* font);

// The template id to use: portrait, or the landscape / tall variant when that exists.
int32_t SelectDialogTemplate(int32_t portraitId, int32_t landscapeId, int32_t tallId);
