#pragma once
// The speaker volume of the program's sound output: one 16-bit level for
// both channels, as the handheld's wave-out volume was. Every sample the
// sound output plays is scaled by it. Starts at full volume.
#include <cstdint>

namespace plat {

// Percent 0..100 (the level × 100 / 65535).
double GetSpeakerVolume();
// Clamped to 0..100, then level = percent × 65535 / 100 rounded.
void SetSpeakerVolume(double percent);
uint16_t GetSpeakerLevel();
// Scales the samples by the level (rounded to the nearest).
void ScaleToSpeakerVolume(int16_t* samples, int count);

}  // namespace plat
