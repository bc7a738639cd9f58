/*
 * Stores each accepted fix as a compact point and answers lookups by index or time. AddFix drives
 * the writing: under the trace lock it thins a full array, closes a circling run that has just
 * ended and fills the next slot; after releasing the lock it saves, either appending the one point
 * or rewriting the file. Methods ending in Locked expect the caller to hold m_lock, which is not
 * recursive, so they must not call the public locking methods. Lookups by time rely on the points
 * being in time order.
 */
#include "flight/trace/FlightTrace.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "core/geo/Geodesy.h"
#include "core/io/StateArchive.h"
#include "core/thread/TickCount.h"
#include "flight/FlightSettings.h"
#include "input/InputSettings.h"
#include "input/fix/GpsFix.h"

namespace {
constexpr double kFlightTraceUnset = -16384.0;
constexpr int32_t kGoodLookAhead = 600;

uint32_t RewriteInterval() { return static_cast<uint32_t>(std::max(0, ReadFlightSettings().recoveryInterval)); }

// An unset value is ignored, and an unset extreme takes the first real value; otherwise the
// sentinel could win as the minimum.
template <class T>
void Lower(T& extreme, T value, T unset) {
  if (value != unset && (extreme == unset || value < extreme)) extreme = value;
}
template <class T>
void Raise(T& extreme, T value, T unset) {
  if (value != unset && (extreme == unset || value > extreme)) extreme = value;
}

// Unset on either side counts as no turn, so the sentinel never enters the sum; dropping the sign
// lets left and right turns add up alike.
double TrackStep(uint16_t from, uint16_t to) {
  if (from == trace::kUnsetTrack || to == trace::kUnsetTrack) return 0.0;
  return std::fabs(NormalizeAngleSigned(trace::DecodeTrack(to) - trace::DecodeTrack(from)));
}
}  // namespace

CFlightTrace::CFlightTrace() = default;

CFlightTrace::~CFlightTrace() = default;

void CFlightTrace::Reset(int32_t capacity) {
  std::lock_guard<std::mutex> guard(m_lock);
  ResetLocked(capacity);
}

void CFlightTrace::ResetLocked(int32_t capacity) {
  m_points.reset();
  m_capacity = 0;
  if (capacity > 0) {
    // The storage comes from malloc and goes back through free without destructors, so the type
    // must allow that. When malloc fails, m_capacity stays 0 and AddFix stores nothing.
    static_assert(std::is_trivially_copyable_v<TracePoint> && std::is_trivially_destructible_v<TracePoint>);
    m_points.reset(static_cast<TracePoint*>(std::malloc(static_cast<size_t>(capacity) * sizeof(TracePoint))));
    if (m_points) m_capacity = capacity;
  }
  ClearFromLocked(0);
}

void CFlightTrace::ClearFromLocked(int32_t first) {
  first = std::clamp(first, 0, m_capacity);
  // After a reset m_count still belongs to the old array, so the new capacity has to bound the
  // loop too.
  for (int32_t i = first; i < m_count && i < m_capacity; ++i) m_points[i] = TracePoint{};
  m_count = first;
  // A partial clear keeps the extremes, so after thinning they still cover the points dropped.
  if (first == 0) m_minimum = m_maximum = TracePoint{};
}

void CFlightTrace::ClearFrom(int32_t first, bool dropArchive) {
  // The archive writes what it still holds; the file stays.
  if (dropArchive) m_file.Drop();
  std::lock_guard<std::mutex> guard(m_lock);
  ClearFromLocked(first);
}

void CFlightTrace::Extend(const TracePoint& p) {
  Lower(m_minimum.time, p.time, kFlightTraceUnset);
  Raise(m_maximum.time, p.time, kFlightTraceUnset);
  for (auto field : {&TracePoint::latitude, &TracePoint::longitude, &TracePoint::gpsAltitude,
                     &TracePoint::navigationAltitude, &TracePoint::energyAltitude}) {
    Lower(m_minimum.*field, p.*field, trace::kUnsetFloat);
    Raise(m_maximum.*field, p.*field, trace::kUnsetFloat);
  }
  for (auto field : {&TracePoint::groundSpeed, &TracePoint::airspeed, &TracePoint::vario}) {
    Lower(m_minimum.*field, p.*field, trace::kUnset16);
    Raise(m_maximum.*field, p.*field, trace::kUnset16);
  }
}

