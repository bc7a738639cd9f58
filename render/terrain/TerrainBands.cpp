// The tile walk of a view and the elevation bands: polygons of three levels of
// detail merged in ascending elevation, each filled with its elevation as the
// pixel code.
#include <algorithm>
#include <cmath>
#include <vector>

#include "config/mappage/MapPage.h"
#include "core/geo/GeoShapes.h"
#include "core/io/StrmPtr.h"
#include "render/canvas/Canvas.h"
#include "terrain/Terrain.h"
#include "render/terrain/TerrainColours.h"
#include "render/terrain/TileBlocks.h"

namespace {

// As an elevation it ends a block; as a limit in DrawUpTo it means that no limit applies.
constexpr int16_t kEndOfBlock = 0x7FFF;
constexpr uint32_t kLargestBlock = 1u << 22;  // records; a bigger count is damage

// One polygon of a band block: its elevation and the records of its vertices.
struct BandPolygon {
  int16_t elevation;
  // Set by a header flag: the polygon is the tile's rectangle, and its vertex records are not
  // read.
  bool wholeTile;
  // Record indices, with end one past the last vertex.
  uint32_t first, end;
};

// The polygons of a block up to its end marker or to the first area header
// below the smallest area; the records past a polygon's count are its own.
std::vector<BandPolygon> ParseBands(const std::vector<uint8_t>& block, uint32_t minimumArea, bool landOnly) {
  std::vector<BandPolygon> polygons;
  const uint32_t count = static_cast<uint32_t>(block.size() / tiles::kVertexSize);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* r = &block[i * tiles::kVertexSize];
    if (!(r[0] & 0x80)) continue;
    // An end equal to count marks a polygon still open, and the next record with the top bit set
    // closes it: a header at record 4 and such a record at 9 give first 5 and end 9. This comes
    // before the breaks below, so the last polygon also ends where the walk stops.
    if (!polygons.empty() && polygons.back().end == count) polygons.back().end = i;
    if (r[0] & 0x02) {
      // A stop, not a skip: whatever follows in the block is dropped too, so the areas are
      // expected in falling order. A negative area counts as 0.
      if (static_cast<uint32_t>(std::max(0, vtm::Get<int32_t>(r, 1))) < minimumArea) break;
    } else if (r[0] & 0x01) {
      const int16_t elevation = vtm::Get<int16_t>(r, 3);
      // For the land mask, the first elevation above sea level ends the list.
      if (elevation == kEndOfBlock || (landOnly && elevation > 0)) break;
      polygons.push_back(BandPolygon{elevation, (r[0] & 0x04) != 0, i + 1, count});
    }
  }
  if (!polygons.empty() && polygons.back().end > count) polygons.back().end = count;
  return polygons;
}

// Paints the bands of one tile at a time. Tile borrows the caller's blocks and polygon lists by
// pointer, so they must stay unchanged until it returns; m_next holds the next undrawn polygon of
// each level.
class BandPainter {
 public:
  BandPainter(CCanvas& canvas, const CProjection& projection, double unit, CTileWalk& walk, double tileW,
              double tileH)
      : m_canvas(canvas), m_points(projection, unit), m_walk(walk), m_tileW(tileW), m_tileH(tileH) {}

  // Every polygon in this colour instead of its elevation code.
  void SetFixedColour(plat::COLORREF colour) {
    m_fixed = true;
    m_colour = colour;
  }

  void Tile(const uint8_t* tile, const std::vector<uint8_t>* blocks, const std::vector<BandPolygon>* levels,
            int levelCount) {
    m_points.SetTile(tile);
    m_blocks = blocks;
    m_levels = levels;
    m_levelCount = levelCount;
    for (int k = 0; k < 3; ++k) m_next[k] = 0;
    DrawUpTo(0, kEndOfBlock);
  }

