#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

#include "config/items/MapSym.h"
#include "flight/notify/NotifyQueue.h"
#include "input/InputSettings.h"
#include "input/reader/ReaderThread.h"
#include "mapscreen/items/WarnSym.h"
#include "mapscreen/view/ClockSync.h"
#include "mapscreen/view/DistanceCircles.h"
#include "mapscreen/view/MapBackground.h"
#include "mapscreen/view/MapRotation.h"
#include "mapscreen/view/PlainBackground.h"
#include "tests/mapscreen/support/view_fixture.h"

using mvtest::FlyingFix;
using mvtest::MapViewTest;
using mvtest::Pump;

namespace {

constexpr double kNoon = 46000.5;
constexpr double kMapViewSecond = 1.0 / 86400;

TEST_F(MapViewTest, TwoFixesBeforeTheUiRunsDrawOnceWithTheNewer) {
  Open(240, 320);
  view->OnFix(FlyingFix(10.0, 47.0, kNoon));
  view->OnFix(FlyingFix(10.1, 47.0, kNoon + kMapViewSecond));
  Pump();
  EXPECT_EQ(view->GetFrameCount(), 1);
  EXPECT_DOUBLE_EQ(view->GetCurrentFix().time, kNoon + kMapViewSecond);
}

TEST_F(MapViewTest, TheViewFollowsFixesOneBYOneWithoutDroppingAny) {
  Open(240, 320);
  constexpr int kFixes = 60;  // a minute of a receiver giving one fix a second
  std::atomic<int> drawn{0};
  std::thread reader([&] {
    for (int i = 0; i < kFixes; ++i) {
      view->OnFix(FlyingFix(10.0 + i * 0.0003, 47.0, kNoon + i * kMapViewSecond));
      // The next fix comes a second later: by then the view has drawn this one.
      while (drawn.load() <= i) std::this_thread::yield();
    }
  });
  std::vector<double> times;
  while (static_cast<int>(times.size()) < kFixes) {
    const int before = view->GetFrameCount();
    Pump();
    // Frames of the map before the first fix (where the glider was last seen) show no fix.
    if (view->GetFrameCount() > before && view->GetCurrentFix().time != CMapView::kUnset) {
      times.push_back(view->GetCurrentFix().time);
      drawn.store(static_cast<int>(times.size()));
    } else {
      std::this_thread::yield();
    }
  }
  reader.join();
  ASSERT_EQ(times.size(), static_cast<size_t>(kFixes));
  for (int i = 0; i < kFixes; ++i) EXPECT_DOUBLE_EQ(times[i], kNoon + i * kMapViewSecond) << i;
}

// At the display's pace a fast replay's fixes are not each drawn: the first at
// once, the burst after it as one frame with its newest fix when the pace
// allows (on a timer), and a fix a pace later at once again.
TEST_F(MapViewTest, AtTheDisplaysPaceABurstOfFixesIsOneFrameWithTheNewest) {
  Open(240, 320);
  view->SetFramePace(40);
  view->OnFix(FlyingFix(10.0, 47.0, kNoon));
  Pump();
  ASSERT_EQ(view->GetFrameCount(), 1);
  for (int i = 1; i <= 10; ++i) {
    view->OnFix(FlyingFix(10.0 + i * 0.001, 47.0, kNoon + i * kMapViewSecond));
    Pump();
  }
  EXPECT_EQ(view->GetFrameCount(), 1) << "the ticks stand still: no frame is due";
  // The timer runs on the real clock: wait for its frame, not for a time.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (view->GetFrameCount() == 1 && std::chrono::steady_clock::now() < giveUp) {
    Pump();
    std::this_thread::yield();
  }
  EXPECT_EQ(view->GetFrameCount(), 2);
  EXPECT_DOUBLE_EQ(view->GetCurrentFix().time, kNoon + 10 * kMapViewSecond);
  Advance(40);
  view->OnFix(FlyingFix(10.02, 47.0, kNoon + 11 * kMapViewSecond));
  Pump();
  EXPECT_EQ(view->GetFrameCount(), 3);
}

// Pumps until the view shows the fix of that time; false after ten seconds
// of the real clock (the pace's timer runs on it).
bool DrawnWithin(CMapView& view, double time) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (view.GetCurrentFix().time != time && std::chrono::steady_clock::now() < giveUp) {
    Pump();
    std::this_thread::yield();
  }
  return view.GetCurrentFix().time == time;
}

