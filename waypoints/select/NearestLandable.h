#pragma once
// The nearest landable waypoint and the nearest airfield as the fixes arrive,
// preferring ones reachable at best glide, and the refresh of every
// waypoint's navigation values: the 101 nearest on each fix, the rest in turn
// within a time budget. Runs on the "Target" thread with its own snapshot; the
// kept points are read from any thread under the waypoint sort lock.
#include <cstdint>

#include "waypoints/select/WpSpatialIndex.h"

class CGpsFix;
class CWpEnumMid;
class CWpItem;

class CNearestLandable {
 public:
  static constexpr double kSearchInterval = 1.0 / 1440.0;  // days between searches
  static constexpr int32_t kNearRefreshCount = 101;
  static constexpr uint32_t kRefreshBudgetMs = 549;
  using TickSource = uint32_t (*)();

  CNearestLandable();
  ~CNearestLandable();
  CNearestLandable(const CNearestLandable&) = delete;
  CNearestLandable& operator=(const CNearestLandable&) = delete;

  void Update(CWpEnumMid& snapshot, const CGpsFix& fix);
  // Forgets the search; with releaseKept also the kept points.
  void Reset(bool releaseKept);
  // The kept points with an added reference, or null.
  CWpItem* GetLandable();
  CWpItem* GetAirfield();

  // Tests drive the refresh budget with their own clock.
  void SetTickSource(TickSource source) { m_ticks = source; }
  double GetLastSearchTime() const { return m_lastSearch; }
  const CWpSpatialIndex& GetIndex() const { return m_index; }

 private:
  void EnsureIndex(CWpEnumMid& snapshot);
  void Search(CWpEnumMid& snapshot, const CGpsFix& fix);
  void RefreshNear(CWpEnumMid& snapshot, const CGpsFix& fix);
  void RefreshInTurn(CWpEnumMid& snapshot, const CGpsFix& fix);
  void Keep(CWpItem* landable, CWpItem* airfield);

  double m_lastSearch = 0;
  int32_t m_roundRobin = INT32_MAX;
  CWpItem* m_landable = nullptr;
  CWpItem* m_airfield = nullptr;
  CWpSpatialIndex m_index;
  const CWpEnumMid* m_indexedSnapshot = nullptr;
  uint64_t m_indexedGeneration = 0;
  int32_t m_indexedChangeCount = 0;
  int32_t m_indexedCount = -1;
  TickSource m_ticks;
};

// The program's search, fed by the "Target" thread.
void UpdateNearestLandable(CWpEnumMid& snapshot, const CGpsFix& fix);
void ResetNearestLandable(bool releaseKept);
CWpItem* GetNearestLandable();
CWpItem* GetNearestAirfield();
