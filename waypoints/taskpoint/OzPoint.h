#pragma once
// The working shape of a task point: a name, a position of its own (for an
// assigned area, the target inside the area), an elevation and its own
// observation zone. CTaskPointBase adds the point's role and leg values, and
// CTaskRunPoint what the navigator achieves in flight.
#include <cstdint>
#include <string>

#include "waypoints/point/TargetPoint.h"
#include "waypoints/zone/OzTrack.h"

class CUnitConverter;
class CWpBase;
struct CPointTextFields;

class COzPoint : public CTargetPoint {
 public:
  static constexpr double kUnset = -16384.0;

  COzPoint();
  int32_t GetPointType() const override { return kPointTask; }
  virtual void Clear();

  // With withPosition the positions and elevations within 1e-8; then the zones.
  bool IsEqual(const COzPoint& other, bool withPosition) const;
  // Name, code, position and elevation; with withZone the zone with its progress.
  void CopyFrom(const COzPoint& other, bool withZone);
  // Name, code, zone centre and elevation of the waypoint; the own position
  // too unless the zone is an assigned area (which keeps its target).
  void SetFromWaypoint(const CWpBase& waypoint, bool clearFirst);

  // The code when "WpByCode" is on and the code is not empty, else the name.
  const std::wstring& GetDisplayName() const;

  // The IGC C record (with its leading "C"); never fails.
  void ParseIgcC(const std::wstring& text, CUnitConverter& units);
  std::wstring& FormatIgcC(std::wstring& out, CUnitConverter& units, bool useZoneCentre, bool withElevation) const;
  // The point text of the profile; false when a coordinate does not read.
  bool ParseText(const std::wstring& text, CUnitConverter& units);
  std::wstring& FormatText(std::wstring& out, CUnitConverter& units, bool useZoneCentre) const;

  std::wstring name;
  std::wstring code;
  double latitude = kUnset;   // radians
  double longitude = kUnset;  // radians
  double elevation = kUnset;  // m
  COzTrack zone;

 private:
  void ClearPoint();
  CPointTextFields TextFields(bool useZoneCentre) const;
};
