#pragma once
// A snapshot of the traffic targets for one walk (the map's layer, the list),
// with the searches and the order they need.
#include <cstdint>
#include <string_view>

#include "core/objects/ItfEnum.h"

class CRp;

class CRadarEnum : public CItfEnum {
 public:
  enum SortKey { kByName, kByDistance, kByBearing, kByClimb, kByAltitude, kByCursorDistance };

  using CItfEnum::CItfEnum;
  const wchar_t* GetClassName() const override { return L"CRadarEnum"; }

  // The first target of that id text (prefixed or not: 'G' without a
  // prefix), case-insensitive; referenced, or null.
  CRp* FindById(std::wstring_view idText);
  // A target lies in the rectangle (radians, bounds inclusive).
  bool AnyInside(double west, double south, double east, double north);
  // The pinned target sorts first ascending and last descending, so the map
  // draws it on top.
  void Sort(SortKey key, bool ascending, const CRp* pinned);
};
