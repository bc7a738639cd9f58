#pragma once
// The recorder's waypoint memory: 600 waypoint records of 31 bytes, then 100
// route records of 32 bytes, transferred as one block. A route record keeps
// only a route's inner points (at most ten), as indices of waypoint records.
#include <cstdint>
#include <vector>

struct CDrvWaypointSet;

namespace nvk {

inline constexpr int kWaypointRecords = 600;
inline constexpr int kWaypointRecordSize = 31;
inline constexpr int kRouteRecords = 100;
inline constexpr int kRouteRecordSize = 32;
inline constexpr int kRouteSlots = 10;
inline constexpr int kWaypointTableSize = kWaypointRecords * kWaypointRecordSize;  // 18600
inline constexpr int kRouteTableSize = kRouteRecords * kRouteRecordSize;           // 3200
inline constexpr int kWaypointImageSize = kWaypointTableSize + kRouteTableSize;    // 21800

// The image of the set; kDrvTooMany (image left empty) when the waypoints,
// the routes with stored points or a route's inner points exceed the memory.
int WaypointsToImage(const CDrvWaypointSet& set, std::vector<uint8_t>& image);
// The waypoints and routes of an image of kWaypointImageSize bytes.
void ImageToWaypoints(const uint8_t* image, CDrvWaypointSet& set);

}  // namespace nvk
