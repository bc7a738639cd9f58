/*
 * Checks how the user's locale id is chosen and how unlisted ids are resolved. An id given to
 * SetUserDefaultLCID wins; zero clears it, and LC_ALL decides again. That id outlives a test, so
 * the tests that use it set it to zero.
 */
#include "platform/os/text/locale_info.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace plat;

namespace {

// Sets LC_ALL for one test and puts back what was there.
class LcAllScope {
 public:
  explicit LcAllScope(const char* value) {
    // The old value is copied before setenv, which may invalidate the pointer from getenv. m_had
    // tells an unset variable from an empty one.
    if (const char* old = std::getenv("LC_ALL")) m_old = old, m_had = true;
    setenv("LC_ALL", value, 1);
  }
  ~LcAllScope() {
    if (m_had)
      setenv("LC_ALL", m_old.c_str(), 1);
    else
      unsetenv("LC_ALL");
  }

 private:
  std::string m_old;
  bool m_had = false;
};

TEST(LocaleInfo, UserLocaleFromTheEnvironment) {
  SetUserDefaultLCID(0);
  const std::pair<const char*, uint32_t> cases[] = {
      {"de_DE.UTF-8", 0x0407}, {"de_CH", 0x0807}, {"pt_BR.utf8", 0x0416}, {"fr_LU@euro", 0x140C},
      {"de_LI.UTF-8", 0x0407},  // territory unknown: the language's first locale
      {"C", 0x0409},           {"POSIX", 0x0409}, {"xx_YY", 0x0409},
  };
  for (const auto& [name, lcid] : cases) {
    // LC_ALL changes on each pass, so a result cached from the first row would fail on the second.
    LcAllScope scope(name);
    EXPECT_EQ(GetUserDefaultLCID(), lcid) << name;
  }
}

TEST(LocaleInfo, SetUserLocaleWinsOverTheEnvironment) {
  LcAllScope scope("de_DE.UTF-8");
  SetUserDefaultLCID(0x0419);
  EXPECT_EQ(GetUserDefaultLCID(), 0x0419u);
  EXPECT_EQ(FindLocale(LOCALE_USER_DEFAULT)->lcid, 0x0419u);
  EXPECT_EQ(GetLocaleAnsiCodePage(0), 1251u);
  SetUserDefaultLCID(0);
  EXPECT_EQ(GetUserDefaultLCID(), 0x0407u);
}

TEST(LocaleInfo, UnknownTerritoryFallsBackToItsLanguage) {
  // The low ten bits hold the language: 0x1407 & 0x3FF is 0x07, German.
  const LocaleInfo* info = FindLocale(0x1407);  // German (Liechtenstein) is not listed
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->decimalSep, L',');
  EXPECT_EQ(FindLocale(0x007F), nullptr);
  EXPECT_EQ(GetLocaleAnsiCodePage(0x007F), 0u);
}

}  // namespace
