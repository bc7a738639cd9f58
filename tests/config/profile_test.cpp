/*
 * Saves settings to a profile file, loads that file into a fresh object and checks that nothing
 * changes on the way. The first test compares dumps of default settings, the second compares file
 * bytes for a rich fixture against a stored normal form and then against a second save. The
 * fixture redirects both global unit converters to metric ones for the time of a test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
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
#include "tests/support/test_paths.h"

namespace {

// Names the same file as the host path below, as seen by the settings code.
const wchar_t kProfileTestProfile[] = L"\\My Documents\\pilot.xml";
const std::string kProfileTestHostProfile = "My Documents/pilot.xml";

// Binary mode keeps the line ends, so contents can be compared byte for byte. A file that cannot
// be opened gives an empty string and no error; callers have to check for that.
std::string ProfileTestReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ProfileTest : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    MakeHostFile("My Documents/.keep", "");
    m_units.SetMetricUnits();
    m_defaults.SetMetricUnits();
    m_savedUnits = g_activeUnits;
    m_savedDefaults = g_defaultsUnits;
    // Both converters are replaced, the active one and the one for defaults, so that values and
    // defaults do not depend on units set elsewhere.
    g_activeUnits = &m_units;
    g_defaultsUnits = &m_defaults;
  }
  // The globals go back before the members they point to are destroyed.
  void TearDown() override {
    g_activeUnits = m_savedUnits;
    g_defaultsUnits = m_savedDefaults;
    TempDeviceRoot::TearDown();
  }
  // Loads the file into a fresh main settings object.
  CSettings::ProfileLoad Load(CSettings& s, CXmlProfileArchive& archive, const std::string& content) {
    MakeHostFile(kProfileTestHostProfile, content);
    EXPECT_TRUE(archive.Open(kProfileTestProfile));
    // The settings keep a pointer to the caller's archive, not a copy of it.
    s.profileArchive = &archive;
    uint8_t first = 1;
    return s.LoadProfile(first, L"pilot.xml");
  }
  std::string Save(CSettings& s) {
    EXPECT_TRUE(mvtest::SaveSettingsFile(s, kProfileTestProfile));
    return ReadHostFile(kProfileTestHostProfile);
  }
  CUnitConverter m_units, m_defaults;
  CUnitConverter* m_savedUnits = nullptr;
  CUnitConverter* m_savedDefaults = nullptr;
};

std::string Fixture(const std::string& name) { return ProfileTestReadFile(mvtest::FixturesDir() + "/config/" + name); }

TEST_F(ProfileTest, DefaultsSurviveASaveAndALoad) {
  CSettings saved(true);
  const std::string file = Save(saved);
  CSettings loaded(true);
  CXmlProfileArchive archive;
  ASSERT_EQ(Load(loaded, archive, file), CSettings::ProfileLoad::kLoaded);
  // The dumps are compared inside EXPECT_TRUE, so a failure prints just the differing lines and
  // not two whole dumps.
  EXPECT_TRUE(mvtest::DumpSettings(loaded) == mvtest::DumpSettings(saved))
      << mvtest::DiffLines(mvtest::DumpSettings(saved), mvtest::DumpSettings(loaded));
  // Settings at their defaults leave these keys out of the file, and the load above still has to
  // restore the same values without them.
  for (const char* absent : {"<ISTEMPLATE>", "<SUBVERSION>", "<POLAR>", "<PERMANENTON>", "<DBLCLICKX>", "<DLGFONT>",
                             "<DLGFONTSIZE>", "<ACRO>", "<ALTERNATEHWKEY>"}) {
    EXPECT_EQ(file.find(absent), std::string::npos) << absent;
  }
  // The blank after MAPSYM034 makes the search match an element that carries attributes.
  for (const char* present : {"<READER>", "<GROUNDTYPE>", "<LUMAFILENOTAMS>", "<LUMAFILENOTAMS2>", "<MAPSYM034 "}) {
    EXPECT_NE(file.find(present), std::string::npos) << present;
  }
}

// A rich profile (every section, arrays, partial pens, legacy keys) loads and
// saves to its normal form; the normal form saves back to the same bytes.
TEST_F(ProfileTest, RichProfileRoundTripsToItsNormalForm) {
  const std::string rich = Fixture("rich_profile.xml");
  // A fixture that is missing reads as an empty string, so this stops the test with a clear cause.
  ASSERT_FALSE(rich.empty());
  CSettings settings(true);
  CXmlProfileArchive archive;
  ASSERT_EQ(Load(settings, archive, rich), CSettings::ProfileLoad::kLoaded);
  const std::string normal = Save(settings);
  const std::string golden = mvtest::FixturesDir() + "/config/rich_profile_normal.xml";
  // With the variable set, the golden file is rewritten before the comparison below, which then
  // passes trivially; the second round trip is still a real check in that run. The temporary
  // stream closes at the end of the statement, so the file is complete when it is read.
  if (std::getenv("MV_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << normal;
  EXPECT_EQ(normal, ProfileTestReadFile(golden));
  CSettings again(true);
  CXmlProfileArchive second;
  ASSERT_EQ(Load(again, second, normal), CSettings::ProfileLoad::kLoaded);
  EXPECT_EQ(Save(again), normal);
}

}  // namespace
