/*
 * Packs values into small fields and back, keeping one code of each type for unset; a real value
 * that would hit an integer code moves one step aside, so it never reads back as unset.
 */
#include "flight/trace/TracePoint.h"

#include <cmath>

namespace {
constexpr double kTracePointUnset = -16384.0;
}

namespace trace {
int16_t Encode16(double value, double scale) {
  if (value == kTracePointUnset || std::isnan(value)) return kUnset16;
  const double scaled = std::round(value * scale);
  // The limits are tested before the cast, since an out-of-range conversion to int16_t is
  // undefined.
  if (scaled <= -32768.0) return -32768;
  if (scaled >= 32767.0) return 32767;
  const int16_t v = static_cast<int16_t>(scaled);
  return v == kUnset16 ? int16_t{-16383} : v;
}

uint16_t EncodeTrack(double radians) {
  if (radians == kTracePointUnset || std::isnan(radians)) return kUnsetTrack;
  const long long units = std::llround(radians * kTrackScale);
  // Wraps the angle into 0 to 65535; the added 65536 lifts negative remainders, so -1 becomes
  // 65535.
  const uint16_t v = static_cast<uint16_t>(((units % 65536) + 65536) % 65536);
  return v == kUnsetTrack ? uint16_t{0xC001} : v;
}

double Decode16(int16_t value, double scale) { return value == kUnset16 ? kTracePointUnset : value / scale; }

double DecodeTrack(uint16_t value) { return value == kUnsetTrack ? kTracePointUnset : value / kTrackScale; }

float EncodeFloat(double value) { return value == kTracePointUnset ? kUnsetFloat : static_cast<float>(value); }

double DecodeFloat(float value) { return value == kUnsetFloat ? kTracePointUnset : static_cast<double>(value); }
}  // namespace trace
