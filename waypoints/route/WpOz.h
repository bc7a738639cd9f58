#pragma once
// One point of a stored route: a waypoint and, unless the point uses the
// configured default zone of its type, a zone of its own.
#include <cstdint>

#include "core/memory/PoolObject.h"
#include "core/objects/ItfBase.h"
#include "core/objects/ItfContainer.h"

class COzTrack;
class CWpItem;

class CWpOzBase : public CItfBase, public CPoolObject<CWpOzBase> {
 public:
  ~CWpOzBase() override;
  // A new unlocked point with one reference for the caller.
  static CWpOzBase* Alloc();
  const wchar_t* GetClassName() const override { return L"CWpOzBase"; }

  CWpItem* GetWaypoint() const { return m_waypoint; }
  COzTrack* GetZone() const { return m_zone; }
  // Each takes its own reference and releases the one it held; null clears.
  void SetWaypoint(CWpItem* waypoint);
  void SetZone(COzTrack* zone);

 private:
  CWpItem* m_waypoint = nullptr;
  COzTrack* m_zone = nullptr;
};

class CWpOzContainerBase : public CItfContainer {
 public:
  const wchar_t* GetClassName() const override { return L"CWpOzContainerBase"; }
  // A referenced point or null; the caller releases it.
  CWpOzBase* GetPoint(int32_t index, int lockType = ITF_LOCK_NONE, uint32_t timeout = 1000) {
    return static_cast<CWpOzBase*>(GetAt(index, lockType, timeout));
  }
};
