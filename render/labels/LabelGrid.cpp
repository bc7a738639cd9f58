/*
 * Decides which labels fit. CLabelGrid works in pixels relative to the area given to Reset:
 * TryPlace tests a label against the rectangles taken so far, and the cells it marks lower the
 * free count that IsFull reads. CLabelDensityGrid works in world coordinates and only counts
 * labels a cell, so names can be thinned before a screen position exists. Both need Reset before
 * each use.
 */
#include "render/labels/LabelGrid.h"

#include <algorithm>

#include "render/canvas/Canvas.h"

void CLabelGrid::Reset(const plat::RECT& area) {
  m_area = area;
  // Two columns and two rows form a border outside the counted cells. An area of 800 x 480 gives 6
  // + 3 = 9 columns and 7 + 3 = 10 rows, so 7 * 8 = 56 cells start free.
  m_columns = ((area.right - area.left) >> 7) + 3;
  m_rows = ((area.bottom - area.top) >> 6) + 3;
  const size_t cells = static_cast<size_t>(std::max(m_columns, 0)) * std::max(m_rows, 0);
  if (m_cells.size() < cells) m_cells.resize(cells);
  std::fill(m_cells.begin(), m_cells.end(), 0);
  m_free = (m_rows - 2) * (m_columns - 2);
  m_placed.reserve(50);
  m_placed.clear();
  m_texts.clear();
  m_reserved = 0;
}

int CLabelGrid::TryPlace(int x, int y, int width, int height, bool force) {
  const int a = x - m_area.left, b = y - m_area.top;
  const int r = (b >> 6) + 1;
  // Odd rows are shifted left by half a cell. With a = 100, b = 10 falls in row 1 and column 2,
  // while b = 70 falls in row 2 and column 1.
  const int c = (r % 2 == 0 ? a >> 7 : (a + 64) >> 7) + 1;
  plat::RECT candidate{a, b, a + width, b + height};
  for (size_t i = 0; i < m_placed.size(); ++i) {
    const plat::RECT& p = m_placed[i];
    const bool apart = candidate.right < p.left || p.right < candidate.left || candidate.bottom < p.top ||
                       p.bottom < candidate.top;
    // Forced, a label may go over others, never under a screen item.
    if (!apart && (!force || i < m_reserved)) return 0;
  }
  // Only the stored rectangle is widened; the next candidate is tested at its bare size, so the
  // gap is 30 pixels and not 60.
  m_placed.push_back(plat::RECT{candidate.left - 30, candidate.top - 30, candidate.right + 30, candidate.bottom + 30});
  // Keeps m_texts index for index with m_placed; every push to one needs a push to the other.
  m_texts.emplace_back();
  // A label whose corner lies off the grid still blocks its rectangle but counts in no cell.
  if (c < 0 || c >= m_columns || b < -64 || r >= m_rows || r < 0) return 1;
  uint8_t& cell = m_cells[static_cast<size_t>(r) * m_columns + c];
  const bool inner = c >= 1 && c <= m_columns - 2 && b >= 0 && r <= m_rows - 2;
  if (inner && cell == 0) --m_free;
  ++cell;
  return 1;
}

int CLabelGrid::TryPlaceText(int x, int y, int width, int height, bool force, const std::wstring& text) {
  const plat::RECT candidate{x - m_area.left, y - m_area.top, x - m_area.left + width, y - m_area.top + height};
  // Only a forced text needs this search, since an unforced one is refused by TryPlace on any
  // overlap.
  for (size_t i = 0; force && i < m_placed.size(); ++i) {
    const plat::RECT& p = m_placed[i];
    const bool apart = candidate.right < p.left || p.right < candidate.left || candidate.bottom < p.top ||
                       p.bottom < candidate.top;
    if (!apart && m_texts[i] == text) return 0;
  }
  if (!TryPlace(x, y, width, height, force)) return 0;
  // Relies on TryPlace having just appended an empty text for this label.
  m_texts.back() = text;
  return 1;
}

void CLabelGrid::Reserve(const plat::RECT& rect) {
  // Reserved before any label: the first of the placed list.
  if (m_reserved != m_placed.size()) return;
  // TryPlace refuses even forced labels below this index, so reserved rectangles must stay at the
  // front of the list.
  ++m_reserved;
  m_placed.push_back(plat::RECT{rect.left - m_area.left, rect.top - m_area.top, rect.right - m_area.left,
                                rect.bottom - m_area.top});
  m_texts.emplace_back();
}

void CLabelGrid::DrawGrid(const plat::RECT& rect, CCanvas& canvas) const {
  const uint32_t width = canvas.GetPenWidth(), pen = canvas.GetPenColor();
  canvas.SetPenWidth(1);
  canvas.SetPenColor(0);
  int number = 1;
  // The odd rows start 64 pixels further left, the same stagger that TryPlace uses.
  for (int y = rect.top; y <= rect.bottom; y += 64, ++number)
    for (int x = number % 2 ? rect.left - 64 : rect.left; x <= rect.right; x += 128) {
      const plat::POINT cell[4] = {{x, y}, {x + 128, y}, {x + 128, y + 64}, {x, y + 64}};
      canvas.Polyline(cell, 4, true, false, false);
    }
  canvas.SetPenWidth(static_cast<int>(width));
  canvas.SetPenColor(pen);
}

void CLabelDensityGrid::Reset(double west, double north, double east, double south) {
  m_west = west;
  m_north = north;
  m_east = east;
  m_south = south;
  m_width = east - west;
  m_height = north - south;
  m_columns = m_rows = 10;
  m_cells.assign(static_cast<size_t>(m_columns) * m_rows, 0);
  m_free = m_columns * m_rows;
  m_snapshot = 0;
}

int CLabelDensityGrid::CellOf(double x, double y, int* column, int* row) const {
  // Written as a negated test so that NaN coordinates are turned away too.
  if (!(x >= m_west && x < m_east && y >= m_south && y < m_north) || m_width <= 0 || m_height <= 0) return 0;
  const int r = static_cast<int>((y - m_south) / m_height * m_rows);
  const double cx = (x - m_west) / m_width * m_columns + (r % 2 ? 0.5 : 0.0);
  *row = r;
  *column = static_cast<int>(cx);
  return 1;
}

int CLabelDensityGrid::GetCell(int column, int row) const {
  if (column < 0 || row < 0 || column >= m_columns || row >= m_rows) return 255;
  return m_cells[static_cast<size_t>(row) * m_columns + column];
}

int CLabelDensityGrid::Mark(int column, int row) {
  if (column < 0 || row < 0 || column >= m_columns || row >= m_rows) return 255;
  uint8_t& cell = m_cells[static_cast<size_t>(row) * m_columns + column];
  const int old = cell;
  // Stops at 250 so that the byte cannot wrap to 0 and count as free again.
  if (cell < 250) ++cell;
  if (old == 0) --m_free;
  return old;
}

int CLabelDensityGrid::TryAdd(double x, double y) {
  int c, r;
  // GetCell answers 255 outside the grid, which reads as a full cell here.
  if (!CellOf(x, y, &c, &r) || GetCell(c, r) >= 5) return 0;
  Mark(c, r);
  return 1;
}

int CLabelDensityGrid::WantsMore(bool strict) const {
  const int cells = m_columns * m_rows;
  // Of 100 cells, strict needs at least 60 free. Otherwise more than 20 free will do, or any cell
  // newly covered since Snapshot.
  if (strict && m_free < cells * 60 / 100) return 0;
  return m_free > cells * 20 / 100 || m_free < m_snapshot ? 1 : 0;
}
