#pragma once
// Locale identifiers (LCIDs) of the handheld and what the system asks of them:
// the default ANSI code page and the separators of numbers.
#include <cstdint>

namespace plat {

inline constexpr uint32_t LOCALE_USER_DEFAULT = 0x400;
inline constexpr uint32_t LOCALE_SYSTEM_DEFAULT = 0x800;

struct LocaleInfo {
  uint32_t lcid;
  const char* name;        // language-territory, as in "de-DE"
  uint32_t ansiCodePage;
  wchar_t decimalSep;
  wchar_t groupSep;        // U+00A0 where the locale groups with a blank
};

// The row of a locale; a neutral LCID (primary language 0, such as 0x400) means
// the user's locale. An unknown LCID falls back to another locale of the same
// language; nullptr when the language is unknown too.
const LocaleInfo* FindLocale(uint32_t lcid);

// The ANSI code page of the locale, 0 when the locale is unknown.
uint32_t GetLocaleAnsiCodePage(uint32_t lcid);

// The user's locale: the one set with SetUserDefaultLCID, else the one named by
// the environment (LC_ALL, LC_MESSAGES, LANG), else 1033.
uint32_t GetUserDefaultLCID();
// 0 goes back to the environment's locale.
void SetUserDefaultLCID(uint32_t lcid);
// Whether the user named no country: no locale set, and the environment
// names none or the plain "C" or "POSIX" locale (whose texts are 1033's, but
// which asks for no country's units).
bool UserLocaleIsPlain();

}  // namespace plat
