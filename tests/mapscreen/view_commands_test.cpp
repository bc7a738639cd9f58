// The map view's own commands: the nearest-waypoint stepping through the
// program's waypoints (nearest first, then none), the switch to the NMEA port.
#include <gtest/gtest.h>

#include <string>

#include "config/settings/Settings.h"
#include "tests/mapscreen/support/view_fixture.h"
#include "tests/waypoints/support/wp_fixture.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/container/WpGlobals.h"

using mvtest::FlyingFix;
using mvtest::MapViewTest;
using mvtest::Pump;

namespace {

constexpr double kNoon = 46000.5;
constexpr int32_t kNext = 30305, kPrevious = 30306;

class ViewCommands : public MapViewTest {
 protected:
  void SetUp() override {
    MapViewTest::SetUp();
    // In the container's order the farthest comes first.
    for (auto [name, km] : {std::pair{L"FAR", 9.0}, {L"NEAR", 1.0}, {L"MIDDLE", 4.0}})
      wptest::AddWp(*GetWpContainer(), wptest::MakeWp(name, 47.0 + km / 111.32, 10.0));
  }
  void TearDown() override {
    GetWpContainer()->RemoveAll();
    MapViewTest::TearDown();
  }
  std::wstring Step(int32_t command) {
    EXPECT_TRUE(view->RunViewCommand(command));
    return view->GetTarget().kind == kTargetNone ? L"-" : view->GetTarget().name;
  }
};

TEST_F(ViewCommands, NextAndPreviousWaypointStepThroughThePointsNearestFirst) {
  Open(240, 320);
  view->OnFix(FlyingFix(10.0, 47.0, kNoon));
  Pump();
  // From no target: the nearest, the next, the farthest, then none again.
  for (const wchar_t* name : {L"NEAR", L"MIDDLE", L"FAR", L"-", L"NEAR"}) EXPECT_EQ(Step(kNext), name);
  for (const wchar_t* name : {L"-", L"FAR", L"MIDDLE"}) EXPECT_EQ(Step(kPrevious), name);
}

TEST_F(ViewCommands, TheFirstStepGoesOnFromTheTargetChosenElsewhere) {
  Open(240, 320);
  view->OnFix(FlyingFix(10.0, 47.0, kNoon));
  Pump();
  CWpEnumMid all(GetWpContainer());
  for (int32_t i = 0; i < all.GetCount(); ++i) {
    CWpItem* p = all.GetItem(i, ITF_LOCK_NONE);
    if (p->GetName() == L"MIDDLE") view->GoTo(p, false);
    p->Release();
  }
  EXPECT_EQ(Step(kNext), L"FAR");
  EXPECT_EQ(Step(kPrevious), L"MIDDLE");
}

TEST_F(ViewCommands, UsingTheNmeaPortMakesThePortTheInput) {
  Open(240, 320);
  settings->system.reader = 2;  // the simulator
  EXPECT_TRUE(view->RunViewCommand(30098));
  EXPECT_EQ(settings->system.reader, 1);
}

}  // namespace
