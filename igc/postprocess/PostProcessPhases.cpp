// Circling or straight flight per fix from the smoothed turn rate, with short
// straight pieces joined to the circling around them and short circling
// pieces taken as straight flight.
#include <cmath>
#include <initializer_list>

#include "core/geo/Geodesy.h"
#include "igc/IgcFix.h"
#include "igc/postprocess/FlightPostProcess.h"

namespace {
constexpr uint16_t Bits(std::initializer_list<int> list) {
  uint16_t b = 0;
  for (int n : list) b = static_cast<uint16_t>(b | (1u << n));
  return b;
}
constexpr uint16_t kPhaseBits = Bits({0, 3, 4, 6, 7});
constexpr uint16_t kSegmentBits = Bits({0, 3, 4});
constexpr uint16_t kCirclingBits = Bits({3, 6, 7});
constexpr double kDegPerSecond = geo::kDegToRad;
constexpr double kThermallingSpeed = 22.222;  // m/s, 80 km/h
constexpr double kShortStraight = 200.0;      // m
constexpr double kShortCircling = 45.0;       // s

double Seconds(const CIgcFix& a, const CIgcFix& b) { return (b.time - a.time) * 86400.0; }

// Turn rate the fix's track shows against the previous one (positive: turning left).
double Turn(const CIgcFix& prev, const CIgcFix& f) {
  double turn = std::remainder(double(prev.track) - double(f.track), geo::kTwoPi);
  if (turn <= -geo::kPi) turn += geo::kTwoPi;
  return turn;
}

void Classify(CIgcFix& f, const CIgcFix& prev, double dt, double smoothed) {
  const double rate = std::fabs(smoothed);
  const bool prevCircling = HasBit(prev.flags, kIgcFixCircling);
  const bool climbing = f.vario != -16384.0f && f.vario > 0;
  bool circling;
  int direction = smoothed < 0 ? kIgcFixCirclingRight : kIgcFixCirclingLeft;
  if (dt < 10) {
    circling = rate > 6 * kDegPerSecond || (rate > 2 * kDegPerSecond && prevCircling && climbing);
  } else {
    const bool slow = f.groundSpeed != -16384.0f && f.groundSpeed < kThermallingSpeed;
    circling = rate > 3 * kDegPerSecond || (slow && prevCircling && climbing);
    // Across a gap the direction of the circling before it stands.
    if (!HasBit(prev.flags, kIgcFixStraight))
      direction = HasBit(prev.flags, kIgcFixCirclingRight) ? kIgcFixCirclingRight : kIgcFixCirclingLeft;
  }
  if (circling) {
    SetBit(f.flags, kIgcFixCircling);
    SetBit(f.flags, direction);
  } else {
    SetBit(f.flags, kIgcFixStraight);
  }
}

// The fixes of the segment that began at start (walking back from before
// index i, never to the first fix) take the phase of fix i.
void Relabel(const std::vector<CIgcFix*>& fixes, size_t i, double start, uint16_t lose) {
  const uint16_t gain = fixes[i]->flags & kPhaseBits;
  for (size_t k = i - 1; k >= 1 && fixes[k]->time >= start; --k) {
    ClearMaskBits(fixes[k]->flags, lose);
    fixes[k]->flags = static_cast<uint16_t>(fixes[k]->flags | gain);
  }
}
}  // namespace

namespace postprocess {

void Phases(const std::vector<CIgcFix*>& fixes) {
  if (fixes.empty()) return;
  uint16_t segment = Bits({0});
  double smoothed = 0, distance = 0, start = fixes[0]->time;
  for (size_t i = 0; i < fixes.size(); ++i) {
    CIgcFix& f = *fixes[i];
    const CIgcFix& prev = *fixes[i > 0 ? i - 1 : 0];
    const double dt = Seconds(prev, f);
    if (dt > 0) smoothed = (smoothed + Turn(prev, f) / 6) / (1 + dt / 6);
    Classify(f, prev, dt, smoothed);
    if (!(f.flags & segment)) {
      if ((segment & Bits({kIgcFixStraight})) && distance < kShortStraight) {
        Relabel(fixes, i, start, segment);
      } else {
        distance = 0;
        start = f.time;
      }
      segment = f.flags & kSegmentBits;
    }
    if (f.leg != -16384.0f) distance += f.leg;
  }
  segment = Bits({0});
  start = fixes[0]->time;
  for (size_t i = 0; i < fixes.size(); ++i) {
    CIgcFix& f = *fixes[i];
    if (f.flags & segment) continue;
    if ((segment & Bits({kIgcFixCircling})) && (f.time - start) * 86400.0 < kShortCircling)
      Relabel(fixes, i, start, kCirclingBits);
    else
      start = f.time;
    segment = f.flags & kSegmentBits;
  }
}

}  // namespace postprocess
