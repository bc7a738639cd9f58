/*
 * Turns task points into comma-separated text and back. Formatting replaces a missing coordinate
 * by zero, shortens the name and converts the result to code page 1252. Parsing splits at the
 * commas and checks each coordinate's exact shape before the unit converter sees it, so loosely
 * written numbers are refused.
 */
#include "drivers/kestra/link/KestraPointText.h"

#include "core/geo/UnitConverter.h"
#include "core/text/ShortenText.h"
#include "drivers/framework/data/DrvData.h"
#include "drivers/framework/exports/Cp1252.h"

namespace {

constexpr double kNoValue = -16384;

std::string Coordinate(double radians, bool latitude) {
  std::wstring text;
  // A coordinate without a value goes out as zero, so the text keeps its fields.
  if (radians == kNoValue) radians = 0;
  if (latitude) FormatLatitudeDdmm(text, radians, false, false, L'N');
  else FormatLongitudeDdmm(text, radians, false, false, L'E');
  return WideToCp1252(text);
}

// The fixed-column form exactly: digits, then the hemisphere letter.
bool ReadCoordinate(const std::string& field, bool latitude, double& radians) {
  // The degrees take two or three digits, the minutes five: "4730500N" is seven digits and a
  // letter, 47 degrees 30.500 minutes.
  const size_t digits = latitude ? 7 : 8;
  if (field.size() != digits + 1) return false;
  for (size_t i = 0; i < digits; ++i)
    if (field[i] < '0' || field[i] > '9') return false;
  const char letter = field[digits];
  if (latitude ? letter != 'N' && letter != 'S' : letter != 'E' && letter != 'W') return false;
  CUnitConverter units;
  bool error = false;
  const std::wstring wide = Cp1252ToWide(field);
  radians = latitude ? units.ParseLatitudeDdmm(wide, &error, false) : units.ParseLongitudeDdmm(wide, &error, false);
  return !error;
}

}  // namespace

std::string KestraPointText(const CDrvTaskPoint& point, int& nameLength) {
  const std::string name = WideToCp1252(ShortenKeepingEnds(point.name, kestra::kPointNameLength));
  // Counted after the conversion, so it is the length of the name actually sent.
  nameLength = static_cast<int>(name.size());
  return Coordinate(point.latitude, true) + "," + Coordinate(point.longitude, false) + "," + name;
}

bool ParseKestraPoint(const std::string& text, double& latitude, double& longitude, std::string* name) {
  const size_t first = text.find(',');
  if (first == std::string::npos) return false;
  // Without a second comma the longitude runs to the end of the text and the name comes out empty.
  const size_t second = text.find(',', first + 1);
  const std::string lat = text.substr(0, first);
  const std::string lon = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  if (name) {
    const size_t third = second == std::string::npos ? second : text.find(',', second + 1);
    *name = second == std::string::npos ? std::string()
                                         : text.substr(second + 1, third == std::string::npos ? third : third - second - 1);
  }
  // The name is already filled in here, even when false is returned. A bad latitude leaves
  // longitude untouched.
  return ReadCoordinate(lat, true, latitude) && ReadCoordinate(lon, false, longitude);
}
