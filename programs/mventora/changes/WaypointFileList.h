#pragma once
// After the waypoints were saved into the ".cup" file of the first loaded
// file's name, the list of waypoint files names that ".cup" file in its place
// (compared without regard to case), so the next load reads what was saved.
#include <string>

std::wstring UpdateWaypointFileList(const std::wstring& list, const std::wstring& savedPath);
