#pragma once
// The played sample held between two of its seconds at the script's asking
// ("pause-sample", "resume-sample"): a step meets the glider where the flight
// stood when it paused, however late a loaded machine runs the step.
// Shared state: one mutex and its condition. The script's thread sets and
// lifts the hold, the feed's thread waits in it, the run's end lifts it for good.
#include <cstdint>

// The feed stops before the sample's fix time number `second` (its first
// is 0), or before its next one when it is past that; a later call replaces it.
void HoldSampleAt(uint64_t second);
void ReleaseSample();
// On the feed's thread before each second: true when it is to wait there.
bool SampleHeldAt(uint64_t second);
// Waits while the sample is held (returns at once when it is not).
void WaitWhileSampleHeld(uint64_t second);
// The run ends: no hold keeps the feed any more.
void EndSampleHolds();
