#pragma once
// The configured default zones of start, turn point and finish (settings
// "OzStart", "OzPoint", "OzFinish"), asked for by task points. The module
// that keeps them registers a source at start-up; without one every type
// gets a cleared zone.
#include <cstdint>

class COzTrack;

// Fills out with the default zone of the point type; false when it has none.
using DefaultZoneSource = bool (*)(int32_t pointType, COzTrack& out);
void SetDefaultZoneSource(DefaultZoneSource source);

// The default zone of the type; a cleared zone for type 5 or without a source.
void GetDefaultZone(int32_t pointType, COzTrack& out);
