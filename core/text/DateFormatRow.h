#pragma once
// The regional forms of dates and times that the user sees, one row per
// locale, and the process-wide choice of the row (set on the UI thread, read
// by every formatting call).
#include <cstdint>
#include <span>

enum class DateForm { D_M_Y, DD_MM_Y, D_MM_Y, Y_MM_DD, M_D_Y };
enum class TimeForm { H24, HH24, HH12, H12 };

struct DateFormatRow {
  uint32_t lcid;
  const wchar_t* name;  // English name of the locale
  int textId;           // its translation
  DateForm dateForm;
  const wchar_t* dateSep;
  TimeForm timeForm;
  const wchar_t* timeSep;
  const wchar_t* am;  // nullptr for the 24-hour forms
  const wchar_t* pm;
};

// The 36 rows, for the settings page.
std::span<const DateFormatRow> DateFormatRows();

// 0 = none: the language's locale, or the user's.
void SetDateFormatLcid(uint32_t lcid);
uint32_t GetDateFormatLcid();
// The locale of the chosen language; 0x400 (the user's) at start.
void SetLanguageLcid(uint32_t lcid);
uint32_t GetLanguageLcid();

// The row of the override LCID, else of the language LCID, else of the user's
// locale; the row of 1033 when the table lacks the locale.
const DateFormatRow& GetDateFormatRow();
