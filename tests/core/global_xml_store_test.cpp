/*
 * Runs the XML-backed settings stores against files in a test directory and checks both what they
 * return and what they leave on disk. The persistence checks open a second store after the first
 * has written, so the values must have gone through the file. A fake host supplies screen, work
 * area and OS answers and records what the options code passes back to it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/settings/DllCfgStore.h"
#include "core/settings/GlobalXmlStore.h"
#include "tests/core/support/settings_test_env.h"

namespace {

// Copies the list into a vector so that one comparison covers length, order and duplicates.
std::vector<std::wstring> Items(const CStrList& list) {
  std::vector<std::wstring> items;
  for (int i = 0; i < list.GetSize(); ++i) items.push_back(list.GetAt(i));
  return items;
}

// Replaces the list's contents; whatever it held before is dropped.
void Fill(CStrList& list, const std::vector<std::wstring>& items) {
  list.RemoveAll();
  for (const auto& item : items) list.Add(item);
}

// The test sets the answers through the public fields, and the setters store their arguments there
// for later comparison. A false m_hasWorkArea or m_hasOs makes the query fail even though the out
// parameters are still filled.
class FakeCeMfcHost : public ICeMfcOptionsHost {
 public:
  double ScreenScaleX() const override { return 2.0; }
  double ScreenScaleY() const override { return 1.5; }
  void SetShellScale(double x, double y) override {
    m_scaleX = x;
    m_scaleY = y;
  }
  bool GetWorkAreaTop(int32_t& top) const override {
    top = m_workAreaTop;
    return m_hasWorkArea;
  }
  void SetSkipShellLibraries(bool skip) override { m_skip = skip; }
  void SetCommandBarWidth(double fraction) override { m_cmdBarWidth = fraction; }
  bool GetOsVersion(uint32_t& major, std::wstring& oem) const override {
    major = m_major;
    oem = m_oem;
    return m_hasOs;
  }

  bool m_hasWorkArea = true;
  int32_t m_workAreaTop = 0;
  bool m_hasOs = true;
  uint32_t m_major = 5;
  std::wstring m_oem = L"Trovan 4";
  double m_scaleX = 0, m_scaleY = 0, m_cmdBarWidth = 0;
  bool m_skip = false;
};

class GlobalXml : public xmltest::SettingsTest {};

TEST_F(GlobalXml, ShellLayerOptions) {
  struct Case {
    const char* file;  // GLOBAL.XML content, empty for none
    bool hasWorkArea;
    int32_t workAreaTop;
    uint32_t major;
    const wchar_t* oem;
    // Without a file value, skipping is chosen when the work area is known and starts at 0: top 26
    // or an unknown work area gives false. A stored value wins, so DISABLEAYGLOAD 0 gives false in
    // the last row despite top 0.
    bool skip;
    // A fraction, not a percentage: the stored 80 arrives at the host as 0.8, and without a file
    // it is 1.0.
    double cmdBarWidth;
    uint32_t flags;
  } cases[] = {
      {"", true, 0, 5, L"Trovan 4", true, 1.0, 0},
      {"", true, 26, 5, L"Trovan 4", false, 1.0, 0},
      {"", false, 0, 5, L"Trovan 4", false, 1.0, 0},
      {"", true, 26, 4, L"hp ipaq HX4700", false, 1.0, 4 | 8},
      {"", true, 26, 5, L"HP iPAQ hx4700", false, 1.0, 0},
      {"<GLOBAL><GLOBAL><CEMFC><DISABLEAYGLOAD>0</DISABLEAYGLOAD><CMDBARWIDTHPERCENT>80</CMDBARWIDTHPERCENT>"
       "<DISABLEMENUICONS>1</DISABLEMENUICONS><DISABLEMENUICONSHORZONLY>1</DISABLEMENUICONSHORZONLY>"
       "</CEMFC></GLOBAL></GLOBAL>",
       true, 0, 5, L"x", false, 0.8, 2 | 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.file << " top " << c.workAreaTop << " os " << c.major);
    // The load writes its choice back, so a file left by the previous row would decide this one.
    // Rows without content therefore delete it; removing a file that does not exist is no error.
    if (*c.file) m_dir.Write(InProgram(L"GLOBAL.XML"), c.file);
    else std::filesystem::remove(m_dir.HostRoot() + "/Program Files/mVentora/GLOBAL.XML");
    FakeCeMfcHost host;
    host.m_hasWorkArea = c.hasWorkArea;
    host.m_workAreaTop = c.workAreaTop;
    host.m_major = c.major;
    host.m_oem = c.oem;
    CGlobalXmlStore store;
    // No row expects 99, so a load that leaves the flags untouched fails.
    uint32_t flags = 99;
    EXPECT_TRUE(store.LoadCeMfcOptions(flags, false, host));
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(host.m_skip, c.skip);
    EXPECT_DOUBLE_EQ(host.m_cmdBarWidth, c.cmdBarWidth);
    EXPECT_EQ(flags, c.flags);
    // The fake's scale fields start at 0, so these values show that the screen scale was handed to
    // SetShellScale.
    EXPECT_EQ(host.m_scaleX, 2.0);
    EXPECT_EQ(host.m_scaleY, 1.5);

    CGlobalXmlStore again;
    ASSERT_TRUE(again.Open());
    // The default -1 matches neither choice, so a missing entry fails too.
    EXPECT_EQ(again.GetInt(L"CeMfc", L"DisableAygLoad", -1), c.skip ? 1 : 0) << "the choice is written back";
  }
}

TEST_F(GlobalXml, DeclarationListsRoundTripAndStopAtOneHundred) {
  {
    // This store is gone before the next one loads, so the second must get its lists from the
    // file.
    CGlobalXmlStore store;
    ASSERT_TRUE(store.LoadDeclarationLists());
    EXPECT_TRUE(store.m_pilots.IsEmpty());
    // Quotes, a comma, angle brackets and a repeated entry must come back unchanged and in order.
    Fill(store.m_pilots, {L"Ann \"Ace\", Jr", L"Ann \"Ace\", Jr", L"B<o>b"});
    Fill(store.m_registrations, {L"D-1234"});
    ASSERT_TRUE(store.SaveDeclarationLists());
  }
  CGlobalXmlStore store;
  ASSERT_TRUE(store.LoadDeclarationLists());
  EXPECT_EQ(Items(store.m_pilots), (std::vector<std::wstring>{L"Ann \"Ace\", Jr", L"Ann \"Ace\", Jr", L"B<o>b"}));
  EXPECT_EQ(Items(store.m_registrations), std::vector<std::wstring>{L"D-1234"});
  EXPECT_TRUE(store.m_gliderTypes.IsEmpty());

  // The stored count of 150 is backed by 150 values, so the 100 entries read below come from the
  // reader's own limit and not from missing data.
  ASSERT_TRUE(store.SetInt(L"Decl_CN", L"Cnt", 150));
  for (int i = 0; i < 150; ++i) store.SetString(L"Decl_CN", (L"Value" + std::to_wstring(i)).c_str(), L"X");
  CStrList list;
  store.ReadList(L"Decl_CN", list);
  EXPECT_EQ(list.GetSize(), 100);
  Fill(store.m_pilots, {L"Only"});
  ASSERT_TRUE(store.WriteList(L"Decl_pilot", store.m_pilots));
  // The list still holds 100 entries from the previous read; getting one back shows that ReadList
  // replaces the contents.
  store.ReadList(L"Decl_pilot", list);
  EXPECT_EQ(Items(list), std::vector<std::wstring>{L"Only"}) << "old entries are gone";
}

TEST_F(GlobalXml, DriverLibrariesShareOneFile) {
  struct {
    const wchar_t* module;
    // The element name is the module name without its extension, in capitals: Tessar.dll gives
    // TESSAR. When nothing precedes the dot, or the name is empty, DEFAULT is used.
    const char* element;
  } cases[] = {{L"Tessar.dll", "<TESSAR>"}, {L"Jov302", "<JOV302>"}, {L"", "<DEFAULT>"}, {L".so", "<DEFAULT>"}};
  for (auto& c : cases) {
    // The element follows the application's module name, so it is set before the store exists. The
    // argument to Open does not change the path.
    m_app.m_name = c.module;
    CDllCfgStore store;
    ASSERT_TRUE(store.Open(L"ignored"));
    EXPECT_EQ(store.GetFilePath(), L"\\Program Files\\mVentora\\DLLCFG.XML");
    ASSERT_TRUE(store.SetString(L"Port", L"Name", c.module));
  }
  std::string file = m_dir.Read(InProgram(L"DLLCFG.XML"));
  for (auto& c : cases) EXPECT_NE(file.find(c.element), std::string::npos) << c.element << file;
  // Going back to the first module shows that the later writes to the same file left its element
  // intact.
  m_app.m_name = L"Tessar.dll";
  CDllCfgStore store;
  ASSERT_TRUE(store.Open(L""));
  EXPECT_EQ(store.GetString(L"Port", L"Name", L""), L"Tessar.dll");
}

}  // namespace
