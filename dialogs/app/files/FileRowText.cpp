/*
 * Formats sizes, dates, durations and crew names for list rows, and converts file times to the day
 * numbers that the date texts start from. The functions keep no state; the caller passes in the
 * decimal separator, the time offset and the test for whether a text fits.
 */
#include "dialogs/app/files/FileRowText.h"

#include <clocale>
#include <cmath>
#include <cwchar>

#include "core/text/DateText.h"
#include "core/text/DayNumber.h"

std::wstring FileSizeText(uint64_t bytes, wchar_t decimalSeparator) {
  constexpr double kMega = 1048576.0, kKilo = 1024.0;
  const double size = static_cast<double>(bytes);
  wchar_t text[32];
  // The steps lie at 100, 10 and 1 of each unit, dropping decimals as the number grows: 1536 bytes
  // give "1.50K", 10485760 give "10.0M". The whole-number forms cut off instead of rounding, so
  // 1048575 bytes give "1023K".
  if (bytes >= 104857600ull) std::swprintf(text, 32, L"%dM", static_cast<int>(bytes / 1048576ull));
  else if (bytes >= 10485760ull) std::swprintf(text, 32, L"%1.1fM", size / kMega);
  else if (bytes >= 1048576ull) std::swprintf(text, 32, L"%2.2fM", size / kMega);
  else if (bytes >= 102400ull) std::swprintf(text, 32, L"%dK", static_cast<int>(bytes / 1024ull));
  else if (bytes >= 10240ull) std::swprintf(text, 32, L"%1.1fK", size / kKilo);
  else std::swprintf(text, 32, L"%2.2fK", size / kKilo);
  std::wstring result = text;
  const size_t dot = result.find(L'.');
  if (dot != std::wstring::npos) result[dot] = decimalSeparator;
  return result;
}

std::wstring FileDateSizeText(double localDays, uint64_t bytes, wchar_t decimalSeparator) {
  std::wstring date;
  FormatDate(date, localDays);
  return date + L", " + FileSizeText(bytes, decimalSeparator);
}

wchar_t LocaleDecimalSeparator() {
  const std::lconv* conv = std::localeconv();
  if (!conv || !conv->decimal_point || !conv->decimal_point[0]) return L'.';
  // Going through unsigned char keeps a byte above 0x7F from being sign-extended.
  return static_cast<wchar_t>(static_cast<unsigned char>(conv->decimal_point[0]));
}

std::wstring ShortenMiddle(const std::wstring& text, const std::function<bool(const std::wstring&)>& fits) {
  if (fits(text)) return text;
  const size_t half = text.size() / 2;
  std::wstring tried = text;
  // Starts at 2 because four characters must go before "..." makes the text shorter: ten
  // characters become 3 + 3 + 3 = 9. At least one leading character stays, and a text under six
  // characters comes back whole.
  for (size_t i = 2; i < half; ++i) {
    tried = text.substr(0, half - i) + L"..." + text.substr(half + i);
    if (fits(tried)) return tried;
  }
  return tried;
}

double FileTimeToLocalDays(plat::FileTime time, double offset) {
  // 1601-01-01 is day -109205 of the day numbers.
  constexpr double kTicksPerDay = 864000000000.0;
  return static_cast<double>(time) / kTicksPerDay - 109205.0 + offset;
}

// Uses the offset in force now, whatever the age of the file.
double FileTimeToLocalDays(plat::FileTime time) { return FileTimeToLocalDays(time, NowLocal() - NowUtc()); }

std::wstring FlightDurationText(double takeoff, double landing) {
  const double days = RoundToMinute(landing) - RoundToMinute(takeoff);
  // lround absorbs the error of day fractions; without it a duration a hair under a full minute
  // would lose that minute below. Take-off 10:00:40 and landing 11:30:20 round to 10:01 and 11:30,
  // giving " 1:29".
  const long seconds = std::lround(std::fabs(days) * 86400.0);
  const long hours = seconds / 3600, minutes = seconds % 3600 / 60;
  wchar_t text[32];
  std::swprintf(text, 32, days < 0 ? L"-%ld:%02ld" : L"%2ld:%02ld", hours, minutes);
  return text;
}

std::wstring FlightCrewText(const std::wstring& pilot, const std::wstring& gliderType, const std::wstring& gliderId,
                            const std::wstring& competitionId) {
  std::wstring text;
  for (const std::wstring* part : {&pilot, &gliderType, &gliderId}) {
    if (part->empty()) continue;
    // The separator goes in only once something precedes it, so an empty pilot leaves no leading
    // comma.
    if (!text.empty()) text += L", ";
    text += *part;
  }
  if (competitionId.empty()) return text;
  return text.empty() ? L"(" + competitionId + L")" : text + L" (" + competitionId + L")";
}
