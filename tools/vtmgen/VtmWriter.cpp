/*
 * Builds the whole map file in memory and then writes it out in one go. The image is a header, a
 * table of tile records, three band sections, the element section, the names and last the
 * elevation samples. One pass over the tiles appends each tile's blocks to the sections and notes
 * their place and length in the tile's record. Section starts go into the header after that pass,
 * because they depend on the final section sizes.
 */
#include "tools/vtmgen/VtmWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "terrain/TerrainFormat.h"
#include "tools/vtmgen/VtmBands.h"

namespace {

// One flag byte, then two 16-bit offsets from the tile's origin: longitude and latitude.
constexpr int kVectorRecordSize = 5;

// Stores where a block starts and how long it is. The length counts 5-byte records for bands and
// elements, but bytes for names and samples.
void PutPair(uint8_t* tile, int offset, int32_t first, int32_t second) {
  vtm::Put<int32_t>(tile, offset, first);
  vtm::Put<int32_t>(tile, offset + 4, second);
}

// Writes rows from south to north, each from west to east, with both edges included, so
// neighbouring tiles repeat their border samples. With samplesPerTile 10, tile 0 has columns 0 to
// 10 and tile 1 columns 10 to 20, and a block takes 11 * 11 * 2 = 242 bytes.
std::vector<uint8_t> ElevationBlock(const VtmGrid& g, int tx, int ty) {
  const int side = g.samplesPerTile + 1;
  std::vector<uint8_t> block(static_cast<size_t>(side) * side * 2);
  for (int j = 0; j < side; ++j)
    for (int i = 0; i < side; ++i) {
      const int m = (g.firstColumn + tx) * g.samplesPerTile + i;
      const int n = (g.firstRow + ty) * g.samplesPerTile + j;
      // Without an elevation function the block keeps its full size and holds zeros.
      vtm::Put<int16_t>(block.data(), (j * side + i) * 2, g.elevation ? g.elevation(m, n) : 0);
    }
  return block;
}

// The half spacing puts a tile's origin on its first sample, as SampleLon and SampleLat place it.
// With 0.01 rad tiles of 10 samples, tile (0, 0) starts at longitude 0.0005 and latitude -0.0005.
double TileLon(const VtmGrid& g, int tx) { return (g.firstColumn + tx) * g.tileWidth + g.SpacingLon() / 2; }
double TileLat(const VtmGrid& g, int ty) { return (g.firstRow + ty) * g.tileHeight - g.SpacingLat() / 2; }

// The tile (of this map) holding a position, clamped to the map.
void TileOf(const VtmGrid& g, double lon, double lat, int* tx, int* ty) {
  *tx = std::clamp(static_cast<int>(std::floor((lon - TileLon(g, 0)) / g.tileWidth)), 0, g.tilesX - 1);
  *ty = std::clamp(static_cast<int>(std::floor((lat - TileLat(g, 0)) / g.tileHeight)), 0, g.tilesY - 1);
}

// Rounds to the nearest unit and clamps, so a position before the origin gives 0 and one too far
// gives 65535 instead of wrapping round.
uint16_t Units(double from, double to, double unit) {
  return static_cast<uint16_t>(std::clamp(std::lround((to - from) / unit), 0L, 65535L));
}

// One section under construction: its bytes, and where each tile's block lies.
struct Section {
  std::vector<uint8_t> bytes;
  // Returns the block's offset from the start of the section, not of the file. An empty block
  // still gets the current end as its offset.
  int32_t Add(const std::vector<uint8_t>& block) {
    const auto at = static_cast<int32_t>(bytes.size());
    bytes.insert(bytes.end(), block.begin(), block.end());
    return at;
  }
};

// Map element records of one tile, by the tile record field of their block.
std::map<int, std::vector<uint8_t>> ElementBlocks(const VtmGrid& g, int tx, int ty) {
  std::map<int, std::vector<uint8_t>> blocks;
  const double lon0 = TileLon(g, tx), lat0 = TileLat(g, ty), unit = g.VectorUnit();
  for (const VtmFeature& f : g.features) {
    // The element indexes kElementBlock below, so an index outside that table must be dropped
    // here.
    if (f.points.empty() || f.element < 0 || f.element >= static_cast<int>(vtm::kElementCount)) continue;
    int fx, fy;
    TileOf(g, f.points[0].first, f.points[0].second, &fx, &fy);
    // TileOf clamps to the map, so a feature starting outside it lands in an edge tile. Later
    // points are measured from this same tile, wherever they lie.
    if (fx != tx || fy != ty) continue;
    // Elements with the same block field append to one vector, in the order of the feature list.
    std::vector<uint8_t>& block = blocks[vtm::kElementBlock[f.element]];
    for (size_t i = 0; i < f.points.size(); ++i) {
      const bool last = i + 1 == f.points.size();
      // Only the last record carries an end flag. Three points without cEnd give 0x20, 0x20, 0xA0;
      // a single point is an end record alone.
      uint8_t r[5] = {static_cast<uint8_t>(last ? (f.cEnd ? 0xC0 : 0xA0) : 0x20)};
      vtm::Put<uint16_t>(r, 1, Units(lon0, f.points[i].first, unit));
      vtm::Put<uint16_t>(r, 3, Units(lat0, f.points[i].second, unit));
      block.insert(block.end(), r, r + 5);
    }
  }
  return blocks;
}

// Records vary in length: flag, two offsets, a length byte and the text. That is why the tile
// record keeps this block's size in bytes.
std::vector<uint8_t> NameBlock(const VtmGrid& g, int tx, int ty) {
  std::vector<uint8_t> block;
  const double lon0 = TileLon(g, tx), lat0 = TileLat(g, ty), unit = g.VectorUnit();
  for (const VtmName& name : g.names) {
    int nx, ny;
    TileOf(g, name.longitude, name.latitude, &nx, &ny);
    if (nx != tx || ny != ty) continue;
    uint8_t r[6] = {name.flag};
    vtm::Put<uint16_t>(r, 1, Units(lon0, name.longitude, unit));
    vtm::Put<uint16_t>(r, 3, Units(lat0, name.latitude, unit));
    // The length has one byte, so the text is cut after 255 bytes; no terminator is written.
    r[5] = static_cast<uint8_t>(std::min<size_t>(name.text.size(), 255));
    block.insert(block.end(), r, r + 6);
    block.insert(block.end(), name.text.begin(), name.text.begin() + r[5]);
  }
  return block;
}

}  // namespace

