/*
 * Keeps the positions as unit vectors in a k-d tree that is stored in one flat array, without node
 * objects. A node is a range of that array: its middle element is the split point, the two halves
 * around it are the children, and small ranges are plain leaves. Building fills the points, sizes
 * the split table and then partitions recursively. The nearest search walks the ranges through a
 * heap ordered by distance bound, the radius search by plain recursion. Both compare squared
 * chords, which order points as the great-circle distance does.
 */
#include "waypoints/select/WpSpatialIndex.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/geo/Geodesy.h"
#include "waypoints/container/WpEnumMid.h"

namespace {

// Building and both searches must use the same limit. Split dimensions are stored only for ranges
// larger than this, so a search that split a smaller range would take the default 0 for a
// dimension and rely on an order the points do not have.
constexpr int32_t kLeafSize = 8;

// Angles are in radians: longitude 0 and latitude 0 give (1, 0, 0), and latitude pi/2 gives
// practically (0, 0, 1) at any longitude.
void ToUnitVector(double longitude, double latitude, double v[3]) {
  const double c = std::cos(latitude);
  v[0] = c * std::cos(longitude);
  v[1] = c * std::sin(longitude);
  v[2] = std::sin(latitude);
}

double Coord(const CWpSpatialIndex::Point& p, int dim) { return dim == 0 ? p.x : (dim == 1 ? p.y : p.z); }

double Distance2(const CWpSpatialIndex::Point& p, const double q[3]) {
  const double dx = p.x - q[0], dy = p.y - q[1], dz = p.z - q[2];
  return dx * dx + dy * dy + dz * dz;
}

// One entry of the best-first walk: a single point, or a subtree [lo, hi) with
// the lower bound of its distance kept per dimension.
struct CWalkEntry {
  // Squared chord: exact for a point, a lower bound for a subtree.
  double d2;
  int32_t lo, hi;  // hi < 0: the point at lo
  // Signed offset from the query to the region along each axis, 0 where no plane has been crossed.
  // The squares add up to d2.
  double off[3];
  bool operator>(const CWalkEntry& other) const { return d2 > other.d2; }
};

// A min-heap over a borrowed vector: std::greater turns the standard max-heap round, so pop
// returns the smallest d2. The constructor clears the vector because a walk that stopped early
// leaves entries behind, while the capacity is kept.
class CWalkHeap {
 public:
  explicit CWalkHeap(std::vector<CWalkEntry>& store) : m_store(store) { m_store.clear(); }
  bool empty() const { return m_store.empty(); }
  void push(const CWalkEntry& e) {
    m_store.push_back(e);
    std::push_heap(m_store.begin(), m_store.end(), std::greater<CWalkEntry>());
  }
  CWalkEntry pop() {
    std::pop_heap(m_store.begin(), m_store.end(), std::greater<CWalkEntry>());
    const CWalkEntry e = m_store.back();
    m_store.pop_back();
    return e;
  }

 private:
  std::vector<CWalkEntry>& m_store;
};

}  // namespace

double CWpSpatialIndex::ChordToMetres(double chord) {
  // An angle a spans the chord 2 sin(a / 2), and this is the inverse. The cap at 1 keeps a chord
  // rounded to slightly above 2 from giving NaN.
  return 2.0 * std::asin(std::min(1.0, chord / 2.0)) * geo::kEarthRadius;
}

double CWpSpatialIndex::MetresToChord(double metres) {
  // Capped at half a circle, where the chord reaches its maximum of 2. Beyond that the sine would
  // fall again and a larger radius would find fewer points.
  const double angle = std::min(metres * geo::kInvEarthRadius, geo::kPi);
  return 2.0 * std::sin(angle / 2.0);
}

void CWpSpatialIndex::Clear() {
  m_points.clear();
  m_splitDims.clear();
}

