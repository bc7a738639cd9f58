#pragma once
// The flight recorder's own file of the real test flight, and its idea of
// when the glider flew: what the flight computer's results are checked against.
#include <fstream>
#include <string>
#include <vector>

#include "input/fix/GpsFix.h"

namespace mvtest {

// One B record: seconds of the day, ground speed km/h, true track degrees,
// pressure altitude m.
struct RecorderFix {
  int seconds;
  double speed;
  int track;
  int pressureAltitude;
};

inline std::vector<RecorderFix> ReadRecorderFixes(const std::string& path) {
  std::ifstream in(path);
  std::vector<RecorderFix> fixes;
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() < 54 || line[0] != 'B') continue;
    const int seconds = std::stoi(line.substr(1, 2)) * 3600 + std::stoi(line.substr(3, 2)) * 60 + std::stoi(line.substr(5, 2));
    // Extensions of this recorder (its I record): GSP columns 47-51 (km/h x 100), TRT 52-54.
    fixes.push_back({seconds, std::stoi(line.substr(46, 5)) / 100.0, std::stoi(line.substr(51, 3)),
                     std::stoi(line.substr(25, 5))});
  }
  return fixes;
}

// The logger's flight state as this recorder decided it: flying from
// 30 km/h, landed after 20 s below 5 km/h (it closed its file 25 s after stopping).
struct RecorderFlightState {
  int state = 0;
  double slowSince = -1;
  void Observe(const CGpsFix& fix) {
    const double kmh = fix.groundSpeed * 3.6;
    if (state == 0 && kmh > 30) state = 2;
    if (state != 0 && kmh < 5) {
      if (slowSince < 0) slowSince = fix.time;
      if ((fix.time - slowSince) * 86400 >= 20) state = 0;
    } else {
      slowSince = -1;
    }
  }
};

}  // namespace mvtest