 private:
  // Polygons of level k not above the limit, each after the finer ones below it.
  void DrawUpTo(int k, int limit) {
    const std::vector<BandPolygon>& list = m_levels[k];
    // Merges the levels, coarsest first, relying on ascending elevations in each list. With 100
    // and 300 at level 0 and 50, 200 and 400 at level 1, the drawing order is 50, 100, 200, 300,
    // 400, so higher ground covers lower. At equal elevations the finer polygon is drawn first.
    while (m_next[k] < list.size() && list[m_next[k]].elevation <= limit) {
      const BandPolygon& p = list[m_next[k]++];
      if (k + 1 < m_levelCount) DrawUpTo(k + 1, p.elevation);
      Draw(m_blocks[k], p);
    }
    // Finer polygons above the last coarse one (400 in that example) have nothing left to trigger
    // them, so they are drawn here.
    if (limit == kEndOfBlock && k + 1 < m_levelCount) DrawUpTo(k + 1, kEndOfBlock);
  }

  void Draw(const std::vector<uint8_t>& block, const BandPolygon& p) {
    // One shared instance is enough: selecting an elevation code uses neither palette nor table.
    static const CTerrainColours codes;
    if (m_fixed) {
      m_canvas.SetPenColor(m_colour);
      m_canvas.SetBrushColor(m_colour);
    } else {
      codes.SelectElevationColour(m_canvas, p.elevation);
    }
    CPointArray& points = m_walk.Points();
    // An empty buffer would make size() - 1 below wrap to a huge index.
    if (points.empty()) return;
    size_t n = 0;
    if (p.wholeTile) {
      const double xs[4] = {0, 0, m_tileW, m_tileW}, ys[4] = {0, m_tileH, m_tileH, 0};
      plat::POINT corners[4];
      for (int i = 0; i < 4; ++i) corners[i] = m_points.Project(xs[i], ys[i]);
      m_canvas.Polygon(corners, 4, true, false);
      return;
    }
    for (uint32_t i = p.first; i < p.end; ++i) {
      const uint8_t* r = &block[i * tiles::kVertexSize];
      if (!tiles::KeepVertex(r[0], m_walk.bandClass)) continue;
      // The last slot absorbs the overflow and is not drawn: with 4 slots n stops at 3, and later
      // vertices overwrite slot 3 while the polygon uses slots 0 to 2.
      points[std::min(n, points.size() - 1)] = m_points.Project(tiles::X(r), tiles::Y(r));
      if (n < points.size() - 1) ++n;
    }
    if (n >= 3) m_canvas.Polygon(points.data(), static_cast<int>(n), true, false);
  }

  CCanvas& m_canvas;
  tiles::TilePoints m_points;
  CTileWalk& m_walk;
  double m_tileW, m_tileH;
  const std::vector<uint8_t>* m_blocks = nullptr;
  const std::vector<BandPolygon>* m_levels = nullptr;
  int m_levelCount = 0;
  size_t m_next[3] = {};
  bool m_fixed = false;
  plat::COLORREF m_colour = 0;
};

// Picks one detail bit from the metres per pixel for KeepVertex to test against a record's flags;
// 0x60 is set at every scale. At 500 metres per pixel the result is 4 | 0x60 = 0x64.
uint8_t BandClass(double p) {
  const uint8_t c = p > 4000 ? 16 : p > 800 ? 8 : p > 400 ? 4 : p > 80 ? 2 : p > 40 ? 1 : 0;
  return c | 0x60;
}

// The same scheme with lower thresholds: 500 metres per pixel gives 16 | 0x60 = 0x70.
uint8_t ElementClass(double p) {
  const uint8_t c = p > 100 ? 16 : p > 50 ? 8 : p > 25 ? 4 : p > 10 ? 2 : p > 5 ? 1 : 0;
  return c | 0x60;
}

}  // namespace

// Copies the block whose offset and count stand at field and field + 4 of the tile record. On
// false, out is empty.
bool CTerrain::ReadBlock(Section section, const uint8_t* tile, int field, std::vector<uint8_t>& out) const {
  out.clear();
  const int32_t offset = vtm::Get<int32_t>(tile, field), count = vtm::Get<int32_t>(tile, field + 4);
  CStrmPtr* view = GetSectionView(section);
  if (offset < 0 || count <= 0 || !view || static_cast<uint32_t>(count) > kLargestBlock) return false;
  // The count is in bytes for names and kAlt, in vector records otherwise.
  const uint32_t unit = section == kName || section == kAlt ? 1 : m_vectorRecordSize;
  // The product is taken in 64 bits so that it cannot wrap before the size test.
  const uint64_t bytes = uint64_t{static_cast<uint32_t>(count)} * unit;
  if (bytes > INT32_MAX) return false;
  const uint8_t* data = view->MovePtr(STRM_BEGIN, offset, static_cast<uint32_t>(bytes));
  if (!data) return false;
  out.assign(data, data + bytes);
  return true;
}