// A fix that arrives while a frame is drawn (here the pilot's redraw) is drawn
// after it, at once or at the display's pace: never left waiting for a next
// fix that may not come, as the last one before the receiver falls silent.
class FixDuringAFrame : public mvtest::MapViewTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(FixDuringAFrame, IsDrawnAfterIt) {
  Open(240, 320);
  view->SetFramePace(GetParam());
  view->OnFix(FlyingFix(10.0, 47.0, kNoon));
  Pump();
  view->OnFix(FlyingFix(10.1, 47.0, kNoon + kMapViewSecond));  // its update waits in the queue
  view->Refresh(1);
  EXPECT_TRUE(DrawnWithin(*view, kNoon + kMapViewSecond));
}

INSTANTIATE_TEST_SUITE_P(AtOnceAndAtTheDisplaysPace, FixDuringAFrame, ::testing::Values(0u, 40u));

// Updates dropped as stale (a new source) leave the view asking for the next fix.
TEST_F(MapViewTest, AfterQueuedUpdatesAreDroppedTheNextFixIsDrawn) {
  Open(240, 320);
  view->OnFix(FlyingFix(10.0, 47.0, kNoon));
  view->DropQueuedUpdates();
  Pump();
  EXPECT_EQ(view->GetFrameCount(), 0);
  view->OnFix(FlyingFix(10.1, 47.0, kNoon + kMapViewSecond));
  Pump();
  EXPECT_EQ(view->GetFrameCount(), 1);
  EXPECT_DOUBLE_EQ(view->GetCurrentFix().time, kNoon + kMapViewSecond);
}

// Before the receiver knows the time or the place, the map is drawn where the
// glider was last seen, never left white: a fix without a position stands
// there, one without a time keeps its own position.
TEST_F(MapViewTest, AFixWithoutTimeOrPositionIsDrawnWhereTheGliderWasLastSeen) {
  const SInputSettings saved = GetInputSettings();
  constexpr double kLastLat = 0.62, kLastLon = 0.25;
  SetLastKnownPosition(kLastLat, kLastLon, 300, CMapView::kUnset, CMapView::kUnset);
  Open(240, 320);
  for (int missing = 0; missing < 3; ++missing) {
    CGpsFix fix = FlyingFix(10, 47, kNoon);
    (missing == 0 ? fix.time : missing == 1 ? fix.longitude : fix.latitude) = CMapView::kUnset;
    const int frames = view->GetFrameCount();
    view->OnFix(fix);
    Pump();
    EXPECT_EQ(view->GetFrameCount(), frames + 1) << missing;
    EXPECT_DOUBLE_EQ(view->GetCurrentFix().longitude, missing == 0 ? fix.longitude : kLastLon) << missing;
    EXPECT_DOUBLE_EQ(view->GetCurrentFix().latitude, missing == 0 ? fix.latitude : kLastLat) << missing;
  }
  SetInputSettings(saved);
}

// The automatic zoom brings the target into view from the glider: before the
// first fix there is no glider to start from, and the scale stays as it was.
TEST_F(MapViewTest, BeforeTheFirstFixTheAutomaticZoomLeavesTheScale) {
  constexpr double kScale = 20000;
  CPlainBackground background;
  SetMapBackground(&background);
  Open(240, 320);
  Page().zoomKind = 1;
  Page().mapOrientation = kNorthUp;
  Page().screenDist = kScale;
  CTargetDataBase& target = view->GetTarget();
  target.longitude = 12.0 * std::numbers::pi / 180;  // 150 km east, 55 km north
  target.latitude = 47.5 * std::numbers::pi / 180;
  CGpsFix noTime = FlyingFix(10.0, 47.0, kNoon);
  noTime.time = CMapView::kUnset;
  for (int frame = 0; frame < 3; ++frame) {
    view->OnFix(noTime);
    Pump();
  }
  EXPECT_DOUBLE_EQ(Page().screenDist, kScale);
  Advance(1000);
  const int frames = view->GetFrameCount();
  view->OnFix(FlyingFix(10.0, 47.0, kNoon));
  Pump();
  ASSERT_EQ(view->GetFrameCount(), frames + 1);
  EXPECT_GT(Page().screenDist, kScale);
  SetMapBackground(nullptr);
}

