/*
 * Converts between day numbers and 14-digit stamps; both directions use kNoValue or an empty text
 * for a missing time, so a caller can pass one result to the other.
 */
#include "igc/DateTimeStamp.h"

#include <cmath>
#include <cstdio>

#include "core/text/DayNumber.h"
#include "core/text/NumberText.h"
#include "core/text/FormatText.h"

std::wstring FormatDateTimeStamp(double days) {
  if (days == kNoValue) return {};
  // Whole seconds first, so 23:59:59.6 becomes the next day's 00:00:00.
  const double rounded = std::floor(days * 86400.0 + 0.5) / 86400.0;
  int year, month, day, hours, minutes, seconds;
  SplitDate(rounded, year, month, day);
  SplitTimeRounded(rounded, hours, minutes, seconds);
  return FormattedText(L"%04d%02d%02d%02d%02d%02d", year, month, day, hours, minutes, seconds);
}

double ParseDateTimeStamp(std::wstring_view text) {
  if (text.size() < 14) return kNoValue;
  static constexpr int kStart[6] = {0, 4, 6, 8, 10, 12};
  int field[6];
  // Digits are checked before conversion, so the default of 0 never stands in for a bad field.
  // "20260703100000" gives 2026, 7, 3, 10, 0, 0; characters after the fourteenth are ignored.
  for (int i = 0; i < 6; ++i) {
    const int width = i == 0 ? 4 : 2;
    for (int k = 0; k < width; ++k)
      if (text[size_t(kStart[i] + k)] < L'0' || text[size_t(kStart[i] + k)] > L'9') return kNoValue;
    field[i] = ParseIntRange(text, kStart[i], width, nullptr, 0);
  }
  double date;
  if (!DateFromYmd(field[0], field[1], field[2], date)) return kNoValue;
  if (field[3] > 23 || field[4] > 59 || field[5] > 59) return kNoValue;
  return date + MakeTime(field[3], field[4], field[5], 0);
}
