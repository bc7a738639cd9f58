#pragma once
// One traffic target: an aircraft, obstacle or station the traffic device
// reports. A waypoint with navigation values, so lists, the map and go-to
// treat it like any point; it adds the id, the position relative to the own
// aircraft, the device's alarm levels, motion values, its alias name and a
// short track. Heap instances come from the pool (the waypoint's).
#include <cstdint>
#include <string>
#include <string_view>

#include "flight/traffic/RpTrack.h"
#include "waypoints/point/WpItem.h"

class CGpsFix;
class CRadarAliasItem;
struct CPolarFigures;

class CRp : public CWpItem {
 public:
  // Waypoint type of targets made from the device's sentences.
  static constexpr int32_t kDeviceTargetType = 22;

  CRp() { Clear(); }
  const wchar_t* GetClassName() const override { return L"CRp"; }
  int32_t GetPointType() const override { return kPointTraffic; }
  // The own fields as a new target has them; the track stays.
  void Clear() override;
  // Every own field but the track.
  void CopyFrom(const CRp& other);
  // Kind 4 (traffic); the code is the prefixed id; an unset elevation takes the GPS altitude.
  void FillTarget(CTargetDataBase* target) override;
  // Column 3 is the altitude with unit (GPS altitude when the altitude is unset).
  void GetColumnText(std::wstring& out, int32_t column, int32_t maxLength) const;

  void SetIdText(std::wstring_view text, wchar_t defaultLetter);
  std::wstring GetIdText() const;

  // With the newest own fix: absolute from relative position or the reverse,
  // a track point, the navigation values. trackSecs: the track's time span.
  void UpdatePosition(const CGpsFix& fix, double trackSecs, const CPolarFigures& polar);
  // Climb in m/s over about that many seconds of track; unset when unknown.
  double GetClimbRate(double seconds) const;
  // The altitude field, or the GPS altitude when that is unset.
  double GetAnyAltitude() const { return elevation != kUnset ? elevation : gpsAltitude; }
  // A direction is known (the device gave a relative east value).
  bool HasBearing() const { return source != L'F' || relativeEast != kUnsetInt; }

  // The alias's name (or none: empty name) and its source as the alias state.
  void SetFromAlias(const CRadarAliasItem* alias);

  static constexpr int32_t kUnsetInt = -16384;

  // [0] set by each position update; [1] the logger's: a relative position
  // not yet logged (the device's report, else the position update).
  uint8_t positionUpdated[2];
  wchar_t noTrack;      // 'Y', 'N', '?'
  wchar_t idClass;      // 'Y' random id, 'N' fixed, '?' not reported
  wchar_t buddy;        // 'Y', 'N', '?' not looked up
  wchar_t source;       // 'F' relative position from the device; else absolute
  wchar_t aliasState;   // '?', 'A' looked up, 'U'/'F' applied from the user list / database
  wchar_t idType;       // the id's prefix letter
  bool updatePending;
  double lastUpdateTime;  // days
  double ageLimit;        // days
  uint8_t previousAlarm;
  uint8_t alarm;
  int32_t relativeNorth;
  int32_t relativeEast;
  int32_t relativeVertical;
  double gpsAltitude;
  double track;
  double turnRate;
  double groundSpeed;
  double climbRate;
  // From the map's cursor when the cursor-info sheet opened: its traffic
  // page's first order, kept apart from the distance from the glider.
  double cursorDistance;
  uint8_t aircraftType;
  CRpTrack trackHistory;

 private:
  void FromRelative(const CGpsFix& fix, double trackSecs);
  void ToRelative(const CGpsFix& fix, double trackSecs);
};
