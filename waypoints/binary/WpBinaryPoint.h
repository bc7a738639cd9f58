#pragma once
// One point record of a binary image, decoded into plain fields, and the
// steps both image kinds share.
#include <cstdint>
#include <string>
#include <vector>

#include "waypoints/point/WpStyle.h"

struct CWpBinaryImage;

namespace wpbin {

struct CPointFields {
  std::wstring name;
  std::wstring code;
  float latitude = 0;   // degrees
  float longitude = 0;  // degrees
  bool hasElevation = false;
  int32_t elevationFeet = 0;
  bool hasRunway = false;
  int32_t runwayTens = 0;  // tens of degrees
  float frequency = 0;     // MHz; 0 for none
  int32_t style = kStyleWaypoint;
};

// Appends the point; its index in the image's points, or -1 when the record's
// position is no place on earth (the record then counts as empty).
int32_t AddPoint(CWpBinaryImage& image, const CPointFields& fields, int32_t fileIndex);
// A route of the present points (indices into the points, -1 for none)
// between an empty take-off and landing; only from two present points on.
void AddRoute(CWpBinaryImage& image, const std::vector<int32_t>& present);

}  // namespace wpbin