TEST_F(MapViewTest, ARedrawReusesTheLastFixAndSkipsTheTargetForASecondAndAHalf) {
  Open(240, 320);
  CTargetDataBase& target = view->GetTarget();
  target.longitude = 10.2 * std::numbers::pi / 180;
  target.latitude = 47.0 * std::numbers::pi / 180;
  view->OnFix(FlyingFix(10.0, 47.0, kNoon));
  Pump();
  const double first = target.distance;
  ASSERT_GT(first, 10000);
  view->OnFix(FlyingFix(10.1, 47.0, kNoon + kMapViewSecond));  // arrives but is not taken by a redraw
  target.longitude = 10.4 * std::numbers::pi / 180;
  Advance(1400);
  view->Refresh(1);
  EXPECT_DOUBLE_EQ(target.distance, first);
  EXPECT_DOUBLE_EQ(view->GetCurrentFix().time, kNoon);
  Advance(200);
  view->Refresh(1);  // 1.6 s after the last full update: the target is worked again
  EXPECT_GT(target.distance, first);
  EXPECT_DOUBLE_EQ(view->GetCurrentFix().time, kNoon) << "still no new fix";
}

TEST_F(MapViewTest, TheLiveItemsAreTheVarioSymbolWhileItIsShown) {
  Open(240, 320);
  CMapSym* vario = Page().FindSym(9);
  ASSERT_NE(vario, nullptr);
  vario->SetVisible(true);
  vario->rect = {10, 100, 60, 200};
  view->OnFix(FlyingFix(10.0, 47.0, kNoon));
  Pump();
  int position = -1;
  for (size_t z = 0; z < Page().order.size(); ++z)
    if (Page().items[Page().order[z]] == vario) position = static_cast<int>(z);
  EXPECT_EQ(view->GetLiveSymIndex(), position);
  vario->SetVisible(false);
  Page().FindSym(20)->SetVisible(false);  // the vertical-speed navbox is live too
  view->OnFix(FlyingFix(10.0, 47.0, kNoon + kMapViewSecond));
  Pump();
  EXPECT_EQ(view->GetLiveSymIndex(), -1);
}

TEST(ClockSync, TheReceiversTimeIsKeptAsAnOffsetAndNeverOverADay) {
  const struct {
    bool enabled;
    bool goodFix;
    double wrongBy;  // days the host is behind the receiver
    bool taken;
  } cases[] = {{false, true, 20.0 / 1440, false}, {true, true, 2.0, false}, {true, true, -2.0, false},
               {true, true, 20.0 / 1440, true},   {true, false, 20.0 / 1440, false}};
  for (const auto& c : cases) {
    CClockSync clock;
    clock.SetSourceMode(1);
    clock.Update(c.enabled, c.goodFix, kNoon + c.wrongBy, kNoon);
    EXPECT_EQ(clock.HasOffset(), c.taken) << c.wrongBy;
    if (c.taken) EXPECT_NEAR(clock.GetOffsetDays(), c.wrongBy, 1e-8);
  }
}

TEST(ClockSync, APoorFirstFixWaitsForTheNextRound) {
  CClockSync clock;
  clock.SetSourceMode(1);
  clock.Update(true, false, kNoon + 0.01, kNoon);
  for (int i = 1; i <= 100; ++i) clock.Update(true, true, kNoon + 0.01, kNoon);
  EXPECT_FALSE(clock.HasOffset());
  clock.Update(true, true, kNoon + 0.01, kNoon);  // the 102nd update: a new round
  EXPECT_TRUE(clock.HasOffset());
  CClockSync replay;
  replay.SetSourceMode(3);
  replay.Update(true, true, kNoon + 0.01, kNoon);
  EXPECT_FALSE(replay.HasOffset()) << "only the receiver's port sets it";
}

