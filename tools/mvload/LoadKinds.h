#pragma once
// Loading one file of each kind the program reads, as the program loads it,
// and what was read: a few named counts.
#include <string>
#include <utility>
#include <vector>

using LoadCounts = std::vector<std::pair<const char*, long long>>;

enum class LoadKind { kWaypoints, kAirspace, kIgc, kNmea, kMap };

// The kind told by the file name: the waypoint formats by their extension,
// ".igc", ".nmea"/".log", ".vtm", anything else airspace.
LoadKind KindOfFile(const std::wstring& path);
// "waypoints", "airspace", "igc", "nmea" or "map"; false for another word.
bool KindFromName(const std::string& name, LoadKind& kind);

// devicePath names the file under the device root. False when the file could
// not be loaded; counts then hold what is known (an error code).
bool LoadWaypointFile(const std::wstring& devicePath, LoadCounts& counts);
bool LoadAirspaceFile(const std::wstring& devicePath, LoadCounts& counts);
bool LoadIgcFile(const std::wstring& devicePath, LoadCounts& counts);
bool LoadNmeaFile(const std::wstring& devicePath, LoadCounts& counts);
bool LoadMapFile(const std::wstring& devicePath, LoadCounts& counts);
