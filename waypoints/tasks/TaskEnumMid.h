#pragma once
// A snapshot of a task's points and alternative starts that the statistics
// and the navigator work on: zone preparation (directions, radii in use,
// area targets), the legs, the triangle tests and the classification.
#include <cstdint>
#include <vector>

#include "core/objects/ItfEnum.h"
#include "waypoints/task/TaskStarts.h"

class CNamedTask;
class CTaskRunPoint;

class CTaskEnumMid : public CItfEnum {
 public:
  explicit CTaskEnumMid(CNamedTask* task);
  ~CTaskEnumMid() override;
  const wchar_t* GetClassName() const override { return L"CTaskEnumMid"; }

  CTaskRunPoint* GetPoint(int32_t index, int lockType, uint32_t timeout = 1000);
  CNamedTask* GetTask() const { return m_task; }
  CTaskStartsEnumMid& GetStarts() { return m_starts; }

  // Each takes the points exclusively for its run.
  void PrepareZones();
  // The task distance; adjustFinish turns a finish line into the direction of flight.
  double ComputeLegs(bool adjustFinish);
  void CheckTriangle();
  // The body of the task's UpdateStatistics.
  void Classify();

 private:
  CNamedTask* m_task;
  CTaskStartsEnumMid m_starts;
};

// The points of a snapshot, each exclusively locked while this lives; points
// not had in time are left out.
class CLockedTaskPoints {
 public:
  explicit CLockedTaskPoints(CTaskEnumMid& work);
  ~CLockedTaskPoints();
  CLockedTaskPoints(const CLockedTaskPoints&) = delete;
  CLockedTaskPoints& operator=(const CLockedTaskPoints&) = delete;

  int32_t Count() const { return static_cast<int32_t>(m_points.size()); }
  CTaskRunPoint& operator[](int32_t i) { return *m_points[i]; }

 private:
  std::vector<CTaskRunPoint*> m_points;
};