TEST(AutoZoom, WithoutATargetTheScaleStays) {
  CRotatedProjection projection;
  projection.SetView(120, 160, 0.17, 0.82, 20000, 240, 0);
  const CGpsFix fix = FlyingFix(0.17 * 180 / std::numbers::pi, 0.82 * 180 / std::numbers::pi, kNoon);
  CTargetDataBase none;
  for (int orientation : {kNorthUp, kTrackUp}) {
    EXPECT_DOUBLE_EQ(AutoZoomFactor(projection, fix, none, orientation, 240, 320, 20000.0 / 240), 1.0);
  }
  CTargetDataBase level;
  level.longitude = fix.longitude + 0.01;  // due east: level with the aircraft
  level.latitude = fix.latitude;
  EXPECT_DOUBLE_EQ(AutoZoomFactor(projection, fix, level, kNorthUp, 240, 320, 20000.0 / 240), 1.0);
  CTargetDataBase farAway;
  farAway.longitude = fix.longitude + 0.01;
  farAway.latitude = fix.latitude + 0.01;  // beyond the screen's top right
  EXPECT_GT(AutoZoomFactor(projection, fix, farAway, kNorthUp, 240, 320, 20000.0 / 240), 1.0);
}

TEST(AutoZoom, TheLimitsApplyMaximumFirstSoTheMinimumWins) {
  const struct {
    double dist, factor, minZoom, maxZoom, expected;
  } cases[] = {{20000, 2, 5000, 200000, 40000},
               {20000, 20, 5000, 200000, 200000},
               {20000, 0.1, 5000, 200000, 5000},
               {20000, 1, 30000, 10000, 30000}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(AutoZoomedDistance(c.dist, c.factor, c.minZoom, c.maxZoom), c.expected);
}

TEST(MapRotation, EachOrientationPointsItsWay) {
  constexpr double pi = std::numbers::pi;
  CGpsFix flying = FlyingFix(10, 47, kNoon, 1.0);
  flying.heading = 1.2;
  CGpsFix circling = flying;
  circling.flags |= fix::kCirclingLeft;
  CGpsFix landed = flying;
  landed.flags = 0;
  CTargetDataBase target;
  target.bearing = 2.0;
  CTargetDataBase noBearing;
  const struct {
    const CGpsFix* fix;
    const CTargetDataBase* target;
    int orientation;
    double expected;
  } cases[] = {{&flying, &target, kNorthUp, 0},     {&flying, &target, kSouthUp, pi},
               {&flying, &target, kEastUp, pi / 2}, {&flying, &target, kWestUp, 3 * pi / 2},
               {&flying, &target, kTrackUp, 1.0},   {&landed, &target, kTrackUp, 0.5},
               {&flying, &target, kGoalUp, 2.0},    {&flying, &noBearing, kGoalUp, 1.2},
               {&flying, &target, kHeadingUp, 1.2}, {&circling, &target, kCirclingNorth, 0},
               {&flying, &target, kCirclingNorth, 1.2}, {&landed, &target, kCirclingNorth, 0.5},
               {&flying, &target, kPanMode, 0.5}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(GetMapRotation(*c.fix, *c.target, c.orientation, 0.5), c.expected) << c.orientation;
  }
}

}  // namespace

namespace {

TEST_F(MapViewTest, AsTheFramesPaneTheViewFillsItsClientArea) {
  host = mvtest::MakeHostWindow(480, 272);
  view = std::make_unique<CMapView>();
  g_settings = settings.get();
  ASSERT_TRUE(view->CreatePane(CWnd::FromHandle(host), 0xE900));
  EXPECT_EQ(view->GetDlgCtrlID(), 0xE900);
  plat::RECT client{};
  view->GetClientRect(&client);
  EXPECT_EQ(client.right - client.left, 480);
  EXPECT_EQ(client.bottom - client.top, 272);
  view->OnFix(FlyingFix(10.0, 47.0, kNoon));
  Pump();
  EXPECT_EQ(view->GetFrameCount(), 1);
}

}  // namespace

