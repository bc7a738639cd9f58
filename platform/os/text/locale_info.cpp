/*
 * Maps locale identifiers and POSIX locale names to rows of one constant table, from which the
 * ANSI code page is taken. The user's locale is an atomic override; while it is 0, the environment
 * variables decide, with en-US as the last resort. Both lookups prefer an exact match and
 * otherwise take the language's first row, so the order of rows matters.
 */
#include "platform/os/text/locale_info.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

namespace plat {
namespace {

constexpr wchar_t kNbsp = 0x00A0;

// The first row of each language stands for its unknown territories.
constexpr LocaleInfo kLocales[] = {
    {0x0409, "en-US", 1252, L'.', L','},
    {0x0809, "en-GB", 1252, L'.', L','},
    {0x0C09, "en-AU", 1252, L'.', L','},
    {0x1009, "en-CA", 1252, L'.', L','},
    {0x1409, "en-NZ", 1252, L'.', L','},
    {0x1809, "en-IE", 1252, L'.', L','},
    {0x1C09, "en-ZA", 1252, L'.', kNbsp},
    {0x0407, "de-DE", 1252, L',', L'.'},
    {0x0807, "de-CH", 1252, L'.', L'\''},
    {0x0C07, "de-AT", 1252, L',', L'.'},
    {0x1007, "de-LU", 1252, L',', L'.'},
    {0x040C, "fr-FR", 1252, L',', kNbsp},
    {0x080C, "fr-BE", 1252, L',', L'.'},
    {0x0C0C, "fr-CA", 1252, L',', kNbsp},
    {0x100C, "fr-CH", 1252, L'.', L'\''},
    {0x140C, "fr-LU", 1252, L',', kNbsp},
    {0x0410, "it-IT", 1252, L',', L'.'},
    {0x0810, "it-CH", 1252, L'.', L'\''},
    {0x040A, "es-ES", 1252, L',', L'.'},
    {0x0C0A, "es-ES", 1252, L',', L'.'},
    {0x080A, "es-MX", 1252, L'.', L','},
    {0x2C0A, "es-AR", 1252, L',', L'.'},
    {0x340A, "es-CL", 1252, L',', L'.'},
    {0x0413, "nl-NL", 1252, L',', L'.'},
    {0x0813, "nl-BE", 1252, L',', L'.'},
    {0x0416, "pt-BR", 1252, L',', L'.'},
    {0x0816, "pt-PT", 1252, L',', kNbsp},
    {0x0403, "ca-ES", 1252, L',', L'.'},
    {0x042D, "eu-ES", 1252, L',', L'.'},
    {0x0456, "gl-ES", 1252, L',', L'.'},
    {0x0406, "da-DK", 1252, L',', L'.'},
    {0x0414, "nb-NO", 1252, L',', kNbsp},
    {0x0814, "nn-NO", 1252, L',', kNbsp},
    {0x041D, "sv-SE", 1252, L',', kNbsp},
    {0x081D, "sv-FI", 1252, L',', kNbsp},
    {0x040B, "fi-FI", 1252, L',', kNbsp},
    {0x040F, "is-IS", 1252, L',', L'.'},
    {0x0405, "cs-CZ", 1250, L',', kNbsp},
    {0x041B, "sk-SK", 1250, L',', kNbsp},
    {0x0415, "pl-PL", 1250, L',', kNbsp},
    {0x040E, "hu-HU", 1250, L',', kNbsp},
    {0x041A, "hr-HR", 1250, L',', L'.'},
    {0x0424, "sl-SI", 1250, L',', L'.'},
    {0x0418, "ro-RO", 1250, L',', L'.'},
    {0x041C, "sq-AL", 1250, L',', kNbsp},
    {0x0419, "ru-RU", 1251, L',', kNbsp},
    {0x0422, "uk-UA", 1251, L',', kNbsp},
    {0x0402, "bg-BG", 1251, L',', kNbsp},
    {0x0423, "be-BY", 1251, L',', kNbsp},
    {0x0C1A, "sr-RS", 1251, L',', L'.'},
    {0x0427, "lt-LT", 1257, L',', kNbsp},
    {0x0426, "lv-LV", 1257, L',', kNbsp},
    {0x0425, "et-EE", 1257, L',', kNbsp},
    {0x0408, "el-GR", 1253, L',', L'.'},
    {0x041F, "tr-TR", 1254, L',', L'.'},
    {0x040D, "he-IL", 1255, L'.', L','},
    {0x0401, "ar-SA", 1256, L'.', L','},
    {0x042A, "vi-VN", 1258, L',', L'.'},
    {0x041E, "th-TH", 874, L'.', L','},
    {0x0411, "ja-JP", 932, L'.', L','},
    {0x0804, "zh-CN", 936, L'.', L','},
    {0x0404, "zh-TW", 950, L'.', L','},
    {0x0C04, "zh-HK", 950, L'.', L','},
    {0x1004, "zh-SG", 936, L'.', L','},
    {0x0412, "ko-KR", 949, L'.', L','},
};

// The low ten bits name the language, the rest the territory: 0x0407 and 0x0C07 both give 7.
constexpr uint32_t PrimaryLanguage(uint32_t lcid) { return lcid & 0x3FF; }

// 0 means that no locale was set. Relaxed access is enough because no other data is published
// along with the value.
std::atomic<uint32_t> g_userLcid{0};

// "de_DE.UTF-8" -> the row of de-DE, or of the language alone.
uint32_t LcidFromPosixName(const char* posix) {
  std::string name(posix);
  // Cuts the encoding and any modifier; a name without them stays whole.
  name = name.substr(0, name.find_first_of(".@"));
  // 0 tells the callers that the name stands for no locale in the table.
  if (name.empty() || name == "C" || name == "POSIX") return 0;
  for (char& c : name)
    if (c == '_') c = '-';
  const std::string language = name.substr(0, name.find('-'));
  uint32_t byLanguage = 0;
  for (const auto& row : kLocales) {
    // es-ES has two rows; the name finds the first, 0x040A.
    if (name == row.name) return row.lcid;
    // The '-' check makes the whole language code match, not just its beginning. "de_LI" has no
    // row of its own and ends at 0x0407.
    if (!byLanguage && std::strncmp(row.name, language.c_str(), language.size()) == 0 &&
        row.name[language.size()] == '-')
      byLanguage = row.lcid;
  }
  return byLanguage;
}

uint32_t EnvironmentLcid() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (value && *value) {
      uint32_t lcid = LcidFromPosixName(value);
      if (lcid) return lcid;
      // The first non-empty variable decides: if its name is unknown, the later ones are not
      // consulted.
      return 0x0409;
    }
  }
  return 0x0409;
}

}  // namespace

