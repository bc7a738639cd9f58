#pragma once
// A k-d tree over the waypoints of one snapshot for the searches that run on
// every fix: nearest points in ascending distance, and all points within a
// radius. Points are kept as unit vectors, so the date line and the poles need
// no special case: the straight-line (chord) distance grows with the
// great-circle distance on the sphere.
//
// Built once per snapshot fill; queries are read-only and may run on several
// threads at once.
#include <cstdint>
#include <functional>
#include <vector>

class CWpEnumMid;

class CWpSpatialIndex {
 public:
  struct Point {
    double x, y, z;
    int32_t index;  // in the snapshot
    int32_t style;
  };

  // Every point of the snapshot with a position (others are left out).
  void Build(CWpEnumMid& snapshot);
  // For tests and benchmarks: positions in radians with their styles; the
  // index of a point is its position in the vectors.
  void Build(const std::vector<double>& longitudes, const std::vector<double>& latitudes,
             const std::vector<int32_t>& styles);
  void Clear();
  int32_t GetCount() const { return int32_t(m_points.size()); }
  size_t MemoryBytes() const;

  // Calls the visitor for points in ascending distance (metres on the
  // sphere) up to the maximum; the visitor returns false to stop.
  using Visitor = std::function<bool(const Point& point, double distance)>;
  void VisitNearest(double longitude, double latitude, double maxDistance, const Visitor& visitor) const;
  // The nearest point accepted by the filter (null for every one) within the
  // distance; -1 when none. Distance returned through the pointer when given.
  int32_t Nearest(double longitude, double latitude, double maxDistance, bool (*accept)(int32_t style),
                  double* distance = nullptr) const;
  // Snapshot indices of the points within the radius (metres), in no order.
  void InRange(double longitude, double latitude, double radius, std::vector<int32_t>& out) const;

  // Distance in metres on the sphere between two positions (radians).
  static double ChordToMetres(double chord);
  static double MetresToChord(double metres);

 private:
  void BuildTree(int32_t lo, int32_t hi);
  void InRangeNode(int32_t lo, int32_t hi, const double q[3], double chord2, std::vector<int32_t>& out) const;

  std::vector<Point> m_points;
  std::vector<uint8_t> m_splitDims;  // dimension of the split at each node's middle
};