// Keeps point 0 and every second older point; the newest ten stay complete.
void CFlightTrace::ThinLocked() {
  // The loop runs over m_capacity, so the array must be full. target stays behind source, so
  // copying in place overwrites nothing still needed. With a capacity of 21600 it keeps 0, 2, 4
  // and so on up to 21592, then each point to 21599: 10804 in all.
  int32_t target = 1, step = 2;
  for (int32_t source = 2; source < m_capacity; source += step) {
    m_points[target++] = m_points[source];
    if (source > m_capacity - 10) step = 1;
  }
  ClearFromLocked(target);
}

void CFlightTrace::FillPointLocked(const CGpsFix& fix) {
  TracePoint& p = m_points[m_count];
  p = TracePoint{};
  p.flags = fix.flags;
  p.time = fix.time;
  p.latitude = trace::EncodeFloat(fix.latitude);
  p.longitude = trace::EncodeFloat(fix.longitude);
  p.navigationAltitude = trace::EncodeFloat(fix.navigationAltitude);
  p.gpsAltitude = trace::EncodeFloat(fix.gpsAltitude);
  p.energyAltitude = trace::EncodeFloat(fix.energyAltitude);
  p.groundSpeed = trace::Encode16(fix.groundSpeed, 100.0);
  p.airspeed = trace::Encode16(fix.airspeed, 100.0);
  p.vario = trace::Encode16(fix.vario, 100.0);
  p.track = trace::EncodeTrack(fix.track);
  Extend(p);
  if (m_count == 0) return;
  const TracePoint& before = m_points[m_count - 1];
  // Circling time and gain are running totals carried from point to point, so thinning does not
  // lose them. With 40 s so far, a circling fix 2 s later stores 42; a straight one stores 40
  // again.
  p.circlingTime = before.circlingTime;
  p.circlingGain = before.circlingGain;
  if (fix.IsCircling() && fix.time != kFlightTraceUnset && before.time != kFlightTraceUnset) {
    p.circlingTime += static_cast<float>((fix.time - before.time) * 86400.0);
    if (fix.energyAltitude != kFlightTraceUnset && before.energyAltitude != trace::kUnsetFloat)
      p.circlingGain += static_cast<float>(fix.energyAltitude - before.energyAltitude);
  }
}

// The circling run that ended with the newest stored point gets its running turn.
void CFlightTrace::CloseCirclingRunLocked() {
  // AddFix calls this only when the newest point is circling. The walk back finds the run's first
  // point, which gets 0; each later one gets the sum of turns so far, so steps of 0.3 and 0.4 rad
  // store 0, 0.3 and 0.7.
  int32_t first = m_count - 1;
  while (first > 0 && trace::IsCircling(m_points[first - 1])) --first;
  double sum = 0.0;
  m_points[first].accumulatedTurn = 0.0f;
  for (int32_t i = first + 1; i < m_count; ++i) {
    sum += TrackStep(m_points[i - 1].track, m_points[i].track);
    m_points[i].accumulatedTurn = static_cast<float>(sum);
  }
}

int32_t CFlightTrace::AddFix(const CGpsFix& fix, bool save, bool force) {
  if (fix.quality < fix::kReceiverBad || fix.latitude == kFlightTraceUnset || fix.longitude == kFlightTraceUnset) return GetCount();
  const uint32_t interval = save ? RewriteInterval() : 0;
  bool rewrite = false;
  int32_t index = -1, count = 0;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if ((!m_enabled && !force) || m_capacity <= 0) return m_count;
    if (m_count >= m_capacity) {
      ThinLocked();
      // Thinning moves points to new indexes, so the saved file no longer matches and is rewritten
      // at once; a closed run can wait for the interval.
      rewrite = true;
    }
    if (m_count > 0 && !fix.IsCircling() && trace::IsCircling(m_points[m_count - 1])) {
      CloseCirclingRunLocked();
      m_rewritePending = true;
    }
    rewrite = rewrite || (m_rewritePending && TicksSince(m_lastRewriteTick) >= interval);
    FillPointLocked(fix);
    index = m_count++;
    count = m_count;
  }
  // Outside the trace lock, because the archive's lock has to be taken first.
  if (save) {
    if (rewrite) SaveState(true);
    else AppendStateFile(index);
  }
  return count;
}

int32_t CFlightTrace::GetCount() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_count;
}

int32_t CFlightTrace::GetCapacity() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_capacity;
}

bool CFlightTrace::GetPoint(int32_t index, TracePoint& point) const {
  std::lock_guard<std::mutex> guard(m_lock);
  if (index < 0 || index >= m_count) return false;
  point = m_points[index];
  return true;
}

bool CFlightTrace::GetLastPoint(TracePoint& point) const {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_count <= 0) return false;
  point = m_points[m_count - 1];
  return true;
}

