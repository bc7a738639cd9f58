#pragma once
// The place the pilot flies to (a waypoint, a task point, a position given as
// a target code, or a traffic target) and what the navboxes and the final
// glide need of it from a fix: distance and bearing, track error, headwind,
// height needed, arrival heights at the MacCready speed and at best glide,
// glide ranges, required glide ratio, time en route and the worst terrain
// obstruction on the glide. Holders compute it under their own lock and hand
// copies to other threads (CopyFrom); the source reference keeps the source
// alive while any copy refers to it.
#include <cstdint>
#include <string>

#include "core/objects/ItfBase.h"

class CGpsFix;
class CGliderPolar;
class CTargetPoint;

// How the time en route is reckoned: the polar's method and whether the
// height counts. The pilot changes them on the UI thread; other threads take
// them with ReadEteChoice (under the settings' shared lock).
struct SEteChoice {
  int32_t method = 0;
  bool useAltitude = true;
};
SEteChoice ReadEteChoice();

enum TargetKind : int32_t {
  kTargetNone = 0,
  kTargetWaypoint = 1,
  kTargetTaskPoint = 2,
  kTargetCode = 3,
  kTargetTraffic = 4,
};

class CTargetDataBase : public CItfBase {
 public:
  static constexpr double kUnset = -16384.0;
  // The ground speed a glide divides by is never below this (m/s).
  static constexpr double kMinGroundSpeed = 1e-8;

  CTargetDataBase();
  ~CTargetDataBase() override;
  const wchar_t* GetClassName() const override { return L"CTargetDataBase"; }

  void Clear();
  void CopyFrom(const CTargetDataBase& other);
  // Takes a reference to the source (null: none), releasing the previous one.
  void SetSource(CItfBase* object);
  CItfBase* GetSource() const { return source; }
  // The source fills the target; a missing elevation comes from the terrain.
  void SetFrom(CTargetPoint* from, bool addToRecent);
  // With the live settings' polar; nothing without one.
  void Update(const CGpsFix& fix, bool useWindProfile, bool withRanges, bool useDisplayAltitude);
  void Update(const CGpsFix& fix, bool useWindProfile, bool withRanges, bool useDisplayAltitude,
              const CGliderPolar& polar);
  // timeEnRoute, in days.
  double CalcFinalGlide(const CGpsFix& fix);
  double CalcFinalGlide(const CGpsFix& fix, const CGliderPolar& polar);
  double CalcFinalGlide(const CGpsFix& fix, const CGliderPolar& polar, const SEteChoice& choice);

  int32_t kind = kTargetNone;
  CItfBase* source = nullptr;
  std::wstring name;
  std::wstring code;
  std::wstring description;
  double latitude = kUnset;
  double longitude = kUnset;
  double elevation = kUnset;
  double distance = kUnset;
  double bearing = kUnset;
  double headwind = 0;
  double heightNeeded = kUnset;
  double arrivalHeight = kUnset;
  double arrivalHeightBestGlide = kUnset;
  double glideRange = kUnset;
  double glideRangeBestGlide = kUnset;
  double trackError = kUnset;
  double requiredGlideRatio = kUnset;
  double timeEnRoute = kUnset;
  double obstructionLatitude = kUnset;
  double obstructionLongitude = kUnset;
  double obstructionClearance = kUnset;
  double obstructionElevation = kUnset;

 private:
  void ClearValues();
  void FindObstruction(const CGpsFix& fix);
};
