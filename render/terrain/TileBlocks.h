#pragma once
// Helpers shared by the tile passes: the time slice, the tile point transform
// and the vertex filter.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/thread/TickCount.h"
#include "platform/os/thread/sync.h"
#include "render/projection/Projection.h"
#include "terrain/TerrainFormat.h"

namespace tiles {

// A tile pass stops before the next tile once this much time has gone.
inline constexpr uint32_t kSliceMs = 550;
inline constexpr int kVertexSize = 5;

class Slice {
 public:
  Slice() : m_start(plat::GetTickCount()) {}
  bool Over() const { return TicksSince(m_start) >= kSliceMs; }

 private:
  uint32_t m_start;
};

// A vertex of the walk's class: every vertex at the finest class (0x60), else
// one sharing a bit with it (bits 0x20 and 0x40 are in every class).
inline bool KeepVertex(uint8_t flag, uint8_t walkClass) { return walkClass == 0x60 || (flag & walkClass) != 0; }

inline uint16_t X(const uint8_t* record) { return vtm::Get<uint16_t>(record, 1); }
inline uint16_t Y(const uint8_t* record) { return vtm::Get<uint16_t>(record, 3); }

// Vector units of one tile to screen pixels.
class TilePoints {
 public:
  TilePoints(const CProjection& projection, double unit) : m_projector(projection), m_unit(unit) {}
  void SetTile(const uint8_t* tile) {
    m_projector.Set(m_unit, vtm::Get<double>(tile, vtm::kTileLon), vtm::Get<double>(tile, vtm::kTileLat));
  }
  plat::POINT Project(double x, double y) const {
    int32_t px, py;
    m_projector.Project(x, y, &px, &py);
    return plat::POINT{px, py};
  }

 private:
  CScaledProjector m_projector;
  double m_unit;
};

// Mends the coarsest band block of two tiles of a known published map whose
// records are damaged; other blocks stay as they are.
void RepairKnownDamage(std::vector<uint8_t>& iso300, double originLon, double originLat, double unit);

}  // namespace tiles