std::vector<uint8_t> BuildVtm(const VtmGrid& g) {
  const int tiles = g.tilesX * g.tilesY;
  std::vector<uint8_t> table(static_cast<size_t>(tiles) * vtm::kTileRecordSize);
  Section bands[3], wrcr, names, samples;
  // Must go in before any tile adds its blocks: the first tile refers to this record as offset 0,
  // count 1.
  if (g.withWater) wrcr.bytes.assign({0xA0, 0, 0, 0, 0});
  for (int ty = 0; ty < g.tilesY; ++ty)
    for (int tx = 0; tx < g.tilesX; ++tx) {
      uint8_t* tile = table.data() + (ty * g.tilesX + tx) * vtm::kTileRecordSize;
      vtm::Put<double>(tile, vtm::kTileLon, TileLon(g, tx));
      vtm::Put<double>(tile, vtm::kTileLat, TileLat(g, ty));
      // Sets the 18 pairs in bytes 16 to 159 to absent, offset -1 and length 0. The pairs written
      // below replace these, so this has to come first.
      for (int offset = 16; offset < 160; offset += 8) PutPair(tile, offset, -1, 0);
      if (g.withWater && tx == 0 && ty == 0) PutPair(tile, vtm::kElementBlock[0], 0, 1);
      if (g.withBands) {
        std::vector<uint8_t> blocks[3];
        BuildBandBlocks(g, tx, ty, blocks);
        const int fields[3] = {vtm::kTileIso300, vtm::kTileIso100, vtm::kTileIso50};
        // The order of blocks, fields and band sections must agree: 300, 100, then 50 m. A block
        // of 40 bytes is entered as 8 records.
        for (int k = 0; k < 3; ++k)
          PutPair(tile, fields[k], bands[k].Add(blocks[k]), static_cast<int32_t>(blocks[k].size() / kVectorRecordSize));
      }
      for (const auto& [field, block] : ElementBlocks(g, tx, ty))
        PutPair(tile, field, wrcr.Add(block), static_cast<int32_t>(block.size() / kVectorRecordSize));
      const std::vector<uint8_t> nameBlock = NameBlock(g, tx, ty);
      if (!nameBlock.empty()) PutPair(tile, vtm::kTileName, names.Add(nameBlock), static_cast<int32_t>(nameBlock.size()));
      const std::vector<uint8_t> block = ElevationBlock(g, tx, ty);
      PutPair(tile, vtm::kTileAlt, samples.Add(block), static_cast<int32_t>(block.size()));
    }
  // Names share the element section's start; their offsets follow its records.
  for (int ty = 0; ty < g.tilesY; ++ty)
    for (int tx = 0; tx < g.tilesX; ++tx) {
      uint8_t* tile = table.data() + (ty * g.tilesX + tx) * vtm::kTileRecordSize;
      const int32_t at = vtm::Get<int32_t>(tile, vtm::kTileName);
      // Has to wait until the element section has its final size. If that is 40 bytes, a name
      // block at 12 moves to 52; tiles without names keep -1.
      if (at >= 0) vtm::Put<int32_t>(tile, vtm::kTileName, at + static_cast<int32_t>(wrcr.bytes.size()));
    }
  std::vector<uint8_t> file(vtm::kHeaderSize);
  uint8_t* h = file.data();
  vtm::Put<uint32_t>(h, 0, g.magic);
  vtm::Put<uint32_t>(h, vtm::kHdrTileCount, tiles);
  vtm::Put<uint32_t>(h, vtm::kHdrVertexCapacity, 4096);
  const double west = TileLon(g, 0), south = TileLat(g, 0);
  vtm::Put<float>(h, vtm::kHdrWest, static_cast<float>(west));
  vtm::Put<float>(h, vtm::kHdrNorth, static_cast<float>(south + g.tilesY * g.tileHeight));
  vtm::Put<float>(h, vtm::kHdrEast, static_cast<float>(west + g.tilesX * g.tileWidth));
  vtm::Put<float>(h, vtm::kHdrSouth, static_cast<float>(south));
  vtm::Put<uint32_t>(h, vtm::kHdrVectorRecordSize, kVectorRecordSize);
  vtm::Put<uint32_t>(h, vtm::kHdrTileRecordSize, vtm::kTileRecordSize);
  // Runs through the file as the sections will lie in it, starting just behind the tile table.
  uint32_t at = vtm::kHeaderSize + static_cast<uint32_t>(table.size());
  const int fields[4] = {vtm::kHdrIso300, vtm::kHdrIso100, vtm::kHdrIso50, vtm::kHdrWrcr};
  const Section* sections[4] = {&bands[0], &bands[1], &bands[2], &wrcr};
  for (int k = 0; k < 4; ++k) {
    vtm::Put<uint32_t>(h, fields[k], at);
    at += static_cast<uint32_t>(sections[k]->bytes.size());
  }
  // Steps over the names without a header entry, so that the samples' start comes out right.
  at += static_cast<uint32_t>(names.bytes.size());
  vtm::Put<uint32_t>(h, vtm::kHdrAlt, at);
  vtm::Put<double>(h, vtm::kHdrVectorUnit, g.VectorUnit());
  vtm::Put<double>(h, vtm::kHdrTileWidth, g.tileWidth);
  vtm::Put<double>(h, vtm::kHdrTileHeight, g.tileHeight);
  h[vtm::kHdrElevationOff] = g.elevationSwitch;
  vtm::Put<double>(h, vtm::kHdrSpacingLon, g.SpacingLon());
  vtm::Put<double>(h, vtm::kHdrSpacingLat, g.SpacingLat());
  vtm::Put<uint32_t>(h, vtm::kHdrRowStride, g.samplesPerTile + 1);
  // The order of these appends must match the order in which the starts were added up above.
  file.insert(file.end(), table.begin(), table.end());
  for (const Section* s : sections) file.insert(file.end(), s->bytes.begin(), s->bytes.end());
  file.insert(file.end(), names.bytes.begin(), names.bytes.end());
  file.insert(file.end(), samples.bytes.begin(), samples.bytes.end());
  return file;
}

// If the file cannot be opened, the stream is already in a failed state, the write does nothing
// and the result is false.
bool WriteVtm(const VtmGrid& grid, const std::string& hostPath) {
  const std::vector<uint8_t> bytes = BuildVtm(grid);
  std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Sums two wave patterns and one peak at m = 150, n = 125. At (0, 0) the waves vanish and the peak
// is negligible, which leaves 900. The terms cannot exceed 3200, so the result fits 16 bits; the
// waves can dip to -200, hence the floor at 0.
int16_t SyntheticHills(int m, int n) {
  const double x = m * 0.2, y = n * 0.2;
  double h = 900 + 600 * std::sin(x * 0.7) * std::cos(y * 0.5) + 500 * std::sin(x * 0.23 + y * 0.31);
  h += 1200 * std::exp(-((x - 30) * (x - 30) + (y - 25) * (y - 25)) / 10.0);
  return static_cast<int16_t>(std::max(0.0, h));
}
