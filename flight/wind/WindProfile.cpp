/*
 * Holds the wind as a stack of altitude bands, each with a vector into which new measurements are
 * blended. OnFix clears outdated bands, lets the estimators run, which call back into
 * StoreMeasurement, and then writes the wind at the fix's altitude into the fix. A separate
 * current wind follows the latest measurement and fills in where a band knows nothing. m_lock
 * guards this state; methods ending in Locked expect it held, and since it is not recursive, a
 * method that locks must not be called under it.
 */
#include "flight/wind/WindProfile.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "core/io/StateArchive.h"
#include "flight/wind/WindEstimators.h"
#include "input/InputSettings.h"
#include "input/fix/GpsFix.h"

namespace {
// Shared by all profiles, and atomic because it is read without a profile's lock.
std::atomic<CWindProfile::LogSink> g_logSink{nullptr};

bool WindProfileIsSet(double v) { return v != wind::kUnset; }
}  // namespace

// Carries the result of a blend out of the locked section. The weight stays unset when the band
// was empty and took the measurement as it was.
struct CWindProfile::SLogEntry {
  bool due = false;
  int32_t method = 0;
  double direction = wind::kUnset, speed = wind::kUnset, altitude = wind::kUnset, weight = wind::kUnset;
  double currentDirection = wind::kUnset, currentSpeed = wind::kUnset;
};

void CWindProfile::SetLogSink(LogSink sink) { g_logSink.store(sink); }

CWindProfile::CWindProfile(const CFlightTrace* trace)
    : m_trace(trace), m_estimators(std::make_unique<CWindEstimators>()) {
  // A negative time keeps no band, so this puts each one into its empty state.
  Reset(-1.0);
}

CWindProfile::~CWindProfile() = default;

void CWindProfile::SetBandHeight() {
  const CUnitConverter* units = g_activeUnits;
  // Without units feet are assumed: 304.8 m are 1000 ft.
  const bool feet = !units || units->Quantity(EQuantity::Altitude).unitName == L"ft";
  SetBandHeight(feet ? 304.8 : 300.0);
}

void CWindProfile::SetBandHeight(double height) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_bandHeight = height;
}

double CWindProfile::GetBandHeight() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_bandHeight;
}

void CWindProfile::Reset(double minTime) {
  // Must come before the guard: it takes the same lock itself.
  SetBandHeight();
  std::lock_guard<std::mutex> guard(m_lock);
  ResetLocked(minTime);
}

// With minTime at 0 or above, bands measured at or after it survive, but the last and current wind
// are forgotten in either case. The highest band never starts below 10.
void CWindProfile::ResetLocked(double minTime) {
  m_highest = 10;
  m_lastDirection = m_lastSpeed = m_lastTime = wind::kUnset;
  m_currentDirection = m_currentSpeed = wind::kUnset;
  m_lastCircleEvaluation = wind::kUnset;
  for (int32_t i = 0; i < wind::kBandCount; ++i) {
    WindBand& band = m_bands[i];
    if (minTime >= 0 && band.time >= minTime) {
      if (WindProfileIsSet(band.speed)) m_highest = std::max(m_highest, i);
      continue;
    }
    band = WindBand{};
    band.altitude = i * m_bandHeight;
  }
}

int32_t CWindProfile::BandIndexLocked(double altitude) const {
  if (!WindProfileIsSet(altitude) || !(m_bandHeight > 0)) return 0;
  // With 300 m bands, 950 m falls into band 3 and -50 m into band 0. Clamping comes before the
  // cast, since a double too large for an integer would make the cast undefined.
  const double index = std::trunc(altitude / m_bandHeight);
  return static_cast<int32_t>(std::clamp(index, 0.0, wind::kBandCount - 1.0));
}

int32_t CWindProfile::BandIndex(double altitude) const {
  std::lock_guard<std::mutex> guard(m_lock);
  return BandIndexLocked(altitude);
}

WindBand& CWindProfile::GetBandLocked(double altitude) {
  const int32_t index = BandIndexLocked(altitude);
  // Looking up a band raises the mark as well, so it follows the altitude flown and not just the
  // measurements.
  if (WindProfileIsSet(altitude)) m_highest = std::max(m_highest, index);
  return m_bands[index];
}

WindBand CWindProfile::GetBandAt(int32_t index) const {
  std::lock_guard<std::mutex> guard(m_lock);
  return index >= 0 && index < wind::kBandCount ? m_bands[index] : WindBand{};
}

int32_t CWindProfile::GetHighestBand() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_highest;
}

void CWindProfile::GetCurrentWind(double& direction, double& speed) const {
  std::lock_guard<std::mutex> guard(m_lock);
  direction = m_currentDirection;
  speed = m_currentSpeed;
}

