// The circle fit: while the glider turns steadily, the ground velocities of
// one turn lie on a circle whose centre is the wind vector.
#include <algorithm>
#include <cmath>

#include "core/geo/Geodesy.h"
#include "flight/trace/TracePoint.h"
#include "flight/wind/WindEstimators.h"
#include "flight/wind/WindProfile.h"
#include "input/fix/GpsFix.h"

namespace {
constexpr double kCircleFitDeg = geo::kPi / 180.0;
constexpr double kSteadyTurn = 0.10472;  // 6 deg/s
constexpr double kMaxGap = 6.0;          // s between fixes
// A reversal discards 4 samples before Evaluate, which needs 3, so at least 7 must be there.
constexpr int32_t kMinSamples = 7;
constexpr double kMinAirspeed = 13.888888885;  // 50 km/h
constexpr double kMaxAirspeed = 47.222222209;  // 170 km/h

bool CircleFitIsSet(double v) { return v != wind::kUnset; }
// b - a folded into (-pi, pi].
double Turn(double a, double b) { return AngleDifference(a, b); }

struct Velocity {
  double x, y;
};
// x is the east component with its sign turned, y the north component. The centre Evaluate finds
// is therefore (-wind east, wind north), and its later signs depend on that.
Velocity Mirrored(const CircleSample& s) {
  return {s.groundSpeed * std::sin(geo::kTwoPi - s.track), s.groundSpeed * std::cos(geo::kTwoPi - s.track)};
}
}  // namespace

void CCircleFit::Clear() {
  m_count = 0;
  m_turn = 0;
  m_rate = wind::kUnset;
  m_sense = 0;
}

// The dropped turns come off m_turn as well, so that the next evaluation waits until the missing
// part of the circle is flown again.
void CCircleFit::DropOldest(int32_t n) {
  for (int32_t i = 0; i < n; ++i) m_turn -= m_samples[i].turn;
  std::copy(m_samples + n, m_samples + m_count, m_samples);
  m_count -= n;
}

// A fix that lacks data leaves the samples as they are, while a time gap or too slow a turn clears
// them. An evaluation that is due runs on the stored samples before the new fix is added.
void CCircleFit::Collect(const CGpsFix& fix, const TracePoint* previous, double previousAltitude,
                         CWindProfile& profile) {
  if (!previous || previous->track == trace::kUnsetTrack || fix.quality < fix::kReceiverBad) return;
  if (!CircleFitIsSet(fix.groundSpeed) || !CircleFitIsSet(fix.track) || !CircleFitIsSet(fix.vario)) return;
  const double dt = (fix.time - previous->time) * 86400.0;
  const double previousTrack = trace::DecodeTrack(previous->track);
  double theta = 0;
  int32_t sense = 0;
  if (dt > 0 && dt < kMaxGap) {
    // The arguments run from new to old, opposite to Evaluate, so the sign is reversed; here just
    // the size and a change of sign count.
    theta = Turn(fix.track, previousTrack);
    const double rate = theta / dt;
    // Smoothing bridges a single uneven fix: an average of 0.2 rad/s and a new rate of 0.06 give
    // (1.2 + 0.06) / 7 = 0.18, still a steady turn. Clear unsets the average, so after straight
    // flight the first rate decides alone.
    m_rate = CircleFitIsSet(m_rate) ? (6 * m_rate + rate) / 7 : rate;
    if (std::fabs(m_rate) > kSteadyTurn) sense = m_rate > 0 ? 2 : 4;
  }
  if (sense == 0) {
    Clear();
    return;
  }
  if (m_count >= kMinSamples && (std::fabs(m_turn) >= geo::kTwoPi || sense != m_sense)) {
    const bool reversed = sense != m_sense;
    // The smoothed rate changes sign late, so the last samples may already belong to the new
    // direction.
    if (reversed) m_count -= 4;
    Evaluate(fix.time, profile);
    // A full turn of 20 samples loses its oldest 5 and keeps 15, so the next evaluation is due
    // after roughly another quarter turn. Below 16 samples, or after a reversal, collecting starts
    // over.
    const int32_t k = m_count / 4;
    if (reversed || k < 4) {
      m_count = 0;
      m_turn = 0;
    } else {
      DropOldest(k);
    }
  }
  // The first sample comes from the trace point before this fix, because theta is the turn between
  // the two.
  if (m_count == 0) {
    if (previous->groundSpeed == trace::kUnset16 || previous->vario == trace::kUnset16) return;
    m_samples[m_count++] = {theta, previousAltitude, trace::Decode16(previous->groundSpeed, 100.0), previousTrack,
                            wind::kUnset, wind::kUnset, trace::Decode16(previous->vario, 100.0)};
  }
  // The turn goes on adding up when the sample array is full, so the full-turn test above still
  // fires.
  m_turn += theta;
  if (m_count < kMaxSamples) {
    const double altitude = CircleFitIsSet(fix.navigationAltitude) ? fix.GetDisplayAltitude() : wind::kUnset;
    m_samples[m_count++] = {theta, altitude, fix.groundSpeed, fix.track, wind::kUnset, wind::kUnset, fix.vario};
  }
  m_sense = sense;
}

