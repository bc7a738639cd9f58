#pragma once
// The waypoint file of the settings in the program's waypoint container (and
// the tasks stored with it in the route container): loaded at start and again
// when the pilot names another file.
#include <string>

// Empties both containers and loads the file (nothing for an empty name);
// a file that cannot be loaded is told to the pilot, the containers stay empty.
bool LoadWizardWaypoints(const std::wstring& path);
