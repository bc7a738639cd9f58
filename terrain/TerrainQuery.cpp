// Point queries of the map file: elevation, flatness, profiles, the lowest
// clearance of a glide path and the centre of coverage.
#include <algorithm>
#include <cmath>

#include "core/io/StrmPtr.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainFormat.h"

namespace {

// Marks a missing value in coordinates, altitudes and elevations alike. It is passed on unchanged,
// so the exact comparison in IsNone works.
constexpr double kNone = -16384.0;

bool IsNone(double v) { return v == kNone; }

}  // namespace

// Uses floor where LoadTileTable rounds: a point lies somewhere inside its tile, a record's origin
// on its edge. Leaving the half spacing aside, longitude 146.7 with one-degree tiles gives 146 +
// 180 = column 326. The result can still lie outside the grid; GetTile refuses it then.
void CTerrain::LocateTile(double longitude, double latitude, int* column, int* row) const {
  *column = -1;
  *row = -1;
  if (!IsOpen()) return;
  const double c = std::floor((longitude - m_halfSpacingLon) / m_tileWidth);
  const double r = std::floor((latitude + m_halfSpacingLat) / m_tileHeight);
  // Tested before the casts, as a NaN or huge value has no int equivalent.
  if (!std::isfinite(c) || !std::isfinite(r) || std::fabs(c) > m_columns || std::fabs(r) > m_rows) return;
  *column = static_cast<int>(c) + m_columnOffset;
  *row = static_cast<int>(r) + m_rowOffset;
}

// The cell number is built as in LoadTileTable. Null means outside the grid or no record for the
// cell.
const uint8_t* CTerrain::GetTile(int column, int row) const {
  if (m_tileSlot.empty() || column < 0 || row < 0 || column >= m_columns || row >= m_rows) return nullptr;
  const auto found = m_tileSlot.find(static_cast<uint32_t>(row) * static_cast<uint32_t>(m_columns) + column);
  return found == m_tileSlot.end() ? nullptr : TileAt(found->second);
}

uint32_t CTerrain::TileCount() const { return static_cast<uint32_t>(m_tileBytes.size() / vtm::kTileRecordSize); }

const uint8_t* CTerrain::TileAt(uint32_t index) const {
  return m_tileBytes.data() + static_cast<size_t>(index) * vtm::kTileRecordSize;
}

// Offset and size count bytes within the elevation section. The size is written even when the
// result is null.
const uint8_t* CTerrain::ElevationBlock(const uint8_t* tile, int32_t* size) const {
  const int32_t offset = vtm::Get<int32_t>(tile, vtm::kTileAlt);
  *size = vtm::Get<int32_t>(tile, vtm::kTileAlt + 4);
  if (offset < 0 || *size <= 0 || !m_views[kAlt]) return nullptr;
  // The view refuses reads that would pass the end of the file.
  return m_views[kAlt]->MovePtr(STRM_BEGIN, offset, static_cast<uint32_t>(*size));
}

// Interpolates between the four samples around the point. The spread, if asked for, is the highest
// minus the lowest of them and stays kNone when there is no elevation.
double CTerrain::GetElevation(double longitude, double latitude, double* spread) const {
  if (spread) *spread = kNone;
  if (!IsOpen() || m_altStart == 0 || m_altStart >= m_fileSize || m_header[vtm::kHdrElevationOff] != 0 ||
      m_tileSlot.empty() || IsNone(longitude) || IsNone(latitude))
    return kNone;
  int column, row;
  LocateTile(longitude, latitude, &column, &row);
  const uint8_t* tile = GetTile(column, row);
  if (!tile || vtm::Get<int32_t>(tile, vtm::kTileAlt) < 0) return kNone;
  const double fx = (longitude - vtm::Get<double>(tile, vtm::kTileLon)) / m_spacingLon;
  const double fy = (latitude - vtm::Get<double>(tile, vtm::kTileLat)) / m_spacingLat;
  // The limit also keeps the index below in range: 1e9 rows times a 32-bit stride is about 4.3e18,
  // under the 9.2e18 an int64_t holds.
  if (!std::isfinite(fx) || !std::isfinite(fy) || std::fabs(fx) > 1e9 || std::fabs(fy) > 1e9) return kNone;
  // The cast cuts toward zero, so a point just before the first row, say fy = -0.4, uses row 0
  // with ty = -0.4 and extends the slope of the first two rows.
  const int64_t ix = static_cast<int64_t>(fx), iy = static_cast<int64_t>(fy);
  int32_t size = 0;
  const uint8_t* block = ElevationBlock(tile, &size);
  if (!block) return kNone;
  const int64_t stride = m_rowStride;
  const int64_t index = ix + iy * stride;
  // The farthest sample read is index + stride + 1, two bytes wide. With a stride of 100 and 20000
  // bytes, index 9898 ends at sample 9999 and passes, while 9899 is refused.
  if (index < 0 || (index + stride + 1) * 2 >= size) return kNone;
  auto sample = [&](int64_t i) { return vtm::Get<int16_t>(block, static_cast<int>(i * 2)); };
  const int16_t s00 = sample(index), s10 = sample(index + 1);
  const int16_t s01 = sample(index + stride), s11 = sample(index + stride + 1);
  const double tx = fx - ix, ty = fy - iy;
  if (spread) {
    const int16_t hi = std::max({s00, s10, s01, s11}), lo = std::min({s00, s10, s01, s11});
    *spread = static_cast<int16_t>(hi - lo);
  }
  // Blends along longitude first, then latitude: samples 100 and 200 with tx = 0.5 and ty = 0 give
  // 150.
  return ((1 - tx) * s00 + tx * s10) * (1 - ty) + ((1 - tx) * s01 + tx * s11) * ty;
}

