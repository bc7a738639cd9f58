#include "waypoints/select/WpSort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>
#include <cmath>
#include <cwctype>
#include <limits>
#include <vector>

#include "core/geo/Geodesy.h"
#include "core/objects/ItfArray.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/point/WpItem.h"

namespace {

constexpr double kWpSortUnset = CWpBase::kUnset;
constexpr double kEqualWithin = 1e-6;

CWpSortParams g_lastParams;
using WpSortPrepare = CWpEnumMid::WpSortPrepare;

struct CCompared {
  int r;
  bool unsetDecided;  // the unknown-last rule decided; direction does not turn it
};

CCompared CompareNumbers(double a, double b) {
  const bool unsetA = a == kWpSortUnset, unsetB = b == kWpSortUnset;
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
  if (bearing == kWpSortUnset) return kWpSortUnset;
  const double degrees = std::round(AngleDifference(reference, bearing) * geo::kRadToDeg);
  return std::abs(int64_t(degrees) / 15);
}

double RequiredGlideRatio(const CWpItem& wp) {
  if (wp.distance == kWpSortUnset || wp.requiredHeight == kWpSortUnset || wp.arrivalAltitude == kWpSortUnset) return 1e30;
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

int Sign(int r) { return r < 0 ? -1 : (r > 0 ? 1 : 0); }

// The comparison of two points from their numbers; keyText and name compare
// the key's text and the display names (asked only when they decide).
template <class KeyText, class Name>
int CompareParts(const CWpSortParams& params, double valueA, double valueB, double distanceA, double distanceB,
                 KeyText keyText, Name name) {
  CCompared c{0, false};
  if (params.key == kSortName) c = {name(), false};
  else if (params.key == kSortCountry || params.key == kSortCode) c = {keyText(), false};
  else if (params.key != kSortNone) c = CompareNumbers(valueA, valueB);
  if (c.r == 0 && params.key != kSortName) {
    if (params.key == kSortType || params.key == kSortBearingSector) c = CompareNumbers(distanceA, distanceB);
    if (c.r == 0) c = {name(), false};
  }
  return params.ascending || c.unsetDecided ? c.r : -c.r;
}

std::wstring WpSortUpper(std::wstring_view text) {
  std::wstring upper(text);
  for (wchar_t& ch : upper) ch = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(ch)));
  return upper;
}

// The sort moves small records (the key's number, the distance and the
// point's place) rather than whole entries, and takes texts only where they
// decide: every key text for the text keys, for the number keys only the
// names of points whose numbers tie. Texts are kept upper-cased, so a plain
// comparison orders them without regard to case.
class CKeyedSort {
 public:
  CKeyedSort(CItfBase** items, int32_t count, const CWpSortParams& params)
      : m_items(items), m_params(params), m_named(size_t(count), 0) {
    // The names of a number key are taken only for ties.
    if (params.key == kSortName) m_names.resize(size_t(count));
    if (params.key == kSortCountry || params.key == kSortCode) m_keyTexts.resize(size_t(count));
    m_records.reserve(size_t(count));
  }

  void Run(const WpSortPrepare& prepare) {
    const int32_t count = int32_t(m_named.size());
    for (int32_t i = 0; i < count; ++i) {
      // The points lie all over memory: their lines are fetched ahead.
      if (i + kFetchAhead < count) FetchAhead(m_items[i + kFetchAhead]);
      m_records.push_back(RecordOf(i, prepare));
    }
    const auto full = [this](const SRecord& a, const SRecord& b) { return Compare(a, b) < 0; };
    if (IsNumberKey(m_params.key)) {
      // Numbers first, as plain doubles in the order asked (ties by place);
      // only runs of points whose numbers tie then go through the whole comparison.
      SortByNumbers();
      for (auto first = m_records.begin(); first != m_records.end();) {
        auto last = first + 1;
        while (last != m_records.end() && Tied(*(last - 1), *last)) ++last;
        if (last - first > 1) std::stable_sort(first, last, full);
        first = last;
      }
    } else {
      std::stable_sort(m_records.begin(), m_records.end(), full);
    }
    std::vector<CItfBase*> order(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) order[size_t(i)] = m_items[m_records[size_t(i)].index];
    std::copy(order.begin(), order.end(), m_items);
  }

 private:
  struct SRecord {
    double value;
    double distance;
    int32_t index;
  };

  static constexpr int32_t kFetchAhead = 8;

  static void FetchAhead(CItfBase* item) {
    const auto* wp = static_cast<const CWpItem*>(item);
    __builtin_prefetch(item, 1);
    __builtin_prefetch(&wp->latitude, 1);
    __builtin_prefetch(&wp->distance, 1);
  }

  // A double as an unsigned number in the same order (-0 as 0).
  static uint64_t OrderBits(double v) {
    const uint64_t bits = std::bit_cast<uint64_t>(v + 0.0);
    return bits & (uint64_t(1) << 63) ? ~bits : bits | (uint64_t(1) << 63);
  }

  // Stable radix passes over the bytes of the secondary number, then of the
  // key's: the order of (key, secondary, place) that a comparison sort gives.
  void SortByNumbers() {
    const bool secondary = m_params.key == kSortType || m_params.key == kSortBearingSector;
    if (secondary) RadixSort([this](const SRecord& r) { return OrderBits(Secondary(r)); });
    RadixSort([this](const SRecord& r) { return OrderBits(Ordered(r.value)); });
  }