std::vector<TracePoint> CFlightTrace::CopyPoints(int32_t first, int32_t last) const {
  std::lock_guard<std::mutex> guard(m_lock);
  first = std::max(first, 0);
  last = std::min(last, m_count - 1);
  if (first > last) return {};
  return std::vector<TracePoint>(m_points.get() + first, m_points.get() + last + 1);
}

void CFlightTrace::GetExtremes(TracePoint& minimum, TracePoint& maximum) const {
  std::lock_guard<std::mutex> guard(m_lock);
  minimum = m_minimum;
  maximum = m_maximum;
}

int32_t CFlightTrace::FindByTimeLocked(double t) const {
  if (m_count <= 0) return -1;
  if (m_points[0].time > t) return 0;
  int32_t lo = 0, hi = m_count - 1;
  // Invariant: time[lo] <= t; the answer is the last such index.
  while (lo < hi) {
    // Rounding up makes each pass shrink the range: with lo 3 and hi 4, mid is 4; rounding down
    // would give 3 and loop forever once time[3] <= t.
    const int32_t mid = lo + (hi - lo + 1) / 2;
    if (m_points[mid].time > t) hi = mid - 1;
    else lo = mid;
  }
  return lo;
}

int32_t CFlightTrace::FindByTime(double t) const {
  std::lock_guard<std::mutex> guard(m_lock);
  return FindByTimeLocked(t);
}

void CFlightTrace::SetBitFrom(double t, uint16_t bit) {
  std::lock_guard<std::mutex> guard(m_lock);
  for (int32_t i = 0; i < m_count; ++i) {
    TracePoint& p = m_points[static_cast<size_t>(i)];
    p.flags = static_cast<uint16_t>(p.time < t ? p.flags & ~bit : p.flags | bit);
  }
}

int32_t CFlightTrace::FindGoodByTime(double t) const {
  std::lock_guard<std::mutex> guard(m_lock);
  int32_t i = FindByTimeLocked(t);
  if (i < 0) return i;
  // The loop stops short of end, so when no point before it is good, end is returned without its
  // flag being tested.
  const int32_t end = std::min(m_count - 1, i + kGoodLookAhead);
  for (; i < end; ++i)
    if (!(m_points[i].flags & fix::kPoorForCircling)) return i;
  return i;
}

double CFlightTrace::GetAltitude(int32_t index) const {
  std::lock_guard<std::mutex> guard(m_lock);
  if (index < 0 || index >= m_capacity) return kFlightTraceUnset;
  const double altitude = trace::DecodeFloat(m_points[index].navigationAltitude);
  return altitude == kFlightTraceUnset ? kFlightTraceUnset : altitude + GetAltitudeOffset();
}

double CFlightTrace::GetAverageVario() const {
  const int32_t seconds = ReadFlightSettings().varioAvgSeconds;
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_count <= 0) return kFlightTraceUnset;
  double sum = 0;
  int32_t n = 0;
  // The window counts back from the newest point, not from the clock, and starts with the point at
  // or before its edge. Unset varios are left out of both sum and count: 150, unset and 250 give
  // 2.0 m/s.
  for (int32_t i = FindByTimeLocked(m_points[m_count - 1].time - seconds / 86400.0); i < m_count; ++i) {
    if (m_points[i].vario == trace::kUnset16) continue;
    sum += m_points[i].vario;
    ++n;
  }
  return n ? sum * 0.01 / n : kFlightTraceUnset;
}

bool CFlightTrace::GetPointAsFix(int32_t index, CGpsFix& fix) const {
  TracePoint p;
  if (!GetPoint(index, p)) return false;
  fix.Clear();
  const bool poor = p.flags & fix::kPoorForCircling;
  // Quality and satellites come from the flag alone; the 7 is a fixed figure, not a received
  // count.
  fix.quality = poor ? fix::kReceiverBad : fix::kOk;
  if (!poor) fix.satellites = 7;
  fix.flags = p.flags;
  fix.time = p.time;
  fix.latitude = trace::DecodeFloat(p.latitude);
  fix.longitude = trace::DecodeFloat(p.longitude);
  fix.gpsAltitude = trace::DecodeFloat(p.gpsAltitude);
  fix.navigationAltitude = trace::DecodeFloat(p.navigationAltitude);
  fix.energyAltitude = trace::DecodeFloat(p.energyAltitude);
  fix.groundSpeed = trace::Decode16(p.groundSpeed, 100.0);
  fix.airspeed = trace::Decode16(p.airspeed, 100.0);
  fix.vario = trace::Decode16(p.vario, 100.0);
  fix.track = trace::DecodeTrack(p.track);
  fix.geoidSeparation = 0.0;
  return true;
}

CFlightTrace& GetFlightTrace() {
  static CFlightTrace trace;
  return trace;
}
