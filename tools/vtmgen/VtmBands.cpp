#include "tools/vtmgen/VtmBands.h"

#include <algorithm>
#include <cmath>

#include "render/contour/Contours.h"
#include "terrain/TerrainFormat.h"
#include "tools/vtmgen/VtmWriter.h"

namespace {

constexpr double kEarthRadius = 6371000.0;

void Record(std::vector<uint8_t>& block, uint8_t flag, uint16_t a, uint16_t b) {
  uint8_t r[5] = {flag};
  vtm::Put<uint16_t>(r, 1, a);
  vtm::Put<uint16_t>(r, 3, b);
  block.insert(block.end(), r, r + 5);
}

void AreaHeader(std::vector<uint8_t>& block, int32_t area) {
  uint8_t r[5] = {0x82};
  vtm::Put<int32_t>(r, 1, area);
  block.insert(block.end(), r, r + 5);
}

double SignedArea(const ContourLine& ring) {
  double a = 0;
  for (size_t i = 0; i + 1 < ring.size(); ++i) a += ring[i].x * ring[i + 1].y - ring[i + 1].x * ring[i].y;
  return a / 2;
}

// Detail classes: every other vertex at the finest class, every 32nd at the coarsest.
uint8_t VertexFlag(size_t i, size_t n) {
  if (i == 0 || i + 1 == n) return 0x20;
  uint8_t flag = 0;
  for (int bit = 0; bit < 5; ++bit)
    if (i % (size_t{2} << bit) == 0) flag |= static_cast<uint8_t>(1 << bit);
  return flag;
}

int LevelOf(int elevation) { return elevation % 300 == 0 ? 0 : elevation % 100 == 0 ? 1 : 2; }

// The rings of the areas at or above elevation e as polygons of one band.
void AddBand(const VtmGrid& g, const std::vector<int16_t>& grid, int padded, int e, std::vector<uint8_t>& block) {
  const double ux = g.SpacingLon() / g.VectorUnit(), uy = g.SpacingLat() / g.VectorUnit();
  const double cellArea = std::pow(g.SpacingLat() * kEarthRadius, 2);
  std::vector<ContourLine> lines;
  TraceContours(padded, padded, grid.data(), e, lines);
  for (const ContourLine& ring : lines) {
    const double area = SignedArea(ring);
    // Rings round higher ground run one way, holes the other; holes cannot be drawn.
    if (ring.size() < 4 || area <= 0) continue;
    AreaHeader(block, static_cast<int32_t>(std::min(area * cellArea, 2.0e9)));
    const size_t n = ring.size() - 1;  // the closing point is not repeated
    uint8_t start[5] = {0x81};
    vtm::Put<uint16_t>(start, 1, static_cast<uint16_t>(std::min<size_t>(n, 65535)));
    vtm::Put<int16_t>(start, 3, static_cast<int16_t>(e));
    block.insert(block.end(), start, start + 5);
    for (size_t i = 0; i < n; ++i) {
      const double x = std::clamp(ring[i].x - 1.5, 0.0, double(g.samplesPerTile));
      const double y = std::clamp(ring[i].y - 1.5, 0.0, double(g.samplesPerTile));
      Record(block, VertexFlag(i, n), static_cast<uint16_t>(std::min(65535.0, std::lround(x * ux) * 1.0)),
             static_cast<uint16_t>(std::min(65535.0, std::lround(y * uy) * 1.0)));
    }
  }
}

}  // namespace

void BuildBandBlocks(const VtmGrid& g, int tx, int ty, std::vector<uint8_t> blocks[3]) {
  const int side = g.samplesPerTile + 1, padded = side + 2;
  // A border far below every band closes each ring inside the tile.
  std::vector<int16_t> grid(static_cast<size_t>(padded) * padded, INT16_MIN);
  int highest = 0;
  bool sea = false;
  for (int j = 0; j < side; ++j)
    for (int i = 0; i < side; ++i) {
      const int16_t e = g.elevation ? g.elevation((g.firstColumn + tx) * g.samplesPerTile + i,
                                                  (g.firstRow + ty) * g.samplesPerTile + j)
                                    : 0;
      grid[static_cast<size_t>(j + 1) * padded + i + 1] = e;
      highest = std::max<int>(highest, e);
      sea = sea || e < 0;
    }
  for (int k = 0; k < 3; ++k) blocks[k].clear();
  if (sea)
    AddBand(g, grid, padded, 0, blocks[0]);  // the coast: samples below 0 m are sea
  else
    Record(blocks[0], 0x85, 0, 0);  // the whole tile at sea level
  for (int e = 50; e <= highest; e += 50) AddBand(g, grid, padded, e, blocks[LevelOf(e)]);
  for (int k = 0; k < 3; ++k) {
    uint8_t end[5] = {0x81};
    vtm::Put<int16_t>(end, 3, 0x7FFF);
    blocks[k].insert(blocks[k].end(), end, end + 5);
  }
}
