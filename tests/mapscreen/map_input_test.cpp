// Strokes on the real map view and the commands the frame hears: taps on
// items and navboxes, the bottom strip, swipes, direction gestures, item
// drags, pans, long presses and the screen lock.
#include <gtest/gtest.h>

#include "flight/notify/NotifyMsg.h"
#include "mapscreen/view/MapTaskTouch.h"

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

#include "app/frame/FrameMessages.h"
#include "config/items/MapSym.h"
#include "config/items/NavBox.h"
#include "config/mappage/MapPage.h"
#include "core/screen/ShellCompatState.h"
#include "flight/notify/NotifyQueue.h"
#include "mapscreen/items/WarnSym.h"
#include "mapscreen/view/AirspaceActions.h"
#include "mapscreen/view/NoticeBox.h"
#include "mapscreen/view/MapBackground.h"
#include "mapscreen/view/PlainBackground.h"
#include "platform/ui/message/messages.h"
#include "tests/airspace/support/map_scene.h"
#include "tests/mapscreen/support/map_input.h"
#include "tests/mapscreen/support/optimized_flight.h"
#include "waypoints/tasks/ActiveTask.h"

namespace {

using mvtest::MapInputTest;
using mvtest::Stroke;

constexpr int kWind = 13, kOrientation = 12, kTaskStatus = 15;

TEST_F(MapInputTest, EachStrokeGivesTheCommandOfWhatItTouches) {
  struct Case {
    const char* what;
    Stroke stroke;
    int32_t command;  // what the frame hears (0: nothing)
    int32_t parameter;
  };
  const Case cases[] = {
      {"tap on the wind symbol", {{50, 60}, {50, 60}}, 30104, 0},
      {"tap on the orientation symbol", {{150, 60}, {151, 61}}, 30102, 0},
      {"tap on a navbox with an action", {{100, 150}, {100, 150}}, 30319, 0},
      {"tap a drag limit away is still a tap", {{50, 60}, {56, 66}}, 30104, 0},
      {"tap on the bottom strip's left", {{10, 312}, {10, 312}}, 30103, 0},
      {"tap on the bottom strip's right", {{230, 312}, {230, 312}}, 30113, 0},
      {"swipe right to left", {{216, 200}, {170, 220}, {48, 240}}, 30303, 0},
      {"swipe left to right", {{10, 200}, {200, 200}}, 30304, 0},
      {"a swipe too steep is a direction gesture", {{216, 180}, {48, 240}}, 30106, -1234},
      {"stroke up on the map: go to, sorted northwards", {{120, 250}, {120, 190}}, 30106, 1},
      {"stroke right on the map", {{120, 250}, {180, 250}}, 30106, 1570796},
      {"a drag limit and one pixel more is a stroke", {{120, 250}, {133, 250}}, 30106, 1570796},
      {"tap on empty map", {{120, 250}, {120, 250}}, 0, 0},
  };
  Open(240, 320);
  ShowOnly({{kWind, {30, 40, 70, 80}}, {kOrientation, {140, 40, 180, 80}}});
  ShowNavBox({80, 130, 140, 170}, 30319);
  for (const Case& c : cases) {
    heard.clear();
    Play(c.stroke);
    const auto commands = FrameCommands();
    if (c.command == 0) {
      EXPECT_TRUE(commands.empty()) << c.what << ": " << commands.front().first;
      continue;
    }
    ASSERT_EQ(commands.size(), 1u) << c.what;
    EXPECT_EQ(commands[0].first, c.command) << c.what;
    if (c.parameter >= 0) {
      EXPECT_EQ(commands[0].second, c.parameter) << c.what;
    }
  }
}

// A 60 km triangle's FAI area drawn along its first side holds the third
// corner: a tap there turns the area to the next side (30336) when the page
// says "Rotate on click"; a tap on the corner's mirror image across the side
// is no tap on the area, nor is any tap while the page does not show the area
// or does not turn it on a tap.
TEST_F(MapInputTest, ATapOnTheDrawnFaiAreaTurnsIt) {
  struct CTriangle : IOptimizedFlightSource {
    bool GetOptimizedFlight(SOptimizedFlight& out) override {
      out = mvtest::EquilateralFlight();
      return true;
    }
  } triangle;
  CPlainBackground background;
  SetMapBackground(&background);
  SetOptimizedFlightSource(&triangle);
  Open(240, 320);
  ShowOnly({});
  Page().screenDist = 200000;
  Page().mapOrientation = kNorthUp;
  const SOptimizedFlight::SPlace third = mvtest::KmFrom47N10E(52, 30), across = mvtest::KmFrom47N10E(-52, 30);
  const double corner[2] = {third.lon, third.lat}, mirror[2] = {across.lon, across.lat};
  for (const auto& [shown, click] : {std::pair{true, true}, {true, false}, {false, true}}) {
    Page().showFai = shown;
    Page().clickFai = click;
    Fly(10.41, 47.2);
    for (const double* place : {corner, mirror}) {
      SCOPED_TRACE(std::string(shown ? "shown, " : "not shown, ") + (click ? "turns on a tap, " : "stays, ") +
                   (place == corner ? "corner" : "mirror"));
      int32_t x = 0, y = 0;
      view->GetProjection().WorldToScreen(place[0], place[1], &x, &y);
      ASSERT_TRUE(x > 0 && x < 240 && y > 0 && y < 300) << x << " " << y;
      heard.clear();
      Play({{x, y}, {x, y}});
      bool turned = false;
      for (const auto& [command, parameter] : FrameCommands()) turned = turned || command == 30336;
      EXPECT_EQ(turned, shown && click && place == corner);
    }
  }
  SetOptimizedFlightSource(nullptr);
  SetMapBackground(nullptr);
}

TEST_F(MapInputTest, TheDirectionGestureCountsTheMapsRotation) {
  Open(240, 320);
  ShowOnly({});
  Page().mapOrientation = 2;  // south up: a stroke up the screen points south
  Fly(146.3, -36.0);
  Play({{120, 250}, {120, 190}});
  const auto commands = FrameCommands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].first, 30106);
  EXPECT_EQ(commands[0].second, static_cast<int32_t>(std::trunc(std::numbers::pi * 1000000.0)));
}

