#pragma once
// The navigator's work copy of one step: a snapshot of the task's points and
// alternative starts with the twelve results the step computes, and the hit
// tests the map screen runs on it.
#include <cstdint>
#include <vector>

#include "waypoints/tasks/TaskEnumMid.h"

class CActiveTask;

class CTaskRunEnum : public CTaskEnumMid {
 public:
  static constexpr double kUnset = -16384.0;
  explicit CTaskRunEnum(CActiveTask* task);
  ~CTaskRunEnum() override;

  CActiveTask* GetActiveTask() const { return m_activeTask; }
  void ClearResults();

  // The highest index whose zone centre lies within radius (m), -1 when none.
  int32_t HitPoint(double lon, double lat, double radius);
  // The first leg i (from point i - 1 to i) passing within limit (m), -1 when none.
  int32_t HitLeg(double lon, double lat, double limit);

  double distanceToGo = kUnset;
  double arrivalMargin = kUnset;
  double arrivalMarginBestGlide = kUnset;
  double heightToFinish = kUnset;
  double reachDistance = kUnset;
  double reachDistanceBestGlide = kUnset;
  double timeEnRoute = kUnset;
  double requiredGlideRatio = kUnset;
  double crossTrackDistance = kUnset;
  double centreDistance = kUnset;
  double zoneDistance = kUnset;
  double centreBearing = kUnset;

 private:
  CActiveTask* m_activeTask;
};

// The points of a snapshot by index, each exclusively locked while this
// lives; a point not had in time is null.
class CNavPoints {
 public:
  explicit CNavPoints(CTaskEnumMid& work);
  ~CNavPoints();
  CNavPoints(const CNavPoints&) = delete;
  CNavPoints& operator=(const CNavPoints&) = delete;

  int32_t Count() const { return static_cast<int32_t>(m_points.size()); }
  CTaskRunPoint* operator[](int32_t i) const { return i >= 0 && i < Count() ? m_points[i] : nullptr; }
  bool All() const;

 private:
  std::vector<CTaskRunPoint*> m_points;
};
