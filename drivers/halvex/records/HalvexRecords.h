#pragma once
// The "$PBR" sentences of the Braeuniger and Flytec instruments: the XOR
// checksum, and the flight, waypoint, route and route-point lines read into
// records and written from them. Pure text, no line.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace halvex {

inline constexpr int kErrParse = -1000;
// A name on the instrument: padded or cut to this many characters.
inline constexpr size_t kNameWidth = 17;

// The sentence with "hh" (the XOR of all but '$' and '*') behind its final '*'.
std::string WithChecksum(std::string_view sentence);

struct CHalvexFlightRec {
  std::string total, number, date, start, duration;
  int startHours = 0, startMinutes = 0, startSeconds = 0;
  int durationHours = 0, durationMinutes = 0, durationSeconds = 0;
  int year = 0, month = 0, day = 0;
  double Takeoff() const;
  double Landing() const;
};

struct CHalvexWaypointRec {
  std::string latitude, latitudeHemisphere, longitude, longitudeHemisphere;
  double altitude = 0;
  std::string code, name;
};

struct CHalvexRoutePointRec {
  std::string route, count, number, fifth, name;
};

struct CHalvexRouteRec {
  std::string number, count, fourth, name;
  std::vector<std::unique_ptr<CHalvexRoutePointRec>> points;
};

// 0 or kErrParse when a field is missing.
int ParseFlightLine(std::string_view line, CHalvexFlightRec& rec);
int ParseWaypointLine(std::string_view line, CHalvexWaypointRec& rec);
int ParseRouteLine(std::string_view line, CHalvexRouteRec& rec);
int ParseRoutePointLine(std::string_view line, CHalvexRoutePointRec& rec);

// The sentences as sent, without checksum: "...*".
std::string FormatWaypointLine(const CHalvexWaypointRec& rec);
std::string FormatRouteLine(const CHalvexRouteRec& rec);
std::string FormatRoutePointLine(const CHalvexRoutePointRec& rec);
// Two digits of a number ('0' in front, cut to two); four of an altitude in
// 0..9999, rounded half away from zero.
std::string TwoDigits(int value);
std::string AltitudeDigits(double metres);

}  // namespace halvex
