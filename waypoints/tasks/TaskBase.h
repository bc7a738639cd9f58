#pragma once
// A task: its points in order (start first, finish last), takeoff and
// landing, options and alternative starts. CNamedTask adds the name and the
// figures the screens show, CActiveTask the navigator's state. Every
// operation takes the points one at a time with their own lock and a 1000 ms
// time-out; a point not had in time is skipped.
#include <cstdint>
#include <string>

#include "core/objects/ItfContainer.h"
#include "waypoints/task/TaskOptions.h"
#include "waypoints/task/TaskStarts.h"
#include "waypoints/taskpoint/TaskRunPoint.h"

class CUnitConverter;
class CWpEnumMid;

class CTaskBase : public CItfContainer {
 public:
  static constexpr double kUnset = -16384.0;
  static constexpr uint32_t kPointTimeout = 1000;

  CTaskBase();
  ~CTaskBase() override;
  const wchar_t* GetClassName() const override { return L"CTaskBase"; }

  virtual void Clear();
  // Points, takeoff, landing and starts; options, number and dates stay.
  virtual void ClearPoints();
  virtual void UpdateStatistics() {}
  virtual void ApplyAreaFlag();
  virtual void UpdateAreaFlag();

  // A referenced point (with the lock asked for) or null; the caller unlocks and releases.
  CTaskRunPoint* GetPoint(int32_t index, int lockType, uint32_t timeout = kPointTimeout) {
    return static_cast<CTaskRunPoint*>(GetAt(index, lockType, timeout));
  }
  // Appends the point; the task takes its own reference.
  void AddPoint(CTaskRunPoint* point) { Add(point); }

  // Deep copy of the other task; the number of points.
  int32_t CopyFrom(CTaskBase& other);
  // n < 0 the whole tasks, else the first n points (starts compared when n > 0).
  bool IsEqual(CTaskBase& other, bool withPosition, int32_t n);
  // The first C record of a declaration: times, flight date and task number.
  void ParseIgcDeclHeader(const std::wstring& line, CUnitConverter& units);
  // Reverses the points; the first and last keep their zones' shapes.
  void Reverse();
  void RemoveAllPoints();
  void BindWaypoints(CWpEnumMid* waypoints);

  int32_t taskNumber = 0;
  double declarationTime = kUnset;  // days
  double flightDate = kUnset;       // days
  CTaskRunPoint takeoff;
  CTaskRunPoint landing;
  CTaskOptions options;
  CTaskStartsBase starts;

 private:
  void ClearBase();
  // Runs fn(point) for every point other than the first and the last, exclusively locked.
  template <class Fn>
  void ForInnerPoints(Fn fn);
};

// Runs fn(point) on each point with the lock given, skipping points not had in time.
template <class Task, class Fn>
void ForEachTaskPoint(Task& task, int lockType, Fn fn) {
  const int32_t count = task.GetCount();
  for (int32_t i = 0; i < count; ++i) {
    CTaskRunPoint* point = task.GetPoint(i, lockType);
    if (!point) continue;
    fn(*point, i, count);
    point->Unlock(lockType);
    point->Release();
  }
}
