/*
 * Holds what tasks have in common: clearing, copying, comparing, reversing, binding to waypoints
 * and reading a declaration header. The assigned-area flag lives both in the options and in each
 * zone; ApplyAreaFlag carries it from the options to the inner points, UpdateAreaFlag derives it
 * the other way. Reverse and RemoveAllPoints end by updating the statistics, but CopyFrom does not
 * once its points are added, so that is left to its caller.
 */
#include "waypoints/tasks/TaskBase.h"

#include <utility>

#include "core/text/DayNumber.h"

namespace {

// A declaration header shorter than this carries no usable fields.
constexpr size_t kDeclHeaderLength = 23;

// The number in count digits from pos, -1 when one is not a digit.
int Digits(const std::wstring& text, size_t pos, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) {
    const wchar_t c = text[pos + i];
    if (c < L'0' || c > L'9') return -1;
    value = value * 10 + (c - L'0');
  }
  return value;
}

// A DDMMYY date, 0 when it is no date.
double DdMmYy(const std::wstring& text, size_t pos) {
  const int day = Digits(text, pos, 2), month = Digits(text, pos + 2, 2), year = Digits(text, pos + 4, 2);
  if (day < 0 || month < 0 || year < 0) return 0;
  return MakeDate(ExpandTwoDigitYear(year), month, day);
}

// Exchanges the zones but leaves each centre with its own point. After the two copies a.zone holds
// b's old centre, so b must take it back before a's saved centre is restored.
void SwapZoneShapes(CTaskRunPoint& a, CTaskRunPoint& b) {
  const double aLat = a.zone.latitude, aLon = a.zone.longitude;
  COzTrack held;
  held.CopyFrom(a.zone, true);
  a.zone.CopyFrom(b.zone, true);
  b.zone.CopyFrom(held, true);
  b.zone.latitude = a.zone.latitude;
  b.zone.longitude = a.zone.longitude;
  a.zone.latitude = aLat;
  a.zone.longitude = aLon;
  std::swap(a.zone.radiusInUse, b.zone.radiusInUse);
}

}  // namespace

CTaskBase::CTaskBase() {
  // The embedded points are never handed out fresh, so nobody would unlock them.
  takeoff.Unlock(ITF_LOCK_EXCLUSIVE);
  landing.Unlock(ITF_LOCK_EXCLUSIVE);
  starts.Unlock(ITF_LOCK_EXCLUSIVE);
}

CTaskBase::~CTaskBase() = default;

// Shared by Clear and ClearPoints. ClearPoints stops here and keeps the options, task number and
// dates, which Clear resets as well.
void CTaskBase::ClearBase() {
  RemoveAll();
  takeoff.Clear();
  landing.Clear();
  starts.RemoveAllStarts();
}

void CTaskBase::Clear() {
  ClearBase();
  taskNumber = 0;
  declarationTime = kUnset;
  flightDate = kUnset;
  options.Clear();
}

void CTaskBase::ClearPoints() { ClearBase(); }

// Visits all but the first and last point: of four points, 1 and 2; of two, none.
template <class Fn>
void CTaskBase::ForInnerPoints(Fn fn) {
  ForEachTaskPoint(*this, ITF_LOCK_EXCLUSIVE, [&](CTaskRunPoint& point, int32_t i, int32_t count) {
    if (i > 0 && i < count - 1) fn(point);
  });
}

void CTaskBase::ApplyAreaFlag() {
  // With the option off the zones are left as they are, so this never takes a flag away.
  if (!options.assignedArea) return;
  ForInnerPoints([](CTaskRunPoint& point) { point.zone.assignedArea = 1; });
}

void CTaskBase::UpdateAreaFlag() {
  // Without inner points the loop would leave all at true and switch the option on, so a short
  // task keeps the option it has.
  if (GetCount() < 3) return;
  bool all = true;
  ForInnerPoints([&all](CTaskRunPoint& point) {
    if (!point.zone.assignedArea) all = false;
  });
  // Written only when it changes: a save must not write what the Reader reads.
  if (options.assignedArea != all) options.assignedArea = all;
}