TEST_F(MapInputTest, AnItemDraggedFarEnoughMovesAndRunsNoCommand) {
  Open(240, 320);
  ShowOnly({{kWind, {30, 40, 70, 80}}});
  Play({{50, 60}, {70, 90}, {90, 120}});
  EXPECT_TRUE(FrameCommands().empty());
  const plat::RECT r = Page().FindSym(kWind)->rect;
  EXPECT_EQ(r.right - r.left, 40);
  EXPECT_NEAR(r.left, 70, 8) << "moved with the stylus, snapped at most by the snap distance";
  EXPECT_NEAR(r.top, 100, 8);
  EXPECT_TRUE(Page().FindSym(kWind)->IsVisible(&Page()));
  EXPECT_FALSE(Page().FindSym(2)->IsVisible(&Page())) << "the drag outline went";
}

TEST_F(MapInputTest, WithoutSymbolDraggingTheItemStaysAndTheStrokeIsAGesture) {
  Open(240, 320);
  settings->system.allowSymDrag = false;
  ShowOnly({{kWind, {30, 40, 70, 80}}});
  Play({{50, 60}, {90, 120}});
  EXPECT_EQ(Page().FindSym(kWind)->rect.left, 30);
  ASSERT_EQ(FrameCommands().size(), 1u);
  EXPECT_EQ(FrameCommands()[0].first, 30106);
}

TEST_F(MapInputTest, APanModeStrokeMovesTheMapAndATapStaysATap) {
  Open(240, 320);
  ShowOnly({{kWind, {30, 40, 70, 80}}});
  Fly(146.3, -36.0);
  Page().mapOrientation = kPanMode;
  Page().panLon = 146.3 * std::numbers::pi / 180;
  Page().panLat = -36.0 * std::numbers::pi / 180;
  const double lon = Page().panLon;
  Play({{120, 160}, {160, 160}, {200, 160}});
  EXPECT_TRUE(FrameCommands().empty());
  EXPECT_LT(Page().panLon, lon) << "the stylus moved east: the map centre moved west";
  Play({{50, 60}, {50, 60}});
  ASSERT_EQ(FrameCommands().size(), 1u);
  EXPECT_EQ(FrameCommands()[0].first, 30104);
}

