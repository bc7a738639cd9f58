#pragma once
// The records the receivers exchange: waypoints, routes with their links,
// tracks with their points. Each object keeps the record as it came (raw), so
// that one sent back unchanged goes in the form in which it came.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/memory/PoolObject.h"
#include "core/text/NumberText.h"

namespace tessar {

inline constexpr double kNone = kNoValue;
// Float 1.0e25: no altitude, depth or distance, both ways.
inline constexpr uint32_t kNoFloatBits = 0x69045951;

struct CTessarRecord {
  int type = -1;
  std::vector<uint8_t> raw;
};

struct CTessarWaypoint : CTessarRecord, CPoolObject<CTessarWaypoint> {
  std::wstring name, country, code, description, frequency;
  int style = 0;
  double latitude = kNone, longitude = kNone;  // radians
  double elevation = kNone;                    // metres
  double runwayDirection = kNone, runwayLength = kNone, runwayWidth = kNone;
};

struct CTessarRouteLink : CTessarRecord, CPoolObject<CTessarRouteLink> {
  std::wstring name;
};

struct CTessarRoute : CTessarRecord, CPoolObject<CTessarRoute> {
  std::wstring name, number;
  std::vector<std::unique_ptr<CTessarWaypoint>> points;
  std::vector<std::unique_ptr<CTessarRouteLink>> links;
};

struct CTessarTrackPoint : CTessarRecord, CPoolObject<CTessarTrackPoint> {
  double latitude = kNone, longitude = kNone, altitude = kNone;
  double time = kNone;  // day number
};

struct CTessarTrack : CTessarRecord, CPoolObject<CTessarTrack> {
  std::wstring name;
  std::vector<std::unique_ptr<CTessarTrackPoint>> points;
};

using WaypointList = std::vector<std::unique_ptr<CTessarWaypoint>>;
using RouteList = std::vector<std::unique_ptr<CTessarRoute>>;
using TrackList = std::vector<std::unique_ptr<CTessarTrack>>;
using LinkList = std::vector<std::unique_ptr<CTessarRouteLink>>;

// Upper case; digits and A-Z stay, blanks and '-' only where allowed.
std::wstring FilterDeviceText(const std::wstring& text, bool blanks, bool dashes);
int StyleFromSymbol(int symbol);
int SymbolFromStyle(int style);

// Null when the record is too short or its type unknown (or, type 110, its
// latitude lies beyond a quarter circle).
std::unique_ptr<CTessarWaypoint> DecodeWaypointRecord(int type, const uint8_t* data, size_t length);
// The raw record when the object has that type, else the record built from
// the fields; false for a type without an encoder.
bool EncodeWaypointRecord(const CTessarWaypoint& wp, int type, bool showNames, std::vector<uint8_t>& out);

std::unique_ptr<CTessarRoute> DecodeRouteHeaderRecord(int type, const uint8_t* data, size_t length);
bool EncodeRouteHeaderRecord(const CTessarRoute& route, int type, int number, std::vector<uint8_t>& out);
std::unique_ptr<CTessarRouteLink> DecodeRouteLinkRecord(int type, const uint8_t* data, size_t length);
// link may be null (the number is its name then).
bool EncodeRouteLinkRecord(const CTessarRouteLink* link, int type, int number, std::vector<uint8_t>& out);

// The track name a header gives; false when not decodable.
bool DecodeTrackHeaderRecord(int type, const uint8_t* data, size_t length, std::wstring& name);
// Null when not decodable; newTrack receives the receiver's new-track flag.
std::unique_ptr<CTessarTrackPoint> DecodeTrackPointRecord(int type, const uint8_t* data, size_t length,
                                                          bool& newTrack);
// Time and position fields; exposed for the tests and the simulator.
double TimeFromSeconds(uint32_t seconds);   // kNone for 0, 0x7FFFFFFF, 0xFFFFFFFF
uint32_t SecondsFromTime(double days);      // 0xFFFFFFFF before the epoch or without a time
double RadiansFromSemicircles(int32_t semicircles);
int32_t SemicirclesFromRadians(double radians);

// One track cut at every gap longer than the seconds: the tracks after the
// first are appended unnamed. False (nothing changed) unless there is exactly
// one track. tick is called every point, so a long split can show progress.
bool SplitTrackByTime(TrackList& tracks, int seconds, void (*tick)(void*), void* context);

}  // namespace tessar
