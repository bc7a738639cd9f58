// Rules of the profile load and save: the version and template rule,
// conditional and legacy keys, and damaged files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/AppSettingsStore.h"
#include "config/items/NavBox.h"
#include "config/profile/ProfileHooks.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/settings/SettingsAppHost.h"
#include "core/settings/XmlProfileArchive.h"
#include "platform/os/fs/device_root.h"
#include "tests/config/support/profile_files.h"
#include "tests/config/support/settings_dump.h"
#include "tests/support/temp_device_root.h"

namespace {

// The device path and the host path below it must name the same file: the settings code uses the
// first, the file helpers of the fixture the second.
const wchar_t kProfileRulesTestProfile[] = L"\\My Documents\\pilot.xml";
const std::string kProfileRulesTestHostProfile = "My Documents/pilot.xml";

// Wraps sections in the CONFIG root that a profile needs. The body is inserted as it stands,
// without escaping, so callers pass finished markup.
std::string Xml(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<CONFIG>\n" + body + "</CONFIG>\n";
}
// The version is a key inside a section of the same name, hence the doubled tags. An empty version
// still writes both elements, which is a different case from having no section.
std::string Versioned(const std::string& version, const std::string& body) {
  return Xml("<VERSION><VERSION>" + version + "</VERSION></VERSION>\n" + body);
}

// Supplies the application name to the settings code. It is registered by pointer, so it has to
// live until TearDown clears that pointer.
class ProfileRulesTestAppHost : public ISettingsAppHost {
 public:
  std::wstring GetAppName() const override { return L"mVentora"; }
};

// Points several process-wide hooks at its own members: the application host, the settings store,
// the active units and the notice callback. Load and Save work on one profile file in the
// temporary device root, and the notices raised on the way are collected for the tests.
class ProfileRules : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    // The base class comes first, because the files made below go into the root it sets up.
    TempDeviceRoot::SetUp();
    MakeHostFile("My Documents/.keep", "");
    MakeHostFile("Program Files/mVentora/mventora.exe", "");
    plat::SetProgramFile(L"\\Program Files\\mVentora\\mventora.exe");
    SetSettingsAppHost(&m_app);
    ASSERT_TRUE(m_store.Open(L"ProfileRulesTest"));
    CSettings::SetAppStore(&m_store);
    m_units.SetMetricUnits();
    // Kept so that TearDown can put back the converter that was active before this test.
    m_saved = g_activeUnits;
    g_activeUnits = &m_units;
    // The callback captures nothing, so it reaches the list through the static Notices().
    SetProfileNotice([](const std::wstring& text) { Notices().push_back(text); });
    // The list is a function static and outlives each test; without the clear a test would count
    // the notices of an earlier one.
    Notices().clear();
  }
  // Takes the hooks back before the members they point to are destroyed. The store is detached
  // from CSettings before it is closed, so the settings never hold a closed one.
  void TearDown() override {
    SetProfileNotice(nullptr);
    g_activeUnits = m_saved;
    CSettings::SetAppStore(nullptr);
    m_store.Close();
    SetSettingsAppHost(nullptr);
    TempDeviceRoot::TearDown();
  }
  static std::vector<std::wstring>& Notices() {
    static std::vector<std::wstring> notices;
    return notices;
  }
  // Writes the content as the profile and loads it. If the archive cannot be opened, LoadProfile
  // is not reached; the settings are marked unreadable instead, which is what makes a later Save
  // leave the file alone. The archive is a fixture member, so a second Load reopens the one that
  // earlier settings objects still point to.
  CSettings::ProfileLoad Load(CSettings& s, const std::string& content) {
    MakeHostFile(kProfileRulesTestHostProfile, content);
    if (!m_archive.Open(kProfileRulesTestProfile)) {
      s.MarkProfileUnreadable(L"pilot.xml");
      return CSettings::ProfileLoad::kRefused;
    }
    s.profileArchive = &m_archive;
    uint8_t first = 1;
    return s.LoadProfile(first, L"pilot.xml");
  }
  // Saves over the file that Load wrote and returns what is on disk afterwards. The result of the
  // save is not checked, because a refused profile must not be written; the old content then comes
  // back.
  std::string Save(CSettings& s) {
    mvtest::SaveSettingsFile(s, kProfileRulesTestProfile);
    return ReadHostFile(kProfileRulesTestHostProfile);
  }
  ProfileRulesTestAppHost m_app;
  CAppSettingsStore m_store;
  CUnitConverter m_units;
  CUnitConverter* m_saved = nullptr;
  CXmlProfileArchive m_archive;
};