// The other task must not be this one, since the points are cleared before anything is copied. A
// takeoff or landing without a position is not copied and stays cleared.
int32_t CTaskBase::CopyFrom(CTaskBase& other) {
  ClearPoints();
  taskNumber = other.taskNumber;
  declarationTime = other.declarationTime;
  flightDate = other.flightDate;
  if (other.takeoff.latitude != kUnset && other.takeoff.longitude != kUnset) takeoff.CopyFrom(other.takeoff, true);
  if (other.landing.latitude != kUnset && other.landing.longitude != kUnset) landing.CopyFrom(other.landing, true);
  options.CopyFrom(other.options);
  starts.CopyFrom(other.starts);
  ForEachTaskPoint(other, ITF_LOCK_SHARED, [this](CTaskRunPoint& source, int32_t, int32_t) {
    CTaskRunPoint* copy = CTaskRunPoint::Alloc();
    copy->CopyFrom(source, true);
    AddPoint(copy);
    copy->Release();
  });
  return GetCount();
}

// A negative n compares whole tasks, which need equal counts. Otherwise only the first n points
// count: tasks of 5 and 6 points differ at -1 but can be equal at 4. At 0 the starts are skipped
// and the options alone decide.
bool CTaskBase::IsEqual(CTaskBase& other, bool withPosition, int32_t n) {
  const int32_t count = GetCount(), otherCount = other.GetCount();
  if (n < 0) {
    if (count != otherCount) return false;
    n = count;
    if (!starts.IsEqual(other.starts)) return false;
  } else {
    if (count < n || otherCount < n) return false;
    if (n > 0 && !starts.IsEqual(other.starts)) return false;
  }
  if (!options.IsEqual(other.options)) return false;
  for (int32_t i = n - 1; i >= 0; --i) {
    CTaskRunPoint* a = GetPoint(i, ITF_LOCK_SHARED);
    CTaskRunPoint* b = other.GetPoint(i, ITF_LOCK_SHARED);
    // A point that cannot be locked counts as different; whichever was obtained is still unlocked
    // and released before the return.
    const bool equal = a && b && a->IsEqualTyped(*b, withPosition);
    if (a) a->Unlock(ITF_LOCK_SHARED);
    if (b) b->Unlock(ITF_LOCK_SHARED);
    ItfSafeRelease(a);
    ItfSafeRelease(b);
    if (!equal) return false;
  }
  return true;
}

void CTaskBase::ParseIgcDeclHeader(const std::wstring& line, CUnitConverter& /*units*/) {
  // The last field takes positions 19 to 22, so 23 characters cover every Digits call, which has
  // no bounds check of its own. Each field is stored on its own: a bad flight date still lets the
  // task number through.
  if (line.size() < kDeclHeaderLength) return;
  const double date = DdMmYy(line, 1);
  const int h = Digits(line, 7, 2), m = Digits(line, 9, 2), s = Digits(line, 11, 2);
  if (date > 0 && h >= 0 && m >= 0 && s >= 0) declarationTime = date + MakeTime(h, m, s, 0);
  const double flight = DdMmYy(line, 13);
  if (flight > 0) flightDate = flight;
  const int number = Digits(line, 19, 4);
  if (number >= 0) taskNumber = number;
}

void CTaskBase::Reverse() {
  LockArray();
  CItfBase** items = GetData();
  const int32_t count = GetCount();
  for (int32_t i = 0; i < count / 2; ++i) std::swap(items[i], items[count - 1 - i]);
  UnlockArray();
  Touch();
  if (count >= 2) {
    CTaskRunPoint* first = GetPoint(0, ITF_LOCK_EXCLUSIVE);
    CTaskRunPoint* last = GetPoint(count - 1, ITF_LOCK_EXCLUSIVE);
    // The zone shapes stay at the ends while the points change places: A B C D becomes D C B A,
    // and D now has the shape A had. If either point cannot be locked, neither zone changes.
    if (first && last) SwapZoneShapes(*first, *last);
    for (CTaskRunPoint* p : {first, last}) {
      if (!p) continue;
      p->Unlock(ITF_LOCK_EXCLUSIVE);
      p->Release();
    }
  }
  UpdateStatistics();
}

// Takeoff, landing and starts stay, unlike in ClearPoints.
void CTaskBase::RemoveAllPoints() {
  RemoveAll();
  UpdateStatistics();
}

void CTaskBase::BindWaypoints(CWpEnumMid* waypoints) {
  ForEachTaskPoint(*this, ITF_LOCK_EXCLUSIVE,
                   [waypoints](CTaskRunPoint& point, int32_t, int32_t) { point.BindNearestWaypoint(waypoints); });
  // Takeoff and landing are members outside the point list, so the loop above does not reach them.
  takeoff.BindNearestWaypoint(waypoints);
  landing.BindNearestWaypoint(waypoints);
}
