#pragma once
// Terrain colours of one map page: the palette of its scheme and a 128 x 128
// table of screen pixels indexed by elevation step and shade, applied to a
// surface of 16-bit elevation codes (metres; 0 = no terrain).
// The table may be read by the map thread and the UI thread at once: a rebuild
// makes the new table first and then swaps it in; a reader keeps the table it
// started with.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/os/types.h"
#include "render/terrain/TerrainPalette.h"

struct SDL_PixelFormat;
class CCanvas;

class CTerrainColours {
 public:
  static constexpr int kStale = 256;

  // Selects the palette of the scheme; the next colouring rebuilds the table.
  void SetScheme(int scheme);
  int GetScheme() const;
  int GetStep() const;
  int GetEntryCount() const;
  void SetBackgroundColor(plat::COLORREF color) { m_background = color; }

  void GetElevationColour(int elevation, uint8_t* red, uint8_t* green, uint8_t* blue) const;
  void ApplyShade(int shade, uint8_t* red, uint8_t* green, uint8_t* blue) const;
  void BuildTerrainColourTable(const SDL_PixelFormat* format);
  void FreeTerrainColourTable();
  // 1 when the canvas's codes became colours; shades: one byte per pixel or null.
  int ApplyTerrainColours(CCanvas& canvas, const uint8_t* shades) {
    return ApplyTerrainColours(canvas, shades, m_background);
  }
  // The same with the colour of code 0 given (a table shared by threads).
  int ApplyTerrainColours(CCanvas& canvas, const uint8_t* shades, plat::COLORREF background);
  // Pen and brush whose pixel value in the canvas's format is the elevation code.
  int SelectElevationColour(CCanvas& canvas, int elevation) const;

 private:
  using Table = std::vector<uint16_t>;
  struct Scheme {
    TerrainPalette palette;
    int value;
    int step;
  };
  Scheme CurrentScheme() const;
  std::shared_ptr<const Table> CurrentTable(int* builtFor) const;
  static void ColourOf(const TerrainPalette& palette, int elevation, uint8_t* red, uint8_t* green, uint8_t* blue);
  static void Shade(const TerrainPalette& palette, int shade, uint8_t* red, uint8_t* green, uint8_t* blue);

  TerrainPalette m_palette = GetTerrainPaletteOf(2);
  int m_scheme = 2;
  int m_step = 39;
  plat::COLORREF m_background = 0x00FFFFFF;
  mutable std::mutex m_tableLock;  // guards the scheme and the table pointer
  std::shared_ptr<const Table> m_table;
  int m_builtFor = kStale;
};
