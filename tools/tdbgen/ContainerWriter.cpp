/*
 * Turns a plan into the bytes of a container in memory. ContainerMeta writes the text record,
 * TileData makes a single tile, and BuildContainer stores that same tile under the key of each
 * tile the bounds touch before TileStoreFile lays out the file. Damage enters at three points: the
 * meta check, the tile checks, or the finished bytes.
 */
#include "tools/tdbgen/ContainerWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "render/projection/Mercator.h"
#include "tools/tdbgen/TileData.h"
#include "tools/tdbgen/TileStoreWriter.h"

namespace tdbgen {

namespace {

constexpr int kWindCells = 6;
// Half a cell, the centre of the first one, in a tile 4096 units wide: 4096 / 12 gives 341,
// rounded down.
constexpr int kFirstCentre = 4096 / (2 * kWindCells);

// Tile column or row of a corner at a zoom.
int TileOf(double mercator, int zoom) {
  const int tiles = 1 << zoom;
  // At zoom 6 there are 64 tiles, so 0.5 falls in tile 32. The far edge, 1.0, would give 64 and is
  // clamped to 63.
  return std::clamp(static_cast<int>(mercator * tiles), 0, tiles - 1);
}

std::string TileData(const ContainerPlan& plan) {
  if (plan.kind == ContainerPlan::Kind::kBitmap) return SolidPng(kTileSize, plan.colour, 0x202020);
  const std::string grid =
      WindTile(kWindCells, 0, kFirstCentre, [&](int, int) { return WindCell{plan.speed, plan.direction}; });
  return Deflate(grid, true);
}

// Wind keys begin with the entry's name and start, "wind/1/", which must agree with the entry line
// of the meta text; bitmap keys begin at the zoom.
std::string KeyPrefix(const ContainerPlan& plan) {
  if (plan.kind == ContainerPlan::Kind::kBitmap) return std::string();
  return std::string(kWindEntry) + "/" + std::to_string(kWindEntryStart) + "/";
}

}  // namespace

std::string ContainerMeta(const ContainerPlan& plan) {
  const bool wind = plan.kind == ContainerPlan::Kind::kWind;
  auto degrees = [](double d) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", d);
    return std::string(text);
  };
  // The bounds go out as west, north, east, south, and the format is 1 for wind and 2 for bitmaps.
  std::string meta = "format=" + std::string(wind ? "1" : "2") + "\nversion=" + std::to_string(plan.version) +
                     "\nname=" + plan.name + "\nproduct=" + plan.product + "\nbounds=" + degrees(plan.west) + "," +
                     degrees(plan.north) + "," + degrees(plan.east) + "," + degrees(plan.south) +
                     "\ntilesize=" + std::to_string(kTileSize) + "\nmargin=0\nlayer=" + (wind ? "wind" : "map") +
                     "," + std::to_string(plan.lowZoom) + "," + std::to_string(plan.highZoom) + "\n";
  if (wind)
    meta += "entry=" + std::string(kWindEntry) + "," + std::to_string(kWindEntryStart) + "," +
            std::to_string(kWindEntryEnd) + "\n";
  return meta;
}

std::vector<uint8_t> BuildContainer(const ContainerPlan& plan) {
  using Damage = ContainerPlan::Damage;
  // Other versions store no checks, so the two kinds of check damage leave them unchanged.
  const bool checks = plan.version == 2;
  TileStoreFile file;
  const std::string meta = ContainerMeta(plan);
  // The undamaged meta check leaves out the text's last byte, while the tile check covers all its
  // data. Each damage swaps in the other length, giving a check over the wrong range.
  const int metaAdjust = plan.damage == Damage::kMetaCheck ? 0 : -1;
  file.Add("meta", meta, checks ? CheckOf(meta, metaAdjust) : std::string());
  const std::string data = TileData(plan);
  const std::string check = plan.damage == Damage::kTileChecks ? CheckOf(data, -1) : CheckOf(data, 0);
  double u0, v0, u1, v1;
  const double rad = M_PI / 180.0;
  // The north-west corner gives the lowest column and row, the south-east one the highest. Both
  // ends are included, so bounds within one tile still yield that tile; if either corner cannot be
  // projected, the file holds the meta record alone.
  if (WorldToMercator(plan.west * rad, plan.north * rad, &u0, &v0) &&
      WorldToMercator(plan.east * rad, plan.south * rad, &u1, &v1))
    for (int zoom = plan.lowZoom; zoom <= plan.highZoom; ++zoom)
      for (int x = TileOf(u0, zoom); x <= TileOf(u1, zoom); ++x)
        for (int y = TileOf(v0, zoom); y <= TileOf(v1, zoom); ++y)
          file.Add(KeyPrefix(plan) + std::to_string(zoom) + "/" + std::to_string(x) + "/" + std::to_string(y), data,
                   checks ? check : std::string());
  std::vector<uint8_t> bytes = file.Build(true);
  // Cut after Build, so the size in the header still tells the full length.
  if (plan.damage == Damage::kCut) bytes.resize(bytes.size() / 2);
  return bytes;
}

}  // namespace tdbgen
