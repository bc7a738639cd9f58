#pragma once
// An NMEA log of a receiver and a traffic device sharing one line: per cycle
// "$GPRMC", "$GPGGA", "$PGRMZ", "$PFLAU" and one "$PFLAA" per target. The
// glider flies straight and climbs; each cycle's altitudes differ from the
// last, so a fix that took another cycle's altitude shows.
#include <string>
#include <vector>

struct STrafficLogShape {
  int seconds = 10;
  int rateHz = 10;
  int targets = 50;
};

// Each line with CR LF and its checksum.
std::vector<std::string> MakeTrafficLog(const STrafficLogShape& shape);
// The GNSS altitude (m) and the pressure altitude (ft) of cycle n.
double TrafficLogGpsAltitude(int cycle);
int TrafficLogPressureFeet(int cycle);
