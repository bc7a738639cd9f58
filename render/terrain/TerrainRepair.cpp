// Two tiles of a published map carry broken band polygons; the drawing mends
// them in memory before use.
#include <cmath>
#include <cstring>

#include "render/terrain/TileBlocks.h"

namespace {

constexpr double kLon = 2.19918757956502, kLat = 0.636972454925764, kNear = 1e-4;

uint8_t* Record(std::vector<uint8_t>& block, size_t i) { return &block[i * tiles::kVertexSize]; }

// Compares X (offset 1) and Y (offset 3) at once as one 32-bit value; the caller has checked that
// record i exists.
bool Holds(std::vector<uint8_t>& block, size_t i, uint32_t value) { return vtm::Get<uint32_t>(Record(block, i), 1) == value; }

// Collapses the run onto the source's point by copying whole records, so the block keeps its
// length and its record numbers.
void CopyOver(std::vector<uint8_t>& block, size_t first, size_t last, size_t source) {
  for (size_t i = first; i <= last; ++i) std::memcpy(Record(block, i), Record(block, source), tiles::kVertexSize);
}

// Where records 965-969 of the second tile belong (latitude, longitude in radians).
constexpr double kMoved[5][2] = {{0.628402054309845, 2.20918941497803},
                                 {0.628343820571899, 2.21039628982544},
                                 {0.628377318382263, 2.21063470840454},
                                 {0.629107058048248, 2.2106237411499},
                                 {0.629722416400909, 2.20991110801697}};

}  // namespace

void tiles::RepairKnownDamage(std::vector<uint8_t>& block, double originLon, double originLat, double unit) {
  if (std::fabs(originLon - kLon) > kNear || unit == 0) return;
  const size_t records = block.size() / kVertexSize;
  if (std::fabs(originLat - kLat) <= kNear) {
    // The expected value must be there before anything is written, so other data at this origin
    // stays as it is.
    if (records > 19 && Holds(block, 18, 0x2371BE7F)) CopyOver(block, 13, 18, 19);
    return;
  }
  // Record 1534 is the source of the copy, hence at least 1535 records. The latitude is not
  // compared for this tile; the value at 1533 identifies it.
  if (records < 1535 || !Holds(block, 1533, 0x340EA0FB)) return;
  CopyOver(block, 1528, 1533, 1534);
  for (size_t k = 0; k < 5; ++k) {
    // Converts to whole tile units from the origin; byte 0 of the record is kept.
    vtm::Put<uint16_t>(Record(block, 965 + k), 1, static_cast<uint16_t>(std::lround((kMoved[k][1] - originLon) / unit)));
    vtm::Put<uint16_t>(Record(block, 965 + k), 3, static_cast<uint16_t>(std::lround((kMoved[k][0] - originLat) / unit)));
  }
}