// Takes the first, middle and last sample of the arc, intersects the perpendicular bisectors of
// the two chords to get the centre, then tests that centre against the samples before storing it.
bool CCircleFit::Evaluate(double time, CWindProfile& profile) {
  if (m_count < 3) return false;
  // The samples of at most 240 degrees of turn.
  double sum = 0, lowest = m_samples[0].vario, highest = m_samples[0].vario;
  int32_t i = 1;
  for (; i < m_count; ++i) {
    sum += Turn(m_samples[i - 1].track, m_samples[i].track);
    lowest = std::min(lowest, m_samples[i].vario);
    highest = std::max(highest, m_samples[i].vario);
    if (std::fabs(sum) > 4 * geo::kPi / 3) break;
  }
  if (i >= m_count) i = m_count - 1;
  if (i < 2) return false;
  // With 25 degrees per sample the loop stops at i = 10 (250 degrees); h is 5 and both halves span
  // 125 degrees. Halves under 30 degrees are refused below, as points that close together fix the
  // centre poorly.
  const int32_t h = i / 2;
  double z = 0, v = 0;
  for (int32_t k = 1; k <= h; ++k) z += Turn(m_samples[k - 1].track, m_samples[k].track);
  for (int32_t k = h + 1; k <= i; ++k) v += Turn(m_samples[k - 1].track, m_samples[k].track);
  if (std::fabs(z) < 30 * kCircleFitDeg || std::fabs(v) < 30 * kCircleFitDeg) return false;
  double previous = wind::kUnset;
  // Recorded before the remaining checks, so a fit rejected below still counts as the last
  // evaluation.
  profile.SetLastCircleEvaluation(time, previous);
  if (highest - lowest > 15.0) return false;

  const Velocity p0 = Mirrored(m_samples[0]), ph = Mirrored(m_samples[h]), pi = Mirrored(m_samples[i]);
  // The slopes divide by these differences, and the negated comparison also rejects NaN. Equal
  // slopes further down mean three points on a line, which have no centre.
  if (!(std::fabs(pi.y - ph.y) > 1e-8) || !(std::fabs(p0.y - ph.y) > 1e-8)) return false;
  const double m1 = -(pi.x - ph.x) / (pi.y - ph.y), m2 = -(ph.x - p0.x) / (ph.y - p0.y);
  if (!(std::fabs(m1 - m2) > 1e-8)) return false;
  const double x1 = (pi.x + ph.x) / 2, y1 = (pi.y + ph.y) / 2, x2 = (ph.x + p0.x) / 2, y2 = (ph.y + p0.y) / 2;
  const double cx = (y2 - y1 + m1 * x1 - m2 * x2) / (m1 - m2);
  const double cy = y1 + m1 * (cx - x1);
  // Gives the direction the wind comes from: air moving east at 10 m/s has its centre at (-10, 0),
  // which yields 270 degrees.
  double direction = std::atan2(cx, -cy);
  if (direction < 0) direction += geo::kTwoPi;
  const double speed = std::hypot(cx, cy);

  double mean = 0, headingTurn = 0;
  for (int32_t k = 0; k < m_count; ++k) {
    CircleSample& s = m_samples[k];
    // Subtracts the wind from the ground velocity; cx is added because it already carries the
    // opposite sign. With a good centre the airspeed hardly varies over the turn, which sigma
    // measures below.
    const double ax = s.groundSpeed * std::sin(s.track) + cx, ay = s.groundSpeed * std::cos(s.track) - cy;
    s.airspeed = std::hypot(ax, ay);
    s.heading = std::atan2(ax, ay);
    if (s.heading < 0) s.heading += geo::kTwoPi;
    mean += s.airspeed;
    if (k > 0) headingTurn += Turn(m_samples[k - 1].heading, s.heading);
  }
  mean /= m_count;
  if (std::fabs(headingTurn) < 60 * kCircleFitDeg) return false;
  double variance = 0;
  for (int32_t k = 0; k < m_count; ++k) variance += (m_samples[k].airspeed - mean) * (m_samples[k].airspeed - mean);
  const double sigma = std::sqrt(variance / m_count);
  const double c = 2 * std::min(std::fabs(z), std::fabs(v));
  // The allowed scatter grows with the shorter half of the arc: c = 60 degrees gives 0.2, 120
  // gives 0.95 and 180 gives 1.7, where the constant takes over without a jump.
  double limit = c > geo::kPi ? 1.7 : (c - 60 * kCircleFitDeg) * 0.716197 + 0.2;
  if (mean < kMinAirspeed || mean > kMaxAirspeed) return false;
  double timeConstant = 60.0;
  // When the previous evaluation is over a minute old, the fit must be twice as close and is
  // blended in more slowly.
  if (CircleFitIsSet(previous) && (time - previous) * 86400.0 > 60.0) {
    limit /= 2;
    timeConstant = 180.0;
  }
  if (!(sigma < limit)) return false;
  const double altitude0 = m_samples[0].altitude, altitudeI = m_samples[i].altitude;
  // Without an altitude the measurement goes to the lowest band and is not spread to neighbours.
  const double altitude = CircleFitIsSet(altitude0) && CircleFitIsSet(altitudeI) ? (altitude0 + altitudeI) / 2 : wind::kUnset;
  profile.StoreMeasurement(wind::kCircleFit, direction, speed, altitude, time, timeConstant);
  return true;
}
