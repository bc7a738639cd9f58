/*
 * Writes day numbers as text and reads ISO 8601 text back into them. The regional forms take their
 * order, separators and padding from the current DateFormatRow, while the short, IGC and ISO forms
 * are fixed. The formatters split the number into calendar or clock fields and print those. The
 * ISO parser reads the date and the part after "T" separately and adds the two.
 */
#include "core/text/DateText.h"

#include <cmath>
#include <cstdarg>
#include <cwchar>

#include "core/text/DateFormatRow.h"
#include "core/text/DayNumber.h"
#include "core/text/NumberText.h"
#include "core/text/FormatText.h"

namespace {

void Print(std::wstring& out, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  FormatTextV(out, format, args);
  va_end(args);
}

struct TimeParts {
  int hours;  // 1-12 in the 12-hour forms
  int minutes;
  int seconds;
  const wchar_t* amPm;
  bool padHours;
};

TimeParts SplitForRow(double days, const DateFormatRow& row) {
  TimeParts t{};
  SplitTimeRounded(days, t.hours, t.minutes, t.seconds);
  const bool twelve = row.timeForm == TimeForm::HH12 || row.timeForm == TimeForm::H12;
  if (twelve) {
    t.amPm = t.hours >= 12 ? row.pm : row.am;
    // Hours 0 and 12 both show as 12, so 0:15 becomes 12:15 AM and 13:05 becomes 1:05 PM. The
    // marker is chosen first because it needs the 24-hour value.
    t.hours = t.hours % 12 == 0 ? 12 : t.hours % 12;
  }
  t.padHours = row.timeForm == TimeForm::HH24 || row.timeForm == TimeForm::HH12;
  return t;
}

std::wstring_view DateTextTrim(std::wstring_view text) {
  const size_t first = text.find_first_not_of(L" \t\r\n");
  if (first == std::wstring_view::npos) return {};
  return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}

int DateTextField(std::wstring_view text, int first, int count) { return ParseIntRange(text, first, count, nullptr, 0); }

double ParseIsoDate(std::wstring_view text) {
  const size_t dash = text.find(L'-');
  // For "2010-05-12" the first dash is at 4, leaving "05-12"; its dash at 2 gives month 5 and,
  // from position 3, day 12. A year of two digits is expanded to four.
  const int year = ExpandTwoDigitYear(DateTextField(text, 0, dash == std::wstring_view::npos ? -1 : static_cast<int>(dash)));
  const std::wstring_view rest = dash == std::wstring_view::npos ? std::wstring_view() : text.substr(dash + 1);
  const size_t dash2 = rest.find(L'-');
  if (dash2 == std::wstring_view::npos) return MakeDate(year, DateTextField(rest, 0, -1), 0);
  return MakeDate(year, DateTextField(rest, 0, static_cast<int>(dash2)), DateTextField(rest, static_cast<int>(dash2) + 1, -1));
}

// The part after "T": time, fraction of seconds, offset.
double ParseIsoTime(std::wstring_view text) {
  int hours = DateTextField(text, 0, 2);
  double days = 0;
  // Hour 24 is the midnight that ends the day, carried as one whole day plus hour 0.
  if (hours == 24) {
    days = 1;
    hours = 0;
  }
  // The fields sit at fixed places, "hh" at 0, "mm" at 3 and "ss" at 6, so whatever follows the
  // seconds starts at 8.
  days += MakeTime(hours, DateTextField(text, 3, 2), DateTextField(text, 6, 2), 0);
  std::wstring_view rest = text.size() > 8 ? text.substr(8) : std::wstring_view();
  if (!rest.empty() && rest[0] == L'.') {
    rest.remove_prefix(1);
    size_t n = 0;
    while (n < rest.size() && rest[n] >= L'0' && rest[n] <= L'9') ++n;
    // The digits are read as a decimal part of a second: ".25" becomes 0.25 / 86400 of a day.
    days += ParseDoublePlain(L"0." + std::wstring(rest.substr(0, n)), 0) / 86400;
    rest.remove_prefix(n);
  }
  if (!rest.empty() && (rest[0] == L'+' || rest[0] == L'-')) {
    // Takes both "+02:00", with the minutes at 4, and "+0200", with the minutes at 3.
    const int minutesAt = rest.find(L':') == 3 ? 4 : 3;
    const double offset = DateTextField(rest, 1, 2) / 24.0 + DateTextField(rest, minutesAt, 2) / 1440.0;
    // Local time ahead of UTC has a plus sign, so it is subtracted: 13:45:00+02:00 gives 11:45
    // UTC.
    days += rest[0] == L'+' ? -offset : offset;
  }
  return days;
}

}  // namespace