// A profile is read from version 2.0 on, or with any version or none if it is a template. The
// version counts as a number: as text "10.1" would sort before "2.0" and be refused. A delay of 8
// shows that the file was read, 5 is the default. A template also turns the automatic placing of
// nav boxes off on the first page.
TEST_F(ProfileRules, VersionAndTemplateRule) {
  const std::string page = "<SYSTEM><PAGETRANSITIONDELAY>8</PAGETRANSITIONDELAY>";
  const struct {
    const char* version;  // nullptr: no "Version" section
    bool isTemplate;
    bool read;
  } cases[] = {
      {"9.45.001", false, true}, {"2.0", false, true},   {"6.00.001", false, true}, {"10.1", false, true},
      {"1.9", false, false},     {"", false, false},     {nullptr, false, false},   {nullptr, true, true},
      {"1.9", true, true},
  };
  for (const auto& c : cases) {
    const std::string system = page + (c.isTemplate ? "<ISTEMPLATE>-1</ISTEMPLATE>" : "") + "</SYSTEM>\n";
    const std::string file = c.version ? Versioned(c.version, system) : Xml(system);
    CSettings s(true);
    const auto result = Load(s, file);
    const std::string what = std::string(c.version ? c.version : "(none)") + (c.isTemplate ? " template" : "");
    EXPECT_EQ(result == CSettings::ProfileLoad::kLoaded, c.read) << what;
    EXPECT_EQ(s.system.pageTransitionDelay, c.read ? 8 : 5) << what;
    EXPECT_EQ(s.GetPage(0).autoPlaceNavBoxes, c.isTemplate ? 0 : 1) << what;
    // The loading mark must be empty again after refused files too, not just after a complete
    // load.
    EXPECT_EQ(CSettings::GetMarkLoadingProfile(), L"") << what;
    EXPECT_EQ(s.IsProfileRefused(), !c.read) << what;
  }
}

TEST_F(ProfileRules, ARefusedProfileIsToldAndNeverOverwritten) {
  const std::string old = Versioned("1.5", "<SYSTEM><PAGE>1</PAGE></SYSTEM>\n");
  CSettings s(true);
  ASSERT_EQ(Load(s, old), CSettings::ProfileLoad::kRefused);
  // An assert, because the next line reads element 0. The notice has to contain the version that
  // was found.
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_NE(Notices()[0].find(L"1.5"), std::wstring::npos);
  EXPECT_EQ(Save(s), old);  // the exit save leaves the file as it was
}

TEST_F(ProfileRules, DamagedProfilesLoadWhatTheyCanAndLoseNothing) {
  const std::string good = Versioned("9.45.001", "<SYSTEM><PAGETRANSITIONDELAY>8</PAGETRANSITIONDELAY></SYSTEM>\n"
                                                 "<LOGER><PILOT>A. Pilot</PILOT></LOGER>\n");
  // Truncated in the middle: not XML any more; the file is kept as it is.
  const std::string truncated = good.substr(0, good.size() / 2);
  // Half of the text lacks its closing tags. Whichever way the load is refused, the file on disk
  // must stay byte for byte the same after the save.
  CSettings broken(true);
  EXPECT_EQ(Load(broken, truncated), CSettings::ProfileLoad::kRefused);
  EXPECT_EQ(Save(broken), truncated);
  EXPECT_FALSE(Notices().empty());
  // Wrong root: no version found, refused and kept.
  const std::string wrongRoot = "<?xml version=\"1.0\"?>\n<TASKS><VERSION><VERSION>9.45.001</VERSION></VERSION></TASKS>\n";
  CSettings other(true);
  EXPECT_EQ(Load(other, wrongRoot), CSettings::ProfileLoad::kRefused);
  EXPECT_EQ(Save(other), wrongRoot);
  // Bad values: those keys keep their values, the rest is read.
  CSettings values(true);
  ASSERT_EQ(Load(values, Versioned("9.45.001", "<SYSTEM><PAGETRANSITIONDELAY>eight</PAGETRANSITIONDELAY>"
                                               "<STATTIME>7200</STATTIME></SYSTEM>\n")),
            CSettings::ProfileLoad::kLoaded);
  EXPECT_EQ(values.system.pageTransitionDelay, 5);
  EXPECT_EQ(values.system.statTime, 7200);
}

