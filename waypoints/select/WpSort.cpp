#include "waypoints/select/WpSort.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <vector>

#include "core/geo/Geodesy.h"
#include "core/objects/ItfArray.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/point/WpItem.h"

namespace {

constexpr double kUnset = CWpBase::kUnset;
constexpr double kEqualWithin = 1e-6;

CWpSortParams g_lastParams;

struct CCompared {
  int r;
  bool unsetDecided;  // the unknown-last rule decided; direction does not turn it
};

CCompared CompareNumbers(double a, double b) {
  const bool unsetA = a == kUnset, unsetB = b == kUnset;
  if (unsetA || unsetB) return {unsetA == unsetB ? 0 : (unsetA ? 1 : -1), unsetA != unsetB};
  if (std::fabs(a - b) <= kEqualWithin) return {0, false};
  return {a < b ? -1 : 1, false};
}

int CompareNoCase(const std::wstring& a, const std::wstring& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const wint_t ca = std::towupper(static_cast<wint_t>(a[i])), cb = std::towupper(static_cast<wint_t>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

double TypeClass(int32_t style) {
  if (IsLandableStyle(style)) return 1;
  if (style == kStyleWaypoint || style == kStyleMountainTop || style == kStyleMountainPass) return 50;
  return 100;
}

double BearingSector(double bearing, double reference) {
  if (bearing == kUnset) return kUnset;
  const double degrees = std::round(AngleDifference(reference, bearing) * geo::kRadToDeg);
  return std::abs(int64_t(degrees) / 15);
}

double RequiredGlideRatio(const CWpItem& wp) {
  if (wp.distance == kUnset || wp.requiredHeight == kUnset || wp.arrivalAltitude == kUnset) return 1e30;
  const double height = wp.requiredHeight + wp.arrivalAltitude;
  return height == 0.0 ? 1000.0 : wp.distance / height;
}

double KeyValue(const CWpItem& wp, const CWpSortParams& params) {
  switch (params.key) {
    case kSortLatitude: return wp.latitude;
    case kSortLongitude: return wp.longitude;
    case kSortDistance: return wp.distance;
    case kSortType: return TypeClass(wp.style);
    case kSortElevation: return wp.elevation;
    case kSortBearingSector: return BearingSector(wp.bearing, params.reference);
    case kSortArrival: return wp.arrivalAltitude;
    case kSortGlideRatio: return RequiredGlideRatio(wp);
    default: return 0;
  }
}

CCompared CompareKey(const CWpSortEntry& a, const CWpSortEntry& b, int32_t key) {
  switch (key) {
    case kSortName: return {CompareNoCase(a.displayName, b.displayName), false};
    case kSortCountry:
    case kSortCode: return {CompareNoCase(a.text, b.text), false};
    case kSortNone: return {0, false};
    default: return CompareNumbers(a.value, b.value);
  }
}

}  // namespace

namespace {

// A point not had in time sorts as one without any value.
CWpSortEntry SortEntryOf(CItfBase* item, const CWpSortParams& params) {
  CWpSortEntry entry;
  entry.value = entry.distance = kUnset;
  item->AddRef();
  if (ItfLockReferenced(item, ITF_LOCK_SHARED, kWpItemTimeout)) {
    entry = MakeWpSortEntry(*static_cast<CWpItem*>(item), params);
    item->Unlock(ITF_LOCK_SHARED);
    item->Release();
  }
  entry.item = item;
  return entry;
}

}  // namespace

CWpSortEntry MakeWpSortEntry(const CWpItem& wp, const CWpSortParams& params) {
  CWpSortEntry entry;
  entry.displayName = wp.GetDisplayName();
  if (params.key == kSortCountry) entry.text = wp.GetCountry();
  if (params.key == kSortCode) entry.text = wp.GetCode();
  entry.value = KeyValue(wp, params);
  entry.distance = wp.distance;
  return entry;
}

int CompareWpSortEntries(const CWpSortEntry& a, const CWpSortEntry& b, const CWpSortParams& params) {
  CCompared c = CompareKey(a, b, params.key);
  if (c.r == 0 && params.key != kSortName) {
    if (params.key == kSortType || params.key == kSortBearingSector) c = CompareNumbers(a.distance, b.distance);
    if (c.r == 0) c = {CompareNoCase(a.displayName, b.displayName), false};
  }
  return params.ascending || c.unsetDecided ? c.r : -c.r;
}

CWpSortParams GetLastWpSortParams() {
  CCritSecLock lock(GetWpSortLock());
  return g_lastParams;
}

void CWpEnumMid::Sort(int32_t key, bool ascending, double reference) {
  CCritSecLock sortLock(GetWpSortLock());
  const CWpSortParams params{key, ascending, reference};
  g_lastParams = params;
  WithItems([&params](CItfBase** items, int32_t count) {
    if (count < 2) return;
    std::vector<CWpSortEntry> entries;
    entries.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) entries.push_back(SortEntryOf(items[i], params));
    std::stable_sort(entries.begin(), entries.end(), [&params](const CWpSortEntry& a, const CWpSortEntry& b) {
      return CompareWpSortEntries(a, b, params) < 0;
    });
    for (int32_t i = 0; i < count; ++i) items[i] = static_cast<CItfBase*>(entries[size_t(i)].item);
  });
}
