#pragma once
// A private, filtered snapshot of the airspace database for one thread: the
// items (each referenced) and the database's change counter at the time,
// filled by kinds or by a view rectangle, sorted by one of nine keys, and
// carrying the results of the warning pass run over it.
//
// Filling never waits on an item while a lock of the database or of the
// snapshot is held: the database's entries are copied under its lock, the
// items tested one by one without it, and the result swapped in at the end.
#include <cstdint>

#include "airspace/enum/AirspaceFilter.h"
#include "airspace/item/AirspaceItem.h"
#include "core/objects/ItfEnum.h"

class CAirspaceContainer;

// Sort keys.
enum AirspaceSortKey : int {
  kAirspaceSortDistance = 0,
  kAirspaceSortName = 1,
  kAirspaceSortLower = 2,
  kAirspaceSortNotamDistance = 3,
  kAirspaceSortNotamLocation = 4,
  kAirspaceSortNotamNumber = 5,
  kAirspaceSortNotamFir = 6,
  kAirspaceSortNotamIssued = 7,
  kAirspaceSortNotamId = 8,
};

class CAirspaceEnum : public CItfEnum {
 public:
  // Every item, all four kinds, no filter; a null container leaves it empty.
  explicit CAirspaceEnum(CAirspaceContainer* container = nullptr);
  CAirspaceEnum(bool airspaces, bool notams, bool inactive, bool filtered, CAirspaceContainer* container,
                const CAirspaceFilter* filter);
  CAirspaceEnum(bool airspaces, bool notams, bool inactive, bool filtered, CAirspaceContainer* container,
                const CGeoBox& view, const CGeoPoint* point);
  const wchar_t* GetClassName() const override;

  void FillByKinds(bool airspaces, bool notams, bool inactive, bool filtered, CAirspaceContainer* container,
                   const CAirspaceFilter* filter);
  // Items whose box overlaps the view (and, when a point is given, that contain it).
  void FillInView(bool airspaces, bool notams, bool inactive, bool filtered, CAirspaceContainer* container,
                  const CGeoBox& view, const CGeoPoint* point);
  void Sort(int key, bool ascending);
  CAirspaceItem* GetAtItem(int32_t index, int lockType, uint32_t timeout) {
    return static_cast<CAirspaceItem*>(GetAt(index, lockType, timeout));
  }

  // The published warning results, referenced and shared-locked, or null.
  CAirspaceItem* GetNearest();
  CAirspaceItem* GetNearestAboveBelow();
  void ResetWarningState();
  static void CopyWarningState(CAirspaceEnum* destination, CAirspaceEnum* source, bool force);

  // Warning state, written only by the thread that runs the warning pass and
  // published under the snapshot's array lock.
  struct CWarningState {
    int resumeIndex = -100;  // -100 or less: a new pass starts
    int passWarnedCount = 0;
    double lowerBandStd = 0, upperBandStd = 0, lowerBandQnh = 0, upperBandQnh = 0;
    int nearestOutsideIndex = -1, nearestOutsideCandidate = -1;
    double nearestOutsideDistance = airspace::kNoValue, nearestOutsideBearing = airspace::kNoValue;
    double candidateDistance = airspace::kNoValue, candidateBearing = airspace::kNoValue;
    double candidateScore = airspace::kNoValue;
    int aboveBelowIndex = -1, aboveBelowCandidate = -1;
    double aboveBelowDistance = airspace::kNoValue, aboveBelowBearing = airspace::kNoValue;
    double candidateVertical = airspace::kNoValue, candidateVerticalBearing = airspace::kNoValue;
    double candidateAbsVertical = airspace::kNoValue;
    int warnedCount = 0;
    uint8_t displayChanged = 0;
    // The last fix had no altitude (warned by area only); its notice was posted.
    bool altitudeUnknown = false;
    bool degradedNoticeGiven = false;
  };
  CWarningState warning;

 private:
  template <class Accept>
  void Fill(CAirspaceContainer* container, bool keepCounterWhenEmpty, Accept accept);
  CAirspaceItem* GetPublished(int index);
};

// Airspaces and NOTAMs in the view (not inactive, not filtered) of the database.
CAirspaceEnum* CreateViewAirspaceEnum(const CGeoBox& view, const CGeoPoint* point);
// Kind acceptance shared by both fills.
bool AcceptAirspaceKind(const CAirspaceItem* item, bool airspaces, bool notams, bool inactive, bool filtered);
// Box overlap (edges touching count), across the date line too.
bool GeoBoxesOverlap(const CGeoBox& a, const CGeoBox& b);
