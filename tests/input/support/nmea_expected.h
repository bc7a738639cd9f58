#pragma once
// What the receiver said in each second of a log, read from the lines with
// plain string handling (not with the code under test).
#include <string>
#include <vector>

namespace mvtest {

struct Expected {
  double time, latitude, longitude, speed, track, altitude;
  int satellites;
};

// One entry per RMC, completed by the GGA after it.
std::vector<Expected> ExpectedFixes(const std::vector<std::string>& lines);

}  // namespace mvtest
