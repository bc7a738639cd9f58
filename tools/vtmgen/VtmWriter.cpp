#include "tools/vtmgen/VtmWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "terrain/TerrainFormat.h"

namespace {

constexpr int kVectorRecordSize = 5;

void PutPair(uint8_t* tile, int offset, int32_t first, int32_t second) {
  vtm::Put<int32_t>(tile, offset, first);
  vtm::Put<int32_t>(tile, offset + 4, second);
}

std::vector<uint8_t> ElevationBlock(const VtmGrid& g, int tx, int ty) {
  const int side = g.samplesPerTile + 1;
  std::vector<uint8_t> block(static_cast<size_t>(side) * side * 2);
  for (int j = 0; j < side; ++j)
    for (int i = 0; i < side; ++i) {
      const int m = (g.firstColumn + tx) * g.samplesPerTile + i;
      const int n = (g.firstRow + ty) * g.samplesPerTile + j;
      vtm::Put<int16_t>(block.data(), (j * side + i) * 2, g.elevation ? g.elevation(m, n) : 0);
    }
  return block;
}

}  // namespace

std::vector<uint8_t> BuildVtm(const VtmGrid& g) {
  const int tiles = g.tilesX * g.tilesY;
  const uint32_t tableEnd = vtm::kHeaderSize + tiles * vtm::kTileRecordSize;
  // Vector sections: one water polyline end record when asked, else empty.
  const uint32_t vectorStart = tableEnd;
  const uint32_t vectorBytes = g.withWater ? kVectorRecordSize : 0;
  const uint32_t altStart = vectorStart + vectorBytes;
  std::vector<uint8_t> file(altStart);
  uint8_t* h = file.data();
  vtm::Put<uint32_t>(h, 0, g.magic);
  vtm::Put<uint32_t>(h, vtm::kHdrTileCount, tiles);
  vtm::Put<uint32_t>(h, vtm::kHdrVertexCapacity, 256);
  const double west = g.firstColumn * g.tileWidth + g.SpacingLon() / 2;
  const double south = g.firstRow * g.tileHeight - g.SpacingLat() / 2;
  vtm::Put<float>(h, vtm::kHdrWest, static_cast<float>(west));
  vtm::Put<float>(h, vtm::kHdrNorth, static_cast<float>(south + g.tilesY * g.tileHeight));
  vtm::Put<float>(h, vtm::kHdrEast, static_cast<float>(west + g.tilesX * g.tileWidth));
  vtm::Put<float>(h, vtm::kHdrSouth, static_cast<float>(south));
  vtm::Put<uint32_t>(h, vtm::kHdrVectorRecordSize, kVectorRecordSize);
  vtm::Put<uint32_t>(h, vtm::kHdrTileRecordSize, vtm::kTileRecordSize);
  for (int field : {vtm::kHdrIso300, vtm::kHdrIso100, vtm::kHdrIso50, vtm::kHdrWrcr})
    vtm::Put<uint32_t>(h, field, vectorStart);
  vtm::Put<uint32_t>(h, vtm::kHdrAlt, altStart);
  vtm::Put<double>(h, vtm::kHdrVectorUnit, g.tileWidth / 65536.0);
  vtm::Put<double>(h, vtm::kHdrTileWidth, g.tileWidth);
  vtm::Put<double>(h, vtm::kHdrTileHeight, g.tileHeight);
  h[vtm::kHdrElevationOff] = g.elevationSwitch;
  vtm::Put<double>(h, vtm::kHdrSpacingLon, g.SpacingLon());
  vtm::Put<double>(h, vtm::kHdrSpacingLat, g.SpacingLat());
  vtm::Put<uint32_t>(h, vtm::kHdrRowStride, g.samplesPerTile + 1);
  if (g.withWater) file[vectorStart] = 0xA0;

  std::vector<uint8_t> samples;
  for (int ty = 0; ty < g.tilesY; ++ty)
    for (int tx = 0; tx < g.tilesX; ++tx) {
      uint8_t* tile = file.data() + vtm::kHeaderSize + (ty * g.tilesX + tx) * vtm::kTileRecordSize;
      vtm::Put<double>(tile, vtm::kTileLon, (g.firstColumn + tx) * g.tileWidth + g.SpacingLon() / 2);
      vtm::Put<double>(tile, vtm::kTileLat, (g.firstRow + ty) * g.tileHeight - g.SpacingLat() / 2);
      for (int offset = 16; offset < 160; offset += 8) PutPair(tile, offset, -1, 0);
      if (g.withWater && tx == 0 && ty == 0) PutPair(tile, vtm::kElementBlock[0], 0, 1);
      const std::vector<uint8_t> block = ElevationBlock(g, tx, ty);
      PutPair(tile, vtm::kTileAlt, static_cast<int32_t>(samples.size()), static_cast<int32_t>(block.size()));
      samples.insert(samples.end(), block.begin(), block.end());
    }
  file.insert(file.end(), samples.begin(), samples.end());
  return file;
}

bool WriteVtm(const VtmGrid& grid, const std::string& hostPath) {
  const std::vector<uint8_t> bytes = BuildVtm(grid);
  std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

int16_t SyntheticHills(int m, int n) {
  const double x = m * 0.2, y = n * 0.2;
  double h = 900 + 600 * std::sin(x * 0.7) * std::cos(y * 0.5) + 500 * std::sin(x * 0.23 + y * 0.31);
  h += 1200 * std::exp(-((x - 30) * (x - 30) + (y - 25) * (y - 25)) / 10.0);
  return static_cast<int16_t>(std::max(0.0, h));
}
