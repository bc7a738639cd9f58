/*
 * Turns the text of an IGC file into a date, names and fixes in UTC seconds. ReadSourceFlight
 * loads the file and ParseSourceFlight goes through it line by line: the HFDTE line sets the day
 * from which later B records count, and other H records fill in the names. Lines that do not parse
 * are skipped, and only a missing date or the lack of any fix is an error. The two calendar
 * functions are each other's inverse and serve the simulators as well.
 */
#include "tools/recorder-sim/flights/IgcFlight.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// The digits of text[at, at + n) as a number; -1 when one is no digit.
long Digits(const std::string& text, size_t at, size_t n) {
  if (at + n > text.size()) return -1;
  long v = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

// "-0123" or "01234": the IGC altitude field.
bool Altitude(const std::string& text, size_t at, int& out) {
  if (at + 5 > text.size()) return false;
  // The minus takes the first of the five places, leaving four digits.
  const bool negative = text[at] == '-';
  const long v = Digits(text, at + (negative ? 1 : 0), negative ? 4 : 5);
  if (v < 0) return false;
  out = static_cast<int>(negative ? -v : v);
  return true;
}

bool Fix(const std::string& line, int64_t dayStart, CSourceFix& fix) {
  // B hhmmss DDMMmmm N DDDMMmmm E V PPPPP GGGGG
  const long h = Digits(line, 1, 2), m = Digits(line, 3, 2), s = Digits(line, 5, 2);
  const long latD = Digits(line, 7, 2), latM = Digits(line, 9, 5);
  const long lonD = Digits(line, 15, 3), lonM = Digits(line, 18, 5);
  // Digits gives -1 beyond the end of the line, so short lines fail here, before the single
  // characters below are read.
  if (h < 0 || m < 0 || s < 0 || latD < 0 || latM < 0 || lonD < 0 || lonM < 0 || line.size() < 35) return false;
  const char ns = line[14], ew = line[23], v = line[24];
  if ((ns != 'N' && ns != 'S') || (ew != 'E' && ew != 'W') || (v != 'A' && v != 'V')) return false;
  fix.time = dayStart + h * 3600 + m * 60 + s;
  // 47 degrees 30.123 minutes is 47 * 60000 + 30123 = 2850123.
  fix.latitude = static_cast<int32_t>(latD * 60000 + latM) * (ns == 'S' ? -1 : 1);
  fix.longitude = static_cast<int32_t>(lonD * 60000 + lonM) * (ew == 'W' ? -1 : 1);
  // A 'V' fix is kept and only marked.
  fix.valid = v == 'A';
  return Altitude(line, 25, fix.pressureAltitude) && Altitude(line, 30, fix.gnssAltitude);
}

// The field an H record of the pilot or glider names; null for any other line.
std::string* HeaderValue(const std::string& line, CSourceFlight& flight) {
  if (line.compare(0, 2, "HF") != 0 && line.compare(0, 2, "HO") != 0) return nullptr;
  const std::string code = line.substr(2, 3);
  if (code == "PLT") return &flight.pilot;
  if (code == "GTY") return &flight.gliderType;
  if (code == "GID") return &flight.gliderId;
  if (code == "CID") return &flight.competitionId;
  return nullptr;
}

}  // namespace

int64_t DaysFromCivil(int year, int month, int day) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last. 1970-01-01 is day 306 of year 1969.
  year -= month <= 2;
  // An era is 400 years or 146097 days, after which the calendar repeats. The adjustment rounds
  // down for negative years.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yoe = year - era * 400;
  const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the days from 1 March of year 0 to 1970-01-01, which thus comes out as 4 * 146097 +
  // 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. For 1970-01-01, doe is 135080 and the result
  // (135080 - 92 + 3) / 365 = 369, which makes 1969 with the four eras; the January correction
  // below turns it into 1970.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

bool ParseSourceFlight(const std::string& text, CSourceFlight& flight, std::string& error) {
  flight = CSourceFlight();
  std::istringstream in(text);
  std::string line;
  // -1 means no date yet, and B records before one are ignored. Years run from 1980 to 2079, so a
  // real day is never negative.
  int64_t dayStart = -1;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, 5, "HFDTE") == 0) {
      // Looking for the first digit accepts both "HFDTE130524" and "HFDTEDATE:130524".
      const size_t at = line.find_first_of("0123456789", 5);
      const long d = Digits(line, at, 2), mo = Digits(line, at + 2, 2), y = Digits(line, at + 4, 2);
      if (at == std::string::npos || d < 1 || d > 31 || mo < 1 || mo > 12 || y < 0) continue;
      flight.day = static_cast<int>(d), flight.month = static_cast<int>(mo);
      flight.year = static_cast<int>(y < 80 ? 2000 + y : 1900 + y);
      dayStart = DaysFromCivil(flight.year, flight.month, flight.day) * 86400;
    } else if (std::string* value = HeaderValue(line, flight)) {
      const size_t colon = line.find(':');
      if (colon == std::string::npos) continue;
      const size_t first = line.find_first_not_of(' ', colon + 1);
      *value = first == std::string::npos ? std::string() : line.substr(first, line.find_last_not_of(' ') + 1 - first);
    } else if (!line.empty() && line[0] == 'B' && dayStart >= 0) {
      // Times of day restart at midnight: 00:00:10 after 23:59:50 lies 86380 s back and gets a day
      // added, while a step back of up to 43200 s is left as it is. The loop adds as many days as
      // the fix before already carries.
      CSourceFix fix;
      if (!Fix(line, dayStart, fix)) continue;
      // A fix half a day before the one before lies after midnight.
      if (!flight.fixes.empty())
        while (fix.time + 43200 < flight.fixes.back().time) fix.time += 86400;
      flight.fixes.push_back(fix);
    }
  }
  if (dayStart < 0) error = "no HFDTE date";
  else if (flight.fixes.empty()) error = "no B record";
  // error is not cleared on entry, so the caller must pass it empty.
  return error.empty();
}

bool ReadSourceFlight(const std::string& path, CSourceFlight& flight, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  // Read in binary, so the CR of each line is still there for the parser to strip.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!ParseSourceFlight(text, flight, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}
