#pragma once
// One point of the flight trace: the compact form of an accepted fix, 56
// bytes, which is also the record of the recovery file (little-endian).
#include <cstddef>
#include <cstdint>

struct TracePoint {
  uint16_t flags = 0;  // the fix's flags; 0x8000 is the drawing's "kept" mark
  uint8_t unused[6] = {};
  double time = -16384.0;  // days
  float latitude = -16384.0f;  // radians
  float longitude = -16384.0f;
  int16_t groundSpeed = -16384;  // 0.01 m/s
  int16_t airspeed = -16384;     // 0.01 m/s
  uint16_t track = 0xC000;       // 65536 to the full circle
  int16_t vario = -16384;        // 0.01 m/s
  float gpsAltitude = -16384.0f;
  float navigationAltitude = -16384.0f;
  float energyAltitude = -16384.0f;
  float circlingTime = 0.0f;     // s of circling in the flight up to here
  float circlingGain = 0.0f;     // m of energy altitude gained while circling
  float accumulatedTurn = 0.0f;  // rad since the start of the point's circling run
};
static_assert(sizeof(TracePoint) == 56, "the recovery file's record");
static_assert(offsetof(TracePoint, time) == 8 && offsetof(TracePoint, latitude) == 16 &&
                  offsetof(TracePoint, groundSpeed) == 24 && offsetof(TracePoint, track) == 28 &&
                  offsetof(TracePoint, gpsAltitude) == 32 && offsetof(TracePoint, circlingTime) == 44 &&
                  offsetof(TracePoint, accumulatedTurn) == 52,
              "the recovery file's layout");

namespace trace {
inline constexpr int16_t kUnset16 = -16384;
inline constexpr uint16_t kUnsetTrack = 0xC000;
inline constexpr float kUnsetFloat = -16384.0f;
inline constexpr double kTrackScale = 10430.378350470453;  // 65536 / 2 pi
inline constexpr uint16_t kKeptMark = 0x8000;
inline constexpr uint16_t kCirclingFlags = 0x0006;

// Scaled 16-bit values: unset stays unset, a value that would read as unset
// moves one step away, values beyond the field are clamped.
int16_t Encode16(double value, double scale);
uint16_t EncodeTrack(double radians);
double Decode16(int16_t value, double scale);  // unset as -16384.0
double DecodeTrack(uint16_t value);            // radians; unset as -16384.0
float EncodeFloat(double value);
double DecodeFloat(float value);
inline bool IsCircling(const TracePoint& p) { return (p.flags & kCirclingFlags) != 0; }
}  // namespace trace
