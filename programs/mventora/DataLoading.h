#pragma once
// The data files the profile names: the map ("FileTerrain") with the labels
// file "Labels0.txt" beside the program, the waypoint
// files ("FileWaypoints") and the airspace files ("FileAirspace"), each a
// list of device paths. Each load says what it found; a file that fails is
// named with its error and the others still load.
#include <cstdint>
#include <functional>

// Told before each kind of file with the text of its step.
using DataLoadStatus = std::function<void(int32_t textId, const wchar_t* english)>;
void LoadAllData(const DataLoadStatus& status = {});
// The pilot's changes to the loaded data (airspace pauses and edits) into their files.
void SaveDataChanges();
void UnloadAllData();
// The terrain under a point for the Reader's fixes; it waits while a reload
// closes and opens the terrain file.
double LoadedTerrainElevation(double longitude, double latitude);