const LocaleInfo* FindLocale(uint32_t lcid) {
  // An identifier without a language part, such as 0 or 0x0400, stands for the user's locale.
  if (PrimaryLanguage(lcid) == 0) lcid = GetUserDefaultLCID();
  const LocaleInfo* sameLanguage = nullptr;
  for (const auto& row : kLocales) {
    if (row.lcid == lcid) return &row;
    // Only the first row of the language is kept, and the loop goes on because an exact match may
    // still follow. 0x2809 has no row and gets that of 0x0409.
    if (!sameLanguage && PrimaryLanguage(row.lcid) == PrimaryLanguage(lcid)) sameLanguage = &row;
  }
  // Null when the table lacks the language; otherwise a pointer into the constant table, which the
  // caller must not free.
  return sameLanguage;
}

uint32_t GetLocaleAnsiCodePage(uint32_t lcid) {
  const LocaleInfo* info = FindLocale(lcid);
  // 0 means that no row was found.
  return info ? info->ansiCodePage : 0;
}

uint32_t GetUserDefaultLCID() {
  uint32_t lcid = g_userLcid.load(std::memory_order_relaxed);
  // Without an override the environment is read again on each call, so a changed variable takes
  // effect.
  return lcid ? lcid : EnvironmentLcid();
}

// Storing 0 hands the choice back to the environment.
void SetUserDefaultLCID(uint32_t lcid) { g_userLcid.store(lcid, std::memory_order_relaxed); }

// Tells a real en-US choice from the en-US fallback, which GetUserDefaultLCID cannot:
// LANG=en_US.UTF-8 gives false, while LANG=C, an unknown language or no variable at all gives
// true. An override makes it false.
bool UserLocaleIsPlain() {
  if (g_userLcid.load(std::memory_order_relaxed) != 0) return false;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (value && *value) return LcidFromPosixName(value) == 0;
  }
  return true;
}

}  // namespace plat