void FormatDate(std::wstring& out, double days) {
  const DateFormatRow& row = GetDateFormatRow();
  int y, m, d;
  SplitDate(days, y, m, d);
  const wchar_t* s = row.dateSep;
  switch (row.dateForm) {
    case DateForm::D_M_Y: Print(out, L"%d%ls%d%ls%04d", d, s, m, s, y); break;
    case DateForm::DD_MM_Y: Print(out, L"%02d%ls%02d%ls%04d", d, s, m, s, y); break;
    case DateForm::D_MM_Y: Print(out, L"%d%ls%02d%ls%04d", d, s, m, s, y); break;
    case DateForm::Y_MM_DD: Print(out, L"%04d%ls%02d%ls%02d", y, s, m, s, d); break;
    case DateForm::M_D_Y: Print(out, L"%d%ls%d%ls%04d", m, s, d, s, y); break;
  }
}

void FormatTime(std::wstring& out, double days, bool withSeconds) {
  const DateFormatRow& row = GetDateFormatRow();
  // Rounding comes before the split so that it carries into the hour: 13:59:40 shows as 14:00, not
  // 13:59.
  if (!withSeconds) days = RoundToMinute(days);
  const TimeParts t = SplitForRow(days, row);
  const wchar_t* s = row.timeSep;
  const wchar_t* hours = t.padHours ? L"%02d" : L"%d";
  std::wstring format = std::wstring(hours) + L"%ls%02d";
  if (withSeconds) format += L"%ls%02d";
  // The marker is passed to Print in any case, but the format has a place for it only when it is
  // not null.
  if (t.amPm) format += L" %ls";
  if (withSeconds)
    Print(out, format.c_str(), t.hours, s, t.minutes, s, t.seconds, t.amPm);
  else
    Print(out, format.c_str(), t.hours, s, t.minutes, t.amPm);
}

void FormatTimeParts(double days, std::wstring& hoursAndMinutes, std::wstring& seconds) {
  const DateFormatRow& row = GetDateFormatRow();
  // Both texts come from one split, so they agree when rounding carries: 13:45:59.7 gives "13:46"
  // and "00" in a row with 24-hour form and ":".
  const TimeParts t = SplitForRow(days, row);
  Print(hoursAndMinutes, t.padHours ? L"%02d%ls%02d" : L"%d%ls%02d", t.hours, row.timeSep, t.minutes);
  if (t.amPm)
    Print(seconds, L"%02d %ls", t.seconds, t.amPm);
  else
    Print(seconds, L"%02d", t.seconds);
}

void FormatDateTime(std::wstring& out, double days) {
  std::wstring time;
  FormatDate(out, days);
  FormatTime(time, days, true);
  out += L' ';
  out += time;
}

void FormatDateTimeShort(std::wstring& out, double days, bool withMilliseconds) {
  int y, mo, d, weekday, h, mi, s, ms;
  SplitDate(days, y, mo, d, weekday);
  SplitTime(days, h, mi, s, ms);
  const int yy = y % 100;
  // A value up to 1e-6 of a day (about 86 ms) past midnight counts as a whole day and gets neither
  // time nor milliseconds. Day 0 is left out, so that 0 prints as "00:00:00" and not as a date.
  if (std::fabs(std::floor(days) - days) < 1e-6 && std::fabs(days) > 1e-6) {
    Print(out, L"%02d.%02d.%02d", d, mo, yy);
    return;
  }
  if (days > -1 && days < 1)
    Print(out, L"%02d:%02d:%02d", h, mi, s);
  else
    Print(out, L"%02d.%02d.%02d %02d:%02d:%02d", d, mo, yy, h, mi, s);
  if (withMilliseconds) {
    std::wstring tail;
    Print(tail, L".%03d", ms);
    out += tail;
  }
}

void FormatDateDdMmYy(std::wstring& out, double days) {
  int y, m, d;
  SplitDate(days, y, m, d);
  Print(out, L"%02d%02d%02d", d, m, y % 100);
}

void FormatIsoDateTime(std::wstring& out, double days) {
  int y, mo, d, h, mi, s, ms;
  SplitDate(days, y, mo, d);
  SplitTime(days, h, mi, s, ms);
  // True from 0 up to but not including 1. A negative value such as -0.5 is printed with its date,
  // unlike in the short form, which treats it as a time.
  if (std::floor(days) == 0)
    Print(out, L"T%02d:%02d:%02d", h, mi, s);
  else
    Print(out, L"%04d-%02d-%02dT%02d:%02d:%02d", y, mo, d, h, mi, s);
}

void FormatIsoDate(std::wstring& out, double days) {
  int y, m, d;
  SplitDate(days, y, m, d);
  Print(out, L"%04d-%02d-%02d", y, m, d);
}

double ParseIsoDateTime(std::wstring_view text) {
  // Without "T" the text counts as a date if it has a dash; with neither, the result is 0.
  const size_t t = text.find(L'T');
  std::wstring_view datePart;
  if (t != std::wstring_view::npos)
    datePart = text.substr(0, t);
  else if (text.find(L'-') != std::wstring_view::npos)
    datePart = text;
  datePart = DateTextTrim(datePart);
  double days = datePart.empty() ? 0 : ParseIsoDate(datePart);
  // Adding day numbers lets the offset cross midnight: 01:00:00+02:00 on 12 May becomes 23:00 on
  // 11 May.
  if (t != std::wstring_view::npos) days += ParseIsoTime(text.substr(t + 1));
  return days;
}
