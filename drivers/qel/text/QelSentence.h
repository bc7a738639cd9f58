#pragma once
// The "$PLXVC" answer lines of the Qel recorders as text: the checksum, the
// fields, the data after the counted fields, and a logbook row. No port here:
// the fuzz program feeds them arbitrary lines.
#include <string>
#include <vector>

namespace qel {

// The XOR of the characters between the '$' and the last '*' against the two
// hex digits after it (either case). A line without '*' fails.
bool NmeaChecksumOk(const std::string& line);
// The line up to its last '*' split at ',' ('"' quotes a field), then empty
// fields until there are at least minimum.
void SplitFields(const std::string& line, std::vector<std::string>& fields, size_t minimum);
// The rest of the line after its first n comma-separated fields, up to its
// last '*', with CR LF after it (empty without '*'); field k as a number in
// value (-1 when there are fewer fields or it is none).
std::string StripFields(const std::string& line, int n, int k, int& value);
// The leading decimal number of a field; fallback when there is none.
int FieldNumber(const std::string& field, int fallback);

struct SQelLogbookRow {
  int number = 0;
  std::string file;
  double takeoff = 0, landing = 0;  // day numbers
};
// A logbook answer line: false when it is not row expected (1 for the first).
// Day "d.m.y" (a two-digit year is this century or the last), times "h:m:s";
// a landing before the take-off is on the next day.
bool ParseLogbookRow(const std::string& line, int expected, SQelLogbookRow& row);

// What the flight list shows of an IGC file on the card: the pilot and
// glider type of its header, the date and the first and last valid fix.
struct SQelIgcSummary {
  std::string pilot, gliderType;
  double firstFix = 0, lastFix = 0;  // day numbers; 0 none
};
// False without a date or a valid fix. Fixes past midnight count on.
bool SummariseIgc(const std::string& text, SQelIgcSummary& summary);

}  // namespace qel
