/*
 * Spreads the boxes of a snapshot's items over a longitude/latitude grid and answers nearness
 * queries from it. Build copies the boxes and stores one key per covered cell, then sorts the
 * keys, which Query's binary search depends on. Query turns the distance into a search box and
 * tests the items of the cells it touches, plus the large items kept in a list of their own.
 * Results are positions as they were at Build, so a snapshot refilled or sorted afterwards needs a
 * new Build.
 */
#include "airspace/enum/AirspaceIndex.h"

#include <algorithm>
#include <cmath>

#include "airspace/enum/AirspaceEnum.h"
#include "core/geo/Geodesy.h"
#include "core/objects/ItfArray.h"
#include "core/objects/ItfEnum.h"

using namespace airspace;

namespace {
constexpr double kPi = geo::kPi;
constexpr double kTwoPi = geo::kTwoPi;

// The cell takes the high 32 bits, so sorting groups the keys by cell, and Key(cell, 0) is the
// lowest key a cell can have.
uint64_t Key(int cell, int32_t position) {
  return static_cast<uint64_t>(cell) << 32 | static_cast<uint32_t>(position);
}
}  // namespace

int CAirspaceIndex::Column(double lon) {
  const double x = WrapModulo(lon + kPi, kTwoPi);
  return std::min(kColumns - 1, std::max(0, static_cast<int>(x / kTwoPi * kColumns)));
}

int CAirspaceIndex::Row(double lat) {
  return std::min(kRows - 1, std::max(0, static_cast<int>((lat + kPi / 2) / kPi * kRows)));
}

void CAirspaceIndex::Clear() {
  m_boxes.clear();
  m_cells.clear();
  m_large.clear();
  m_changeCount = 0;
}

void CAirspaceIndex::AddCells(int32_t position, const CGeoBox& box) {
  const int r0 = Row(box.south), r1 = Row(box.north);
  const double width = box.east - box.west;
  // Counted modulo the grid so that a box over the date line works: from column 1799 to column 1
  // gives (1 - 1799 + 1800) % 1800 + 1 = 3.
  int columns = width >= kTwoPi ? kColumns : (Column(box.east) - Column(box.west) + kColumns) % kColumns + 1;
  if (static_cast<int64_t>(columns) * (r1 - r0 + 1) > kLargeCells) {
    m_large.push_back(position);
    return;
  }
  const int c0 = Column(box.west);
  for (int r = r0; r <= r1; ++r) {
    for (int i = 0; i < columns; ++i) m_cells.push_back(Key(r * kColumns + (c0 + i) % kColumns, position));
  }
}

void CAirspaceIndex::Build(CItfEnum& snapshot) {
  Clear();
  m_changeCount = snapshot.GetSourceChangeCount();
  const int32_t count = snapshot.GetCount();
  m_boxes.resize(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    auto* item = static_cast<CAirspaceItem*>(snapshot.GetAt(i, ITF_LOCK_SHARED, 1000));
    if (!item) {
      // Not readable now: never found (an empty box far outside the world).
      m_boxes[static_cast<size_t>(i)] = {10.0, 9.0, 10.0, 9.0};
      continue;
    }
    // Copied under the item's lock, so Query can run later without locking items.
    m_boxes[static_cast<size_t>(i)] = item->box;
    ReleaseLockedItem(item, ITF_LOCK_SHARED);
    AddCells(i, m_boxes[static_cast<size_t>(i)]);
  }
  std::sort(m_cells.begin(), m_cells.end());
}

void CAirspaceIndex::Query(double lon, double lat, double distance, std::vector<int32_t>& out) const {
  out.clear();
  const double dLat = std::max(0.0, distance) / kEarthRadius;
  // The cosine is taken at the search box's edge nearest a pole, where a degree of longitude is
  // shortest. At 60 degrees it is about 0.5, which doubles the longitude half-width; at a pole the
  // whole circle is searched.
  const double cosLat = std::cos(std::min(std::fabs(lat) + dLat, kPi / 2));
  const double dLon = cosLat < 1e-9 ? kPi : std::min(kPi, dLat / cosLat);
  const CGeoBox area{lon - dLon, std::min(kPi / 2, lat + dLat), lon + dLon, std::max(-kPi / 2, lat - dLat)};
  const int r0 = Row(area.south), r1 = Row(area.north);
  const int c0 = Column(area.west);
  const int columns = dLon >= kPi ? kColumns : (Column(area.east) - c0 + kColumns) % kColumns + 1;
  for (int r = r0; r <= r1; ++r) {
    for (int i = 0; i < columns; ++i) {
      const int cell = r * kColumns + (c0 + i) % kColumns;
      auto it = std::lower_bound(m_cells.begin(), m_cells.end(), Key(cell, 0));
      for (; it != m_cells.end() && static_cast<int>(*it >> 32) == cell; ++it) {
        const auto position = static_cast<int32_t>(*it & 0xFFFFFFFFu);
        if (GeoBoxesOverlap(m_boxes[static_cast<size_t>(position)], area)) out.push_back(position);
      }
    }
  }
  for (int32_t position : m_large) {
    if (GeoBoxesOverlap(m_boxes[static_cast<size_t>(position)], area)) out.push_back(position);
  }
  std::sort(out.begin(), out.end());
  // An item covering several searched cells was added once for each of them.
  out.erase(std::unique(out.begin(), out.end()), out.end());
}
