#pragma once
// What changed, as the bits a change hands to ApplyChanges. The bits not
// named here act only through the map view, the Map thread and the device
// manager.
#include <cstdint>

namespace change {
inline constexpr uint32_t kZoom = 0x1;
inline constexpr uint32_t kOrientation = 0x2;
inline constexpr uint32_t kActiveTask = 0x4;
inline constexpr uint32_t kAirspaceDisplay = 0x20;
inline constexpr uint32_t kInput = 0x100;
inline constexpr uint32_t kMapDisplay = 0x200;
inline constexpr uint32_t kDistanceMethod = 0x400;
inline constexpr uint32_t kPolar = 0x1000;
inline constexpr uint32_t kUnits = 0x4000;
inline constexpr uint32_t kWaypointDisplay = 0x8000;
inline constexpr uint32_t kTaskDisplay = 0x80000;
inline constexpr uint32_t kDataFiles = 0x4000000;
inline constexpr uint32_t kFirmwareUpdate = 0x8000000;
inline constexpr uint32_t kVario = 0x10000000;
// The running replay takes the Input page's rate and repetition.
inline constexpr uint32_t kReplayPace = 0x20000000;
inline constexpr uint32_t kDeviceCheck = 0x80000000;
// The bits after which the frame lays itself out again.
inline constexpr uint32_t kRelayout = 0x88621;
// Everything a change of the map page touches.
inline constexpr uint32_t kPageIndex = 0x63FEAAFB;
// The frame's commands the last two bits post: exit and start the tool.
inline constexpr int kFirmwareUpdateCommand = 32109;
inline constexpr int kDeviceCheckCommand = 32118;
// The progress window's modes.
inline constexpr int kProgressInput = 2;
inline constexpr int kProgressReload = 3;
}  // namespace change
