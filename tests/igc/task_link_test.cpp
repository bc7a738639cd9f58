// The declared task of a real IGC file read into a task.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "config/settings/Settings.h"
#include "core/geo/Geodesy.h"
#include "core/text/DayNumber.h"
#include "igc/FlightInfo.h"
#include "igc/IgcFlight.h"
#include "igc/TaskIgcLink.h"
#include "tests/support/temp_device_root.h"
#include "waypoints/taskpoint/DefaultZones.h"
#include "waypoints/tasks/NamedTask.h"

namespace {

class IgcTaskLinkTest : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    info.Unlock(ITF_LOCK_EXCLUSIVE);
    flight.Unlock(ITF_LOCK_EXCLUSIVE);
    m_saved = g_settings;
    g_settings = &m_settings;
    SetDefaultZoneSource(&SettingsDefaultZone);
    SetDistCalcMethod(geo::kDistMethodEllipsoid);
  }
  void TearDown() override {
    SetDistCalcMethod(0);
    SetDefaultZoneSource(nullptr);
    g_settings = m_saved;
    TempDeviceRoot::TearDown();
  }

  CSettings m_settings{false};
  CSettings* m_saved = nullptr;
  CNamedTask task;
  CTaskIgcLink link{task};
  CFlightInfo info;
  CIgcFlight flight{&info, &link};
};

TEST_F(IgcTaskLinkTest, DeclaredTriangleOfARealFlight) {
  std::ifstream in(mvtest::TestDataDir() + "/igc/0asljd01.igc", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  ASSERT_FALSE(bytes.str().empty());
  MakeHostFile("f.igc", bytes.str());
  int reserved = 0;
  ASSERT_EQ(flight.ReadTaskFromFile(L"\\f.igc", reserved), 1);
  ASSERT_EQ(task.GetCount(), 4) << "start, two turn points, finish";
  CTaskRunPoint* second = task.GetPoint(1, ITF_LOCK_NONE);
  EXPECT_EQ(second->name, L"YERONG CREEK");
  second->Release();
  EXPECT_DOUBLE_EQ(task.declarationTime, MakeDate(2010, 10, 28) + MakeTime(1, 14, 58, 0));
  EXPECT_DOUBLE_EQ(task.flightDate, MakeDate(2010, 10, 28));
  // WGS-84 geodesics: legs of 30.6 %, 40.2 % and 29.3 % of 301 km.
  EXPECT_NEAR(task.taskDistance, 301236.691, 1.0);
  EXPECT_TRUE(task.isFai);
  EXPECT_EQ(task.typeText.substr(task.typeText.find(L'-') + 1), L"FAItr.");
}

}  // namespace
