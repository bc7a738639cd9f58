/*
 * Generates a repeatable flight log as sentences with checksums, without a clock or random
 * numbers. MakeTrafficLog calls AddCycle for each cycle, which writes four fixed sentences and
 * then one per target.
 */
#include "input/feeder/TrafficLog.h"

#include <cstdio>

namespace {
// The body comes without "$" and "*", since the checksum is the XOR of the characters between
// them.
std::string Sentence(const char* body) {
  unsigned sum = 0;
  for (const char* c = body; *c; ++c) sum ^= static_cast<unsigned char>(*c);
  char text[160];
  std::snprintf(text, sizeof text, "$%s*%02X\r\n", body, sum);
  return text;
}

void AddCycle(std::vector<std::string>& lines, int cycle, int rateHz, int targets) {
  // 12:00:00 UTC on 1 June 2024, 47°N 8°E, north at 20 m/s.
  const double second = 12 * 3600.0 + static_cast<double>(cycle) / rateHz;
  // Cycle 90 at 1 Hz is second 43290, giving 12, 1 and 30.
  const int h = static_cast<int>(second / 3600), m = static_cast<int>(second / 60) % 60;
  const double s = second - h * 3600 - m * 60;
  // One minute of latitude is 1852 m: after 60 s the 1200 m flown give 0.6479.
  const double latMinutes = 20.0 * cycle / rateHz / 1852.0;
  char body[128];
  std::snprintf(body, sizeof body, "GPRMC,%02d%02d%05.2f,A,47%07.4f,N,00800.0000,E,38.9,0.0,010624,,,A", h, m, s,
                latMinutes);
  lines.push_back(Sentence(body));
  std::snprintf(body, sizeof body, "GPGGA,%02d%02d%05.2f,47%07.4f,N,00800.0000,E,1,09,0.9,%.1f,M,48.0,M,,", h, m, s,
                latMinutes, TrafficLogGpsAltitude(cycle));
  lines.push_back(Sentence(body));
  std::snprintf(body, sizeof body, "PGRMZ,%d,f,3", TrafficLogPressureFeet(cycle));
  lines.push_back(Sentence(body));
  std::snprintf(body, sizeof body, "PFLAU,%d,1,2,1,0,,0,,", targets);
  lines.push_back(Sentence(body));
  for (int t = 0; t < targets; ++t) {
    // Spread around the glider, 1 to 5 km away, circling slowly.
    const int north = 1000 + 80 * t - (cycle + t * 7) % 200;
    const int east = -2000 + 90 * t;
    // Adding t to the id keeps targets distinct and the same from cycle to cycle.
    std::snprintf(body, sizeof body, "PFLAA,0,%d,%d,%d,2,DD%04X,%d,,%d,%.1f,1", north, east, 100 - 4 * t, 0x1000 + t,
                  (cycle * 3 + t * 7) % 360, 20 + t % 15, 0.1 * (t % 30) - 1.5);
    lines.push_back(Sentence(body));
  }
}
}  // namespace

double TrafficLogGpsAltitude(int cycle) { return 1000.0 + 0.3 * cycle; }
int TrafficLogPressureFeet(int cycle) { return 3200 + cycle; }

std::vector<std::string> MakeTrafficLog(const STrafficLogShape& shape) {
  std::vector<std::string> lines;
  // 10 s at 5 Hz with 3 targets make 50 cycles and 350 lines. A rate of zero makes no cycles, so
  // AddCycle never divides by it.
  const int cycles = shape.seconds * shape.rateHz;
  lines.reserve(static_cast<size_t>(cycles) * (4 + shape.targets));
  for (int cycle = 0; cycle < cycles; ++cycle) AddCycle(lines, cycle, shape.rateHz, shape.targets);
  return lines;
}