// Counts capacity, not size, so the memory kept after Clear is still included.
size_t CWpSpatialIndex::MemoryBytes() const {
  return m_points.capacity() * sizeof(Point) + m_splitDims.capacity();
}

void CWpSpatialIndex::Build(CWpEnumMid& snapshot) {
  Clear();
  const int32_t count = snapshot.GetCount();
  m_points.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    CWpItem* wp = snapshot.GetItem(i, ITF_LOCK_SHARED);
    if (!wp) continue;
    if (wp->HasPosition()) {
      Point p{};
      double v[3];
      ToUnitVector(wp->longitude, wp->latitude, v);
      // Stores the snapshot index i, not the place in m_points. The two differ once an item is
      // skipped, and BuildTree reorders the points anyway.
      p = {v[0], v[1], v[2], i, wp->style};
      m_points.push_back(p);
    }
    wp->Unlock(ITF_LOCK_SHARED);
    wp->Release();
  }
  m_splitDims.assign(m_points.size(), 0);
  BuildTree(0, int32_t(m_points.size()));
}

// The longitudes set the count, so latitudes must be at least as long. Missing styles become 0.
void CWpSpatialIndex::Build(const std::vector<double>& longitudes, const std::vector<double>& latitudes,
                            const std::vector<int32_t>& styles) {
  Clear();
  m_points.reserve(longitudes.size());
  for (size_t i = 0; i < longitudes.size(); ++i) {
    double v[3];
    ToUnitVector(longitudes[i], latitudes[i], v);
    m_points.push_back({v[0], v[1], v[2], int32_t(i), i < styles.size() ? styles[i] : 0});
  }
  m_splitDims.assign(m_points.size(), 0);
  BuildTree(0, int32_t(m_points.size()));
}

// Splits at the median of the widest dimension; leaves stay unsorted.
void CWpSpatialIndex::BuildTree(int32_t lo, int32_t hi) {
  // With 20 points the root splits at 10 into [0, 10) and [11, 20). Both still exceed 8 and split
  // once more, at 5 and at 15.
  if (hi - lo <= kLeafSize) return;
  // Start values outside the -1 to 1 of unit vector coordinates, so the first point replaces them.
  double minV[3] = {2, 2, 2}, maxV[3] = {-2, -2, -2};
  for (int32_t i = lo; i < hi; ++i)
    for (int d = 0; d < 3; ++d) {
      minV[d] = std::min(minV[d], Coord(m_points[size_t(i)], d));
      maxV[d] = std::max(maxV[d], Coord(m_points[size_t(i)], d));
    }
  int dim = 0;
  for (int d = 1; d < 3; ++d)
    if (maxV[d] - minV[d] > maxV[dim] - minV[dim]) dim = d;
  // The searches compute the middle with the same formula; change it in all three places or none.
  // Points equal to the median may land on either side of it.
  const int32_t mid = lo + (hi - lo) / 2;
  std::nth_element(m_points.begin() + lo, m_points.begin() + mid, m_points.begin() + hi,
                   [dim](const Point& a, const Point& b) { return Coord(a, dim) < Coord(b, dim); });
  m_splitDims[size_t(mid)] = uint8_t(dim);
  BuildTree(lo, mid);
  BuildTree(mid + 1, hi);
}

