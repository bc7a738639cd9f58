#pragma once
// A task point as the traffic device takes it: "DDMMmmmN,DDDMMmmmE,name",
// the coordinates in whole thousandths of a minute, the name at most 10
// characters.
#include <string>

struct CDrvTaskPoint;

namespace kestra {
inline constexpr size_t kPointNameLength = 10;
// What a point adds to the task length beyond its name.
inline constexpr int kPointCost = 8;
}  // namespace kestra

// The point's text; nameLength receives the shortened name's length.
std::string KestraPointText(const CDrvTaskPoint& point, int& nameLength);
// The latitude and longitude of the first two fields of a point text
// ("lat,lon[,name]"), in radians; false when either does not read.
bool ParseKestraPoint(const std::string& text, double& latitude, double& longitude, std::string* name = nullptr);