namespace {

// A live item that paints a bar as high as its value and counts its calls.
class CBarSym : public CMapSym {
 public:
  CBarSym() : CMapSym(L"Bar", 40) { fastRefresh = 1; }
  void Update(const CGpsFix*, const CFastValue*, const CTargetDataBase*, double) override { ++updates; }
  void Draw(CCanvas* canvas, CMapPage*, bool) override {
    ++draws;
    canvas->FillRect({rect.left, rect.bottom - height, rect.right, rect.bottom}, 0x0000FF);
  }
  int updates = 0, draws = 0, height = 40;
};

TEST_F(MapViewTest, AFastValueRedrawsOnlyTheLiveItemsOverWhatLayBelowThem) {
  Open(240, 320);
  auto* bar = new CBarSym();
  bar->rect = {100, 100, 120, 200};
  Page().AddItem(bar);  // the bottom of the drawing order
  Page().FindSym(9)->SetVisible(false);
  Page().FindSym(20)->SetVisible(false);
  view->OnFix(FlyingFix(10.0, 47.0, kNoon));
  Pump();
  ASSERT_EQ(view->GetLiveSymIndex(), static_cast<int>(Page().order.size()) - 1);
  EXPECT_EQ(mvtest::PixelAt(view->GetBackBuffer(), 110, 170), 0x0000FFu);
  const int frames = view->GetFrameCount();
  const int draws = bar->draws;
  bar->height = 10;
  view->OnValue(1.5);
  Pump();
  EXPECT_EQ(bar->draws, draws) << "within 500 ms of the last update nothing is redrawn";
  Advance(600);
  view->OnValue(2.0);
  Pump();
  EXPECT_EQ(bar->draws, draws + 1);
  EXPECT_EQ(view->GetFrameCount(), frames) << "no whole frame";
  EXPECT_DOUBLE_EQ(view->GetCurrentVario(), 2.0);
  // The taller bar of the last frame is gone: the picture under the item came back.
  EXPECT_EQ(mvtest::PixelAt(view->GetBackBuffer(), 110, 170), 0xFFFFFFu);
  EXPECT_EQ(mvtest::PixelAt(view->GetBackBuffer(), 110, 195), 0x0000FFu);
}

}  // namespace

namespace {

TEST_F(MapViewTest, AnInputOtherThanTheReceiverIsToldOnce) {
  CNotifyQueue queue;
  SetNotifyQueue(&queue);
  Open(240, 320);
  const struct {
    int32_t mode;
    const wchar_t* title;
  } cases[] = {{2, L"Simulation mode"}, {3, L"File replay"}, {4, L"Log replay"}, {1, nullptr}};
  double time = kNoon;
  for (const auto& c : cases) {
    CReaderThread reader(c.mode);
    view->SetReader(&reader);
    queue.RemoveAll();
    Advance(30000);
    view->OnFix(FlyingFix(10.0, 47.0, time += kMapViewSecond));
    Pump();
    CWarnSym* shown = dynamic_cast<CWarnSym*>(Page().FindSym(CWarnSym::kId));
    if (c.title) {
      EXPECT_TRUE(shown->visible) << c.mode;
      EXPECT_EQ(shown->title, c.title);
      EXPECT_EQ(shown->text, L"Tap here to stop");
      queue.RemoveAll();
      Advance(60000);
      view->OnFix(FlyingFix(10.0, 47.0, time += kMapViewSecond));
      Pump();
      EXPECT_EQ(queue.GetCount(), 0) << "not again a minute later";
    } else {
      EXPECT_EQ(queue.GetCount(), 0);
    }
    view->SetReader(nullptr);
  }
  SetNotifyQueue(nullptr);
}

}  // namespace

namespace {

TEST(DistanceCircles, TheStepIsTheFirstRoundValueOfAnEighthOfTheSpan) {
  const struct {
    double span, step;
  } cases[] = {{16, 2}, {16.1, 5}, {0.5, 0.1}, {0.81, 0.2}, {3.9, 0.5}, {8, 1}, {35, 5}, {400, 50}, {1000, 200}};
  for (const auto& c : cases) EXPECT_NEAR(DistanceCircleStep(c.span), c.step, 1e-9) << c.span;
}

TEST_F(MapViewTest, DistanceCirclesRingTheAircraftEveryStep) {
  Open(240, 320);
  Page().showDistCirc = true;
  Page().screenDist = 16000;  // 16 km across: rings 2 km (30 pixels) apart
  view->OnFix(FlyingFix(10.0, 47.0, kNoon));
  Pump();
  int32_t x = 0, y = 0;
  view->GetProjection().WorldToScreen(view->GetCurrentFix().longitude, view->GetCurrentFix().latitude, &x, &y);
  const plat::COLORREF ring = Page().flightPens[kDistCircColor].GetPenColor();
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(mvtest::PixelAt(view->GetBackBuffer(), x + 30 * k, y), ring) << k;
    EXPECT_NE(mvtest::PixelAt(view->GetBackBuffer(), x + 30 * k - 8, y), ring) << k;
  }
}

}  // namespace