void CWindProfile::GetLastMeasurement(double& direction, double& speed, double& time) const {
  std::lock_guard<std::mutex> guard(m_lock);
  direction = m_lastDirection;
  speed = m_lastSpeed;
  time = m_lastTime;
}

double CWindProfile::GetLastCircleEvaluation() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_lastCircleEvaluation;
}

void CWindProfile::SetLastCircleEvaluation(double time, double& previous) {
  std::lock_guard<std::mutex> guard(m_lock);
  // Reading the old time and setting the new one under one lock keeps another caller from slipping
  // in between.
  previous = m_lastCircleEvaluation;
  m_lastCircleEvaluation = time;
}

// Averages the band vectors, weighted by how many metres of each band lie between the altitudes.
// With 300 m bands, 450 to 1000 m takes 150 m of band 1, 300 of band 2 and 100 of band 3. Two
// equal altitudes leave no weight and so return the current wind, as do bands without wind.
void CWindProfile::GetWindBetween(double a1, double a2, double& direction, double& speed) const {
  std::lock_guard<std::mutex> guard(m_lock);
  if (a1 > a2) std::swap(a1, a2);
  const int32_t i1 = BandIndexLocked(a1), i2 = BandIndexLocked(a2);
  const double h = m_bandHeight;
  double weights = 0, u = 0, v = 0;
  for (int32_t i = i1; i <= i2; ++i) {
    const WindBand& band = m_bands[i];
    if (!WindProfileIsSet(band.u) || !WindProfileIsSet(band.v)) continue;
    double w = h;
    if (i == i1) w -= a1 - i1 * h;
    if (i == i2) w -= (i2 + 1) * h - a2;
    if (!(w > 0)) continue;
    weights += w;
    u += band.u * w;
    v += band.v * w;
  }
  if (weights <= 0) {
    direction = m_currentDirection;
    speed = m_currentSpeed;
    return;
  }
  u /= weights;
  v /= weights;
  // Averaging vectors instead of angles makes equal winds from 350 and 10 degrees come out at 0,
  // not 180.
  direction = std::atan2(u, v);
  if (direction < 0) direction += geo::kTwoPi;
  speed = std::sqrt(u * u + v * v);
}

// Returns a speed, not an index. Band 0 and the highest band are left out; 0 means no wind is
// known in between.
double CWindProfile::GetStrongestBand() const {
  std::lock_guard<std::mutex> guard(m_lock);
  double strongest = 0;
  for (int32_t i = 1; i < m_highest && i < wind::kBandCount; ++i)
    if (WindProfileIsSet(m_bands[i].speed)) strongest = std::max(strongest, m_bands[i].speed);
  return strongest;
}

void CWindProfile::FillFixWind(CGpsFix& fix) {
  const double altitude = WindProfileIsSet(fix.navigationAltitude) ? fix.GetDisplayAltitude() : wind::kUnset;
  std::lock_guard<std::mutex> guard(m_lock);
  const WindBand& band = GetBandLocked(altitude);
  const bool known = WindProfileIsSet(band.direction) && WindProfileIsSet(band.speed);
  double direction = known ? band.direction : m_currentDirection;
  fix.windSpeed = known ? band.speed : m_currentSpeed;
  // Blended bands hold atan2 results, which can be negative; the unset value is negative too and
  // must pass unchanged.
  if (WindProfileIsSet(direction) && direction < 0) direction += geo::kTwoPi;
  fix.windDirection = direction;
}

// Mixes one measurement into the band of its altitude. A spread to a neighbour changes that band
// alone: it leaves the last measurement, the current wind and the log entry untouched. Returns
// false, with nothing changed, when direction or speed is unset.
bool CWindProfile::BlendBandLocked(int32_t method, double d, double s, double altitude, double t, double timeConstant,
                                   SLogEntry& log) {
  if (!WindProfileIsSet(d) || !WindProfileIsSet(s)) return false;
  if (method != wind::kSpread) {
    m_lastDirection = d;
    m_lastSpeed = s;
    m_lastTime = t;
  }
  WindBand& band = GetBandLocked(altitude);
  double w = wind::kUnset;
  if (band.time >= 0 && WindProfileIsSet(band.u) && WindProfileIsSet(band.v)) {
    const double elapsed = std::max(0.0, (t - band.time) * 86400.0);
    // The older the band, the more the new measurement counts: with a time constant of 60 s, a
    // band 15 s old gives w = 0.25, and from 60 s on it is replaced outright. A time before the
    // band's own counts as 0 s and gives no weight.
    w = timeConstant > 0 ? std::min(elapsed, timeConstant) / timeConstant : 1.0;
    band.u = band.u * (1 - w) + std::sin(d) * w * s;
    band.v = band.v * (1 - w) + std::cos(d) * w * s;
  } else {
    band.u = std::sin(d) * s;
    band.v = std::cos(d) * s;
  }
  band.time = t;
  band.direction = std::atan2(band.u, band.v);
  band.speed = std::sqrt(band.u * band.u + band.v * band.v);
  if (method == wind::kSpread) return true;
  m_currentDirection = band.direction;
  m_currentSpeed = band.speed;
  log = {true, method, d, s, altitude, w, m_currentDirection, m_currentSpeed};
  return true;
}