void CTerrain::PrepareTileWalk(const GeoRect& area, const CProjection& projection, const CMapPage* page,
                               CTileWalk& walk) const {
  if (!IsOpen()) return;
  int west, north, east, south;
  LocateTile(area.west, area.north, &west, &north);
  LocateTile(area.east, area.south, &east, &south);
  // A corner off the grid: clamp to the grid's edge (the walk wraps columns).
  west = std::max(west, 0);
  south = std::max(south, 0);
  east = east < 0 ? m_columns - 1 : east;
  north = north < 0 ? m_rows - 1 : north;
  walk.SetRect(west, south, east, north);
  const double p = projection.GetMetresPerPixel();
  walk.bandClass = BandClass(p);
  walk.elementClass = ElementClass(p);
  walk.viewSpan = projection.GetViewSpan();
  // Wider views use fewer levels and drop larger polygons. A span of 60000 with terrainResolution
  // 3 gives level 2 and factor 4; at 100 metres per pixel the smallest area is then 100 * 100 * 4
  // = 40000.
  int level = 2;
  double factor = 1.0;
  if (page) {
    level = std::max(0, page->terrainResolution);
    if (walk.viewSpan >= 200000) {
      level = std::min(level, 1);
      factor = 6.0;
    } else if (walk.viewSpan >= 50000) {
      level = std::min(level, 2);
      factor = 4.0;
    } else if (walk.viewSpan >= 20000) {
      factor = 2.0;
    }
  }
  walk.bandLevel = level;
  const double minimum = p * p * factor;
  // Clamped first, because converting a double beyond the range of uint32_t is undefined.
  walk.minimumArea = minimum > 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(minimum);
}

// Works in slices: *index counts down over the tiles of the walk and is left at the next one to
// draw when the slice is over, so a further call with the same index goes on from there. -1 means
// that nothing is left.
void CTerrain::DrawElevationBands(CCanvas& canvas, const CProjection& projection, const CMapPage* page,
                                  CTileWalk& walk, int* index, bool landMask) const {
  if (!IsOpen() || !page || m_tileSlot.empty() || m_vectorRecordSize != tiles::kVertexSize) {
    *index = -1;
    return;
  }
  const tiles::Slice slice;
  BandPainter painter(canvas, projection, m_vectorUnit, walk, m_tileUnitsX, m_tileUnitsY);
  // The land mask: the areas at or below sea level of the coarsest level, the
  // land inside them; without bands shown it is drawn in the no-terrain colour.
  const int levels = landMask ? 1 : std::min(walk.bandLevel, 3);
  if (landMask && walk.bandLevel == 0) painter.SetFixedColour(page->noTerrainBackgroundColor);
  std::vector<uint8_t> blocks[3];
  std::vector<BandPolygon> polygons[3];
  const Section sections[3] = {kIso300, kIso100, kIso50};
  const int fields[3] = {vtm::kTileIso300, vtm::kTileIso100, vtm::kTileIso50};
  for (; *index >= 0 && !slice.Over(); --*index) {
    int column, row;
    const uint8_t* tile = walk.GetTile(*index, &column, &row) ? GetTile(column, row) : nullptr;
    if (!tile || levels == 0) continue;
    // The coarsest block is required; without it the tile is skipped, even if finer ones exist.
    if (!ReadBlock(kIso300, tile, fields[0], blocks[0])) continue;
    tiles::RepairKnownDamage(blocks[0], vtm::Get<double>(tile, vtm::kTileLon), vtm::Get<double>(tile, vtm::kTileLat),
                             m_vectorUnit);
    // Counts the levels read without a gap: if the kIso100 block fails, the kIso50 block is not
    // tried and present stays 1.
    int present = 1;
    for (int k = 1; k < levels; ++k, ++present)
      if (!ReadBlock(sections[k], tile, fields[k], blocks[k])) break;
    for (int k = 0; k < present; ++k) polygons[k] = ParseBands(blocks[k], walk.minimumArea, landMask);
    painter.Tile(tile, blocks, polygons, present);
    canvas.FlushPendingFill();
  }
  if (*index < 0) *index = -1;
}
