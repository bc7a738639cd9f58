#pragma once
// The built-in terrain palettes: entry 0 the shadow colour, entry 1 the
// highlight colour (their values: divisor << 8 | largest blend weight), the
// rest elevation stops in metres, ascending.
#include <cstdint>

struct PaletteEntry {
  uint16_t value;
  uint8_t red, green, blue;
};

struct TerrainPalette {
  const PaletteEntry* entries;
  int count;
};

// The palette of a colour scheme ("CurrentScheme"); unknown schemes get the default.
TerrainPalette GetTerrainPaletteOf(int scheme);
