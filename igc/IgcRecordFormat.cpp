/*
 * Builds the text of one IGC record per call from values in the program's own units: angles in
 * radians, dates and times as day numbers. Small helpers bring each field to its width and stand
 * zeros in for missing values. Most builders write the record even when a field breaks the rules
 * and report that only through the result, so a caller that needs a valid record has to test it.
 */
#include "igc/IgcRecordFormat.h"

#include <cmath>
#include <cstdio>

#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "core/text/DayNumber.h"
#include "core/text/NumberText.h"
#include "core/text/FormatText.h"

namespace {

double OrZero(double value) { return value == kNoValue ? 0.0 : value; }

int WholeMetres(double value) {
  value = OrZero(value);
  // The comparison is negated so that NaN takes this branch too; it must not reach the cast below.
  if (!(std::fabs(value) < 99999.0)) return value < 0 ? -9999 : 99999;  // keeps the field 5 wide
  // Cuts toward zero: 1234.9 becomes 1234, and -3.7 becomes -3, which "%05d" prints as -0003.
  return static_cast<int>(std::trunc(value));
}

}  // namespace

bool FormatIgcBRecord(std::wstring& out, CUnitConverter& units, bool valid, double time, double longitude,
                      double latitude, double pressureAltitude, double gnssAltitude, wchar_t zeroLatitudeLetter,
                      wchar_t zeroLongitudeLetter, const std::wstring& extension) {
  // Missing coordinates become 0 before the range test at the end, so they do not make the result
  // false.
  longitude = OrZero(longitude);
  latitude = OrZero(latitude);
  int hours, minutes, seconds;
  SplitTimeRounded(time, hours, minutes, seconds);
  std::wstring lat, lon;
  FormatLatitudeDdmm(lat, latitude, false, false, zeroLatitudeLetter);
  FormatLongitudeDdmm(lon, longitude, false, false, zeroLongitudeLetter);
  out = FormattedText(L"B%02d%02d%02d%ls%ls%lc%05d%05d", hours, minutes, seconds, lat.c_str(), lon.c_str(),
                      valid ? L'A' : L'V', WholeMetres(pressureAltitude), WholeMetres(gnssAltitude));
  out += extension;
  return std::fabs(longitude) <= geo::kPi && std::fabs(latitude) <= geo::kPi / 2;
}

namespace {
// "AB" becomes "AB " and "ABCD" becomes "ABC", so the text after the code starts at a fixed place.
std::wstring Fixed3(const std::wstring& code) {
  std::wstring text = code.substr(0, 3);
  text.resize(3, L' ');
  return text;
}

std::wstring SixDigits(int a, int b, int c) {
  wchar_t text[16];
  swprintf(text, 16, L"%02d%02d%02d", a, b, c);
  return text;
}

// Day, month, two-digit year: 5 March 2024 gives 050324. The negated test sends zero, negative and
// NaN values to the zeros.
std::wstring DateText(double days) {
  if (!(days > 0)) return L"000000";
  int year, month, day;
  SplitDate(days, year, month, day);
  return SixDigits(day, month, year % 100);
}

std::wstring TimeText(double days) {
  if (!(days > 0)) return L"000000";
  int h, m, s;
  SplitTimeRounded(days, h, m, s);
  return SixDigits(h, m, s);
}
}  // namespace

bool FormatIgcRecord(std::wstring& out, wchar_t letter, const std::wstring& body) {
  if (body.empty()) return false;
  out = letter + body;
  return true;
}

bool FormatIgcARecord(std::wstring& out, const std::wstring& code, const std::wstring& serial,
                      const std::wstring* extra) {
  std::wstring body = Fixed3(code) + serial;
  if (extra) body += L" " + *extra;
  // The record is built before the code's length is tested, so out is filled even when the result
  // is false. The same order holds for the H and E records.
  return FormatIgcRecord(out, L'A', body) && code.size() >= 3;
}

bool FormatIgcHRecord(std::wstring& out, wchar_t source, const std::wstring& code, const std::wstring& longName,
                      wchar_t separator, const std::wstring& value) {
  std::wstring body = source + Fixed3(code) + longName;
  if (separator) body += separator;
  body += value;
  // A value without a separator would run into the long name, so that combination gives false.
  return FormatIgcRecord(out, L'H', body) && code.size() == 3 && (separator || value.empty());
}

bool FormatIgcERecord(std::wstring& out, double time, const std::wstring& code, const std::wstring& text) {
  int h, m, s;
  SplitTimeRounded(time, h, m, s);
  return FormatIgcRecord(out, L'E', SixDigits(h, m, s) + Fixed3(code) + text) && code.size() == 3;
}

bool FormatIgcCHeaderRecord(std::wstring& out, double declarationTime, double flightDate, int points,
                            int taskNumber) {
  wchar_t tail[16];
  // Task number 7 with 5 points gives "000703"; with 2 points or fewer the last two digits are 00.
  swprintf(tail, 16, L"%04d%02d", taskNumber, points >= 3 ? points - 2 : 0);
  const std::wstring declaration = declarationTime > 0 ? DateText(declarationTime) + TimeText(declarationTime)
                                                       : L"000000000000";
  FormatIgcRecord(out, L'C', declaration + DateText(flightDate) + tail);
  return points >= 2;
}

bool FormatIgcCPointRecord(std::wstring& out, CUnitConverter& units, const std::wstring& name, double latitude,
                           double longitude, double elevation, bool withElevation, wchar_t zeroLatitudeLetter,
                           wchar_t zeroLongitudeLetter) {
  std::wstring lat, lon;
  FormatLatitudeDdmm(lat, OrZero(latitude), false, false, zeroLatitudeLetter);
  FormatLongitudeDdmm(lon, OrZero(longitude), false, false, zeroLongitudeLetter);
  std::wstring body = lat + lon + name;
  // An elevation no whole number of metres holds (a damaged declaration) is left out.
  if (withElevation && elevation != kNoValue && std::fabs(elevation) < 2147483647.0)
    body += L"::" + std::to_wstring(int(std::trunc(elevation)));
  return FormatIgcRecord(out, L'C', body);
}

bool StampRecordDateTime(std::wstring& out, const std::wstring& record, bool withTime, bool withDate, double time,
                         size_t position) {
  out = record;
  // Each call moves position on by six, so with both parts asked for the time lands right behind
  // the date. A record that is too short is padded with blanks first: "HFDTE" stamped with a date
  // at 5 grows to 11 characters.
  auto put = [&](const std::wstring& six) {
    if (out.size() < position + 6) out.resize(position + 6, L' ');
    out.replace(position, 6, six);
    position += 6;
  };
  if (withDate) put(DateText(time));
  if (withTime) put(TimeText(time));
  return true;
}
