/*
 * Keeps the volume as one atomic 16-bit level that the setter writes and the scaling reads.
 */
#include "platform/os/system/speaker_volume.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace plat {
namespace {
constexpr uint32_t kFull = 65535;
std::atomic<uint16_t> g_level{static_cast<uint16_t>(kFull)};
}  // namespace

double GetSpeakerVolume() { return g_level.load() * 100.0 / kFull; }

void SetSpeakerVolume(double percent) {
  // NaN would pass through clamp unchanged, so it is turned into silence first.
  const double p = std::clamp(std::isnan(percent) ? 0.0 : percent, 0.0, 100.0);
  g_level.store(static_cast<uint16_t>(std::lround(p * kFull / 100.0)));
}

uint16_t GetSpeakerLevel() { return g_level.load(); }

void ScaleToSpeakerVolume(int16_t* samples, int count) {
  // Loaded once, so one call scales its whole block by the same level. At level 32768 a sample of
  // 3 becomes 2 and -3 becomes -2.
  const int64_t level = g_level.load();
  if (level == kFull) return;
  for (int i = 0; i < count; ++i) {
    const int64_t scaled = samples[i] * level;
    // Half away from zero, so that the scale is the same for both signs.
    samples[i] = static_cast<int16_t>((scaled + (scaled < 0 ? -int64_t{kFull / 2} : int64_t{kFull / 2})) / int64_t{kFull});
  }
}

}  // namespace plat
