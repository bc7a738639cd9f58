// The declared task of a real IGC file read into a task.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "config/settings/Settings.h"
#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "core/text/DayNumber.h"
#include "igc/FlightInfo.h"
#include "igc/IgcFlight.h"
#include "igc/NamedTaskDeclaration.h"
#include "igc/TaskIgcLink.h"
#include "tests/support/temp_device_root.h"
#include "waypoints/taskpoint/DefaultZones.h"
#include "waypoints/tasks/NamedTask.h"

namespace {

// Connects a flight to a named task through the link, so that reading IGC data fills the task.
// Settings, default zone source and distance method are global: SetUp replaces them and TearDown
// puts the settings pointer back and resets the other two, so later tests don't see this fixture's
// values.
class IgcTaskLinkTest : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    info.Unlock(ITF_LOCK_EXCLUSIVE);
    flight.Unlock(ITF_LOCK_EXCLUSIVE);
    m_saved = g_settings;
    g_settings = &m_settings;
    SetDefaultZoneSource(&SettingsDefaultZone);
    // The expected distance below is a geodesic on the ellipsoid, so it depends on this method.
    SetDistCalcMethod(geo::kDistMethodEllipsoid);
  }
  void TearDown() override {
    SetDistCalcMethod(0);
    SetDefaultZoneSource(nullptr);
    // The pointer must leave m_settings before the fixture, and that member with it, is destroyed.
    g_settings = m_saved;
    TempDeviceRoot::TearDown();
  }

  CSettings m_settings{false};
  CSettings* m_saved = nullptr;
  CNamedTask task;
  // Declaration order matters: the link refers to the task, and the flight below takes the
  // addresses of the info and the link, so each is built before its user and destroyed after it.
  CTaskIgcLink link{task};
  CFlightInfo info;
  CIgcFlight flight{&info, &link};
};

TEST_F(IgcTaskLinkTest, DeclaredTriangleOfARealFlight) {
  std::ifstream in(mvtest::TestDataDir() + "/igc/0asljd01.igc", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  // A file that cannot be opened yields an empty stream, so this stops the test before the reader
  // runs on nothing.
  ASSERT_FALSE(bytes.str().empty());
  MakeHostFile("f.igc", bytes.str());
  int reserved = 0;
  ASSERT_EQ(flight.ReadTaskFromFile(L"\\f.igc", reserved), 1);
  ASSERT_EQ(task.GetCount(), 4) << "start, two turn points, finish";
  CTaskRunPoint* second = task.GetPoint(1, ITF_LOCK_NONE);
  EXPECT_EQ(second->name, L"YERONG CREEK");
  // Each GetPoint here is paired with a Release once the point has been read.
  second->Release();
  EXPECT_DOUBLE_EQ(task.declarationTime, MakeDate(2010, 10, 28) + MakeTime(1, 14, 58, 0));
  EXPECT_DOUBLE_EQ(task.flightDate, MakeDate(2010, 10, 28));
  // WGS-84 geodesics: legs of 30.6 %, 40.2 % and 29.3 % of 301 km.
  EXPECT_NEAR(task.taskDistance, 301236.691, 1.0);
  // The shortest leg, 29.3 %, is above the 28 % that an FAI triangle of this size needs.
  EXPECT_TRUE(task.isFai);
  // Only the text after the first hyphen is compared; without a hyphen, npos + 1 wraps to 0 and
  // the whole text is.
  EXPECT_EQ(task.typeText.substr(task.typeText.find(L'-') + 1), L"FAItr.");
}

// The declaration the wizard and the device dialog send: every inner point's
// zone (with its centre), keyed from -1 for the start; read back, each zone
// lands on its own point, a point's own radius included.
TEST_F(IgcTaskLinkTest, ASentDeclarationCarriesEveryZoneOntoItsOwnPoint) {
  std::ifstream in(mvtest::TestDataDir() + "/igc/0asljd01.igc", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  MakeHostFile("f.igc", bytes.str());
  int reserved = 0;
  ASSERT_EQ(flight.ReadTaskFromFile(L"\\f.igc", reserved), 1);
  ASSERT_EQ(task.GetCount(), 4);
  CTaskRunPoint* own = task.GetPoint(1, ITF_LOCK_NONE);
  // A radius given to this point alone makes a zone that lands on a neighbour visible. Point 1 is
  // keyed OZ=0, and 1234 m is expected as 1.234km.
  own->zone.r1 = 1234;
  own->zone.defaultZone = 0;
  own->Release();
  CUnitConverter units;
  CFlightInfo pilot;
  pilot.Unlock(ITF_LOCK_EXCLUSIVE);
  const std::wstring text = BuildDriverDeclaration(pilot, task, units);
  // The leading line break requires every key to begin a line; four points give the keys -1 to 2.
  for (const wchar_t* key : {L"\r\nOZ=-1,", L"\r\nOZ=0,", L"\r\nOZ=1,", L"\r\nOZ=2,"})
    EXPECT_NE(text.find(key), std::wstring::npos) << key;
  EXPECT_NE(text.find(L"OZ=0,Style=1,R1=1.234km"), std::wstring::npos);
  EXPECT_NE(text.find(L",Lat="), std::wstring::npos) << "zone centres";

  // The text is read into a second, empty task, so nothing in it can come from the task that was
  // sent.
  CNamedTask back;
  CTaskIgcLink backLink{back};
  CFlightInfo backInfo;
  CIgcFlight backFlight{&backInfo, &backLink};
  backInfo.Unlock(ITF_LOCK_EXCLUSIVE);
  backFlight.Unlock(ITF_LOCK_EXCLUSIVE);
  // Each wide character is narrowed to one char, which leaves ASCII text unchanged.
  std::string narrow(text.begin(), text.end());
  backFlight.ReadFromBuffer(narrow.data(), narrow.size());
  ASSERT_EQ(back.GetCount(), 4);
  for (int32_t i = 0; i < 4; ++i) {
    CTaskRunPoint* sent = task.GetPoint(i, ITF_LOCK_NONE);
    CTaskRunPoint* read = back.GetPoint(i, ITF_LOCK_NONE);
    EXPECT_EQ(read->zone.r1, sent->zone.r1) << i;
    EXPECT_EQ(read->zone.style, sent->zone.style) << i;
    sent->Release();
    read->Release();
  }
}

}  // namespace
