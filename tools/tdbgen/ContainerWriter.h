#pragma once
// A whole data-layer container: its meta text and one tile for every tile of
// the pyramid that meets its bounds, from the lowest to the highest zoom.
// Wind containers hold one uniform wind in a 6 x 6 grid a tile; bitmap ones a
// PNG of one colour with a dark frame. Damage is put in on request.
#include <cstdint>
#include <string>
#include <vector>

namespace tdbgen {

struct ContainerPlan {
  enum class Kind { kWind, kBitmap };
  enum class Damage { kNone, kMetaCheck, kTileChecks, kCut };
  Kind kind = Kind::kWind;
  int version = 2;
  std::string name = "Test layer";
  std::string product = "wind";
  double west = 0, north = 0, east = 0, south = 0;  // degrees
  int lowZoom = 6, highZoom = 10;
  double speed = 4, direction = 270;  // the grid's values (drawn as speed x 5)
  uint32_t colour = 0xFF00FF;         // 0xBBGGRR
  Damage damage = Damage::kNone;
};

inline constexpr int kTileSize = 256;
// The one time slice of wind containers: its name, and its start and end in
// minutes since 1970 (start is part of every tile key).
inline constexpr char kWindEntry[] = "wind";
inline constexpr int kWindEntryStart = 1;
inline constexpr int kWindEntryEnd = 2147483647;

std::string ContainerMeta(const ContainerPlan& plan);
std::vector<uint8_t> BuildContainer(const ContainerPlan& plan);

}  // namespace tdbgen
