#pragma once
// The tiles one drawing thread visits: a rectangle of tile columns and rows
// that may wrap round the grid at the date line, walked row by row.
#include <cstdint>
#include <thread>

#include "core/geo/PointArray.h"
#include "platform/os/types.h"

class CTileWalk {
 public:
  CTileWalk(int columns, int rows, uint32_t vertexCapacity);

  // Columns left..right and rows top..bottom, each wrapping; returns the row count.
  int SetRect(int left, int top, int right, int bottom);
  // False (and -1, -1) when i is not below the tile count.
  bool GetTile(int i, int* column, int* row) const;
  int GetCount() const { return m_count; }
  std::thread::id GetThread() const { return m_thread; }
  CPointArray& Points() { return m_points; }

  // Drawing parameters the terrain painter prepares.
  int bandLevel = 0;
  uint8_t bandClass = 0x60;
  uint8_t elementClass = 0x60;
  uint32_t minimumArea = 0;
  double viewSpan = 0.0;

 private:
  std::thread::id m_thread;
  int m_gridColumns;
  int m_gridRows;
  int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
  int m_spanColumns = 0;
  int m_spanRows = 0;
  int m_count = 0;
  CPointArray m_points;
};
