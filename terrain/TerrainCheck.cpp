// What the map file's head promises checked against its body: a file cut
// short or overwritten is refused whole instead of drawing a flat, empty map.
#include <cmath>

#include "terrain/Terrain.h"
#include "terrain/TerrainFormat.h"

namespace {

// A block of count records of size bytes from byte offset of its section;
// offset -1 (or any negative) marks "none".
bool BlockFits(uint64_t sectionStart, int32_t offset, int32_t count, uint64_t size, uint64_t fileSize) {
  if (offset < 0 || count <= 0) return true;
  return sectionStart + static_cast<uint64_t>(offset) + static_cast<uint64_t>(count) * size <= fileSize;
}

}  // namespace

bool CTerrain::CheckBody() const {
  const uint8_t* h = m_header.get();
  const uint64_t fileSize = m_fileSize;
  for (int field : {vtm::kHdrIso300, vtm::kHdrIso100, vtm::kHdrIso50, vtm::kHdrWrcr, vtm::kHdrAlt})
    if (vtm::Get<uint32_t>(h, field) > fileSize) return false;
  const float west = vtm::Get<float>(h, vtm::kHdrWest), east = vtm::Get<float>(h, vtm::kHdrEast);
  const float south = vtm::Get<float>(h, vtm::kHdrSouth), north = vtm::Get<float>(h, vtm::kHdrNorth);
  // Heads of old files may leave the area empty: then only the grid bounds tiles.
  const bool hasArea = std::isfinite(west) && std::isfinite(east) && std::isfinite(south) &&
                       std::isfinite(north) && east > west && north > south;
  const uint64_t wrcr = vtm::Get<uint32_t>(h, vtm::kHdrWrcr);
  for (uint32_t i = 0; i < TileCount(); ++i) {
    const uint8_t* t = TileAt(i);
    const double lon = vtm::Get<double>(t, vtm::kTileLon), lat = vtm::Get<double>(t, vtm::kTileLat);
    if (hasArea && (lon < west - m_tileWidth || lon > east + m_tileWidth || lat < south - m_tileHeight ||
                    lat > north + m_tileHeight))
      return false;
    const auto fits = [&](int field, uint64_t start, uint64_t recordSize) {
      return BlockFits(start, vtm::Get<int32_t>(t, field), vtm::Get<int32_t>(t, field + 4), recordSize, fileSize);
    };
    if (!fits(vtm::kTileIso300, vtm::Get<uint32_t>(h, vtm::kHdrIso300), m_vectorRecordSize) ||
        !fits(vtm::kTileIso100, vtm::Get<uint32_t>(h, vtm::kHdrIso100), m_vectorRecordSize) ||
        !fits(vtm::kTileIso50, vtm::Get<uint32_t>(h, vtm::kHdrIso50), m_vectorRecordSize) ||
        !fits(vtm::kTileName, wrcr, 1) || (m_altStart != 0 && !fits(vtm::kTileAlt, m_altStart, 1)))
      return false;
    for (int block : vtm::kElementBlock)
      if (!fits(block, wrcr, m_vectorRecordSize)) return false;
  }
  return true;
}
