#pragma once
// Waypoints, routes and declarations as a driver device reads and writes them,
// and the codec that turns them into the texts that cross the library boundary
// (CUP text, declaration text). The codec is the waypoint and flight-log
// subsystems' reader and writer; a library without one registered answers the
// waypoint and declaration calls with "not provided".
#include <string>
#include <string_view>
#include <vector>

struct CDrvWaypoint {
  std::wstring name, code, country, description, frequency;
  double latitude = 0, longitude = 0;  // radians
  double elevation = 0;                // metres
  int style = 0;  // the CUP style number
  int runwayDirection = 0;
  double runwayLength = 0, runwayWidth = 0;  // metres
  // The CUP userdata column: what a driver keeps of the device's own record.
  std::wstring userData;
};

struct CDrvRoute {
  std::wstring name;
  std::vector<int> points;  // indices into the waypoints; -1 a point without one
};

struct CDrvWaypointSet {
  std::vector<CDrvWaypoint> waypoints;
  std::vector<CDrvRoute> routes;
};

inline constexpr double kDrvNoElevation = -16384.0;

struct CDrvTaskPoint {
  std::wstring name;
  double latitude = 0, longitude = 0;  // radians
  // The point's own observation zone as zone text ("Style=..,R1=..,...",
  // without key and index); empty: the default zone.
  std::wstring zone;
  double elevation = kDrvNoElevation;  // metres, as the declaration's "::" gave it
};

// Whether the point stands somewhere: an empty point comes as 0°N 0°E (or
// without coordinates), which a recorder would take for a point on the equator.
bool DrvPointHasPosition(const CDrvTaskPoint& point);

struct CDrvDeclaration {
  std::wstring pilot, copilot, gliderType, gliderId, competitionClass, competitionId;
  int taskNumber = 0;
  std::wstring taskName;
  double declarationTime = 0, flightDate = 0;  // days; 0 none
  // Take-off, the task's points in order, landing.
  std::vector<CDrvTaskPoint> points;
  // Leaves out the task's points that stand nowhere; take-off and landing stay.
  void DropPointsWithoutPosition();
};

class IDrvDataCodec {
 public:
  virtual ~IDrvDataCodec() = default;
  // False unless the whole text was read: a device that erases its memory
  // before an upload must never get a partial list.
  // False when this codec has no CUP reader and writer: the waypoint and
  // route calls then answer "not provided".
  virtual bool HandlesWaypoints() const { return true; }
  virtual bool ReadCup(std::string_view text, CDrvWaypointSet& set) = 0;
  virtual bool WriteCup(const CDrvWaypointSet& set, std::string& text) = 0;
  virtual bool ReadDeclaration(std::string_view text, CDrvDeclaration& declaration) = 0;
  virtual bool WriteDeclaration(const CDrvDeclaration& declaration, std::string& text) = 0;
  // The form a recorder keeps itself: the long record keys and every inner
  // point's zone, the default one included.
  virtual bool WriteRecorderDeclaration(const CDrvDeclaration& declaration, std::string& text) {
    return WriteDeclaration(declaration, text);
  }
};

void SetDrvDataCodec(IDrvDataCodec* codec);
IDrvDataCodec* GetDrvDataCodec();