// The task editor opened on a task without points looks where the pilot
// left it the last time (panned there), not at the aircraft that has moved.
TEST_F(MapInputTest, TheEditorOfAnEmptyTaskOpensWhereItWasLeft) {
  Open(240, 320);
  Fly(146.3, -36.0);
  auto centre = [&] {
    double lon = 0, lat = 0;
    view->GetProjection().ScreenToWorld(120, 160, &lon, &lat);
    return std::pair{lon * 180 / std::numbers::pi, lat * 180 / std::numbers::pi};
  };
  view->SetTaskEditing(true);
  mvtest::Pump();
  EXPECT_NEAR(centre().first, 146.3, 1e-4) << "first on the aircraft";
  Play({{120, 160}, {160, 160}, {200, 160}});
  const auto left = centre();
  ASSERT_LT(left.first, 146.3 - 1e-4) << "panned west";
  view->SetTaskEditing(false);
  Fly(146.6, -36.2, 46000.2);
  view->SetTaskEditing(true);
  mvtest::Pump();
  EXPECT_NEAR(centre().first, left.first, 1e-4);
  EXPECT_NEAR(centre().second, left.second, 1e-4);
  view->SetTaskEditing(false);
}

// Ink of the back buffer in a square around the point.
int InkNear(CDibCanvas& canvas, int cx, int cy, int radius) {
  int count = 0;
  for (int y = cy - radius; y <= cy + radius; ++y)
    for (int x = cx - radius; x <= cx + radius; ++x)
      if (mvtest::PixelAt(canvas, x, y) != mvtest::PixelAt(canvas, 2, 300)) ++count;
  return count;
}

TEST_F(MapInputTest, APannedMapKeepsTheAircraftSymbolOnTheAircraft) {
  Open(240, 320);
  ShowOnly({{10, {108, 148, 132, 172}}});  // the aircraft at the view's centre
  Fly(146.3, -36.0);
  Page().mapOrientation = kPanMode;
  Play({{120, 160}, {160, 160}, {200, 160}});
  // The map went with the stylus: the aircraft's position is where the stroke ended.
  int32_t x = 0, y = 0;
  view->GetProjection().WorldToScreen(146.3 * std::numbers::pi / 180, -36.0 * std::numbers::pi / 180, &x, &y);
  EXPECT_NEAR(x, 200, 2);
  EXPECT_NEAR(y, 160, 2);
  view->Refresh(1);
  EXPECT_GT(InkNear(view->GetBackBuffer(), x, y, 8), 20) << "the symbol over the aircraft";
  EXPECT_EQ(InkNear(view->GetBackBuffer(), 120, 160, 8), 0) << "not at its own place";
  EXPECT_EQ(Page().FindSym(10)->rect.left, 108) << "which it keeps for the end of pan mode";
}

// Panned, the distance circles' labels stand on the circles on the side of the
// view's centre (where the pilot looks), not above the aircraft.
TEST_F(MapInputTest, PannedTheDistanceLabelsStandOnTheCirclesTowardsTheViewsCentre) {
  Open(240, 320);
  ShowOnly({});
  Page().showDistCirc = true;
  Page().screenDist = 16000;  // rings 2 km (30 pixels) apart
  Page().fonts[kFontMap].SetColor(0x0000FF);
  Fly(146.3, -36.0);
  Page().mapOrientation = kPanMode;
  Play({{120, 160}, {160, 160}, {200, 160}});  // the aircraft 80 pixels right of the centre
  view->Refresh(1);
  CDibCanvas& canvas = view->GetBackBuffer();
  // The labels' ink: the map font's colour, red here, the circles' pen another.
  const auto text = [&](int cx, int cy) {
    int count = 0;
    for (int y = cy - 5; y <= cy + 5; ++y)
      for (int x = cx - 5; x <= cx + 5; ++x) count += mvtest::NearColour(mvtest::PixelAt(canvas, x, y), 0x0000FF);
    return count;
  };
  for (int k = 1; k <= 3; ++k) {
    EXPECT_GT(text(200 - 30 * k, 160), 3) << "label " << k << " on its circle, left of the aircraft";
    EXPECT_EQ(text(200, 160 - 30 * k - 6), 0) << "label " << k << " not above the aircraft";
  }
}

