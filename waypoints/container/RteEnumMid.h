#pragma once
// A snapshot of the stored routes, and the search for a route equal to one
// about to be stored.
#include <cstdint>

#include "core/objects/ItfEnum.h"
#include "waypoints/container/WpContainer.h"

class CRteBase;

class CRteEnumMid : public CItfEnum {
 public:
  explicit CRteEnumMid(CRteContainerBase* routes = nullptr) : CItfEnum(routes) {}
  const wchar_t* GetClassName() const override { return L"CRteEnumMid"; }

  // The route referenced and locked, or null.
  CRteBase* GetAt(int32_t index, int lockType, uint32_t timeout);
  // The index of the first route of the snapshot, other than this one, that
  // CRteBase::IsEqual finds equal to it; -1 for none or without a route.
  // Searching from a given index finds the next one.
  int32_t FindEqual(CRteBase* route, bool compareStarts, int32_t from = 0);
};
