// Take-offs and landings of a loaded flight from its ground speed and vario.
#include <algorithm>
#include <cmath>

#include "core/lists/StrList.h"
#include "igc/DateTimeStamp.h"
#include "igc/IgcFix.h"
#include "igc/postprocess/FlightPostProcess.h"

namespace {
constexpr float kPostProcessTakeoffUnsetF = -16384.0f;
constexpr double kShortestFlight = 200.0;  // m flown in straight flight

// Seconds since the previous fix. The first fix has none and gets 0.
double PostProcessTakeoffSeconds(const std::vector<CIgcFix*>& fixes, size_t j) {
  return j == 0 ? 0.0 : (fixes[j]->time - fixes[j - 1]->time) * 86400.0;
}

bool CountsAsStraight(const CIgcFix& f) {
  return f.groundSpeed != kPostProcessTakeoffUnsetF && HasBit(f.flags, kIgcFixStraight) && !HasBit(f.flags, 1);
}

// 0.3 of the mean straight-flight speed, at least 1 m/s.
double FlyingThreshold(const std::vector<CIgcFix*>& fixes) {
  double distance = 0, seconds = 0;
  for (size_t j = 1; j < fixes.size(); ++j) {
    if (!CountsAsStraight(*fixes[j])) continue;
    const double dt = std::fabs(PostProcessTakeoffSeconds(fixes, j));
    distance += fixes[j]->groundSpeed * dt;
    seconds += dt;
  }
  // Without any straight flight the mean is taken as 30 m/s, which makes the threshold 9 m/s.
  const double average = seconds > 0 ? distance / seconds : 30.0;
  return std::max(0.3 * average, 1.0);
}

// An unset speed counts as slow, so the walk back from a landing passes over such fixes.
bool Slow(const CIgcFix& f, double threshold) { return f.groundSpeed == kPostProcessTakeoffUnsetF || f.groundSpeed < threshold; }
}  // namespace

namespace postprocess {

// Switches between waiting for a take-off and waiting for a landing, adding stamps in pairs,
// take-off first. The straight-flight bits must already be set, since both the threshold and the
// flown distance depend on them.
void TakeoffsAndLandings(const std::vector<CIgcFix*>& fixes, CStrList& stamps) {
  stamps.RemoveAll();
  if (fixes.empty()) return;
  const double threshold = FlyingThreshold(fixes);
  // The smoothed ground speed runs over every fix, whatever the search does.
  std::vector<double> smooth(fixes.size());
  double v = 0;
  for (size_t j = 0; j < fixes.size(); ++j) {
    const CIgcFix& f = *fixes[j];
    if (f.groundSpeed != kPostProcessTakeoffUnsetF) {
      const double dt = PostProcessTakeoffSeconds(fixes, j);
      // Low-pass with a 60 s time constant: from 20 m/s, a fix at 32 m/s after 4 s gives (128 +
      // 1200) / 64 = 20.75. While v is 0 the fix's speed is taken as it is; an unset speed leaves
      // v unchanged.
      v = v > 0 && j >= 1 ? (f.groundSpeed * dt + v * 60) / (dt + 60) : double(f.groundSpeed);
    }
    smooth[j] = v;
  }
  bool flying = false;
  size_t takeoff = 0;
  double flown = 0;
  for (size_t j = 0; j < fixes.size(); ++j) {
    const CIgcFix& f = *fixes[j];
    const bool hasVario = f.vario != kPostProcessTakeoffUnsetF;
    if (!flying) {
      if (f.groundSpeed > threshold || (hasVario && std::fabs(f.vario) >= 1.0)) {
        flying = true;
        takeoff = j > 0 ? j - 1 : 0;
        flown = 0;
      }
      continue;
    }
    // The smoothed speed lags, so this becomes true well after the glider has stopped. Without a
    // vario value it stays false, and then only the last fix ends the flight.
    const bool landed = smooth[j] < 0.5 && hasVario && std::fabs(f.vario) < 0.3 && f.pressureAltitude < 2500;
    if (landed || j + 1 == fixes.size()) {
      // Walks back over the slow fixes to the last one still at flying speed, which becomes the
      // landing.
      size_t landing = j;
      while (landing > takeoff && Slow(*fixes[landing], threshold)) --landing;
      flying = false;
      if (landing == takeoff) {
        j = takeoff + 1;  // no flight after all: the search goes on after the fix that started it
        continue;
      }
      // Only metres in straight flight count here, so a shorter hop leaves no stamps.
      if (flown > kShortestFlight) {
        stamps.Add(FormatDateTimeStamp(fixes[takeoff]->time));
        stamps.Add(FormatDateTimeStamp(fixes[landing]->time));
      }
      // The search resumes right after the landing, not where it was noticed, so a new take-off in
      // between is found.
      j = landing;
      continue;
    }
    if (CountsAsStraight(f)) flown += f.groundSpeed * std::fabs(PostProcessTakeoffSeconds(fixes, j));
  }
}

}  // namespace postprocess

// The order matters: Clean repairs positions and altitudes, legs give the ground speeds, Phases
// reads track, speed and vario, and the take-off search needs the phase bits and all of these.
void PostProcessFixes(const std::vector<CIgcFix*>& fixes, CStrList& stamps) {
  postprocess::Clean(fixes);
  // Stamps from an earlier flight must not survive an empty one.
  if (fixes.empty()) {
    stamps.RemoveAll();
    return;
  }
  postprocess::LegsAndGroundSpeeds(fixes);
  postprocess::Vario(fixes);
  postprocess::Phases(fixes);
  postprocess::TakeoffsAndLandings(fixes, stamps);
}
