// The wizard's settings file: defaults, lists, and values an older
// installation left in the registry.
#include <gtest/gtest.h>

#include "core/settings/RegistryStore.h"
#include "core/settings/SettingsAppHost.h"
#include "platform/os/fs/device_root.h"
#include "tests/support/temp_device_root.h"
#include "wizard/settings/WizardSettings.h"
#include "wizard/settings/WizardSettingsStore.h"
#include "wizard/settings/WizardUnits.h"
#include "wizard/settings/WizardZones.h"
#include "waypoints/taskpoint/TaskPointBase.h"
#include "waypoints/zone/OzTrack.h"
#include "core/geo/UnitConverter.h"

namespace mvtest {
namespace {

// Answers the settings code's request for an application name with a fixed one, so the tests need
// no running application.
class CFetchwingName : public ISettingsAppHost {
 public:
  std::wstring GetAppName() const override { return L"fetchwing"; }
};

// Each test runs against its own temporary device root. The program file and the settings host are
// set for the whole process, so the fixture puts them in place for one test and takes them back
// after it.
class WizardSettings : public TempDeviceRoot {
 protected:
  // The base class comes first, because the temporary root has to be there before the host files
  // are made in it.
  void SetUp() override {
    TempDeviceRoot::SetUp();
    m_saved = plat::GetProgramFile();
    plat::SetProgramFile(L"\\Program Files\\mVentora\\fetchwing");
    SetSettingsAppHost(&m_name);
    // The two .keep files exist only to create their folders. No Flights folder is made under
    // Program Files, which is what the first test starts from.
    MakeHostFile("My Documents/.keep", "");
    MakeHostFile("Program Files/mVentora/.keep", "");
  }
  // Undoes SetUp in reverse order. The host pointer is cleared while m_name still lives, since the
  // member goes away with the fixture.
  void TearDown() override {
    SetSettingsAppHost(nullptr);
    plat::SetProgramFile(m_saved);
    TempDeviceRoot::TearDown();
  }
  CFetchwingName m_name;
  // Opens a new store for each call, so the values returned come from what is stored and not from
  // an object a test filled. The check is EXPECT_TRUE because the ASSERT macros can be used only
  // in functions returning void.
  CWizardSettings Loaded() {
    CWizardSettingsStore store;
    EXPECT_TRUE(store.Open(L"Skarvel"));
    CWizardSettings settings;
    settings.Load(store);
    return settings;
  }
  std::wstring m_saved;
};

TEST_F(WizardSettings, AMissingFileGivesTheDefaults) {
  const CWizardSettings s = Loaded();
  EXPECT_EQ(s.actions, 1026);
  EXPECT_EQ(s.sort, -1);
  EXPECT_TRUE(s.secure);
  EXPECT_EQ(s.folders, std::vector<std::wstring>{L"\\My Documents\\Flights"});
  EXPECT_EQ(s.fileDecl, L"\\My Documents\\Default.dcl");
  // Once this folder exists a second load prefers it to the one in My Documents. This default ends
  // with a backslash and the other does not.
  MakeHostFile("Program Files/Flights/.keep", "");
  EXPECT_EQ(Loaded().folders, std::vector<std::wstring>{L"\\Program Files\\Flights\\"});
}

TEST_F(WizardSettings, SavedValuesComeBackAndLongListsAreCut) {
  {
    CWizardSettingsStore store;
    ASSERT_TRUE(store.Open(L"Skarvel"));
    CWizardSettings s;
    s.defaultDevice = L"Colibri,LX20";
    // Bit 9 is 512, which differs from the default 1026, so a value that failed to reach the file
    // would show in the check below.
    s.actions = 1 << 9;
    s.delAll = true;
    s.pilot = L"Jane Roe";
    s.listWidths = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    // Writes \F0 to \F11, twelve folders. Ten come back, so the last one left is \F9, while the
    // twenty widths above all survive.
    for (int i = 0; i < 12; ++i) s.folders.push_back(L"\\F" + std::to_wstring(i));
    s.Save(store);
    ASSERT_TRUE(store.Close());
  }
  EXPECT_NE(ReadHostFile("Program Files/mVentora/FWCGLOB.XML").find("FETCHWING"), std::string::npos);
  const CWizardSettings s = Loaded();
  EXPECT_EQ(s.defaultDevice, L"Colibri,LX20");
  EXPECT_EQ(s.actions, 1 << 9);
  EXPECT_TRUE(s.delAll);
  EXPECT_EQ(s.pilot, L"Jane Roe");
  EXPECT_EQ(s.listWidths.size(), 20u);
  // An ASSERT, since the next line indexes element 9 and must not run on a shorter list.
  ASSERT_EQ(s.folders.size(), 10u);
  EXPECT_EQ(s.folders[9], L"\\F9");
}

TEST_F(WizardSettings, ValuesOfAnOlderInstallationAreTakenOverOnce) {
  {
    // Plants the old values in the registry before any settings are loaded; the first Loaded()
    // call is then the one that takes them over.
    CRegistryStore registry;
    ASSERT_TRUE(registry.Open(L"Skarvel"));
    ASSERT_TRUE(registry.SetString(L"PageOne", L"DefaultDevice", L"Colibri"));
    ASSERT_TRUE(registry.SetInt(L"Flights", L"Sort", 3));
  }
  EXPECT_EQ(Loaded().defaultDevice, L"Colibri");
  CRegistryStore registry;
  ASSERT_TRUE(registry.Open(L"Skarvel"));
  // The fallback coming back proves that the value was removed, so a later load cannot take it
  // over again.
  EXPECT_EQ(registry.GetString(L"PageOne", L"DefaultDevice", L"gone"), L"gone");
  EXPECT_EQ(registry.GetInt(L"Flights", L"Sort", 99), 99);
}

// The units object's names go to the file and come back; miles written the
// old way ("ml") are read as "mi".
TEST_F(WizardSettings, TheUnitNamesComeBackAndOldMilesAreRead) {
  {
    CWizardSettingsStore store;
    ASSERT_TRUE(store.Open(L"Skarvel"));
    CUnitConverter units;
    units.SetImperialUnits();
    units.SetCoordMask(L"DDdddd");
    units.UpdateFactors();
    SaveWizardUnits(store, units);
    ASSERT_TRUE(store.Close());
  }
  CUnitConverter imperial;
  imperial.SetImperialUnits();
  {
    CWizardSettingsStore store;
    ASSERT_TRUE(store.Open(L"Skarvel"));
    CUnitConverter back;
    // Starts from metric names, so the imperial names expected below can have come only from the
    // file.
    back.SetMetricUnits();
    LoadWizardUnits(store, back);
    for (EQuantity q : {EQuantity::Distance, EQuantity::Altitude, EQuantity::Speed, EQuantity::XcSpeed,
                        EQuantity::VertSpeed, EQuantity::Pressure, EQuantity::Load})
      EXPECT_EQ(back.Quantity(q).unitName, imperial.Quantity(q).unitName) << static_cast<int>(q);
    EXPECT_EQ(back.GetCoordStyle(), 2) << "DDdddd";
    // Overwrites the distance name in the open store and loads again through the same store, with
    // no closing in between.
    store.SetString(L"Units", L"Distance", L"ml");
    back.SetMetricUnits();
    LoadWizardUnits(store, back);
    EXPECT_EQ(back.Quantity(EQuantity::Distance).unitName, L"mi");
    // A mile is 1609.344 m.
    EXPECT_NEAR(back.Quantity(EQuantity::Distance).factor * 1609.344, 1.0, 1e-6);
  }
}

// The zones' defaults, a changed zone kept over a save, and the speed
// section's zones keeping their speed styles whatever the file says.
TEST_F(WizardSettings, TheDefaultZonesComeBackAndServeTheirPointTypes) {
  // Radians in a degree. Zone angles are held in radians, so the 45 degrees checked below are
  // about 0.7854.
  constexpr double kDegree = 3.14159265358979323846 / 180.0;
  {
    CWizardSettingsStore store;
    ASSERT_TRUE(store.Open(L"Skarvel"));
    LoadWizardZones(store);
    EXPECT_EQ(WizardZone(kWizOzStart).style, 2);
    EXPECT_EQ(WizardZone(kWizOzFinish).style, 3);
    EXPECT_EQ(WizardZone(kWizOzPoint).r1, 3000);
    EXPECT_NEAR(WizardZone(kWizOzPoint).a1, 45 * kDegree, 1e-9);
    EXPECT_EQ(WizardZone(kWizOzSpeedStart).r1, 400);
    // WizardZone hands out the shared zone itself, so these assignments change what
    // SaveWizardZones writes.
    WizardZone(kWizOzPoint).r1 = 500;
    WizardZone(kWizOzSpeedFinish).speedStyle = 1;
    SaveWizardZones(store);
    ASSERT_TRUE(store.Close());
  }
  // Puts the zone in memory back to its default; the 500 expected after loading must then come
  // from the file.
  WizardZone(kWizOzPoint).r1 = 3000;
  CWizardSettingsStore store;
  ASSERT_TRUE(store.Open(L"Skarvel"));
  LoadWizardZones(store);
  EXPECT_EQ(WizardZone(kWizOzPoint).r1, 500);
  // The file was saved with speed style 1 for this zone, yet loading gives 2.
  EXPECT_EQ(WizardZone(kWizOzSpeedFinish).speedStyle, 2);
  EXPECT_EQ(WizardZone(kWizOzSpeedStart).speedStyle, 0);
  COzTrack zone;
  // A turn point is served by the kWizOzPoint zone, seen by its changed radius of 500, and a start
  // by kWizOzStart. A type that is not set has no zone and gives false.
  ASSERT_TRUE(WizardDefaultZone(kTaskPointTurn, zone));
  EXPECT_EQ(zone.r1, 500);
  ASSERT_TRUE(WizardDefaultZone(kTaskPointStart, zone));
  EXPECT_EQ(zone.style, 2);
  EXPECT_FALSE(WizardDefaultZone(kTaskPointNotSet, zone));
  WizardZone(kWizOzPoint).r1 = 3000;  // the program-wide zone as it was
}

TEST(WizardSettingsPorts, FastListsEveryNumberSlowOnlyThosePresent) {
  CWizardSettings s;
  s.enumPortsLast = 3;
  // The callback denies every port and three names still come, because the fast listing, which is
  // the default, does not go by its answer.
  s.EnumPorts([](const std::wstring&) { return false; });
  EXPECT_EQ(s.ports, (std::vector<std::wstring>{L"COM1:", L"COM2:", L"COM3:"}));
  s.enumPortsFast = false;
  s.EnumPorts([](const std::wstring& name) { return name == L"COM2:"; });
  EXPECT_EQ(s.ports, std::vector<std::wstring>{L"COM2:"});
  // From a damaged settings file: no more names than ports can have.
  s.enumPortsFast = true;
  s.enumPortsLast = 2000000000;
  s.EnumPorts([](const std::wstring&) { return false; });
  ASSERT_EQ(s.ports.size(), 255u);
  EXPECT_EQ(s.ports.back(), L"COM255:");
  // A negative last number gives an empty list, and the 255 names of the previous call are gone
  // too, so each call starts the list anew.
  s.enumPortsLast = -5;
  s.EnumPorts([](const std::wstring&) { return false; });
  EXPECT_TRUE(s.ports.empty());
}

TEST(WizardSettingsFolders, AFolderMovesToTheFront) {
  CWizardSettings s;
  s.folders = {L"\\A", L"\\B", L"\\C"};
  // The match ignores case: "\b" replaces "\B" and keeps its new spelling, while the other folders
  // stay in order. The empty name after it changes nothing.
  s.PushFolder(L"\\b");
  s.PushFolder(L"");
  EXPECT_EQ(s.folders, (std::vector<std::wstring>{L"\\b", L"\\A", L"\\C"}));
}

}  // namespace
}  // namespace mvtest
