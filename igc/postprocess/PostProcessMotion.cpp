// Positions, legs, tracks, ground speeds and the vario of a loaded flight.
#include <cmath>

#include "core/geo/Geodesy.h"
#include "igc/IgcFix.h"
#include "igc/postprocess/FlightPostProcess.h"

namespace {
// A field holding this value counts as unset. The exact comparison works because -16384 has an
// exact form in both float and double, so a float widened to double still matches the constant
// below.
constexpr float kPostProcessMotionUnsetF = -16384.0f;
constexpr double kPostProcessMotionUnset = -16384.0;
// Clean clears these bits so that results of an earlier run do not mix with the new ones. Bits 1
// and 2 are left alone because LegsAndGroundSpeeds reads them.
constexpr uint16_t kDerivedBits = (1u << 3) | (1u << 4) | (1u << 6) | (1u << 7) | (1u << 8) | (1u << 9) | (1u << 10);
constexpr double kFastest = 150.0;  // m/s a glider does not reach over ground

bool HasF(float v) { return v != kPostProcessMotionUnsetF; }
bool PostProcessMotionHas(double v) { return v != kPostProcessMotionUnset; }

// The neighbours of fix i (the ends pair with themselves) and the seconds to them.
struct SNeighbours {
  CIgcFix* prev;
  CIgcFix* next;
  double dt1, dt2;
};

// Fix times are in days, hence the 86400. At either end the fix is its own neighbour and that
// side's seconds are 0, which the callers test before dividing.
SNeighbours Around(const std::vector<CIgcFix*>& fixes, size_t i) {
  CIgcFix* prev = fixes[i > 0 ? i - 1 : i];
  CIgcFix* next = fixes[i + 1 < fixes.size() ? i + 1 : i];
  return {prev, next, (fixes[i]->time - prev->time) * 86400.0, (next->time - fixes[i]->time) * 86400.0};
}

bool AtZero(const CIgcFix& f) { return f.latitude == 0.0 && f.longitude == 0.0; }
}  // namespace

