#pragma once
// A zone's computed shape: its outline as longitude/latitude points (built on
// demand, kept until a parameter changes), bounding rectangle, inside test,
// nearest boundary point and segment crossings. All of it uses the radius in
// use; with that radius unset there is no shape (no outline, never inside).
// Outline points are GeoVertex {x longitude, y latitude}. Outline longitudes run on from the centre's, so a zone across the date
// line has an unbroken outline whose longitudes may pass +-pi.
#include <cstdint>
#include <memory>

#include "core/geo/GeoShapes.h"
#include "waypoints/zone/OzBase.h"

class COzShape : public COzBase {
 public:
  // 1 + 90 arc points + 1 + 15 + 1 + 15.
  static constexpr int32_t kMaxOutline = 123;
  static constexpr int32_t kMaxCrossings = 10;
  // Closer to the centre than this, a position counts as on the axis.
  static constexpr double kCentreSnap = 10.0;

  COzShape();
  ~COzShape() override;

  void Clear() override;
  void CopyFrom(const COzBase& other, bool withAll) override;
  virtual void FreeOutline();
  // Nearest-point values unset and the outline freed; after any parameter change.
  void ResetComputed();

  // The number of points, 0 when the zone has no shape.
  int32_t BuildOutline();
  // The outline count, building the outline when missing.
  int32_t EnsureOutline() { return m_outlineCount ? m_outlineCount : BuildOutline(); }
  int32_t GetOutlineCount() const { return m_outlineCount; }
  const GeoVertex* GetOutline() const { return m_outline.get(); }

  // West = least longitude, north = greatest latitude ...; false without a shape.
  bool GetBounds(GeoRect& rect);
  bool IsInside(double lon, double lat) const;
  // Outputs start unset; distance 1e20 without a candidate point.
  void NearestBoundaryPoint(double lon, double lat, double& outLon, double& outLat, double& distance) const;
  // Fractions along the segment where it crosses the outline, at most 10.
  bool IntersectSegment(double lon1, double lat1, double lon2, double lat2, double* fractions, int32_t& count);

  // The boundary point nearest to the last position the step was given, and
  // the distance to it (negative while inside a cylinder or sector).
  double nearestLatitude = kUnset;
  double nearestLongitude = kUnset;
  double boundaryDistance = kUnset;

 protected:
  bool HasShape() const;
  // The angle from the axis lies within the second sector.
  bool InSecondSector(double delta) const;
  // Distance and bearing from a position to the centre, on the axis when
  // closer than 10 m; ok is false without a shape or position.
  struct Polar {
    double distance;
    double bearing;
    bool ok;
  };
  Polar ToCentre(double lon, double lat) const;
  bool InsideAt(const Polar& p) const;
  void NearestAt(const Polar& p, double& outLon, double& outLat, double& distance) const;
  // Position at a distance and bearing from the centre, longitude continuous with the centre's.
  GeoVertex FromCentre(double distance, double bearing) const;

 private:
  std::unique_ptr<GeoVertex[]> m_outline;
  int32_t m_outlineCount = 0;
};