void CWpSpatialIndex::VisitNearest(double longitude, double latitude, double maxDistance,
                                   const Visitor& visitor) const {
  if (m_points.empty() || longitude == geo::kNoValue || latitude == geo::kNoValue) return;
  double q[3];
  ToUnitVector(longitude, latitude, q);
  const double maxChord = MetresToChord(maxDistance);
  const double limit2 = maxChord * maxChord;
  // One heap per thread, kept between queries: no allocation per fix.
  static thread_local std::vector<CWalkEntry> heapStore;
  CWalkHeap heap(heapStore);
  heap.push({0.0, 0, int32_t(m_points.size()), {0, 0, 0}});
  while (!heap.empty()) {
    const CWalkEntry e = heap.pop();
    // The heap yields the smallest bound first, so everything still in it is beyond the limit too.
    if (e.d2 > limit2) return;
    // A point on top is no farther than the bound of any subtree left, which is what makes the
    // visits ascending.
    if (e.hi < 0) {
      const Point& p = m_points[size_t(e.lo)];
      if (!visitor(p, ChordToMetres(std::sqrt(e.d2)))) return;
      continue;
    }
    if (e.hi - e.lo <= kLeafSize) {
      for (int32_t i = e.lo; i < e.hi; ++i) heap.push({Distance2(m_points[size_t(i)], q), i, -1, {}});
      continue;
    }
    const int32_t mid = e.lo + (e.hi - e.lo) / 2;
    const int dim = m_splitDims[size_t(mid)];
    const double diff = q[dim] - Coord(m_points[size_t(mid)], dim);
    heap.push({Distance2(m_points[size_t(mid)], q), mid, -1, {}});
    // The side of the query keeps the bound; the other side is at least as far as the plane.
    CWalkEntry nearSide = e, farSide = e;
    if (diff < 0) {
      nearSide.hi = mid;
      farSide.lo = mid + 1;
    } else {
      nearSide.lo = mid + 1;
      nearSide.hi = e.hi;
      farSide.lo = e.lo;
      farSide.hi = mid;
    }
    if (nearSide.hi > nearSide.lo) heap.push(nearSide);
    // The new offset replaces the old one on this axis instead of adding to it. With 0.1 already
    // crossed in x and a plane 0.3 away, the bound loses 0.01 and gains 0.09.
    farSide.d2 = e.d2 - e.off[dim] * e.off[dim] + diff * diff;
    farSide.off[dim] = diff;
    if (farSide.hi > farSide.lo) heap.push(farSide);
  }
}

int32_t CWpSpatialIndex::Nearest(double longitude, double latitude, double maxDistance,
                                 bool (*accept)(int32_t style), double* distance) const {
  int32_t found = -1;
  // Returning true passes over a rejected style, and the first accepted point ends the walk. When
  // none is found, *distance stays untouched.
  VisitNearest(longitude, latitude, maxDistance, [&](const Point& p, double d) {
    if (accept && !accept(p.style)) return true;
    found = p.index;
    if (distance) *distance = d;
    return false;
  });
  return found;
}

void CWpSpatialIndex::InRange(double longitude, double latitude, double radius, std::vector<int32_t>& out) const {
  out.clear();
  if (m_points.empty() || longitude == geo::kNoValue || latitude == geo::kNoValue) return;
  double q[3];
  ToUnitVector(longitude, latitude, q);
  const double chord = MetresToChord(radius);
  InRangeNode(0, int32_t(m_points.size()), q, chord * chord, out);
}

void CWpSpatialIndex::InRangeNode(int32_t lo, int32_t hi, const double q[3], double chord2,
                                  std::vector<int32_t>& out) const {
  if (hi - lo <= kLeafSize) {
    for (int32_t i = lo; i < hi; ++i)
      if (Distance2(m_points[size_t(i)], q) <= chord2) out.push_back(m_points[size_t(i)].index);
    return;
  }
  const int32_t mid = lo + (hi - lo) / 2;
  const Point& m = m_points[size_t(mid)];
  if (Distance2(m, q) <= chord2) out.push_back(m.index);
  const int dim = m_splitDims[size_t(mid)];
  const double diff = q[dim] - Coord(m, dim);
  // The half on the query's side is always searched, the other only if the plane is within reach.
  // With diff -0.2 and chord 0.1, 0.04 exceeds 0.01 and the upper half is skipped.
  if (diff < 0 || diff * diff <= chord2) InRangeNode(lo, mid, q, chord2, out);
  if (diff >= 0 || diff * diff <= chord2) InRangeNode(mid + 1, hi, q, chord2, out);
}
