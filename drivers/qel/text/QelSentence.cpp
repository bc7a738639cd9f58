/*
 * Turns recorder sentences and IGC text into values for the link code. A received line is first
 * checked against its checksum, then cut into fields or stripped to its trailing text, and logbook
 * rows are built from those fields. IGC files are scanned line by line for pilot, glider type and
 * the first and last valid fix. The functions share no state, and dates and times come out as day
 * numbers with the time as the fraction.
 */
#include "drivers/qel/text/QelSentence.h"

#include <algorithm>
#include <cstdlib>

#include "core/text/DayNumber.h"

namespace qel {

namespace {

// Returns -1 for anything that is not a hex digit, which NmeaChecksumOk relies on to refuse a
// damaged checksum.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Up to three numbers of a text separated by sep; false unless all three are there.
bool ThreeNumbers(const std::string& text, char sep, int out[3]) {
  size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    // The last number runs to the end of the text, so trailing characters make the whole text
    // fail.
    const size_t end = i < 2 ? text.find(sep, at) : text.size();
    // Each number has one to four digits, which also keeps atoi well within range.
    if (end == std::string::npos || end == at || end - at > 4) return false;
    for (size_t k = at; k < end; ++k)
      if (text[k] < '0' || text[k] > '9') return false;
    out[i] = std::atoi(text.substr(at, end - at).c_str());
    at = end + 1;
  }
  return true;
}

}  // namespace

// XORs everything between the first character and the last '*', then compares it with the two hex
// digits after the star. For "$AB*03", 0x41 ^ 0x42 gives 0x03, a match. A line without a star or
// with fewer than two characters after it fails.
bool NmeaChecksumOk(const std::string& line) {
  const size_t star = line.rfind('*');
  if (star == std::string::npos || star + 3 > line.size()) return false;
  unsigned check = 0;
  for (size_t i = 1; i < star; ++i) check ^= static_cast<unsigned char>(line[i]);
  const int high = HexDigit(line[star + 1]), low = HexDigit(line[star + 2]);
  return high >= 0 && low >= 0 && unsigned(high * 16 + low) == check;
}

