/*
 * Exercises translation from the language list file to texts on windows. The fixture lays a real
 * German catalogue and a small list file into a temporary device root; tests then call Init to
 * read the list, SetLanguage to pick a catalogue and Translate to look texts up. Most work on the
 * fixture's own object, but window texts and compass points go through the global one, which has
 * to be set up and closed separately.
 */
#include <gtest/gtest.h>

#include "core/geo/UnitConverter.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "core/locale/Localization.h"
#include "core/screen/WindowTexts.h"
#include "core/settings/XmlStore.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"
#include "tests/support/temp_device_root.h"

namespace {

const std::string kProgram = "Program Files/mVentora/";

class LocalizationTest : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    // The catalogue comes from the folder of the test binary; if it is absent, the set-up stops
    // here with its path.
    std::filesystem::path mo = std::filesystem::path(mvtest::BinaryDir()) / "Locale/de_DE/LC_MESSAGES/mVentora.mo";
    ASSERT_TRUE(std::filesystem::exists(mo)) << mo;
    MakeHostFile(kProgram + "Locale/de_DE/LC_MESSAGES/mVentora.mo", "");
    // The empty file made just before already occupies the target, so the copy fails unless
    // overwriting is allowed.
    std::filesystem::copy_file(mo, Host(kProgram + "Locale/de_DE/LC_MESSAGES/mVentora.mo"),
                               std::filesystem::copy_options::overwrite_existing);
    // Five of these lines become entries. The # line, the line with an empty name and the blank
    // line are dropped, while Korean with missing fields and Odd with a non-numeric id stay and
    // get defaults.
    MakeHostFile(kProgram + "mVentoraLocale.txt",
                 "# name\tcode\tlcid\tshort\n"
                 "English\t\ten_US\t1033\tEN\r\n"
                 "  Deutsch  \tde_DE\t1031\tDE\n"
                 "\tno name\t1\tXX\n"
                 "\n"
                 "Japanese\tja_JP\t1041\tJA\n"
                 "Korean\tko_KR\n"
                 "Odd\tzz_ZZ\tabc\tZZ\n");
  }
  void TearDown() override {
    // Closed before the base class tears down the device root that the catalogue came from.
    m_loc.Close();
    TempDeviceRoot::TearDown();
  }

  // Expects success, so it does not suit empty text once a language is set: Translate then returns
  // false.
  std::wstring Tr(const std::wstring& text) {
    std::wstring out;
    EXPECT_TRUE(m_loc.Translate(out, text));
    return out;
  }

  CLocalization m_loc;
};

// A run of separators counts as one, so two tabs after English leave no empty field between. A
// separator at the very start still leaves the first field empty. Blanks around a field are
// trimmed, absent fields come back empty and a fifth field is ignored.
TEST(LocalizationLine, FieldsAreSplitAtRunsOfControlCharactersAndQuotes) {
  struct Case {
    const wchar_t* line;
    const wchar_t* fields[4];
  } cases[] = {
      {L"English\t\ten_US\t1033\tEN", {L"English", L"en_US", L"1033", L"EN"}},
      {L" English \t en_US ", {L"English", L"en_US", L"", L""}},
      {L"English\"en_US\"1033", {L"English", L"en_US", L"1033", L""}},
      {L"\ten_US", {L"", L"en_US", L"", L""}},
      {L"", {L"", L"", L"", L""}},
      {L"a\tb\tc\td\te", {L"a", L"b", L"c", L"d"}},
  };
  for (const Case& c : cases) {
    std::wstring fields[4];
    SplitLanguageLine(c.line, fields);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(fields[i], c.fields[i]) << c.line << " field " << i;
  }
}

// Without Init even empty text counts as success, unlike with a language set. The output starts as
// x to show that it is overwritten.
TEST(LocalizationBeforeInit, TextsPassUnchanged) {
  CLocalization loc;
  std::wstring out = L"x";
  EXPECT_TRUE(loc.Translate(out, L"Yes"));
  EXPECT_EQ(out, L"Yes");
  EXPECT_TRUE(loc.Translate(out, L""));
  EXPECT_EQ(out, L"");
}

