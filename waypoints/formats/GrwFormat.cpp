// Fixed-column file of 47-character lines: name, "DD MM SS" latitude and
// "DDD MM SS" longitude with hemisphere letters, elevation in metres.
#include "waypoints/formats/TextFormats.h"
#include "waypoints/formats/TextWpReader.h"
#include "waypoints/point/WpItem.h"

namespace {

constexpr size_t kLineLength = 47;

double SpacedAngle(CUnitConverter& units, std::wstring_view line, size_t at, size_t degreeDigits, size_t letterAt,
                   wchar_t negative, bool* error) {
  const double degrees = TextInt(units, Mid(line, at, degreeDigits), error);
  const double minutes = TextInt(units, Mid(line, at + degreeDigits + 1, 2), error);
  const double seconds = TextInt(units, Mid(line, at + degreeDigits + 4, 2), error);
  const double value = DmsToRadians(degrees, minutes, seconds);
  return UpperAt(line, letterAt) == negative ? -value : value;
}

}  // namespace

bool ReadGrw(CWpContainerBase& container, CStrm* stream, int32_t& /*count*/, int32_t fileIndex) {
  CTextWpReader reader(container, fileIndex);
  if (!reader.Open(stream)) return false;
  std::wstring line;
  while (reader.NextLine(line)) {
    if (line.size() != kLineLength) continue;
    const std::wstring_view name = TrimBlanks(Mid(line, 0, 16));
    if (name.empty()) continue;
    CWpItem* wp = CTextWpReader::NewPoint();
    bool error = false;
    wp->SetName(name);
    wp->latitude = SpacedAngle(reader.Units(), line, 18, 2, 27, L'S', &error);
    wp->longitude = SpacedAngle(reader.Units(), line, 30, 3, 40, L'W', &error);
    wp->elevation = TextInt(reader.Units(), Mid(line, 43, 4), &error);
    reader.Finish(wp, !error);
  }
  return true;
}
