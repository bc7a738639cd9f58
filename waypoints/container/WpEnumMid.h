#pragma once
// A snapshot of waypoints as every user works on them: the whole container, or
// the points a filter accepts, or those inside a rectangle, with searches for
// the nearest point and sorting by the list keys.
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/objects/ItfEnum.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/point/WpItem.h"

class CWpFilter;

enum WpSortKey : int32_t {
  kSortName = 0,
  kSortLatitude = 1,
  kSortLongitude = 2,
  kSortCountry = 3,
  kSortCode = 4,
  kSortDistance = 5,
  kSortType = 6,
  kSortElevation = 7,
  kSortBearingSector = 8,
  kSortArrival = 9,
  kSortGlideRatio = 10,
  kSortNone = 11,
};

struct CWpRect {
  double west, north, east, south;
};

class CWpEnumMid : public CItfEnum {
 public:
  explicit CWpEnumMid(CWpContainerBase* container = nullptr) : CItfEnum(container) { NextGeneration(); }
  const wchar_t* GetClassName() const override { return L"CWpEnumMid"; }

  // A filtered snapshot; a filter that is missing or off takes every point.
  static CWpEnumMid* InitFiltered(CWpContainerBase* container, const CWpFilter* filter);
  static CWpEnumMid* InitInRect(CWpContainerBase* container, const CWpRect& rect);
  // The points the filter accepts, in reverse container order; such a snapshot
  // never counts as up to date.
  void FillFiltered(CWpContainerBase* container, const CWpFilter* filter);
  // The points strictly inside the rectangle (radians), in reverse container order.
  void FillInRect(CWpContainerBase* container, const CWpRect& rect);
  // True when a point lies in the rectangle, borders included.
  bool AnyInRect(const CWpRect& rect);

  CWpItem* GetItem(int32_t index, int lockType, uint32_t timeout = kWpItemTimeout) {
    return static_cast<CWpItem*>(GetAt(index, lockType, timeout));
  }
  // Flat-earth nearest within the distance (m); -1 for none or an unset position.
  int32_t FindNearest(double longitude, double latitude, double maxDistance, bool airfieldsOnly);
  int32_t FindNearestByName(std::wstring_view name, double longitude, double latitude, double maxDistance,
                            bool airfieldsOnly);
  // (index + count + step) modulo count; -1 for an empty snapshot.
  int32_t WrapIndex(int32_t index, int32_t step);

  // Sorts by the key (WpSortKey); reference is the direction the bearing
  // sectors are counted from. prepare, when given, runs on each point under
  // its exclusive lock (tried once) before its key is read, e.g. to compute
  // its navigation values; a point busy at that moment keeps its old values.
  using WpSortPrepare = std::function<void(CWpItem&)>;
  void Sort(int32_t key, bool ascending, double reference, const WpSortPrepare& prepare = {});

  // A whole-container snapshot taken again.
  void Refresh(CWpContainerBase* container);
  // A number no other fill of any snapshot had, so a companion index can tell
  // that it is stale.
  uint64_t GetFillGeneration() const { return m_generation; }

  // Used by the map drawing of filtered snapshots.
  const void* drawSettings = nullptr;
  bool targetDrawn = false;
  int32_t targetIndex = -1;
  int32_t pointsInArea = 0;

 private:
  template <class Accept>
  void FillMarked(CWpContainerBase* container, uint8_t mark, Accept accept);
  template <class Match>
  int32_t FindNearestMatching(double longitude, double latitude, double maxDistance, bool airfieldsOnly,
                              Match match);
  void NextGeneration();

  uint64_t m_generation = 0;
};