TEST_F(ProfileRules, ConditionalAndLegacyKeys) {
  CSettings s(true);
  const std::string file = Versioned(
      "9.45.001",
      "<SYSTEM><PAGE>-2</PAGE><LUMAFILENOTAMS>-1</LUMAFILENOTAMS></SYSTEM>\n"
      "<SERIALREADER><LASTFIXRESETSEC>12</LASTFIXRESETSEC></SERIALREADER>\n"
      "<SIMREADER><LAT>0.785398</LAT></SIMREADER>\n"
      "<WARNINGS><ASWARNINGS dt:dt=\"bin.base64\" xmlns:dt=\"urn:schemas-microsoft-com:datatypes\">AAAAAAAAAAA=</ASWARNINGS></WARNINGS>\n"
      "<MAP1><MAPORIENTATION>9</MAPORIENTATION></MAP1>\n"
      "<MAPPAINT1><MAPELEMENTS>5</MAPELEMENTS></MAPPAINT1>\n"
      "<COMMAND><KBDMAP dt:dt=\"bin.base64\" xmlns:dt=\"urn:schemas-microsoft-com:datatypes\">AQACAAMABA==</KBDMAP></COMMAND>\n"
      "<LOGER><LOGSTOPMSGTIME>30</LOGSTOPMSGTIME><LOGSTOPTIME>20</LOGSTOPTIME></LOGER>\n");
  ASSERT_EQ(Load(s, file), CSettings::ProfileLoad::kLoaded);
  // The stored page -2 is not taken over; a loaded index is limited to the map pages, so the first
  // one is current.
  EXPECT_EQ(s.GetPageIndex(), 0);
  EXPECT_TRUE(s.system.lumafileNotams);
  EXPECT_TRUE(s.system.lumafileNotams2);  // an older file's one key serves both
  // The file holds seconds and the setting milliseconds: 12 x 1000.
  EXPECT_EQ(s.input.staleFixTimeout, 12000);
  EXPECT_NEAR(s.input.simLat, 0.785398, 1e-12);  // no unit: radians
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(s.warnings.asWarnings[i]) << i;
  EXPECT_TRUE(s.warnings.asWarnings[11]);  // beyond the stored 8 bytes: kept
  // The stored 9 does not come through; the page ends up with orientation 1.
  EXPECT_EQ(s.GetPage(0).mapOrientation, 1);
  EXPECT_EQ(s.GetPage(0).mapElements, 5);
  EXPECT_EQ(s.dialogs.kbdMap, (std::vector<uint16_t>{1, 2, 3}));  // 7 bytes: 3 words
  // The stored stop time of 20 lies below the message time of 30, and the load turns it into 40.
  EXPECT_EQ(s.logger.logStopTime, 40);
  EXPECT_EQ(s.GetPage(1).screenDist, 5000.0);  // no "Map2": defaults

  // The two switches now differ, which a single shared key could not express. The save must
  // therefore write each under its own key.
  s.system.lumafileNotams = false;
  // 800 ms beyond a whole second: the save writes 12 and the load gives 12000, so the fraction is
  // lost.
  s.input.staleFixTimeout = 12800;
  s.dialogs.alternateHwKey = -1;
  const std::string saved = Save(s);
  EXPECT_NE(saved.find("<LUMAFILENOTAMS>0</LUMAFILENOTAMS>"), std::string::npos);
  EXPECT_NE(saved.find("<LUMAFILENOTAMS2>-1</LUMAFILENOTAMS2>"), std::string::npos);
  EXPECT_NE(saved.find("<LASTFIXRESETSEC>12</LASTFIXRESETSEC>"), std::string::npos);
  // 5 was loaded and 18 is written, so the save does not hand back the count it read.
  EXPECT_NE(saved.find("<MAPELEMENTS>18</MAPELEMENTS>"), std::string::npos);
  // The unit is written along with the position. Without it the next load would take the number as
  // radians, as it did with the file above.
  EXPECT_NE(saved.find("<LALOUNIT>deg</LALOUNIT>"), std::string::npos);
  // -1 is expressed by leaving the key out, and a load without the key gives -1 again, as checked
  // below.
  EXPECT_EQ(saved.find("<ALTERNATEHWKEY>"), std::string::npos);
  EXPECT_EQ(saved.find("<ACRO>"), std::string::npos);
  CSettings back(true);
  ASSERT_EQ(Load(back, saved), CSettings::ProfileLoad::kLoaded);
  EXPECT_FALSE(back.system.lumafileNotams);
  EXPECT_TRUE(back.system.lumafileNotams2);  // both switches survive now
  EXPECT_EQ(back.input.staleFixTimeout, 12000);
  EXPECT_EQ(back.dialogs.alternateHwKey, -1);
}

// With neither key in the file the first switch is off and the second on. This differs from an
// older file that has only the first key, where its value is used for both.
TEST_F(ProfileRules, ProfileWithoutNotamKeysKeepsTheSecondSwitchOn) {
  CSettings s(true);
  ASSERT_EQ(Load(s, Versioned("9.45.001", "<SYSTEM><STATTIME>7200</STATTIME></SYSTEM>\n")),
            CSettings::ProfileLoad::kLoaded);
  EXPECT_FALSE(s.system.lumafileNotams);
  EXPECT_TRUE(s.system.lumafileNotams2);
}

// Changes one value in a device record, in a screen item and in a page style, then loads into
// fresh settings. A part that is not stored would come back with its default.
TEST_F(ProfileRules, RecordsAndItemsLoadWhatIsStored) {
  CSettings s(true);
  s.hardware.lx1600.ints[12] = 77;
  s.GetPage(0).FindSym(34)->rect = {1, 2, 3, 4};
  s.GetPage(1).snapColor.SetPenWidth(9);
  const std::string saved = Save(s);
  EXPECT_NE(saved.find("LX1600SETTING"), std::string::npos);
  CSettings back(true);
  ASSERT_EQ(Load(back, saved), CSettings::ProfileLoad::kLoaded);
  EXPECT_EQ(back.hardware.lx1600.ints[12], 77);
  EXPECT_EQ(back.GetPage(0).FindSym(34)->rect.right, 3);
  EXPECT_EQ(back.GetPage(1).snapColor.GetPenWidth(), 9);
}

}  // namespace