void CWindProfile::StoreMeasurement(int32_t method, double direction, double speed, double altitude, double time,
                                    double timeConstant) {
  SLogEntry log, unused;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!BlendBandLocked(method, direction, speed, altitude, time, timeConstant, log)) return;
    if (WindProfileIsSet(altitude)) {
      // The neighbours come after the band itself. At the lowest or highest band the shifted
      // altitude is clamped back to the same band, where the elapsed time is now 0, so with a
      // positive time constant the measurement does not count twice.
      BlendBandLocked(wind::kSpread, direction, speed, altitude - m_bandHeight, time, timeConstant, unused);
      BlendBandLocked(wind::kSpread, direction, speed, altitude + m_bandHeight, time, timeConstant, unused);
    }
  }
  // The flight log is written outside the lock: the logger takes its own.
  const LogSink sink = g_logSink.load();
  // The sink was loaded once, so it cannot turn null between this test and the call.
  if (log.due && sink)
    sink(log.method, log.direction, log.speed, log.altitude, log.weight, log.currentDirection, log.currentSpeed);
}

void CWindProfile::OnFix(CGpsFix& fix, bool save) {
  // A fix this poor is left without wind and does not age the bands either.
  if (fix.quality <= fix::kBad) return;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    // A twelfth of a day is two hours. An outdated band loses its wind but keeps its altitude; the
    // current wind stays.
    const double stale = fix.time - 1.0 / 12.0;
    for (int32_t i = 0; i < wind::kBandCount; ++i) {
      WindBand& band = m_bands[i];
      if (band.time < stale && band.time >= 0) {
        const double altitude = band.altitude;
        band = WindBand{};
        band.altitude = altitude;
      }
    }
  }
  // Runs with the lock released, because the estimators read and store through methods that take
  // it. Filling the fix afterwards lets it carry a wind measured from this very fix.
  if (fix.flags & fix::kFlying) m_estimators->OnFix(fix, *this, m_trace);
  FillFixWind(fix);
  if (save) SaveState(false);
}

void CWindProfile::CopyFrom(const CWindProfile& other) {
  // Needed before the locks: taking the same mutex twice would be undefined.
  if (&other == this) return;
  // Takes both locks without risk of deadlock when two profiles copy from each other. The
  // estimators and the trace are not copied, so the target keeps its own.
  std::scoped_lock guard(m_lock, other.m_lock);
  m_bandHeight = other.m_bandHeight;
  m_highest = other.m_highest;
  m_lastDirection = other.m_lastDirection;
  m_lastSpeed = other.m_lastSpeed;
  m_lastTime = other.m_lastTime;
  m_currentDirection = other.m_currentDirection;
  m_currentSpeed = other.m_currentSpeed;
  m_lastCircleEvaluation = other.m_lastCircleEvaluation;
  std::copy(std::begin(other.m_bands), std::end(other.m_bands), std::begin(m_bands));
}

// Overwrites a band without blending and leaves the current wind alone. An unset direction or
// speed unsets the vector too, so the next measurement is taken as it is.
void CWindProfile::SetBand(int32_t index, double direction, double speed, double time) {
  if (index < 0 || index >= wind::kBandCount) return;
  std::lock_guard<std::mutex> guard(m_lock);
  WindBand& band = m_bands[index];
  band.time = time;
  band.direction = direction;
  band.speed = speed;
  const bool known = WindProfileIsSet(direction) && WindProfileIsSet(speed);
  band.u = known ? speed * std::sin(direction) : wind::kUnset;
  band.v = known ? speed * std::cos(direction) : wind::kUnset;
  if (known) m_highest = std::max(m_highest, index);
}

void CWindProfile::SetCurrentWind(double direction, double speed) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_currentDirection = direction;
  m_currentSpeed = speed;
}

// Built on the first call, which the language makes thread-safe for a local static.
CWindProfile& GetWindProfile() {
  static CWindProfile profile;
  return profile;
}

// A separate object with its own lock and estimators; it changes only through calls made on it,
// such as CopyFrom.
CWindProfile& GetWindWorkingCopy() {
  static CWindProfile copy;
  return copy;
}
