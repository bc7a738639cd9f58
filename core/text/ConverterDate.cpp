/*
 * Reads a day-first date and then a time from one text and adds them into a day number. Both parts
 * are split off the same working string in turn, so the date has to be taken before the time.
 */
#include <cmath>

#include "core/text/ConverterBase.h"
#include "core/text/DayNumber.h"
#include "core/text/TextUtil.h"

namespace {

std::wstring Trimmed(std::wstring_view text) {
  const size_t first = text.find_first_not_of(L" \t\r\n");
  if (first == std::wstring_view::npos) return {};
  return std::wstring(text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1));
}

// The year is the last field of the date: it ends at a blank as well, so that
// the time after it ("12.5.10 8:05") keeps its hour.
int YearFieldLength(const std::wstring& rest) {
  // In "10 8:05" the blank at 2 gives length 2, where a limit of 4 would reach into the hour;
  // "2010 13:45" gives 4.
  const size_t blank = rest.find_first_of(L" \t");
  return blank == std::wstring::npos || blank > 4 ? 4 : static_cast<int>(blank);
}

}  // namespace

double CConverterBase::ParseDateTime(std::wstring_view text) {
  std::wstring rest = Trimmed(text);
  double date = 0;
  if (rest.find(L'.') != std::wstring::npos) {
    std::wstring day, month, year;
    SplitToken(day, rest, L'.', 2);
    SplitToken(month, rest, L'.', 2);
    SplitToken(year, rest, L'.', YearFieldLength(rest));
    if (!day.empty() && !month.empty() && !year.empty())
      date = MakeDate(ExpandTwoDigitYear(ParseInt(year, 0)), ParseInt(month, 0), ParseInt(day, 0));
    else
      date = std::trunc(NowLocal());
  }
  rest = Trimmed(rest);
  double time = 0;
  if (rest.find(L':') != std::wstring::npos) {
    std::wstring hours, minutes, seconds;
    SplitToken(hours, rest, L':', 2);
    SplitToken(minutes, rest, L':', 2);
    SplitToken(seconds, rest, L':', 2);
    // Seconds are not tested: an empty field parses to the default 0, so "8:05" means 8:05:00.
    if (!hours.empty() && !minutes.empty())
      time = MakeTime(ParseInt(hours, 0), ParseInt(minutes, 0), ParseInt(seconds, 0), 0);
    else
      time = DayFraction(NowLocal());
  }
  return date + time;
}