TEST_F(LocalizationTest, LanguageListBuildsTheTable) {
  m_loc.Init(L"mVentora", L"mVentoraLocale.txt");
  const CStrList& table = m_loc.GetLanguageTable();
  ASSERT_EQ(table.GetSize(), 5);
  struct Row {
    const wchar_t* name;
    const wchar_t* code;
    int32_t lcid;
    const wchar_t* shortCode;
  } rows[] = {{L"English", L"en_US", 1033, L"EN"},
              {L"Deutsch", L"de_DE", 1031, L"DE"},
              {L"Japanese", L"ja_JP", 1041, L"JA"},
              {L"Korean", L"ko_KR", 0, L""},
              {L"Odd", L"zz_ZZ", 0, L"ZZ"}};
  for (int i = 0; i < 5; ++i) {
    // The name is the list's string and the remaining fields hang on the attached object, whose
    // type the cast takes on trust.
    auto* entry = static_cast<const CLanguageEntry*>(table.GetObject(i));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(table.GetAt(i), rows[i].name);
    EXPECT_EQ(entry->code, rows[i].code);
    EXPECT_EQ(entry->lcid, rows[i].lcid);
    EXPECT_EQ(entry->shortCode, rows[i].shortCode);
  }
  EXPECT_EQ(m_loc.GetLcid(L"de_DE"), 1031);
  // 1024 is the answer for a code that is not in the table, and for an empty one.
  EXPECT_EQ(m_loc.GetLcid(L"fr_FR"), 1024);
  EXPECT_EQ(m_loc.GetLcid(L""), 1024);
  // The short code is taken from between the underscore and the extension, ignoring case: _de
  // matches DE and so gives de_DE.
  EXPECT_EQ(m_loc.GetLanguageForShortCode(L"\\Lang\\mQV_de.dll"), L"de_DE");
  // Fr follows an underscore but no row has it; the next name has DE but no underscore. Both fall
  // back to en_US.
  EXPECT_EQ(m_loc.GetLanguageForShortCode(L"mQV_Fr.dll"), L"en_US");
  EXPECT_EQ(m_loc.GetLanguageForShortCode(L"mQVDE.dll"), L"en_US");

  m_loc.Close();
  EXPECT_EQ(m_loc.GetLanguageTable().GetSize(), 0);
  EXPECT_EQ(m_loc.GetLanguage(), L"");
}

// The list only feeds the table. SetLanguage finds the catalogue from the code, so German works
// without any entry for it.
TEST_F(LocalizationTest, MissingListFileLeavesTheTableEmptyAndTranslationWorking) {
  m_loc.Init(L"mVentora", L"nowhere.txt");
  EXPECT_EQ(m_loc.GetLanguageTable().GetSize(), 0);
  m_loc.SetLanguage("de_DE");
  EXPECT_EQ(Tr(L"Yes"), L"Ja");
}

TEST_F(LocalizationTest, SwitchingToGermanAndBackTranslatesAndRestores) {
  m_loc.Init(L"mVentora", L"mVentoraLocale.txt");
  m_loc.SetLanguage("de_DE");
  EXPECT_EQ(m_loc.GetLanguage(), L"de_DE");
  EXPECT_EQ(Tr(L"Yes"), L"Ja");
  EXPECT_EQ(Tr(L"Restore all settings to default"), L"Alle Einstellungen zur\u00fccksetzen");
  // A text the catalogue lacks comes back unchanged and still counts as success.
  EXPECT_EQ(Tr(L"Not in the catalogue"), L"Not in the catalogue");
  std::wstring out = L"x";
  // Empty text reports false with a language set, yet the output is cleared rather than left at x.
  EXPECT_FALSE(m_loc.Translate(out, L""));
  EXPECT_EQ(out, L"");

  // The fixture supplies no English catalogue, so the original texts must come back, and German
  // must load again afterwards.
  m_loc.SetLanguage("en_US");
  EXPECT_EQ(Tr(L"Yes"), L"Yes");
  EXPECT_EQ(Tr(L"Restore all settings to default"), L"Restore all settings to default");
  m_loc.SetLanguage("de_DE");
  EXPECT_EQ(Tr(L"Cancel"), L"Abbrechen");

  m_loc.Close();
  EXPECT_EQ(Tr(L"Cancel"), L"Cancel") << "closed: texts pass unchanged";
}