namespace postprocess {

void Clean(const std::vector<CIgcFix*>& fixes) {
  // Both limits start at 0 and stay there only if no fix has a set, non-zero pressure altitude.
  // One such value is enough to keep the recorded column.
  double lowest = 0, highest = 0;
  double lastLat = 0, lastLon = 0;
  for (CIgcFix* f : fixes) {
    if (PostProcessMotionHas(f->pressureAltitude)) {
      lowest = std::min(lowest, double(f->pressureAltitude));
      highest = std::max(highest, double(f->pressureAltitude));
    }
    ClearMaskBits(f->flags, kDerivedBits);
    // A fix at 0/0 takes the last position seen. Those before the first real position stay at 0/0,
    // and AtZero catches them again when the legs are made.
    if (AtZero(*f)) {
      f->latitude = lastLat;
      f->longitude = lastLon;
    } else {
      lastLat = f->latitude;
      lastLon = f->longitude;
    }
  }
  // Without a pressure sensor the GNSS altitude stands in.
  if (lowest == 0 && highest == 0)
    for (CIgcFix* f : fixes) f->pressureAltitude = f->gnssAltitude;
}

// Works forward in place: each fix reads the leg, track and ground speed already settled for the
// one before it, so the order of the loop matters. A leg runs from its fix to the next, which
// makes the last one 0.
void LegsAndGroundSpeeds(const std::vector<CIgcFix*>& fixes) {
  bool validSeen = false;
  for (size_t i = 0; i < fixes.size(); ++i) {
    CIgcFix& f = *fixes[i];
    const SNeighbours n = Around(fixes, i);
    double distance = 0, bearing = 0;
    if (!DistanceBearing(distance, bearing, f.longitude, f.latitude, n.next->longitude, n.next->latitude))
      distance = bearing = 0;
    validSeen = validSeen || HasBit(f.flags, 2);
    // With 1 s between fixes, a 250 m leg to a fix not marked valid is a jump. Once bit 2 has been
    // seen, the next fix is moved here, so the following leg is measured from the held position.
    const bool jump = (distance > 200 * n.dt2 && !n.next->valid) || AtZero(f) ||
                      (distance > 3000 * n.dt2 && distance > 100000);
    if (jump) {
      if (validSeen) {
        n.next->latitude = f.latitude;
        n.next->longitude = f.longitude;
      }
      distance = 0;
    }
    // Under 1 m the bearing says little, so the previous track is carried on.
    if (distance < 1) bearing = n.prev->track;
    if (!HasF(f.track)) f.track = static_cast<float>(bearing);
    f.leg = static_cast<float>(distance);
    // Mean of the speeds on both sides, the shorter interval weighing more. With 30 m in 1 s
    // before and 80 m in 4 s after, (30 * 4 + 80 / 4) / 5 gives 28 m/s.
    if (n.dt1 > 0 && n.dt2 > 0 && !HasF(f.groundSpeed) && HasF(n.prev->leg))
      f.groundSpeed = static_cast<float>((n.prev->leg * n.dt2 / n.dt1 + f.leg * n.dt1 / n.dt2) / (n.dt1 + n.dt2));
    const bool letterV = HasBit(f.flags, 1) || HasBit(n.prev->flags, 1) || HasBit(n.next->flags, 1);
    // This replaces recorded speeds as well as computed ones. An unset speed is negative and
    // passes the limit test.
    if (letterV || f.groundSpeed > kFastest) f.groundSpeed = n.prev->groundSpeed;
  }
}

void Vario(const std::vector<CIgcFix*>& fixes) {
  double computedSum = 0, storedSum = 0;
  std::vector<bool> recorded(fixes.size());
  // Noted before the loop fills gaps, because only values that came with the fixes may be rescaled
  // at the end.
  for (size_t i = 0; i < fixes.size(); ++i) recorded[i] = HasF(fixes[i]->vario);
  for (size_t i = 0; i < fixes.size(); ++i) {
    CIgcFix& f = *fixes[i];
    const SNeighbours n = Around(fixes, i);
    if (!(n.dt1 > 0 && n.dt2 > 0) || !PostProcessMotionHas(f.pressureAltitude) || !PostProcessMotionHas(n.prev->pressureAltitude) ||
        !PostProcessMotionHas(n.next->pressureAltitude))
      continue;
    // Speed change expressed as height, v² / 2g with 2g = 19.62. Slowing from 30 to 20 m/s gives
    // -25.5 m, which offsets the height gained by pulling up.
    double e1 = 0, e2 = 0;
    if (HasF(f.airspeed)) {
      const double tas2 = double(f.airspeed) * f.airspeed;
      if (HasF(n.prev->airspeed)) e1 = (tas2 - double(n.prev->airspeed) * n.prev->airspeed) / 19.62;
      if (HasF(n.next->airspeed)) e2 = (double(n.next->airspeed) * n.next->airspeed - tas2) / 19.62;
    }
    const double vario = ((f.pressureAltitude - n.prev->pressureAltitude + e1) * n.dt2 / n.dt1 +
                          (n.next->pressureAltitude - f.pressureAltitude + e2) * n.dt1 / n.dt2) /
                         (n.dt1 + n.dt2);
    computedSum += std::fabs(vario);
    if (!HasF(f.vario)) f.vario = static_cast<float>(vario);
    storedSum += std::fabs(f.vario);
  }
  const double count = static_cast<double>(fixes.size());
  const double computed = computedSum / count, stored = storedSum / count;
  // Written as a negation so that the NaN from an empty list (0 / 0) also returns here.
  if (!(computed > 0 && stored > 0)) return;
  // A vario extension recorded in another unit is off by a power of ten.
  const double k = std::pow(10.0, std::round(std::log10(computed / stored)));
  // Means of 1.2 computed and 120 stored give log10(0.01) = -2 and k = 0.01. Ratios between about
  // 0.32 and 3.16 round to k = 1 and change nothing.
  if (k == 1) return;
  for (size_t i = 0; i < fixes.size(); ++i)
    if (recorded[i]) fixes[i]->vario = static_cast<float>(fixes[i]->vario * k);
}

}  // namespace postprocess
