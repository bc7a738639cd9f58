/*
 * Colours a surface in two passes. SelectElevationColour first lets shapes be drawn with the
 * elevation as their pixel value; ApplyTerrainColours then replaces each code by a table entry
 * chosen by elevation and shade. SetScheme leaves the old table in place, and the next
 * ApplyTerrainColours sees that it was built for another scheme and rebuilds it. The lock is held
 * just to copy or swap state, while the table is computed and read outside it.
 */
#include "render/terrain/TerrainColours.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "render/canvas/Canvas.h"

void CTerrainColours::SetScheme(int scheme) {
  const TerrainPalette palette = GetTerrainPaletteOf(scheme);
  std::lock_guard<std::mutex> lock(m_tableLock);
  m_scheme = scheme;
  m_palette = palette;
  // Spreads the palette's top elevation over 127 steps: 5000 gives 39.
  m_step = palette.entries[palette.count - 1].value / 127;
}

// Copies palette, number and step under one lock, so a caller never mixes two schemes.
CTerrainColours::Scheme CTerrainColours::CurrentScheme() const {
  std::lock_guard<std::mutex> lock(m_tableLock);
  return Scheme{m_palette, m_scheme, m_step};
}

int CTerrainColours::GetScheme() const { return CurrentScheme().value; }
int CTerrainColours::GetStep() const { return CurrentScheme().step; }
int CTerrainColours::GetEntryCount() const { return CurrentScheme().palette.count; }

void CTerrainColours::GetElevationColour(int elevation, uint8_t* red, uint8_t* green, uint8_t* blue) const {
  ColourOf(CurrentScheme().palette, elevation, red, green, blue);
}

void CTerrainColours::ApplyShade(int shade, uint8_t* red, uint8_t* green, uint8_t* blue) const {
  Shade(CurrentScheme().palette, shade, red, green, blue);
}

void CTerrainColours::ColourOf(const TerrainPalette& palette, int elevation, uint8_t* red, uint8_t* green,
                               uint8_t* blue) {
  // Entries 0 and 1 hold the shading colours used by Shade; the elevation stops start at 2 and
  // must ascend. Outside the stops the nearest end colour applies. Between stops at 0 and 100,
  // elevation 25 gives t = 0.25, three parts of the lower colour to one of the upper.
  const PaletteEntry* stops = palette.entries + 2;
  const int n = palette.count - 2;
  const PaletteEntry* pick = elevation < stops[0].value ? &stops[0] : &stops[n - 1];
  for (int k = 1; k < n && elevation >= stops[0].value; ++k) {
    if (stops[k].value < elevation) continue;
    const PaletteEntry &a = stops[k - 1], &b = stops[k];
    const double t = double(elevation - a.value) / (b.value - a.value);
    *red = static_cast<uint8_t>(a.red * (1 - t) + b.red * t);
    *green = static_cast<uint8_t>(a.green * (1 - t) + b.green * t);
    *blue = static_cast<uint8_t>(a.blue * (1 - t) + b.blue * t);
    return;
  }
  *red = pick->red;
  *green = pick->green;
  *blue = pick->blue;
}

void CTerrainColours::Shade(const TerrainPalette& palette, int shade, uint8_t* red, uint8_t* green, uint8_t* blue) {
  if (shade == 0) return;
  // Negative shades mix towards entry 0, positive ones towards entry 1. The value of such an entry
  // packs two numbers: the low byte caps the mix, the rest divides the strength. With 0x0480,
  // shade 2 gives 510 / 4 = 127 of 256, and shade 3 gives 191, capped to 128.
  const PaletteEntry& side = palette.entries[shade < 0 ? 0 : 1];
  // Below 256 the divisor would be zero; that side then has no shading.
  if (side.value < 256) return;
  const int c = std::min<int>(side.value & 0xFF, (255 * (shade < 0 ? -shade : shade)) / (side.value >> 8));
  auto mix = [c](int towards, uint8_t* x) { *x = static_cast<uint8_t>((towards * c + *x * (256 - c)) >> 8); };
  mix(side.red, red);
  mix(side.green, green);
  mix(side.blue, blue);
}