TEST_F(LocalizationTest, CjkLanguageWithoutItsFontFallsBackToEnglish) {
  m_loc.Init(L"mVentora", nullptr);
  struct Case {
    const char* code;
    const char* font;
  } cases[] = {{"zh_TW", "mingliu.ttc"}, {"zh_Hans", "mingliu.ttc"}, {"ja_JP", "msgothic.ttc"}, {"ko_KR", "gulim.ttc"}};
  for (const Case& c : cases) {
    // Widening character by character is enough because the codes are plain ASCII.
    std::wstring code(c.code, c.code + std::strlen(c.code));
    EXPECT_FALSE(CLocalization::HasLanguageFonts(code)) << c.code;
    m_loc.SetLanguage(c.code);
    EXPECT_EQ(m_loc.GetLanguage(), L"en_US") << c.code;

    MakeHostFile(std::string("ResidentFlash2/Fonts/") + c.font, "font");
    EXPECT_TRUE(CLocalization::HasLanguageFonts(code)) << c.code;
    m_loc.SetLanguage(c.code);
    EXPECT_EQ(m_loc.GetLanguage(), code);
    // zh_TW and zh_Hans share mingliu.ttc. If the file stayed, the second case would find its font
    // at once and its first check would fail.
    std::filesystem::remove(Host(std::string("ResidentFlash2/Fonts/") + c.font));
  }
  EXPECT_TRUE(CLocalization::HasLanguageFonts(L"de_DE"));
  // An unknown code is kept rather than replaced by en_US; of the 26 letters the first 19, a to s,
  // remain.
  m_loc.SetLanguage("abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(m_loc.GetLanguage(), L"abcdefghijklmnopqrs") << "codes are cut to 19 characters";
}

TEST_F(LocalizationTest, AppliedLanguageIsStoredWithTheApplicationSettings) {
  CXmlStore store;
  ASSERT_TRUE(store.Open(L"LANG.XML|GLOBAL\\GLOBAL"));
  m_loc.SetSettingsStore(&store);
  // The result is false, yet the language name must still reach the store.
  EXPECT_FALSE(m_loc.ApplyLanguageFonts(L"de_DE"));
  EXPECT_EQ(store.GetString(L"Language", L"Name", L""), L"de_DE");
  // The store is a local that dies before the fixture's object, so the pointer is withdrawn first.
  m_loc.SetSettingsStore(nullptr);
}

TEST_F(LocalizationTest, WindowTextsAreTranslatedForTheFilteredChildren) {
  m_loc.Init(L"mVentora", nullptr);
  m_loc.SetLanguage("de_DE");
  using namespace plat;
  HWND dialog = CreateWindowEx(0, L"STATIC", L"Cancel", WS_POPUP, 0, 0, 100, 100, nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  HWND yes = CreateWindowEx(0, L"BUTTON", L"Yes", WS_CHILD, 0, 0, 10, 10, dialog, 11);
  HWND no = CreateWindowEx(0, L"BUTTON", L"No", WS_CHILD, 0, 20, 10, 10, dialog, 12);
  HWND other = CreateWindowEx(0, L"STATIC", L"Other", WS_CHILD, 0, 40, 10, 10, dialog, 13);
  HWND grandChild = CreateWindowEx(0, L"STATIC", L"Yes", WS_CHILD, 0, 0, 5, 5, other, 14);

  // Texts are translated with the process-wide object.
  g_localization.Init(L"mVentora", nullptr);
  g_localization.SetLanguage("de_DE");
  // The filter receives each child's control id and keeps those for which it returns true; 12 is
  // the No button.
  TranslateWindowTexts(dialog, [](int id) { return id != 12; });
  EXPECT_EQ(GetWindowText(dialog), L"Abbrechen");
  EXPECT_EQ(GetWindowText(yes), L"Ja");
  EXPECT_EQ(GetWindowText(no), L"No") << "left out by the filter";
  EXPECT_EQ(GetWindowText(other), L"Other");
  EXPECT_EQ(GetWindowText(grandChild), L"Yes") << "only direct children";
  // Without a filter the button skipped before is translated too.
  TranslateWindowTexts(dialog);
  EXPECT_EQ(GetWindowText(no), L"Nein");

  // So are the compass points of the units object, which sits below.
  CUnitConverter units;
  std::wstring point;
  // The angle is in radians: a quarter turn is east, O in German, and zero is north.
  EXPECT_EQ(units.FormatCompassPoint(point, 1.5707963267948966, false), L"O");
  EXPECT_EQ(units.FormatCompassPoint(point, 0.0, false), L"N");
  // The object outlives this test, so a language left set would leak into later ones.
  g_localization.Close();
  DestroyWindow(dialog);
}

}  // namespace
