#pragma once
// Keeps screen labels apart: placed rectangles (kept 30 pixels apart) and a
// staggered grid of 128 x 64 pixel cells that tells when the screen is covered.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/types.h"

class CCanvas;

class CLabelGrid {
 public:
  void Reset(const plat::RECT& area);
  int TryPlace(int x, int y, int width, int height, bool force);
  // The same for a text: forced, it is still refused where that very text
  // already shows (two points at one place, two layers naming one point).
  int TryPlaceText(int x, int y, int width, int height, bool force, const std::wstring& text);
  // Space no label may take, not even forced (a screen item drawn over the
  // map), as it stands: no distance kept, no cell counted. Only before the
  // first label of a pass.
  void Reserve(const plat::RECT& rect);
  int IsFull() const { return m_free <= 0 ? 1 : 0; }
  void DrawGrid(const plat::RECT& rect, CCanvas& canvas) const;
  int GetColumns() const { return m_columns; }
  int GetRows() const { return m_rows; }
  int GetFree() const { return m_free; }
  int GetCell(int column, int row) const { return m_cells[row * m_columns + column]; }

 private:
  plat::RECT m_area{};
  int m_columns = 0, m_rows = 0;
  std::vector<uint8_t> m_cells;
  int m_free = 0;
  std::vector<plat::RECT> m_placed;
  std::vector<std::wstring> m_texts;  // of each placed rectangle, empty for none
  size_t m_reserved = 0;  // the first so many placed rectangles are reserved space
};

// At most 5 labels in each cell of a 10 x 10 grid over the map's world box.
class CLabelDensityGrid {
 public:
  void Reset(double west, double north, double east, double south);
  int TryAdd(double x, double y);
  int CellOf(double x, double y, int* column, int* row) const;
  int Mark(int column, int row);
  int GetCell(int column, int row) const;
  int IsFull() const { return m_free <= 0 ? 1 : 0; }
  void Snapshot() { m_snapshot = m_free; }
  int WantsMore(bool strict) const;
  int GetFree() const { return m_free; }

 private:
  double m_west = 0, m_north = 0, m_east = 0, m_south = 0, m_width = 0, m_height = 0;
  int m_columns = 10, m_rows = 10;
  std::vector<uint8_t> m_cells;
  int m_snapshot = 0;
  int m_free = 0;
};