void CTerrainColours::BuildTerrainColourTable(const SDL_PixelFormat* format) {
  const Scheme scheme = CurrentScheme();
  auto table = std::make_shared<Table>(128 * 128);
  for (int e = 0; e < 128; ++e) {
    uint8_t r, g, b;
    ColourOf(scheme.palette, e * scheme.step, &r, &g, &b);
    for (int s = 0; s < 128; ++s) {
      uint8_t sr = r, sg = g, sb = b;
      // Row 64 is shade 0, the plain elevation colour.
      Shade(scheme.palette, s - 64, &sr, &sg, &sb);
      (*table)[e + 128 * s] = static_cast<uint16_t>(SDL_MapRGB(format, sr, sg, sb));
    }
  }
  std::lock_guard<std::mutex> lock(m_tableLock);
  m_table = std::move(table);
  // Records the scheme copied at the start: if SetScheme ran during the build, the numbers differ
  // and the next colouring rebuilds.
  m_builtFor = scheme.value;
}

void CTerrainColours::FreeTerrainColourTable() {
  std::lock_guard<std::mutex> lock(m_tableLock);
  // A reader that already holds the shared pointer keeps its table alive.
  m_table.reset();
  m_builtFor = kStale;
}

std::shared_ptr<const CTerrainColours::Table> CTerrainColours::CurrentTable(int* builtFor) const {
  std::lock_guard<std::mutex> lock(m_tableLock);
  *builtFor = m_builtFor;
  return m_table;
}

int CTerrainColours::ApplyTerrainColours(CCanvas& canvas, const uint8_t* shades, plat::COLORREF backgroundColour) {
  SDL_Surface* s = canvas.GetSurface();
  if (!s || s->format->BytesPerPixel != 2) return 0;
  int builtFor = kStale;
  std::shared_ptr<const Table> table = CurrentTable(&builtFor);
  const Scheme scheme = CurrentScheme();
  if (!table || builtFor != scheme.value) {
    BuildTerrainColourTable(s->format);
    table = CurrentTable(&builtFor);
  }
  // Another thread may have freed the table between the build and the second fetch.
  if (!table) return 0;
  const uint16_t background =
      static_cast<uint16_t>(SDL_MapRGB(s->format, plat::GetRValue(backgroundColour), plat::GetGValue(backgroundColour),
                                       plat::GetBValue(backgroundColour)));
  // A palette whose top elevation is below 127 has step 0, which would divide by zero.
  const int step = std::max(scheme.step, 1);
  const uint16_t* colours = table->data();
  // Rows are walked one by one, so a surface with padded rows is coloured right too.
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    const uint8_t* shadeRow = shades ? shades + static_cast<size_t>(y) * s->w : nullptr;
    for (int x = 0; x < s->w; ++x) {
      const uint16_t code = row[x];
      if (code == 0) {
        row[x] = background;
        continue;
      }
      // With step 39, code 1000 falls in step 25, and codes from 4953 up share step 127.
      const int e = std::min(code / step, 127);
      // The mask keeps the shade within the 128 rows; without shades the neutral row 64 is used.
      row[x] = colours[e + 128 * (shadeRow ? shadeRow[x] & 127 : 64)];
    }
  }
  return 1;
}

int CTerrainColours::SelectElevationColour(CCanvas& canvas, int elevation) const {
  SDL_Surface* s = canvas.GetSurface();
  if (!s) return 0;
  uint8_t r, g, b;
  // Sea level and below become code 1, since 0 stands for no terrain and would get the background
  // colour.
  SDL_GetRGB(static_cast<uint32_t>(elevation <= 0 ? 1 : elevation), s->format, &r, &g, &b);
  const uint32_t caller = plat::RGB(r, g, b);
  canvas.SetPenColor(caller);
  canvas.SetBrushColor(caller);
  return 1;
}
