#pragma once
// The landable waypoint nearest to a position within a radius: the field the
// aircraft stands on, whose elevation calibrates the altimeter.
#include <string>

class CWpEnumMid;

// False when no landable point with a position lies within radius (m).
bool FindLandableNear(CWpEnumMid& snapshot, double latitude, double longitude, double radius, std::wstring& name,
                      double& elevation);
