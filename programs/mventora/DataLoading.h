#pragma once
// The data files the profile names: the map ("FileTerrain"), the waypoint
// files ("FileWaypoints") and the airspace files ("FileAirspace"), each a
// list of device paths. Each load says what it found; a file that fails is
// named with its error and the others still load.
void LoadAllData();
void UnloadAllData();
