#pragma once
// The task point the navigator flies: the task point with the values it
// achieves (required altitude, height losses and head wind of the leg among
// them) and the waypoint it was made from. Heap instances come from the pool.
#include <cstdint>

#include "core/memory/PoolObject.h"
#include "waypoints/taskpoint/TaskPointBase.h"

class CStateArchive;
class CWpEnumMid;
class CWpItem;

class CTaskRunPoint : public CTaskPointBase, public CPoolObject<CTaskRunPoint> {
 public:
  static constexpr int kAchievedCount = 8;

  CTaskRunPoint() { ResetAchieved(); }
  ~CTaskRunPoint() override;
  // A new unlocked point with one reference for the caller.
  static CTaskRunPoint* Alloc();

  void Clear() override;
  void ResetAchieved();
  // Kind 2, this point as the source; name and code marked "#" for an area.
  void FillTarget(CTargetDataBase* target) override;
  // Also takes a reference to the other's source waypoint.
  void CopyFrom(const CTaskRunPoint& other, bool withZone);

  // SetFromWaypoint, then the waypoint becomes the source (null clears it).
  void SetWaypoint(CWpItem* waypoint, bool clearFirst);
  // The waypoint nearest to the zone centre within 50 m becomes the source;
  // without a snapshot the source is only released.
  void BindNearestWaypoint(CWpEnumMid* waypoints);
  CWpItem* GetSourceWaypoint() const { return m_source; }

  // Whether the zone is the configured default zone of the point's type, and
  // making it so.
  bool IsDefaultZone() const;
  void ApplyDefaultZone();

  // The point record of the task state file; the source waypoint is not
  // stored (it is bound again by name and position).
  bool ReadState(CStateArchive& archive);
  bool WriteState(CStateArchive& archive) const;

  uint8_t achievedFlag = 0;
  // Value k of the navigator is achieved[k - 1]; all unset after a reset but
  // the fourth (0).
  double achieved[kAchievedCount];

 private:
  void SetSource(CWpItem* waypoint);

  CWpItem* m_source = nullptr;
};
