#pragma once
// The stored shape of a task, as CUP files and device declarations carry it
// and the route list keeps it: a name, the task options, the points
// (takeoff, start, turn points, finish, landing) as waypoints with explicit
// zones or none, and the alternative starts.
#include <cstdint>
#include <string>
#include <vector>

#include "core/memory/PoolObject.h"
#include "core/objects/ItfBase.h"
#include "waypoints/route/WpOz.h"
#include "waypoints/task/TaskOptions.h"
#include "waypoints/task/TaskStarts.h"

class CTaskRunPoint;
class CWpEnumMid;

// What a route is made from: the task's name, options, starts and its
// points in route order (takeoff, task points, landing).
struct CRteSource {
  std::wstring name;
  const CTaskOptions* options = nullptr;
  CTaskStartsBase* starts = nullptr;
  std::vector<CTaskRunPoint*> points;
};

class CRteBase : public CItfBase, public CPoolObject<CRteBase> {
 public:
  // Positions of two route waypoints count as the same within this (0.001').
  static constexpr double kSamePosition = 2.9088820866572157e-7;

  CRteBase() { ClearFields(); }
  ~CRteBase() override = default;
  // A new unlocked route with one reference for the caller.
  static CRteBase* Alloc();
  const wchar_t* GetClassName() const override { return L"CRteBase"; }
  virtual void Clear() { ClearFields(); }

  bool IsEqual(CRteBase& other, bool compareStarts);
  // With the options' assigned-area flag, the zones of the inner points
  // become areas (never cleared here).
  void ApplyAreaFlag();
  // From three points on: an area task when the inner points have zones
  // and every one of them is an area.
  void UpdateAreaFlag();
  // Rebuilds the route from a task's points; waypoints are looked up by name
  // within 50 m of the zone centre, others made from the point (and not added
  // to any container).
  void SetFromTask(const CRteSource& task, CWpEnumMid* waypoints);

  CWpOzBase* GetPoint(int32_t index) { return points.GetPoint(index); }

  int32_t index;   // kept for the route's readers and writers
  int32_t flags;
  std::wstring name;
  CTaskOptions options;
  CWpOzContainerBase points;
  CTaskStartsBase starts;

 private:
  void ClearFields();
  // Calls fn(zone) for every inner point that has a zone.
  template <class Fn>
  void ForInnerZones(Fn fn);
};
