#pragma once
// Layout of the terrain and map file: a 241-byte header, tile records from byte
// 241 and six data sections. Little-endian; header fields unaligned.
#include <cstdint>
#include <cstring>

namespace vtm {

inline constexpr uint32_t kMagic = 0x4D525456;     // "VTRM"
inline constexpr uint32_t kMagicAlt = 0x4D52541C;  // 0x1C "TRM"
inline constexpr uint32_t kHeaderSize = 241;
inline constexpr uint32_t kTileRecordSize = 160;
inline constexpr uint32_t kElementCount = 18;

// Header offsets.
inline constexpr int kHdrTileCount = 132;
inline constexpr int kHdrVertexCapacity = 136;
inline constexpr int kHdrWest = 148;
inline constexpr int kHdrNorth = 152;
inline constexpr int kHdrEast = 156;
inline constexpr int kHdrSouth = 160;
inline constexpr int kHdrVectorRecordSize = 164;
inline constexpr int kHdrTileRecordSize = 168;
inline constexpr int kHdrIso300 = 172;
inline constexpr int kHdrIso100 = 176;
inline constexpr int kHdrIso50 = 180;
inline constexpr int kHdrWrcr = 184;
inline constexpr int kHdrAlt = 188;
inline constexpr int kHdrVectorUnit = 192;
inline constexpr int kHdrTileWidth = 200;
inline constexpr int kHdrTileHeight = 208;
inline constexpr int kHdrElevationOff = 216;
inline constexpr int kHdrSpacingLon = 217;
inline constexpr int kHdrSpacingLat = 225;
inline constexpr int kHdrRowStride = 233;

// Tile record offsets: origin, then (offset, count or size) pairs.
inline constexpr int kTileLon = 0;
inline constexpr int kTileLat = 8;
inline constexpr int kTileIso300 = 16;
inline constexpr int kTileIso100 = 24;
inline constexpr int kTileIso50 = 32;
inline constexpr int kTileName = 72;
inline constexpr int kTileAlt = 80;

// Tile record block of each map element, by element index.
inline constexpr int kElementBlock[kElementCount] = {40, 48, 56, 48, 64, 128, 88, 96, 96,
                                                     104, 112, 112, 136, 136, 120, 144, 152, 152};

template <class T>
T Get(const uint8_t* p, int offset) {
  T value;
  std::memcpy(&value, p + offset, sizeof value);
  return value;
}

template <class T>
void Put(uint8_t* p, int offset, T value) {
  std::memcpy(p + offset, &value, sizeof value);
}

}  // namespace vtm
