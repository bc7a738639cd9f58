// Place names of a view: the name records of each tile, a class at a time,
// kept as labels while the density grid takes them.
#include <vector>

#include "core/geo/GeoShapes.h"
#include "platform/os/text/text.h"
#include "render/labels/LabelGrid.h"
#include "render/labels/MapLabel.h"
#include "terrain/Terrain.h"
#include "render/terrain/TileBlocks.h"

void CTerrain::CollectNames(uint8_t classMask, const GeoRect& area, CTileWalk& walk, int* index,
                            std::vector<CMapLabel>& labels, CLabelDensityGrid& grid) const {
  if (!IsOpen() || m_tileSlot.empty() || grid.IsFull()) {
    *index = -1;
    return;
  }
  const tiles::Slice slice;
  std::vector<uint8_t> block;
  // On leaving at the end of a slice, *index names the next tile to read, so the caller can resume
  // there; -1 means finished.
  for (; *index >= 0 && !slice.Over(); --*index) {
    int column, row;
    const uint8_t* tile = walk.GetTile(*index, &column, &row) ? GetTile(column, row) : nullptr;
    if (!tile || !ReadBlock(kName, tile, vtm::kTileName, block)) continue;
    const double originLon = vtm::Get<double>(tile, vtm::kTileLon), originLat = vtm::Get<double>(tile, vtm::kTileLat);
    double lon = originLon, lat = originLat;
    for (size_t at = 0; at + 6 <= block.size();) {
      const uint8_t* r = &block[at];
      // A record is 6 bytes, the last of them the text length, followed by the text: length 10
      // takes 16 bytes.
      const size_t length = r[5];
      // A record running past the block ends this tile's names.
      if (at + 6 + length > block.size()) break;
      at += 6 + length;
      // A first byte of 0 belongs to every class.
      const bool matches = r[0] == 0 || (r[0] & classMask) != 0;
      if (!matches) continue;
      lon = originLon + tiles::X(r) * m_vectorUnit;
      lat = originLat + tiles::Y(r) * m_vectorUnit;
      if (length == 0 || !(area.west < lon && lon < area.east && area.south < lat && lat < area.north)) continue;
      std::wstring text = plat::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(r + 6), length));
      // The length test comes first, so a text of one character or none takes no place in the
      // grid.
      if (text.size() <= 1 || !grid.TryAdd(lon, lat)) continue;
      // The low five bits of the first byte move up by eight: 0x04 becomes 0x400.
      labels.push_back(CMapLabel{CMapLabel::kSourceTerrain, lat, lon, std::move(text), uint32_t(r[0] & 0x1F) << 8});
      // A full grid ends the whole walk, not just this tile.
      if (grid.IsFull()) {
        *index = -1;
        return;
      }
    }
  }
  if (*index < 0) *index = -1;
}
