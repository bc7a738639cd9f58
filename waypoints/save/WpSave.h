#pragma once
// Saving changed waypoints back to their files: each loaded file gets its
// waypoints written as CUP text into the ".cup" file of the same name (a
// picture package instead gets a new points archive), so that edits in any
// file are kept; the modified flags are cleared only when every file saved.
#include <cstdint>
#include <string>

class CWpContainerBase;

// Nothing to do (true) when neither the waypoints nor their routes changed.
// False when no file is loaded or a file could not be written; the flags then
// stay set, so the save is tried again. outPath: the first file's path as it
// was before the save, empty when that file is a picture package or nothing
// was saved.
bool SaveWaypoints(CWpContainerBase& container, std::wstring& outPath);
