/*
 * Turns comma-separated instrument lines into records and records back into lines. Each parser has
 * Fields collect a run of fields and fills the record only when all of them are there, so a failed
 * parse leaves the record as it was. Most values stay text; only dates, times and altitudes become
 * numbers. The formatters end their lines in '*' without checksum digits, which WithChecksum then
 * puts behind it.
 */
#include "drivers/halvex/records/HalvexRecords.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "core/text/DayNumber.h"
#include "drivers/framework/text/TextFields.h"

namespace halvex {

namespace {

constexpr size_t kFieldSize = 30;

// Fields first to last of the line; false when one is missing. The last one
// loses its "*hh".
bool Fields(std::string_view line, int first, int last, std::vector<std::string>& out) {
  out.clear();
  for (int n = first; n <= last; ++n) {
    std::optional<std::string> field = GetField(line, ',', kFieldSize, n);
    if (!field) return false;
    out.push_back(*field);
  }
  // back() needs at least one field, so last must not be below first.
  CutChecksum(out.back());
  return true;
}

// "a.b.c" or "a:b:c" into three numbers by the C library's conversion.
void SplitThree(const std::string& text, char separator, int& a, int& b, int& c) {
  int* parts[3] = {&a, &b, &c};
  size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    *parts[i] = at <= text.size() ? std::atoi(text.c_str() + at) : 0;
    const size_t next = text.find(separator, at);
    // Without a further separator, at moves past the end and the remaining numbers become 0:
    // "12:30" gives 12, 30 and 0.
    at = next == std::string::npos ? text.size() + 1 : next + 1;
  }
}

std::string Name(const std::string& name) { return PadRight(name, ' ', kNameWidth); }

}  // namespace

// The sentence must already end in '*', as the digits are simply appended. "$A,B*" gives 41h ^ 2Ch
// ^ 42h = 2Fh and becomes "$A,B*2F".
std::string WithChecksum(std::string_view sentence) {
  uint8_t sum = 0;
  for (char c : sentence)
    if (c != '$' && c != '*') sum ^= static_cast<uint8_t>(c);
  char hex[3];
  snprintf(hex, sizeof hex, "%02X", sum);
  return std::string(sentence) + hex;
}

double CHalvexFlightRec::Takeoff() const {
  return MakeDate(ExpandTwoDigitYear(year), month, day) + MakeTime(startHours, startMinutes, startSeconds, 0);
}

// Counted on from the takeoff, so a start at 23:30:00 with a duration of 01:00:00 lands on the
// next date.
double CHalvexFlightRec::Landing() const {
  return Takeoff() + MakeTime(durationHours, durationMinutes, durationSeconds, 0);
}

int ParseFlightLine(std::string_view line, CHalvexFlightRec& rec) {
  std::vector<std::string> f;
  if (!Fields(line, 2, 6, f)) return kErrParse;
  rec.total = f[0], rec.number = f[1], rec.date = f[2], rec.start = f[3], rec.duration = f[4];
  // The date comes day first: "05.07.12" gives day 5, month 7 and year 12, which Takeoff expands
  // to four digits.
  SplitThree(rec.date, '.', rec.day, rec.month, rec.year);
  SplitThree(rec.start, ':', rec.startHours, rec.startMinutes, rec.startSeconds);
  SplitThree(rec.duration, ':', rec.durationHours, rec.durationMinutes, rec.durationSeconds);
  return 0;
}

int ParseWaypointLine(std::string_view line, CHalvexWaypointRec& rec) {
  std::vector<std::string> f;
  if (!Fields(line, 2, 8, f)) return kErrParse;
  rec.latitude = f[0], rec.latitudeHemisphere = f[1], rec.longitude = f[2], rec.longitudeHemisphere = f[3];
  rec.code = f[4], rec.name = f[5];
  // A field that is no number gives an altitude of 0 and not a parse error.
  rec.altitude = std::strtod(f[6].c_str(), nullptr);
  return 0;
}

int ParseRouteLine(std::string_view line, CHalvexRouteRec& rec) {
  std::vector<std::string> f;
  if (!Fields(line, 2, 5, f)) return kErrParse;
  rec.number = f[0], rec.count = f[1], rec.fourth = f[2], rec.name = f[3];
  return 0;
}

int ParseRoutePointLine(std::string_view line, CHalvexRoutePointRec& rec) {
  std::vector<std::string> f;
  if (!Fields(line, 2, 6, f)) return kErrParse;
  rec.route = f[0], rec.count = f[1], rec.number = f[2], rec.fifth = f[3], rec.name = f[4];
  return 0;
}

std::string TwoDigits(int value) { return PadLeft(std::to_string(value), '0', 2); }

std::string AltitudeDigits(double metres) {
  const double rounded = std::round(metres);
  // The negated test also catches NaN, so the cast sees only values from 1 to below 9999. -12
  // gives "0000", 4.6 gives "0005" and 12000 gives "9999".
  const int value = !(rounded >= 1) ? 0 : rounded >= 9999 ? 9999 : static_cast<int>(rounded);
  return PadLeft(std::to_string(value), '0', 4);
}

// The field between the hemisphere and the name goes out empty; a code that was read is not sent
// back.
std::string FormatWaypointLine(const CHalvexWaypointRec& r) {
  return "$PBRWPR," + r.latitude + "," + r.latitudeHemisphere + "," + r.longitude + "," + r.longitudeHemisphere +
         ",," + Name(r.name) + "," + AltitudeDigits(r.altitude) + "*";
}

// The third field is sent as 00 whatever fourth holds. An empty name stays empty and is not padded
// to 17 blanks.
std::string FormatRouteLine(const CHalvexRouteRec& r) {
  return "$PBRRTR," + r.number + "," + r.count + ",00," +
         (r.name.empty() ? std::string() : Name(r.name)) + "*";
}

// The field before the name is left empty; the text read into fifth is not sent.
std::string FormatRoutePointLine(const CHalvexRoutePointRec& r) {
  return "$PBRRTR," + r.route + "," + r.count + "," + r.number + ",," + Name(r.name) + "*";
}

}  // namespace halvex