TEST_F(MapInputTest, WhileAFlightIsLoggedPanModeEndsTenSecondsAfterThePan) {
  Open(240, 320);
  ShowOnly({});
  Fly(146.3, -36.0);
  Page().orientationBeforePan = kTrackUp;
  Page().mapOrientation = kPanMode;
  Play({{120, 160}, {160, 160}});
  static bool logging = false;
  CMapView::SetFlightLoggingSource([] { return logging; });
  Advance(10001);
  view->OnFrameTimer(0);
  EXPECT_EQ(Page().mapOrientation, kPanMode) << "no flight logged: the map stays panned";
  logging = true;
  Advance(10001);
  view->OnFrameTimer(0);
  EXPECT_EQ(Page().mapOrientation, kTrackUp);
  CMapView::SetFlightLoggingSource(nullptr);
}

TEST_F(MapInputTest, WithTapAndHoldOnlyALongPressRunsANavboxAction) {
  Open(240, 320);
  settings->system.tapHoldActivation = true;
  ShowOnly({});
  ShowNavBox({80, 130, 140, 170}, 30319);
  Play({{100, 150}, {100, 150}});
  EXPECT_TRUE(FrameCommands().empty()) << "a short tap does nothing";
  HoldEveryPress(true);
  Play({{100, 150}, {100, 150}});
  HoldEveryPress(false);
  ASSERT_EQ(FrameCommands().size(), 1u);
  EXPECT_EQ(FrameCommands()[0].first, 30319);
}

TEST_F(MapInputTest, TheLockedScreenLetsOnlyTheStartButtonThroughAndUnlocksFromItsNotice) {
  Open(240, 320);
  ShowOnly({{kTaskStatus, {20, 200, 100, 240}}, {CWarnSym::kId, {0, 0, 240, 0}}});
  ShowNavBox({80, 130, 140, 170}, 30319);
  Page().FindSym(CWarnSym::kId)->SetVisible(false);
  // On the ground with a task: the start status symbol is shown.
  mvscene::BuildTask(GetActiveTask());
  CGpsFix ground = mvtest::FlyingFix(146.3, -36.0, 46000.1);
  ground.flags = 0;
  GetActiveTask().OnFix(ground, false);
  view->OnFix(ground);
  mvtest::Pump();
  ASSERT_TRUE(Page().FindSym(kTaskStatus)->IsVisible(&Page()));
  SendCommand(30128);
  ASSERT_TRUE(view->IsScreenLocked());
  Play({{100, 150}, {100, 150}});
  EXPECT_TRUE(FrameCommands().empty()) << "the navbox's action is stopped";
  EXPECT_EQ(queue.GetTopKind(), 23) << "\"Screen locked\"";
  Play({{50, 220}, {50, 220}});
  ASSERT_EQ(FrameCommands().size(), 1u);
  EXPECT_EQ(FrameCommands()[0].first, 30346) << "no task button offered: the start status symbol marks an event";
  heard.clear();
  Play({{230, 312}, {230, 312}});
  EXPECT_EQ(queue.GetTopKind(), 22) << "\"Press here to unlock\"";
  view->Refresh(1);
  CMapSym* box = Page().FindSym(CWarnSym::kId);
  ASSERT_TRUE(box->IsVisible(&Page()));
  Play({{120, (box->rect.top + box->rect.bottom) / 2}, {120, (box->rect.top + box->rect.bottom) / 2}});
  EXPECT_FALSE(view->IsScreenLocked());
  EXPECT_NE(queue.GetTopKind(), 22);
  EXPECT_TRUE(FrameCommands().empty());
  GetActiveTask().Clear();
}