// Commas inside quotes do not split, and a doubled quote inside quotes stands for one:
// $X,"a,b","c""d"*00 gives $X, then a,b, then c"d. The checksum is left out. Padding up to minimum
// lets callers index fields without testing the count.
void SplitFields(const std::string& line, std::vector<std::string>& fields, size_t minimum) {
  fields.clear();
  const size_t star = line.rfind('*');
  const size_t end = star == std::string::npos ? line.size() : star;
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < end; ++i) {
    const char c = line[i];
    if (c == '"') {
      if (quoted && i + 1 < end && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (c == ',' && !quoted) {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(field);
  while (fields.size() < minimum) fields.emplace_back();
}

// Reads leading digits and ignores what follows, so "12abc" is 12; an empty field or a lone '-'
// gives the fallback. Reading stops after nine significant digits, which keeps the value inside an
// int.
int FieldNumber(const std::string& field, int fallback) {
  size_t i = 0;
  const bool negative = !field.empty() && field[0] == '-';
  if (negative) ++i;
  if (i >= field.size() || field[i] < '0' || field[i] > '9') return fallback;
  long value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9' && value < 100000000; ++i)
    value = value * 10 + (field[i] - '0');
  return static_cast<int>(negative ? -value : value);
}

// Returns the text after the first n commas up to the last '*', with CR LF added, and field k,
// counted from 0, as value. With n 6 and k 4, "$PLXVC,FLIGHT,A,F,3,120,B12*00" gives "B12" and 3.
// Commas within the text survive, which SplitFields would not allow.
std::string StripFields(const std::string& line, int n, int k, int& value) {
  value = -1;
  size_t at = 0;
  for (int i = 0; i < n; ++i) {
    const size_t comma = line.find(',', at);
    if (comma == std::string::npos) {
      // Too few commas: the number is void and the text becomes a bare line end.
      value = -1;
      at = line.size();
      break;
    }
    if (i == k) value = FieldNumber(line.substr(at, comma - at), -1);
    at = comma + 1;
  }
  const size_t star = line.rfind('*');
  if (star == std::string::npos) return {};
  return (star >= at ? line.substr(at, star - at) : std::string()) + "\r\n";
}

// Returns false only when the row number is not the expected one. Unreadable dates or times still
// give a row, with takeoff and landing at 0, so the flight stays downloadable.
bool ParseLogbookRow(const std::string& line, int expected, SQelLogbookRow& row) {
  std::vector<std::string> f;
  SplitFields(line, f, 9);
  if (FieldNumber(f[3], -1) != expected) return false;
  row.number = expected;
  row.file = f[5];
  int date[3], up[3], down[3];
  if (!ThreeNumbers(f[6], '.', date) || !ThreeNumbers(f[7], ':', up) || !ThreeNumbers(f[8], ':', down)) {
    row.takeoff = row.landing = 0;
    return true;
  }
  const int year = date[2] < 100 ? ExpandTwoDigitYear(date[2]) : date[2];
  const double day = MakeDate(year, date[1], date[0]);
  row.takeoff = day + MakeTime(up[0], up[1], up[2], 0);
  row.landing = day + MakeTime(down[0], down[1], down[2], 0);
  // The row has a single date, so a landing earlier than the takeoff is on the next day: up at
  // 23:30 and down at 00:45 gives 1 h 15 min.
  if (row.landing < row.takeoff) row.landing += 1;
  return true;
}

namespace {

// The value after the header record's ':' (or after its five letters).
std::string HeaderValue(const std::string& line) {
  const size_t colon = line.find(':');
  std::string value = colon == std::string::npos ? line.substr(std::min<size_t>(5, line.size())) : line.substr(colon + 1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\r')) value.pop_back();
  return value;
}

// Reads exactly n digits at a fixed position. On false, value may already be changed.
bool Digits(const std::string& text, size_t at, size_t n, int& value) {
  if (at + n > text.size()) return false;
  value = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

// Needs a date record before any fix counts, because B records carry only the time of day. Returns
// false when no valid fix was found.
bool SummariseIgc(const std::string& text, SQelIgcSummary& summary) {
  summary = SQelIgcSummary();
  double day = 0, last = -1;
  for (size_t at = 0; at < text.size();) {
    // A last line without LF is still read.
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.size() < 5) continue;
    const std::string key = line.substr(0, 5);
    if (key == "HFPLT" && summary.pilot.empty()) summary.pilot = HeaderValue(line);
    if (key == "HFGTY" && summary.gliderType.empty()) summary.gliderType = HeaderValue(line);
    if (key == "HFDTE" && day == 0) {
      // Searching for the first digit accepts both "HFDTE010724" and "HFDTEDATE:010724", each
      // giving day 1, month 7, year 24.
      const size_t digits = line.find_first_of("0123456789", 5);
      int d = 0, m = 0, y = 0;
      if (digits != std::string::npos && Digits(line, digits, 2, d) && Digits(line, digits + 2, 2, m) &&
          Digits(line, digits + 4, 2, y))
        day = MakeDate(ExpandTwoDigitYear(y), m, d);
    }
    int h = 0, mi = 0, s = 0;
    // In an IGC B record the character at index 24 is the fix validity, and 'A' marks a 3D fix;
    // others are skipped. The time is the six digits after the 'B'.
    if (line[0] != 'B' || day == 0 || line.size() < 25 || line[24] != 'A' || !Digits(line, 1, 2, h) ||
        !Digits(line, 3, 2, mi) || !Digits(line, 5, 2, s))
      continue;
    // Each time starts from the header date. A fix more than half a day behind the previous one
    // has crossed midnight and is moved on by a day: 00:00:10 after 23:59:50. A step back of a few
    // seconds is left alone.
    double time = day + MakeTime(h, mi, s, 0);
    while (last >= 0 && time + 0.5 < last) time += 1;  // past midnight
    if (summary.firstFix == 0) summary.firstFix = time;
    summary.lastFix = last = time;
  }
  return summary.firstFix != 0;
}

}  // namespace qel
