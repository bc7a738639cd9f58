#pragma once
// The screen pixel format every canvas surface and screen-format picture uses:
// probed once from the display; screens deeper than 16 bits are driven in RGB 565.
#include <cstdint>

struct SDL_Surface;

struct ScreenFormat {
  int bitsPerPixel = 16;
  uint32_t red = 0xF800, green = 0x07E0, blue = 0x001F;
};

// Probed on first use; safe when two threads ask at once. The first use also
// makes the screen's one pixel-format object that every canvas surface shares:
// start-up asks once before any thread draws.
const ScreenFormat& GetScreenFormatRecord();
int GetScreenBitsPerPixel();
void GetScreenFormat(int* bitsPerPixel, uint32_t* red, uint32_t* green, uint32_t* blue, uint32_t* alpha);

// A new surface in the screen format, or null.
SDL_Surface* CreateScreenSurface(int width, int height);
// A screen-format surface over caller memory, null when the memory is shorter
// than pitch x height.
SDL_Surface* CreateScreenSurfaceFrom(int width, int height, void* pixels, uint32_t length);
// True when the surface's pixel format is the screen's (or the screen's has no SDL code).
bool IsScreenFormat(const SDL_Surface* surface, uint32_t* formatCode);

uint16_t PackRgb565(int red, int green, int blue);
uint16_t UnpackRgb565(uint16_t pixel, uint8_t* red, uint8_t* green, uint8_t* blue);