// Where no elevation is known the spread stays -16384, so such a point counts as flat.
bool CTerrain::IsFlatTerrain(double longitude, double latitude) const {
  double spread = kNone;
  GetElevation(longitude, latitude, &spread);
  return spread < 30.0;
}

// Writes only the y of the points; those without an elevation hold -16384.
void CTerrain::GetElevationProfile(double lon1, double lat1, double lon2, double lat2, plat::POINT* points,
                                   int count) const {
  if (!points || count <= 0) return;
  for (int i = 0; i < count; ++i) points[i].y = -16384;
  if (!IsOpen() || IsNone(lon1) || IsNone(lat1) || IsNone(lon2) || IsNone(lat2)) return;
  const double dLon = lon2 - lon1, dLat = lat2 - lat1;
  // The longer axis leads, so the division below is by the larger difference. Only when both ends
  // coincide is dLat 0 in the other branch, which is tested there.
  const bool alongLon = std::fabs(dLon) > std::fabs(dLat);
  for (int i = 0; i < count; ++i) {
    // Both ends are included: 5 points give t = 0, 0.25, 0.5, 0.75 and 1. A single point takes the
    // start.
    const double t = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
    double lon, lat;
    if (alongLon) {
      lon = lon1 + dLon * t;
      lat = lat1 + dLat * (lon - lon1) / dLon;
    } else {
      lat = lat1 + dLat * t;
      lon = dLat != 0 ? lon1 + dLon * (lat - lat1) / dLat : lon1;
    }
    points[i].y = static_cast<plat::LONG>(GetElevation(lon, lat));
  }
}

// Reports the deepest point of the path below ground. The search starts from 0, so a path that
// stays above the terrain returns a default point with clearance 0 and leaves elevation untouched.
GeoPoint CTerrain::FindLowestClearance(double lon1, double lat1, double alt1, double lon2, double lat2, double alt2,
                                       double* clearance, double* elevation) const {
  GeoPoint result;
  if (!IsOpen() || IsNone(lon1) || IsNone(lat1) || IsNone(alt1) || IsNone(lon2) || IsNone(lat2) || IsNone(alt2))
    return result;
  double lowest = 0.0;
  if (clearance) *clearance = 0.0;
  const double dLon = lon2 - lon1, dLat = lat2 - lat1;
  const bool alongLon = std::fabs(dLon) > std::fabs(dLat);
  // Steps follow the sample columns (or rows) of the elevation grid.
  const double from = alongLon ? lon1 : lat1, to = alongLon ? lon2 : lat2;
  const double spacing = alongLon ? m_spacingLon : m_spacingLat;
  if (!(spacing > 0) || from == to) return result;
  const bool forward = to > from;
  // Moves to the first multiple of the spacing in the direction of travel. With spacing 1, from
  // 10.3 it starts at 11 going up and 10 going down; from -10.3 going down, trunc gives -10 and
  // the correction -11.
  double step = std::trunc(from / spacing) * spacing;
  if (forward && step < from) step += spacing;
  if (!forward && !(step < from)) step -= spacing;
  const double span = to - from;
  // Bounded so a tiny spacing from a damaged file cannot stall the caller.
  for (int guard = 0; (forward ? step < to : step > to) && guard < 1000000; ++guard, step += forward ? spacing : -spacing) {
    const double t = (step - from) / span;
    const double lon = alongLon ? step : lon1 + dLon * t;
    const double lat = alongLon ? lat1 + dLat * t : step;
    const double altitude = alt1 + (alt2 - alt1) * t;
    const double ground = GetElevation(lon, lat);
    // Gaps in the elevation data are passed over, not taken as ground at -16384.
    if (IsNone(ground)) continue;
    // Altitude 500 over ground at 620 gives -120, which replaces a lowest value of -50.
    const double c = altitude - ground;
    if (c < lowest) {
      lowest = c;
      if (clearance) *clearance = c;
      if (elevation) *elevation = ground;
      result = GeoPoint{lon, lat};
    }
  }
  return result;
}

// Takes the area from the header; an east or north edge out of range is worked out from the tiles
// instead.
bool CTerrain::GetCentre(double* longitude, double* latitude) const {
  if (!IsOpen()) return false;
  const uint8_t* h = m_header.get();
  const double west = vtm::Get<float>(h, vtm::kHdrWest), south = vtm::Get<float>(h, vtm::kHdrSouth);
  double east = vtm::Get<float>(h, vtm::kHdrEast), north = vtm::Get<float>(h, vtm::kHdrNorth);
  // Written as a negation so that NaN, which fails both comparisons, also leads to the tiles.
  if (!(east >= -M_PI && east <= M_PI)) {
    east = west;
    for (uint32_t i = 0; i < TileCount(); ++i)
      east = std::max(east, vtm::Get<double>(TileAt(i), vtm::kTileLon) + m_tileWidth);
  }
  if (!(north >= -M_PI / 2 && north <= M_PI / 2)) {
    north = south;
    for (uint32_t i = 0; i < TileCount(); ++i)
      north = std::max(north, vtm::Get<double>(TileAt(i), vtm::kTileLat) + m_tileHeight);
  }
  if (longitude) *longitude = (west + east) / 2;
  if (latitude) *latitude = (south + north) / 2;
  return true;
}