#include "core/geo/MagneticDeclinationSource.h"
#include "core/geo/UnitConverter.h"
#include "core/text/DayNumber.h"
#include "flight/MagneticModel.h"

namespace {

// A new fix refreshes the units object's magnetic variation for the navboxes:
// at 0 N 120 E on 1 January 2025 the model's published value is -0.16 degrees.
TEST_F(MapViewTest, ANewFixRefreshesTheMagneticVariation) {
  CUnitConverter units;
  g_activeUnits = &units;
  SetMagneticDeclinationSource(&ComputeMagneticVariation);
  Open(240, 320);
  ASSERT_EQ(units.GetMagneticVariation(), -16384.0);
  view->OnFix(FlyingFix(120.0, 0.0, MakeDate(2025, 1, 1)));
  Pump();
  EXPECT_NEAR(units.GetMagneticVariation() * 180 / std::numbers::pi, -0.16, 0.02);
  SetMagneticDeclinationSource(nullptr);
  g_activeUnits = nullptr;
}

}  // namespace

#include "mapscreen/symbols/DirectionSyms.h"

namespace {

// While fixes are poor (no data: the Reader's fix a second) the aircraft is
// drawn every other update; a good fix is the last known position, where
// those fixes stay, and with good fixes the aircraft stays.
TEST_F(MapViewTest, PoorFixesBlinkTheAircraftAndOnlyGoodOnesMoveTheLastKnownPosition) {
  Open(240, 320);
  SetInputSettings(SInputSettings{});
  CMapPage* page = nullptr;
  int32_t index = 0;
  ASSERT_TRUE(g_settings->GetCurrentPageAndIndex(index, page));
  auto* plane = dynamic_cast<CAirplaneSym*>(page->FindSym(CAirplaneSym::kId));
  ASSERT_NE(plane, nullptr);
  struct SStep {
    int32_t quality;
    double lonDeg;
    bool drawn;      // the aircraft in this update's frame
    double knownLon; // the last known position after it
  };
  const SStep steps[] = {
      {fix::k3D, 10.0, true, 10.0},       {fix::kLastFix, 10.0, true, 10.0},  {fix::kLastFix, 10.0, false, 10.0},
      {fix::kLastFix, 10.0, true, 10.0},  {fix::kReceiverBad, 10.5, false, 10.0},
      {fix::k3D, 10.2, true, 10.2},       {fix::k3D, 10.3, true, 10.3},
  };
  double time = kNoon;
  for (const SStep& step : steps) {
    SCOPED_TRACE(step.quality);
    CGpsFix fix = FlyingFix(step.lonDeg, 47.0, time += kMapViewSecond);
    fix.quality = step.quality;
    // What fix processing marks: not good enough to tell circling.
    if (step.quality < fix::k3D) fix.flags |= fix::kPoorForCircling;
    view->OnFix(fix);
    Pump();
    EXPECT_EQ(plane->IsDrawEnabled(), step.drawn);
    EXPECT_NEAR(GetInputSettings().simLongitude, step.knownLon * std::numbers::pi / 180, 1e-12);
    EXPECT_NEAR(g_settings->input.simLon, step.knownLon * std::numbers::pi / 180, 1e-12);
  }
  SetInputSettings(SInputSettings{});
}

}  // namespace

#include "flight/traffic/RadarContainer.h"
#include "flight/traffic/WeatherContainer.h"
#include "tests/support/weather_station.h"

