/*
 * Numbers the tiles of a rectangle on a wrapping grid: SetRect fixes the spans and the count, then
 * GetTile turns an index into a column and row. Until SetRect has run the count is 0 and GetTile
 * refuses any index.
 */
#include "terrain/TileWalk.h"

CTileWalk::CTileWalk(int columns, int rows, uint32_t vertexCapacity)
    : m_thread(std::this_thread::get_id()), m_gridColumns(columns), m_gridRows(rows) {
  m_points.SetSize(static_cast<int>(vertexCapacity));
}

// With 360 columns, left 350 and right 10 span (360 + 10 - 350) % 360 + 1 = 21 columns.
int CTileWalk::SetRect(int left, int top, int right, int bottom) {
  m_left = left;
  m_top = top;
  m_right = right;
  m_bottom = bottom;
  if (m_gridColumns <= 0 || m_gridRows <= 0) {
    m_spanColumns = m_spanRows = m_count = 0;
    return 0;
  }
  // A rectangle across the date line wraps round the grid.
  m_spanColumns = ((m_gridColumns + right - left) % m_gridColumns + m_gridColumns) % m_gridColumns + 1;
  m_spanRows = ((m_gridRows + bottom - top) % m_gridRows + m_gridRows) % m_gridRows + 1;
  m_count = m_spanColumns * m_spanRows;
  return m_spanRows;
}

bool CTileWalk::GetTile(int i, int* column, int* row) const {
  if (i < 0 || i >= m_count) {
    *column = *row = -1;
    return false;
  }
  *column = ((m_left + i % m_spanColumns) % m_gridColumns + m_gridColumns) % m_gridColumns;
  *row = ((m_top + i / m_spanColumns) % m_gridRows + m_gridRows) % m_gridRows;
  return true;
}
