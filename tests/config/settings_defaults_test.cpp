/*
 * Checks what a newly built CSettings holds, what building it does to global state, and how its
 * static flags and the recovery archive follow live values. The golden test turns an object into
 * text lines with DumpSettings and compares them with a stored file; the other tests check single
 * values or pairs of objects. The fixtures clear the global pointers after each test, since these
 * would otherwise carry over into the next one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/AppSettingsStore.h"
#include "config/settings/ScreenOrientationOption.h"
#include "config/settings/Settings.h"
#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "core/io/StateArchive.h"
#include "core/style/ScreenScale.h"
#include "core/style/ShellPresence.h"
#include "core/settings/SettingsAppHost.h"
#include "platform/os/fs/device_root.h"
#include "tests/config/support/settings_dump.h"
#include "tests/support/temp_device_root.h"
#include "tests/support/test_paths.h"

namespace {

const std::string kGolden = "/config/default_settings.txt";

// A file that cannot be opened gives an empty list rather than an error, which the golden test's
// ASSERT_FALSE turns into a failure naming the path.
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Compares every default with the stored dump. After an intended change of a
// default, run once with MV_UPDATE_GOLDEN=1 and review the file's diff.
TEST(SettingsDefaults, EveryDefaultMatchesTheGoldenDump) {
  CUnitConverter units;  // navboxes show the units before the first value
  units.SetMetricUnits();
  CUnitConverter* const saved = g_activeUnits;
  g_activeUnits = &units;
  CSettings settings(true);
  // Put back at once, because units is a local and a global left pointing at it would dangle after
  // the test.
  g_activeUnits = saved;
  const std::vector<std::string> dump = mvtest::DumpSettings(settings);
  const std::string path = mvtest::FixturesDir() + kGolden;
  // The stream closes at the end of this block, so the text is written out before ReadLines opens
  // the file. An update run therefore compares the dump with what it has just written.
  if (std::getenv("MV_UPDATE_GOLDEN")) {
    std::ofstream out(path);
    for (const std::string& line : dump) out << line << "\n";
  }
  const std::vector<std::string> golden = ReadLines(path);
  ASSERT_FALSE(golden.empty()) << path;
  EXPECT_EQ(dump.size(), golden.size());
  EXPECT_TRUE(dump == golden) << mvtest::DiffLines(golden, dump);
}

TEST(SettingsDefaults, TheCopyEqualsTheMainInstanceButLeavesTheGlobalsAlone) {
  // Neither value is the default (60 and 0), so a constructor that wrote the globals would be
  // noticed. The copy must be built before the main object, which resets both.
  SetSpeakerVolumeSetting(-16384);
  SetDistCalcMethod(1);
  CSettings copy(false);
  EXPECT_EQ(GetSpeakerVolumeSetting(), -16384);
  EXPECT_EQ(GetDistCalcMethod(), 1);
  CSettings main(true);
  EXPECT_EQ(GetSpeakerVolumeSetting(), 60);
  EXPECT_EQ(GetDistCalcMethod(), 0);
  EXPECT_TRUE(mvtest::DumpSettings(copy) == mvtest::DumpSettings(main))
      << mvtest::DiffLines(mvtest::DumpSettings(main), mvtest::DumpSettings(copy));
  // The dump has no line for IsMain(), so equal dumps still leave this difference to check.
  EXPECT_FALSE(main.IsMain() == copy.IsMain());
}

TEST(SettingsDefaults, InvariantsOfAFreshObject) {
  CSettings settings(true);
  EXPECT_EQ(settings.system.sounds.size(), 54u);
  for (const std::wstring& sound : settings.system.sounds) EXPECT_TRUE(sound.empty());
  EXPECT_EQ(settings.system.reader, 0);
  EXPECT_EQ(settings.system.speakerVolume, -16384);  // the live volume is the global
  EXPECT_EQ(settings.input.staleFixTimeout, 10000);
  // Two pages that never move.
  EXPECT_NE(&settings.GetPage(0), &settings.GetPage(1));
  EXPECT_EQ(settings.GetPage(0).screenDist, 35000.0);
  EXPECT_EQ(settings.GetPage(1).screenDist, 5000.0);
}

TEST(SettingsDefaults, DefaultFontWithoutTheShellIsFourteenScaledPixels) {
  ASSERT_FALSE(IsShellLoaded());
  CSettings settings(false);
  plat::LOGFONTW font;
  settings.defaultFont.GetLogFont(&font);
  const double scale = std::fmin(GetScreenScaleX(), GetScreenScaleY());
  // With scales of 1.5 and 2 the smaller one counts: 14 * 1.5 gives 21.
  EXPECT_EQ(font.lfHeight, static_cast<int32_t>(std::round(14 * scale)));
  EXPECT_EQ(settings.defaultFont.GetColor(), 0u);
  // Derived fonts scale from it: the large statistics font is 1.5 times.
  plat::LOGFONTW large;
  settings.fonts[kFontStatLarge].GetLogFont(&large);
  // Works from the already rounded height: 21 * 1.5 is 31.5, which std::round takes to 32.
  EXPECT_EQ(large.lfHeight, static_cast<int32_t>(std::round(font.lfHeight * 1.5)));
  plat::LOGFONTW zoom;
  settings.fonts[kFontToolZoom].GetLogFont(&zoom);
  EXPECT_EQ(zoom.lfWeight, 700);
}

class SettingsDefaultsTestAppHost : public ISettingsAppHost {
 public:
  std::wstring GetAppName() const override { return L"mVentora"; }
};

class SettingsFlags : public mvtest::TempDeviceRoot {
 protected:
  // The temporary root comes first because the program file is created inside it, and the store is
  // opened before CSettings gets its address.
  void SetUp() override {
    TempDeviceRoot::SetUp();
    MakeHostFile("Program Files/mVentora/mventora.exe", "");
    plat::SetProgramFile(L"\\Program Files\\mVentora\\mventora.exe");
    SetSettingsAppHost(&m_app);
    ASSERT_TRUE(m_store.Open(L"SettingsFlagsTest"));
    CSettings::SetAppStore(&m_store);
  }
  // Detaches the store from CSettings before closing it, as the store is a member that dies with
  // the fixture.
  void TearDown() override {
    CSettings::SetAppStore(nullptr);
    m_store.Close();
    SetSettingsAppHost(nullptr);
    TempDeviceRoot::TearDown();
  }
  SettingsDefaultsTestAppHost m_app;
  CAppSettingsStore m_store;
};

TEST_F(SettingsFlags, ReadersAndWritersGoThroughTheStore) {
  EXPECT_EQ(CSettings::GetAutoOffEnabled(), 0);
  EXPECT_EQ(CSettings::GetExitPowerState(), 0);
  EXPECT_EQ(CSettings::GetOpeningPortProfile(), L"");
  // Written through the store and read through CSettings; the orientation and port profile below
  // go the other way.
  m_store.SetInt(L"Flags", L"AutoOffEnabled", 1);
  m_store.SetInt(L"Flags", L"ExitPowerState", 3);
  EXPECT_EQ(CSettings::GetAutoOffEnabled(), 1);
  EXPECT_EQ(CSettings::GetExitPowerState(), 3);
  EXPECT_EQ(GetScreenOrientationOption(), -1);
  EXPECT_TRUE(SetScreenOrientationOption(2));
  EXPECT_EQ(m_store.GetInt(L"GlobalUI", L"ScreenOrientation", -1), 2);
  EXPECT_EQ(GetScreenOrientationOption(), 2);
  EXPECT_TRUE(CSettings::SetOpeningPortProfile(L"Club.xml"));
  EXPECT_EQ(m_store.GetOpeningPortProfile(), L"Club.xml");
  EXPECT_TRUE(CSettings::SetRecoverFlag(CAppSettingsStore::kFlightInProgress));
  EXPECT_EQ(CSettings::GetRecoverFlag(), 1);
  EXPECT_TRUE(CSettings::SetLogerFile(L"\\Flights\\a.igc", 2));
  std::wstring file;
  int32_t ext = 0;
  CSettings::GetLogerFile(file, ext);
  EXPECT_EQ(file, L"\\Flights\\a.igc");
  EXPECT_EQ(ext, 2);
  CSettings::SetAppStore(nullptr);
  EXPECT_FALSE(CSettings::SetRecoverFlag(0));  // no store: nothing written, said so
  EXPECT_EQ(CSettings::GetRecoverFlag(), 0);
}

// Deletes the globals in TearDown, so they go even when a failed ASSERT leaves the test early.
class GlobalSettings : public mvtest::TempDeviceRoot {
 protected:
  void TearDown() override {
    DeleteGlobalSettings();
    TempDeviceRoot::TearDown();
  }
};

TEST_F(GlobalSettings, RecoverySavesFollowTheRecoveryInterval) {
  MakeHostFile("Rcv/.keep", "");
  CreateGlobalSettings();
  ASSERT_NE(g_settings, nullptr);
  ASSERT_NE(g_defaultSettings, nullptr);
  CStateArchive archive(L"\\Rcv\\test.rcv");
  archive.Open(CStateArchive::kWrite);
  archive.WriteInt(1);
  ASSERT_EQ(archive.Save(true, false), 1);
  const std::string first = ReadHostFile("Rcv/test.rcv");
  archive.WriteInt(2);
  archive.Save(false, false);  // within the 60 s default: skipped
  EXPECT_EQ(ReadHostFile("Rcv/test.rcv"), first);
  // With an interval of 0 the next save is due at once, and the file grows.
  g_settings->system.recoveryInterval = 0;
  archive.Save(false, false);
  EXPECT_GT(ReadHostFile("Rcv/test.rcv").size(), first.size());
}

TEST_F(GlobalSettings, EveryPolarWeighsTheCrewOfTheLiveSettings) {
  CreateGlobalSettings();
  g_settings->polar.pilotWeight = 95;
  g_settings->polar.copilotWeight = 70;
  // Stands apart from g_settings, yet its crew mass is 95 + 70 = 165 because the weights come from
  // the live settings.
  CGliderPolar dialogCopy;
  EXPECT_EQ(dialogCopy.GetCrewMass(), 165);
  EXPECT_EQ(g_defaultSettings->GetCrewWeight(), 165);
}

}  // namespace