namespace {

bool Dark(plat::COLORREF c) { return (c & 0xFF) < 60 && ((c >> 8) & 0xFF) < 60 && ((c >> 16) & 0xFF) < 60; }

// The weather stations: drawn while a traffic source is connected and the
// page shows them, gone with the source, and gone on screen when the
// container's upkeep drops a station after twelve minutes.
class WeatherStationsOnTheMap : public MapViewTest {
 protected:
  void TearDown() override {
    Disconnect();
    GetWeatherContainer().RemoveAll();
    MapViewTest::TearDown();
  }
  static void Connect() {
    for (int i = 0; i < 5; ++i) GetRadarContainer().OnStatusSentence();  // connected at the fifth status
    ASSERT_TRUE(GetRadarContainer().IsTrafficSourceConnected());
  }
  void Disconnect() {
    Advance(CRadarContainer::kConnectionLostMs + 1);
    GetRadarContainer().CheckConnections();
  }
  // The frame of the next fix, the aircraft where it was.
  void NextFrame() {
    view->OnFix(FlyingFix(10.0, 47.0, m_time += kMapViewSecond));
    Pump();
  }
  bool StationDrawn() const {
    return Dark(mvtest::PixelAt(view->GetBackBuffer(), m_at.x, m_at.y)) &&
           Dark(mvtest::PixelAt(view->GetBackBuffer(), m_at.x, m_at.y + 8));  // the arrow downwind, to the south
  }
  double m_time = kNoon;
  plat::POINT m_at{0, 0};
};

TEST_F(WeatherStationsOnTheMap, AStationIsDrawnOnlyWhileTheSourceIsThereThePageShowsItAndItIsFresh) {
  Open(240, 320);
  Page().fanetShowWeather = true;
  Connect();
  NextFrame();
  int32_t x = 0, y = 0;
  view->GetProjection().WorldToScreen(view->GetCurrentFix().longitude, view->GetCurrentFix().latitude, &x, &y);
  m_at = {x + 50, y - 60};
  ASSERT_FALSE(StationDrawn()) << "the map there is empty before the station comes";
  // A station a traffic network reported, with the wind from the north.
  GetWeatherContainer().Update(view->GetCurrentFix());
  double lon = 0, lat = 0;
  mvtest::WorldAtPixel(view->GetProjection(), m_at.x, m_at.y, lon, lat);
  ASSERT_TRUE(mvtest::PutStation(GetWeatherContainer(), L"LOWG", lon, lat));
  NextFrame();
  EXPECT_TRUE(StationDrawn());
  Page().fanetShowWeather = false;
  NextFrame();
  EXPECT_FALSE(StationDrawn()) << "the page does not show weather";
  Page().fanetShowWeather = true;
  Disconnect();
  NextFrame();
  EXPECT_FALSE(StationDrawn()) << "no traffic source";
  Connect();
  NextFrame();
  EXPECT_TRUE(StationDrawn());
  // The "Target" thread's upkeep 721 s after the report drops the station.
  CGpsFix later = view->GetCurrentFix();
  later.time = kNoon + kMapViewSecond + 721 * kMapViewSecond;
  GetWeatherContainer().Update(later);
  NextFrame();
  EXPECT_FALSE(StationDrawn()) << "a station older than twelve minutes";
}

}  // namespace

#include "flight/traffic/Rp.h"

namespace {

using TrafficTargetOnTheMap = WeatherStationsOnTheMap;

// The target the pilot chose among the traffic moves with that glider, and
// goes when the traffic has gone (not left where the glider was).
TEST_F(TrafficTargetOnTheMap, ATrafficTargetAsTheTargetFollowsItAndGoesWithIt) {
  Open(240, 320);
  Connect();
  NextFrame();
  const auto place = [](double lat, double lon) {
    CRp* glider = GetRadarContainer().FindOrCreate(L'G', L"DDA857", true);
    ASSERT_NE(glider, nullptr);
    glider->latitude = lat;
    glider->longitude = lon;
    glider->Unlock(ITF_LOCK_EXCLUSIVE);
    glider->Release();
  };
  const double lat = view->GetCurrentFix().latitude, lon = view->GetCurrentFix().longitude;
  place(lat + 0.0002, lon);
  CTargetDataBase& target = view->GetTarget();
  target.kind = kTargetTraffic;
  target.code = L"FLRDDA857";
  target.latitude = lat;
  target.longitude = lon;
  NextFrame();
  EXPECT_DOUBLE_EQ(target.latitude, lat + 0.0002);
  place(lat + 0.0003, lon + 0.0001);
  NextFrame();
  EXPECT_EQ(target.kind, kTargetTraffic);
  EXPECT_DOUBLE_EQ(target.latitude, lat + 0.0003);
  EXPECT_DOUBLE_EQ(target.longitude, lon + 0.0001);
  GetRadarContainer().RemoveAll();
  NextFrame();
  EXPECT_EQ(target.kind, kTargetNone);
  EXPECT_EQ(target.latitude, CTargetDataBase::kUnset);
}

}  // namespace
