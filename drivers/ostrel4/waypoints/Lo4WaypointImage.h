#pragma once
// The logger's waypoint memory: 600 waypoint records of 31 bytes and 100 task
// records of 32 bytes, always moved whole. It is built from CUP text (the
// waypoints and the tasks of its "Related Tasks" section) and written back as
// CUP-like text.
#include <cstdint>
#include <string>
#include <vector>

namespace lo4 {

inline constexpr int kWaypointRecords = 600;
inline constexpr int kWaypointRecordSize = 31;
inline constexpr int kTaskRecords = 100;
inline constexpr int kTaskRecordSize = 32;
inline constexpr int kTaskPoints = 10;
inline constexpr int kWaypointTableSize = kWaypointRecords * kWaypointRecordSize;
inline constexpr int kWaypointImageSize = kWaypointTableSize + kTaskRecords * kTaskRecordSize;  // 21800

// All zero but blank names and the 'G' and 'I' marks of every waypoint record.
std::vector<uint8_t> FreshWaypointImage();
// The image of CUP text (header, waypoints, the marker, tasks), cut into
// lines at LF with a CR before it dropped.
std::vector<uint8_t> BuildWaypointImage(const std::wstring& text);
// The text of an image of kWaypointImageSize bytes, every line closed by CR LF.
std::wstring WaypointImageText(const uint8_t* image);

}  // namespace lo4
