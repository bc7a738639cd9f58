/*
 * Parses typed dates and times in two stages: the text is cut into numbers plus an AM/PM mark,
 * then the numbers are read by position, those of a date in the order the regional row gives.
 * Separators carry no meaning, so 5.3.2024, 5/3/2024 and 5 3 2024 read alike. The caller's result
 * is written only after every part has passed.
 */
#include "app/ui/controls/DateTimeText.h"

#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "core/text/DateFormatRow.h"
#include "core/text/DayNumber.h"

namespace {

struct Tokens {
  std::vector<int> numbers;
  int amPm = 0;  // 1 AM, 2 PM
  bool other = false;  // a letter that is no AM/PM designator
};

bool StartsWithNoCase(std::wstring_view text, const wchar_t* word) {
  // An empty designator must match nothing: Split would otherwise advance by zero characters and
  // never end.
  if (word == nullptr || *word == 0) return false;
  const std::wstring_view w(word);
  if (text.size() < w.size()) return false;
  for (size_t i = 0; i < w.size(); ++i) {
    if (std::towlower(static_cast<wint_t>(text[i])) != std::towlower(static_cast<wint_t>(w[i]))) return false;
  }
  return true;
}

// A letter that starts neither designator sets the flag and the scan goes on; ParseUserDateTime
// then refuses the whole text.
Tokens Split(std::wstring_view text, const DateFormatRow& row) {
  Tokens t;
  size_t i = 0;
  while (i < text.size()) {
    const wchar_t c = text[i];
    if (std::iswdigit(static_cast<wint_t>(c))) {
      int value = 0;
      size_t digits = 0;
      while (i < text.size() && std::iswdigit(static_cast<wint_t>(text[i]))) {
        if (++digits > 6) t.other = true;
        value = value * 10 + (text[i] - L'0');
        ++i;
      }
      t.numbers.push_back(value);
    } else if (std::iswalpha(static_cast<wint_t>(c))) {
      const std::wstring_view rest = text.substr(i);
      const wchar_t* am = row.am ? row.am : L"AM";
      const wchar_t* pm = row.pm ? row.pm : L"PM";
      if (StartsWithNoCase(rest, am)) {
        t.amPm = 1;
        i += std::wcslen(am);
      } else if (StartsWithNoCase(rest, pm)) {
        t.amPm = 2;
        i += std::wcslen(pm);
      } else {
        t.other = true;
        ++i;
      }
    } else {
      ++i;
    }
  }
  return t;
}

// Day, month, year is the order unless the row says otherwise: 5/3/24 is 5 March, but in the M_D_Y
// form 3 May. The caller guarantees three numbers.
bool MakeDay(const int* n, const DateFormatRow& row, double& days) {
  int d = n[0], m = n[1], y = n[2];
  if (row.dateForm == DateForm::Y_MM_DD) {
    y = n[0];
    d = n[2];
  } else if (row.dateForm == DateForm::M_D_Y) {
    m = n[0];
    d = n[1];
  }
  if (y < 100) y = ExpandTwoDigitYear(y);
  return DateFromYmd(y, m, d, days);
}

bool MakeTimeOfDay(const int* n, int count, int amPm, double& days) {
  int h = n[0];
  const int m = count > 1 ? n[1] : 0;
  const int s = count > 2 ? n[2] : 0;
  if (amPm != 0) {
    if (h < 1 || h > 12) return false;
    // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
    h = h % 12 + (amPm == 2 ? 12 : 0);
  }
  if (h > 23 || m > 59 || s > 59) return false;
  days = MakeTime(h, m, s, 0);
  return true;
}

}  // namespace

bool ParseUserDateTime(std::wstring_view text, int32_t mode, double& out) {
  const DateFormatRow& row = GetDateFormatRow();
  const Tokens t = Split(text, row);
  if (t.other) return false;
  const int count = static_cast<int>(t.numbers.size());
  const int* n = t.numbers.data();
  double date = 0;
  double time = 0;
  switch (mode) {
    case kDateOnly:
      if (count < 3 || !MakeDay(n, row, date)) return false;
      break;  // a time after the date is left out
    case kTimeOnly:
      if (count < 1 || count > 3 || !MakeTimeOfDay(n, count, t.amPm, time)) return false;
      break;
    default:
      // Three numbers give midnight of that day; 5.3.2024 14:30 has five, so two are left for the
      // time.
      if (count < 3 || count > 6 || !MakeDay(n, row, date)) return false;
      if (count > 3 && !MakeTimeOfDay(n + 3, count - 3, t.amPm, time)) return false;
      break;
  }
  out = date + time;
  return true;
}