// A tap on "5 min" of the warning shown pauses that airspace and ends its
// notice (also under a notice without words, a thermal's tone), even when the
// warning of another one fills the box before the view handles anything
// else; the other airspace's warning stays queued.
TEST_F(MapInputTest, AnAirspaceButtonActsOnTheWarningItWasTappedOn) {
  struct SPauses : IAirspaceActions {
    bool IsSilenced(CItfBase*) override { return false; }
    void Pause(int index, CItfBase*, int64_t seconds) override {
      calls += L"pause " + std::to_wstring(index) + L" " + std::to_wstring(seconds) + L";";
    }
    bool MuteOrAcknowledge(int, CItfBase*) override { return false; }
    CItfBase* Find(int, CItfBase*) override { return nullptr; }
    std::wstring calls;
  } actions;
  SetAirspaceActions(&actions);
  Open(240, 320);
  ShowOnly({{CWarnSym::kId, {0, 0, 240, 0}}});
  Fly(146.3, -36.0);
  constexpr int kSecond = 2, kFirst = 1;  // the airspaces' indices
  queue.Post(new CNotifyMsg(5, 100, 10000, L"R SECOND", L"", 100, 100, kSecond));
  view->Refresh(1);
  auto* box = static_cast<CWarnSym*>(Page().FindSym(CWarnSym::kId));
  ASSERT_TRUE(box->IsVisible(&Page()));
  ASSERT_EQ(box->GetAirspaceIndex(), kSecond);
  queue.Post(new CNotifyMsg(15, 300, 10000, L"", L""));
  view->OnTap(0, plat::POINT{120, box->rect.bottom - box->rowHeight / 2});
  const auto warnings = [this] {
    std::wstring titles;
    queue.Lock();
    for (const CNotifyMsg* message : queue.GetMessagesLocked())
      if (message->kind == 5) titles += message->title + L";";
    queue.Unlock();
    return titles;
  };
  EXPECT_EQ(warnings(), L"") << "R SECOND's notice ends at the tap";
  queue.Post(new CNotifyMsg(5, 200, 10000, L"R FIRST", L"", 100, 100, kFirst));
  FillNoticeBox(queue, *box);
  mvtest::Pump();
  EXPECT_EQ(actions.calls, L"pause 2 300;");
  EXPECT_EQ(warnings(), L"R FIRST;");
  SetAirspaceActions(nullptr);
}

// In the task editor a tap beside the points still reaches the notice box:
// "Engine running?" there runs its command.
TEST_F(MapInputTest, InTheTaskEditorATapOnTheNoticeRunsItsCommand) {
  struct SNoEdits : IMapTaskEdits {
    bool InsertAt(int32_t, double, double, double) override { return false; }
    bool Remove(int32_t) override { return false; }
    void MoveTo(int32_t, double, double, bool, double) override {}
  } edits;
  SetMapTaskEdits(&edits);
  Open(240, 320);
  ShowOnly({{CWarnSym::kId, {0, 0, 240, 0}}});
  Fly(146.3, -36.0);
  view->SetTaskEditing(true);
  queue.Post(new CNotifyMsg(24, 0, 10000, L"Engine running?", L"Press here to start soaring"));
  view->Refresh(1);
  CMapSym* box = Page().FindSym(CWarnSym::kId);
  ASSERT_TRUE(box->IsVisible(&Page()));
  heard.clear();
  const int y = (box->rect.top + box->rect.bottom) / 2;
  Play({{120, y}, {120, y}});
  ASSERT_EQ(FrameCommands().size(), 1u);
  EXPECT_EQ(FrameCommands()[0].first, 30345);
  heard.clear();
  Play({{120, 300}, {120, 300}});
  EXPECT_TRUE(FrameCommands().empty()) << "beside the box nothing";
  view->SetTaskEditing(false);
  SetMapTaskEdits(nullptr);
}

}  // namespace
