#pragma once
// Base of every point a pilot can fly to: waypoints, task points, recent
// targets and traffic. It carries nothing itself; the kinds tell themselves
// apart by their point type.
#include <cstdint>

#include "core/objects/ItfBase.h"

class CTargetDataBase;

enum PointType : int32_t {
  kPointTarget = 1,
  kPointWaypoint = 2,
  kPointTask = 3,
  kPointTraffic = 4,
};

class CTargetPoint : public CItfBase {
 public:
  const wchar_t* GetClassName() const override { return L"CTargetPoint"; }
  virtual void FillTarget(CTargetDataBase* /*target*/) {}
  virtual int32_t GetPointType() const { return kPointTarget; }
};
