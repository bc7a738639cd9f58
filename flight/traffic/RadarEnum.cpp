#include "flight/traffic/RadarEnum.h"

#include <algorithm>
#include <mutex>

#include "flight/traffic/Rp.h"
#include "flight/traffic/RpIds.h"

namespace {
// Orders every target with the same key; values are read without the targets' locks.
double Value(const CRp& t, CRadarEnum::SortKey key) {
  switch (key) {
    case CRadarEnum::kByDistance: return t.distance;
    case CRadarEnum::kByBearing: return t.bearing;
    case CRadarEnum::kByClimb: return t.GetClimbRate(15);
    case CRadarEnum::kByAltitude: return t.GetAnyAltitude();
    default: return 0;
  }
}
}  // namespace

CRp* CRadarEnum::FindById(std::wstring_view idText) {
  const rp::SIdText key = rp::SplitIdText(idText, L'G');
  CRp* found = nullptr;
  WithItems([&](CItfBase** items, int32_t count) {
    for (int32_t i = 0; i < count && !found; ++i) {
      auto* t = static_cast<CRp*>(items[i]);
      if (t->idType == key.letter && rp::SameId(t->GetCode(), key.id)) found = t;
    }
    if (found) found->AddRef();
  });
  return found;
}

bool CRadarEnum::AnyInside(double west, double south, double east, double north) {
  bool inside = false;
  WithItems([&](CItfBase** items, int32_t count) {
    for (int32_t i = 0; i < count && !inside; ++i) {
      auto* t = static_cast<CRp*>(items[i]);
      inside = t->longitude >= west && t->longitude <= east && t->latitude >= south && t->latitude <= north;
    }
  });
  return inside;
}

void CRadarEnum::Sort(SortKey key, bool ascending, const CRp* pinned) {
  WithItems([&](CItfBase** items, int32_t count) {
    std::stable_sort(items, items + count, [&](CItfBase* a, CItfBase* b) {
      const auto* x = static_cast<CRp*>(a);
      const auto* y = static_cast<CRp*>(b);
      if ((x == pinned) != (y == pinned)) return (x == pinned) == ascending;
      if (key == kByName) {
        const int c = rp::CompareNoCase(x->GetName().empty() ? x->GetCode() : x->GetName(),
                                        y->GetName().empty() ? y->GetCode() : y->GetName());
        return ascending ? c < 0 : c > 0;
      }
      const double vx = Value(*x, key), vy = Value(*y, key);
      return ascending ? vx < vy : vx > vy;
    });
  });
}
