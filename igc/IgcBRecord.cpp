#include "igc/IgcBRecord.h"

#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "core/text/NumberText.h"
#include "igc/IgcFix.h"

namespace {

// Digits only, already checked: no parser needed.
int Digits(std::wstring_view line, size_t at, size_t width) {
  int value = 0;
  for (size_t i = at; i < at + width; ++i) value = value * 10 + (line[i] - L'0');
  return value;
}

bool AllDigits(std::wstring_view line, size_t at, size_t width) {
  for (size_t i = at; i < at + width; ++i)
    if (line[i] < L'0' || line[i] > L'9') return false;
  return true;
}

bool OneOf(wchar_t c, const wchar_t* letters) {
  for (; *letters; ++letters)
    if (c == *letters) return true;
  return false;
}

// Degrees and thousandths of minutes within the limit. Minutes of exactly
// 60.000 are kept: some recorders round 59.9996 up, and 145 60.000 is 146.
bool InRange(std::wstring_view line, size_t at, size_t degreeDigits, int limit) {
  const int thousandths = Digits(line, at + degreeDigits, 5);
  return thousandths <= 60000 && Digits(line, at, degreeDigits) * 60000 + thousandths <= limit * 60000;
}

// Time and position exist, are numbers and lie in their ranges. A fix made of
// defaults would put the glider at 0 N 0 E at midnight and, through the
// midnight roll-over, move every later fix by a day.
BRecordRead CheckTimeAndPosition(std::wstring_view line) {
  if (line.size() < 24) return BRecordRead::kSkipped;
  if (!AllDigits(line, 1, 13) || !AllDigits(line, 15, 8)) return BRecordRead::kSkipped;
  if (!OneOf(line[14], L"NSns") || !OneOf(line[23], L"EWew")) return BRecordRead::kSkipped;
  if (!InRange(line, 7, 2, 90) || !InRange(line, 15, 3, 180)) return BRecordRead::kSkipped;
  if (Digits(line, 1, 2) >= 24 || Digits(line, 3, 2) >= 60 || Digits(line, 5, 2) >= 60)
    return BRecordRead::kNotTimeOfDay;
  return BRecordRead::kSound;
}

double Altitude(std::wstring_view line, int at, CUnitConverter& units, bool& error) {
  const double metres = units.ParseIntField(line, at, 5, &error, 0);
  return metres > -1e-8 && metres < 1e-8 ? kNoValue : metres;
}

}  // namespace

BRecordRead ReadBRecord(std::wstring_view line, CUnitConverter& units, double flightDate, CFixMid& fix) {
  if (const BRecordRead checked = CheckTimeAndPosition(line); checked != BRecordRead::kSound) return checked;
  fix.time = flightDate + Digits(line, 1, 2) / 24.0 + Digits(line, 3, 2) / 1440.0 + Digits(line, 5, 2) / 86400.0;
  const double lat = (Digits(line, 7, 2) * 60000 + Digits(line, 9, 5)) / 60000.0 * geo::kDegToRad;
  const double lon = (Digits(line, 15, 3) * 60000 + Digits(line, 18, 5)) / 60000.0 * geo::kDegToRad;
  fix.latitude = line[14] == L'S' || line[14] == L's' ? -lat : lat;
  fix.longitude = line[23] == L'W' || line[23] == L'w' ? -lon : lon;
  const wchar_t validity = line.size() > 24 ? line[24] : L'\0';
  fix.valid = validity == L'A' || validity == L'a';
  bool error = !fix.valid && validity != L'V' && validity != L'v';
  if (error) fix.time = -1.0;
  if (line.size() >= 30) fix.pressureAltitude = static_cast<float>(Altitude(line, 25, units, error));
  if (line.size() >= 35) fix.gnssAltitude = static_cast<float>(Altitude(line, 30, units, error));
  return error || line.size() < 35 ? BRecordRead::kDefaulted : BRecordRead::kSound;
}
