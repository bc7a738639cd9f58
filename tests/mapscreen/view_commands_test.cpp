// The map view's own commands: the nearest-waypoint stepping through the
// program's waypoints (nearest first, then none), the switch to the NMEA port.
#include <gtest/gtest.h>

#include <string>

#include "config/settings/Settings.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/paint.h"
#include "tests/mapscreen/support/view_fixture.h"
#include "tests/waypoints/support/wp_fixture.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/container/WpGlobals.h"

using mvtest::FlyingFix;
using mvtest::MapViewTest;
using mvtest::Pump;

namespace {

constexpr double kViewCommandsNoon = 46000.5;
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
  view->OnFix(FlyingFix(10.0, 47.0, kViewCommandsNoon));
  Pump();
  // From no target: the nearest, the next, the farthest, then none again.
  for (const wchar_t* name : {L"NEAR", L"MIDDLE", L"FAR", L"-", L"NEAR"}) EXPECT_EQ(Step(kNext), name);
  for (const wchar_t* name : {L"-", L"FAR", L"MIDDLE"}) EXPECT_EQ(Step(kPrevious), name);
}

TEST_F(ViewCommands, TheFirstStepGoesOnFromTheTargetChosenElsewhere) {
  Open(240, 320);
  view->OnFix(FlyingFix(10.0, 47.0, kViewCommandsNoon));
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

// A page step slides the page shown out of the view: at the end of the slide
// the view is the slide's grey, which the new page's frame then covers. The
// delay setting of -10 turns the slide off.
TEST_F(ViewCommands, APageStepSlidesThePageOutUnlessTheSlideIsOff) {
  constexpr plat::COLORREF kGrey = 0xC0C0C0;
  Open(240, 320);
  view->OnFix(FlyingFix(10.0, 47.0, kViewCommandsNoon));
  Pump();
  auto greyPoints = [&] {
    plat::HDC dc = plat::GetDC(view->m_hWnd);
    int grey = 0;
    for (int x = 5; x < 240; x += 20)
      for (int y = 5; y < 320; y += 20) grey += plat::GetPixel(dc, x, y) == kGrey ? 1 : 0;
    plat::ReleaseDC(view->m_hWnd, dc);
    return grey;
  };
  const int before = greyPoints();
  ASSERT_LT(before, 12 * 16 / 2) << "the map is drawn";
  for (int direction : {1, -1}) {
    settings->system.pageTransitionDelay = -10;
    view->ShowPageTransition(direction);
    EXPECT_EQ(greyPoints(), before) << direction;
    settings->system.pageTransitionDelay = 0;
    view->ShowPageTransition(direction);
    EXPECT_EQ(greyPoints(), 12 * 16) << direction;
    plat::InvalidateRect(view->m_hWnd, nullptr, false);
    Pump();
    EXPECT_EQ(greyPoints(), before) << "the frame paints over the slide";
  }
}

}  // namespace
