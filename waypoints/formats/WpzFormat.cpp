// Fixed-column point file: name in 12 columns, DDMMSS latitude and DDDMMSS
// longitude with hemisphere letters, elevation in metres, then a description
// or, after a '1', an airfield's frequency.
#include <algorithm>

#include "waypoints/formats/TextFormats.h"
#include "waypoints/formats/TextWpReader.h"
#include "waypoints/point/WpItem.h"

namespace {

constexpr size_t kWpzFormatShortestLine = 34;

// Degrees, minutes and seconds in fixed columns, negative for the letter.
double ColumnAngle(CUnitConverter& units, std::wstring_view line, size_t at, size_t degreeDigits, wchar_t negative,
                   bool* error) {
  const double degrees = TextInt(units, Mid(line, at, degreeDigits), error);
  const double minutes = TextInt(units, Mid(line, at + degreeDigits, 2), error);
  const double seconds = TextInt(units, Mid(line, at + degreeDigits + 2, 2), error);
  const double value = DmsToRadians(degrees, minutes, seconds);
  return UpperAt(line, at + degreeDigits + 4) == negative ? -value : value;
}

void ParseTail(std::wstring_view line, CWpItem& wp) {
  if (line.size() <= 36) return;
  if (UpperAt(line, 35) != L'1') {
    wp.SetDescription(TrimBlanks(Mid(line, 35)));
    return;
  }
  // An airfield: its frequency starts at column 35.
  wp.style = kStyleGrassAirfield;
  wp.SetDescription(Mid(line, 36));
  if (line.size() > 38 && line[38] == L'.') {
    wp.SetFrequency(Mid(line, 35, std::min<size_t>(line.size() - 35, 7)));
    wp.SetDescription(L"");
  }
}

}  // namespace

bool ReadFixedColumnWpz(CWpContainerBase& container, CStrm* stream, int32_t& count, int32_t fileIndex) {
  count = 0;
  CTextWpReader reader(container, fileIndex);
  if (!reader.Open(stream)) return false;
  std::wstring line;
  while (reader.NextLine(line)) {
    if (line.size() < kWpzFormatShortestLine) continue;
    CWpItem* wp = CTextWpReader::NewPoint();
    bool error = false;
    // Trailing blanks pad the column; they are no part of the name.
    std::wstring_view name = Mid(line, 0, 12);
    while (!name.empty() && name.back() == L' ') name.remove_suffix(1);
    wp->SetName(name);
    wp->latitude = ColumnAngle(reader.Units(), line, 13, 2, L'S', &error);
    wp->longitude = ColumnAngle(reader.Units(), line, 21, 3, L'W', &error);
    wp->elevation = TextInt(reader.Units(), Mid(line, 30, 4), &error);
    ParseTail(line, *wp);
    reader.Finish(wp, !error);
  }
  return true;
}
