/*
 * Rebuilds the expected fixes from the raw log text. Each line is cut at its commas with the
 * checksum left off; an RMC sentence opens a new entry, and a GGA fills in the altitude and
 * satellites of the entry opened last. Angles come out in radians.
 */
#include "tests/input/support/nmea_expected.h"

#include <cmath>
#include <sstream>

#include "core/text/DayNumber.h"

namespace mvtest {
namespace {
constexpr double kDeg = 3.14159265358979323846 / 180.0;

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line.substr(0, line.find('*')));
  std::string field;
  while (std::getline(in, field, ',')) fields.push_back(field);
  return fields;
}

// The number is degrees times 100 plus minutes: 4807.038 is 48 degrees and 7.038 minutes, so
// 48.1173 degrees. South and west turn negative.
double Coordinate(const std::string& number, const std::string& hemisphere) {
  const double value = std::stod(number);
  const double degrees = std::floor(value / 100);
  const double radians = (degrees + (value - degrees * 100) / 60) * kDeg;
  return hemisphere == "S" || hemisphere == "W" ? -radians : radians;
}

}  // namespace

std::vector<Expected> ExpectedFixes(const std::vector<std::string>& lines) {
  std::vector<Expected> fixes;
  for (const std::string& line : lines) {
    const std::vector<std::string> f = Fields(line);
    if (f[0] == "$GPRMC") {
      const int h = std::stoi(f[1].substr(0, 2)), m = std::stoi(f[1].substr(2, 2)), s = std::stoi(f[1].substr(4, 2));
      // The date field is ddmmyy in this century: 051124 gives 5 November 2024.
      const double date = MakeDate(2000 + std::stoi(f[9].substr(4, 2)), std::stoi(f[9].substr(2, 2)),
                                   std::stoi(f[9].substr(0, 2)));
      fixes.push_back({date + (h * 3600 + m * 60 + s) / 86400.0, Coordinate(f[3], f[4]), Coordinate(f[5], f[6]),
                       std::stod(f[7]) * 0.5147724242, std::stod(f[8]) * kDeg, 0, 0});
    } else if (f[0] == "$GPGGA") {
      // An RMC must have come before, as this completes the entry it opened.
      fixes.back().altitude = std::stod(f[9]);
      fixes.back().satellites = std::stoi(f[7]);
    }
  }
  return fixes;
}

}  // namespace mvtest
