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

struct CZoneDefaults;
class COzBase;

// A zone's shape and back; flags and centre are not part of a default zone.
void ZoneFromDefaults(const CZoneDefaults& defaults, COzTrack& zone);
void DefaultsFromZone(const COzBase& zone, CZoneDefaults& defaults);

// The source the program registers: the start, turn-point and finish zones
// of the live settings ("OzStart", "OzPoint", "OzFinish").
bool SettingsDefaultZone(int32_t pointType, COzTrack& out);
