#pragma once
// Font heights in a profile are pixels of the screen it was saved on: the
// profile keeps that screen's scale ("FontScale", percent of the small
// reference screen's), and a profile started on another screen has its fonts
// grown or shrunk to it. A profile without the key keeps its fonts as they are.
#include <cstdint>

class CSettings;

// This screen's scale, in percent.
int32_t CurrentFontScale();
// The settings' and every page's fonts made for a screen of savedScale made
// for this one; nothing changes when either scale is unknown or they agree.
void RescaleProfileFonts(CSettings& settings, int32_t savedScale);