  template <class Bits>
  void RadixSort(Bits bits) {
    const size_t n = m_records.size();
    std::vector<uint64_t> keys(n);
    for (size_t i = 0; i < n; ++i) keys[i] = bits(m_records[i]);
    std::vector<std::array<uint32_t, 256>> counts(8, std::array<uint32_t, 256>{});
    for (uint64_t k : keys)
      for (int b = 0; b < 8; ++b) ++counts[size_t(b)][(k >> (8 * b)) & 0xFF];
    std::vector<SRecord> records(n);
    std::vector<uint64_t> moved(n);
    for (int b = 0; b < 8; ++b) {
      std::array<uint32_t, 256>& count = counts[size_t(b)];
      // A byte all keys share moves nothing.
      if (count[(keys[0] >> (8 * b)) & 0xFF] == n) continue;
      uint32_t at = 0;
      for (uint32_t& c : count) at += std::exchange(c, at);
      for (size_t i = 0; i < n; ++i) {
        const uint32_t to = count[(keys[i] >> (8 * b)) & 0xFF]++;
        records[to] = m_records[i];
        moved[to] = keys[i];
      }
      m_records.swap(records);
      keys.swap(moved);
    }
  }

  static bool IsNumberKey(int32_t key) {
    return key != kSortName && key != kSortCountry && key != kSortCode && key != kSortNone;
  }
  // A number as the sort orders it: negated when descending, unknown last either way.
  double Ordered(double v) const {
    if (v == kWpSortUnset) return std::numeric_limits<double>::infinity();
    return m_params.ascending ? v : -v;
  }
  double Secondary(const SRecord& r) const {
    return m_params.key == kSortType || m_params.key == kSortBearingSector ? Ordered(r.distance) : 0.0;
  }
  // Neighbours the whole comparison may order otherwise than their numbers do.
  bool Tied(const SRecord& a, const SRecord& b) const {
    auto near = [](double x, double y) { return x == y || std::fabs(x - y) <= kEqualWithin; };
    return near(Ordered(a.value), Ordered(b.value)) && near(Secondary(a), Secondary(b));
  }

  // The item under its lock: exclusive when it is to be prepared (tried
  // once), else shared; 0 when not had in time.
  int LockItem(CItfBase* item, bool exclusive) {
    // The snapshot holds a reference to every item while it sorts.
    if (exclusive && item->Lock(ITF_LOCK_EXCLUSIVE)) return ITF_LOCK_EXCLUSIVE;
    if (item->Lock(ITF_LOCK_SHARED)) return ITF_LOCK_SHARED;
    item->AddRef();
    if (!ItfLockReferenced(item, ITF_LOCK_SHARED, kWpItemTimeout)) return 0;
    item->Release();
    return ITF_LOCK_SHARED;
  }

  // A point not had in time sorts as one without any value.
  SRecord RecordOf(int32_t i, const WpSortPrepare& prepare) {
    SRecord record{kWpSortUnset, kWpSortUnset, i};
    CItfBase* item = m_items[i];
    const int lock = LockItem(item, bool(prepare));
    if (!lock) return record;
    auto& wp = *static_cast<CWpItem*>(item);
    if (lock == ITF_LOCK_EXCLUSIVE) prepare(wp);
    record.value = KeyValue(wp, m_params);
    record.distance = wp.distance;
    if (m_params.key == kSortCountry) m_keyTexts[size_t(i)] = WpSortUpper(wp.GetCountry());
    if (m_params.key == kSortCode) m_keyTexts[size_t(i)] = WpSortUpper(wp.GetCode());
    if (m_params.key == kSortName) TakeName(i, wp);
    item->Unlock(lock);
    return record;
  }

  void TakeName(int32_t i, const CWpItem& wp) {
    if (m_names.empty()) m_names.resize(m_named.size());
    m_names[size_t(i)] = WpSortUpper(wp.GetDisplayName());
    m_named[size_t(i)] = 1;
  }

  const std::wstring& Name(int32_t i) {
    if (m_names.empty()) m_names.resize(m_named.size());
    if (!m_named[size_t(i)]) {
      m_named[size_t(i)] = 1;
      CItfBase* item = m_items[i];
      if (LockItem(item, false)) {
        TakeName(i, *static_cast<CWpItem*>(item));
        item->Unlock(ITF_LOCK_SHARED);
      }
    }
    return m_names[size_t(i)];
  }

  int Compare(const SRecord& a, const SRecord& b) {
    return CompareParts(
        m_params, a.value, b.value, a.distance, b.distance,
        [&] { return Sign(m_keyTexts[size_t(a.index)].compare(m_keyTexts[size_t(b.index)])); },
        [&] { return Sign(Name(a.index).compare(Name(b.index))); });
  }

  CItfBase** m_items;
  CWpSortParams m_params;
  std::vector<SRecord> m_records;
  std::vector<std::wstring> m_names;
  std::vector<uint8_t> m_named;
  std::vector<std::wstring> m_keyTexts;
};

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
  return CompareParts(
      params, a.value, b.value, a.distance, b.distance, [&] { return CompareNoCase(a.text, b.text); },
      [&] { return CompareNoCase(a.displayName, b.displayName); });
}

CWpSortParams GetLastWpSortParams() {
  CCritSecLock lock(GetWpSortLock());
  return g_lastParams;
}

void CWpEnumMid::Sort(int32_t key, bool ascending, double reference, const WpSortPrepare& prepare) {
  CCritSecLock sortLock(GetWpSortLock());
  const CWpSortParams params{key, ascending, reference};
  g_lastParams = params;
  WithItems([&params, &prepare](CItfBase** items, int32_t count) {
    if (count < 2) return;
    CKeyedSort sort(items, count, params);
    sort.Run(prepare);
  });
}
