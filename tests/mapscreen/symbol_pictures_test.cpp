// Every map symbol in its states drawn over a map at two screen sizes, kept
// as pictures (symbol-pictures/ in the build tree) and read back: the vario
// climbing, sinking and without data, the traffic radar in an alarm, the
// wind from four directions, the final glide above, below and unknown, the
// north marker in pan mode, the aircraft, every traffic type, and the gestures.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <numbers>
#include <string>

#include "config/settings/Settings.h"
#include "config/symbols/SymDef.h"
#include "core/style/ScreenScale.h"
#include "flight/notify/NotifyQueue.h"
#include "flight/traffic/RadarContainer.h"
#include "flight/traffic/Rp.h"
#include "input/fix/GpsFix.h"
#include "mapscreen/symbols/DirectionSyms.h"
#include "mapscreen/symbols/FinalGlideSym.h"
#include "mapscreen/symbols/GestureSyms.h"
#include "mapscreen/symbols/KestraSym.h"
#include "mapscreen/symbols/RadarSym.h"
#include "mapscreen/symbols/StfSym.h"
#include "mapscreen/symbols/TrafficSymbols.h"
#include "mapscreen/symbols/VarioSym.h"
#include "mapscreen/symbols/WindSym.h"
#include "mapscreen/items/MapScreenItems.h"
#include "platform/os/thread/sync.h"
#include "render/canvas/DibCanvas.h"
#include "render/traffic/TrafficLayer.h"
#include "tests/mapscreen/support/own_fix.h"
#include "tests/mapscreen/support/symbol_checks.h"

using namespace mvtest;

namespace {

// Stands for a missing reading, both in the vario's values and in the traffic targets' fields.
constexpr double kUnset = -16384.0;
// A muted green, so that the black, white, red and blue pixels the tests look for come from the
// symbols and not from the map.
constexpr plat::COLORREF kGround = 0x60A060;

struct ScreenSize {
  int width, height;
};
constexpr ScreenSize kSizes[] = {{240, 320}, {480, 640}};

// One size's page of symbols, made with the screen measured at that size.
class SymbolPictures : public ::testing::TestWithParam<ScreenSize> {
 protected:
  // The screen is measured and the item factory installed before the settings are made, because
  // the page's symbols depend on both. TearDown goes the other way round, so the settings are
  // destroyed while the factory and the scale are still in place.
  void SetUp() override {
    size = GetParam();
    scale = std::make_unique<ScreenScaleGuard>(size.width, size.height);
    SetScreenItemFactory(MapScreenItemFactory());
    settings = std::make_unique<CSettings>(false);
    g_settings = settings.get();
    settings->polar.mc = 1.0;
    folder = BinaryDir() + "/symbol-pictures";
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    g_settings = nullptr;
    settings.reset();
    SetScreenItemFactory(nullptr);
    scale.reset();
  }
  CMapPage& Page() { return settings->GetPage(0); }
  // Gives null when the page has no item with this id or the item is of another type. Otherwise
  // the item is laid out for the present screen size first, so callers can use its rect at once.
  template <class T>
  T* Item(int32_t id) {
    auto* item = dynamic_cast<T*>(Page().FindSym(id));
    if (item) item->Layout(nullptr, &Page(), size.width, size.height);
    return item;
  }
  // Starts a new picture on the shared canvas, so nothing drawn for an earlier state is counted
  // again. Tests that collect several states in one picture call it once, before their loop.
  CCanvas& Fresh() {
    canvas.Create(size.width, size.height);
    canvas.FillRect({0, 0, size.width, size.height}, kGround);
    return canvas;
  }
  void Keep(const std::string& name) { Keep(name, canvas); }
  // The screen size goes into the file name, as in wind-240x320.png, which keeps the two runs of a
  // test from overwriting each other's pictures.
  void Keep(const std::string& name, const CCanvas& picture) {
    const std::string path =
        folder + "/" + name + "-" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png";
    EXPECT_TRUE(SaveCanvasPng(picture, size.width, size.height, path)) << path;
  }

  ScreenSize size{};
  std::unique_ptr<ScreenScaleGuard> scale;
  std::unique_ptr<CSettings> settings;
  std::string folder;
  CCanvas canvas;
};

TEST_P(SymbolPictures, TheVarioClimbingSinkingAndWithoutData) {
  auto* vario = Item<CVarioSym>(9);
  vario->visible = 1;
  const struct {
    const char* name;
    double climb, average, thermal;
    bool up, down;
  } states[] = {{"vario-climb", 3.2, 1.5, 2.1, true, false},
                {"vario-sink", -2.5, 0.4, 1.2, false, true},
                {"vario-nodata", kUnset, kUnset, kUnset, false, false}};
  // A cover above 0.75 counts as a filled bar and one below 0.34 as an empty one. With a climb of
  // 3.2 the stretch from 0.15 to 0.95 must be filled; with a sink of -2.5 it is the stretch from
  // -0.95 to -0.15.
  for (const auto& s : states) {
    vario->SetValues(s.climb, s.average, s.thermal);
    Fresh();
    vario->Draw(&canvas, &Page(), false);
    Keep(s.name);
    // Below the markers: the bar between 0 and 1 m/s up or down.
    EXPECT_EQ(VarioBarCover(canvas, *vario, Page(), 0.15, 0.95) > 0.75, s.up) << s.name;
    EXPECT_EQ(VarioBarCover(canvas, *vario, Page(), -0.95, -0.15) > 0.75, s.down) << s.name;
    // Looks at the side that must stay empty, with a stricter limit than the two checks above:
    // below zero when climbing, above zero when sinking or without data.
    EXPECT_LT(VarioBarCover(canvas, *vario, Page(), s.up ? -2.2 : 0.15, s.up ? -0.15 : 0.95), 0.34) << s.name;
    // Red average and blue thermal markers only with their values.
    EXPECT_EQ(CountColour(canvas, vario->rect, 0x0000FF) > 3, s.average != kUnset) << s.name;
    // A COLORREF keeps red in its lowest byte, so 0x0000FF is red and 0xFF0000 is blue.
    EXPECT_EQ(CountColour(canvas, vario->rect, 0xFF0000) > 3, s.thermal != kUnset) << s.name;
  }
}

TEST_P(SymbolPictures, TheSpeedToFlyBar) {
  auto* stf = Item<CStfSym>(17);
  stf->visible = 1;
  // The bar is judged along a single column of pixels through its middle, where a negative
  // indicator must show above the centre and a positive one below it.
  const int mid = (stf->rect.top + stf->rect.bottom) / 2, x = (stf->rect.left + stf->rect.right) / 2;
  for (double indicator : {-15.0, 15.0}) {
    stf->SetIndicator(indicator);
    Fresh();
    stf->Draw(&canvas, &Page(), false);
    Keep(indicator < 0 ? "stf-faster" : "stf-slower");
    // Leaves out a strip of ScaleMin(2) on either side of the middle, so that black at the centre
    // line itself is not taken for a bar.
    const int above = CountPixels(canvas, {x, stf->rect.top, x + 1, mid - ScaleMin(2)}, IsBlack);
    const int below = CountPixels(canvas, {x, mid + ScaleMin(2), x + 1, stf->rect.bottom}, IsBlack);
    EXPECT_EQ(above > 0, indicator < 0);
    EXPECT_EQ(below > 0, indicator > 0);
  }
}

TEST_P(SymbolPictures, TheTrafficRadarInAnAlarm) {
  // With the clock frozen, the age of the alarm changes only through SetTickOffset further down
  // and not with the time the drawing takes.
  plat::FreezeTicks(true);
  SetTrafficSymbolSource(MapTrafficSymbols());  // as start-up does
  CNotifyQueue queue;
  CNotifyQueue* before = GetNotifyQueue();
  SetNotifyQueue(&queue);
  CRadarContainer traffic;
  for (int i = 0; i < 5; ++i) traffic.OnStatusSentence();
  const STrafficTarget near{L'G', L'N', "A00001", 3, 1000, 0, 50, 0.0, kUnset, kUnset, kUnset, 1, false};
  const STrafficTarget far{L'G', L'N', "A00002", 0, 0, -2000, 300, 0.0, kUnset, kUnset, kUnset, 1, false};
  traffic.UpdateTarget(near);
  traffic.UpdateTarget(far);
  traffic.UpdateTargets(SymbolsOwnFix());
  auto* radar = Item<CKestraRadarSym>(19);
  radar->SetTraffic(&traffic);
  radar->visible = 1;
  Page().radarZoom = 2000;
  Page().screenDist = 20000;
  const CGpsFix own = SymbolsOwnFix();
  radar->Update(&own, nullptr, nullptr, 0);
  plat::POINT centre{0, 0};
  radar->GetCenter(centre);
  // The radar's width covers 6 km here. If it were 60 pixels wide, a kilometre would be 10 pixels,
  // so the near target is looked for 10 pixels above the centre and the far one 20 pixels to its
  // left.
  const double perKm = (radar->rect.right - radar->rect.left) / 6.0;
  // A spot just inside the lower left corner, away from both targets, so its colour tells whether
  // the background is see-through.
  const plat::POINT corner{radar->rect.left + 3, radar->rect.bottom - 3};
  Fresh();
  radar->Draw(&canvas, &Page(), false);
  EXPECT_FALSE(NearColour(PixelAt(canvas, corner.x, corner.y), kWhite));  // half see-through
  traffic.ShowTrafficNotice({30, 50, 1000, 0, "A00001", false});
  Fresh();
  radar->Draw(&canvas, &Page(), false);
  Keep("radar-alarm");
  EXPECT_TRUE(NearColour(PixelAt(canvas, corner.x, corner.y), kWhite));  // opaque after the alarm
  // The alarmed target a kilometre north in red, the other 2 km west in blue (above).
  const int n = static_cast<int>(perKm);
  EXPECT_GT(CountColour(canvas, {centre.x - 3, centre.y - n - 3, centre.x + 4, centre.y - n + 4},
                        traffic_layer::kAlarmColours[3]), 2);
  EXPECT_GT(CountColour(canvas, {centre.x - 2 * n - 3, centre.y - 3, centre.x - 2 * n + 4, centre.y + 4},
                        traffic_layer::kAboveColour), 2);
  // Makes the alarm exactly kAlarmOpaqueMs old, the first moment at which the box must be
  // see-through again.
  plat::SetTickOffset(CKestraRadarSym::kAlarmOpaqueMs);
  Fresh();
  radar->Draw(&canvas, &Page(), false);
  EXPECT_FALSE(NearColour(PixelAt(canvas, corner.x, corner.y), kWhite));
  // The radar belongs to the page and outlives this test body, so it must let go of the local
  // container before that is destroyed. The notice queue and the clock are shared by the whole
  // program and are put back for the same reason.
  radar->SetTraffic(nullptr);
  SetTrafficSymbolSource(nullptr);
  SetNotifyQueue(before);
  plat::SetTickOffset(0);
  plat::FreezeTicks(false);
}

TEST_P(SymbolPictures, TheWindFromFourDirections) {
  auto* model = Item<CWindSym>(13);
  Fresh();
  // The wind is given by where it comes from, while the arrow shows where it blows to: from 0
  // degrees, the north, it must point south.
  const struct {
    double from;
    char points;
  } winds[] = {{0, 'S'}, {90, 'W'}, {180, 'N'}, {270, 'E'}};
  const int across = (model->rect.right - model->rect.left) + ScaleX(10);
  const int down = (model->rect.bottom - model->rect.top) + ScaleY(10);
  int i = 0;
  for (const auto& w : winds) {
    // Each direction gets its own item with the model's outline and rect, so the page's symbol
    // stays where it is.
    CWindSym wind(L"WindSym", model->GetDef());
    wind.rect = model->rect;
    wind.Layout(nullptr, &Page(), size.width, size.height);
    // Fills a grid of two by two, with i % 2 as the column and the whole-number i / 2 as the row:
    // i = 2 goes to the left of the second row, i = 3 to the right of it.
    wind.MoveTo(model->rect.left + i % 2 * across, model->rect.top + i / 2 * down, size.width, size.height);
    ++i;
    CGpsFix fix;
    fix.windDirection = w.from * std::numbers::pi / 180;
    // 25 km/h divided by 3.6 gives about 6.9 m/s.
    fix.windSpeed = 25 / 3.6;
    wind.Update(&fix, nullptr, nullptr, 0);
    wind.Draw(&canvas, &Page(), false);
    plat::POINT centre{0, 0};
    wind.GetCenter(centre);
    EXPECT_EQ(ArrowSpread(canvas, centre, wind.GetOutlineRadius()).Points(), w.points) << w.from;
    // The text line under the arrow.
    const plat::RECT text{wind.rect.left, wind.rect.bottom - ScaleY(6), wind.rect.right, wind.rect.bottom};
    EXPECT_GT(CountPixels(canvas, text, IsBlack), 3) << w.from;
  }
  Keep("wind");
}

TEST_P(SymbolPictures, TheFinalGlideAboveBelowAndUnknown) {
  auto* model = Item<CFinalGlideSym>(14);
  Fresh();
  const struct {
    int32_t marker;
    const wchar_t* arrival;
  } states[] = {{4, L"+420"}, {-3, L"-260"}, {CFinalGlideSym::kNoMarker, L"---"}};
  // The three states are stacked in one picture, each this much lower than the last, with
  // ScaleY(8) between them.
  const int height = model->rect.bottom - model->rect.top + ScaleY(8);
  int top = ScaleY(10);
  for (const auto& s : states) {
    CFinalGlideSym glide(L"FinalGlideSym", model->GetDef());
    glide.SetText1(L"");
    glide.SetText2(L"1.0");
    glide.SetText3(s.arrival);
    glide.SetText4(s.arrival);
    glide.Layout(nullptr, &Page(), size.width, size.height);
    glide.MoveTo(0, top, size.width, size.height);
    glide.SetMarker(s.marker);
    glide.Draw(&canvas, &Page(), false);
    // Limits the counting to the strip that holds the chevrons, so the black texts beside them do
    // not count.
    const int x0 = glide.rect.left, x1 = x0 + glide.GetChevronWidth() + 2, y = (glide.rect.top + glide.rect.bottom) / 2;
    const int above = CountPixels(canvas, {x0, glide.rect.top, x1, y - ScaleY(3)}, IsBlack);
    const int below = CountPixels(canvas, {x0, y + ScaleY(3), x1, glide.rect.bottom}, IsBlack);
    EXPECT_EQ(above > 0, s.marker > 0) << s.marker;
    // kNoMarker is excluded by name, so the check holds whatever sign that constant has.
    EXPECT_EQ(below > 0, s.marker < 0 && s.marker != CFinalGlideSym::kNoMarker) << s.marker;
    plat::POINT centre{0, 0};
    glide.GetCenter(centre);
    // The centre mark is the difference between a known glide and an unknown one: it must be black
    // for 4 and -3 and absent for kNoMarker.
    EXPECT_EQ(IsBlack(PixelAt(canvas, centre.x, centre.y)), s.marker != CFinalGlideSym::kNoMarker) << s.marker;
    top += height;
  }
  Keep("final-glide");
}

TEST_P(SymbolPictures, TheNorthMarkerInPanModeTheAircraftAndEveryTrafficType) {
  // Set before Item lays the symbols out, because the aircraft's layout depends on the map
  // orientation.
  Page().mapOrientation = kPanMode;
  auto* north = Item<COrientationSym>(12);
  auto* plane = Item<CAirplaneSym>(10);
  north->Update(nullptr, nullptr, nullptr, std::numbers::pi / 6);
  CGpsFix fix = SymbolsOwnFix();
  fix.heading = std::numbers::pi / 4;
  plane->Update(&fix, nullptr, nullptr, 0);
  Fresh();
  north->Draw(&canvas, &Page(), false);
  plane->Draw(&canvas, &Page(), false);
  EXPECT_GT(CountPixels(canvas, north->GetOutlineBounds(), IsBlack), 10);
  EXPECT_GT(CountPixels(canvas, plane->GetOutlineBounds(), IsBlack), 10);
  const plat::RECT label{0, north->rect.bottom, size.width, north->rect.bottom + ScaleY(20)};
  EXPECT_GT(CountColour(canvas, label, kWhite), 5);  // "Pan mode"
  // The 18 traffic types in a row of fills: inside, above and below.
  settings->radar.radarInsideFill.SetBrushColor(0x0000FF);
  settings->radar.radarAboveFill.SetBrushColor(0xC80000);
  settings->radar.radarBelowFill.SetBrushColor(0x008C00);
  CKestraSymSet set;
  set.SetFactor(1.0);
  // Six symbols fit in a row, so 18 take three rows. At 240 pixels a cell is 40 wide, and i = 7 is
  // centred at x = 20 + 40 = 60 in the second row.
  const int cell = size.width / 6;
  // Compared with the height of 1200 passed to DrawTarget, these lie level, above and below. The
  // order must match that of fills, since i % 3 picks from both.
  const double altitudes[3] = {1200, 1600, 700};
  const plat::COLORREF fills[3] = {0x0000FF, 0xC80000, 0x008C00};
  for (int i = 0; i < CKestraSymSet::kCount; ++i) {
    CKestraSym* sym = set.GetAt(i);
    sym->Layout(nullptr, &Page(), size.width, size.height);
    const plat::POINT at{cell / 2 + (i % 6) * cell, size.height / 2 + ScaleY(30) + (i / 6) * cell};
    sym->CenterOn(at, size.width, size.height);
    CRp target;
    // Symbols with a type of 100 or more are drawn for a target of type 1; lower types are passed
    // on as they are.
    target.aircraftType = static_cast<uint8_t>(sym->GetAircraftType() >= 100 ? 1 : sym->GetAircraftType());
    target.elevation = altitudes[i % 3];
    sym->DrawTarget(&canvas, &Page(), 1200, &target, true, 0, std::numbers::pi / 3);
    const plat::RECT box{at.x - cell / 2, at.y - cell / 2, at.x + cell / 2, at.y + cell / 2};
    EXPECT_GT(CountColour(canvas, box, fills[i % 3]), 2) << i;
  }
  Keep("aircraft-traffic");
}

TEST_P(SymbolPictures, TheDragFrameAndTheSimulatorArrow) {
  auto* frame = Item<CDragSym>(2);
  auto* arrow = Item<CSimArrowSym>(1);
  frame->SetScreen(size.width, size.height);
  const plat::RECT item{ScaleX(40), ScaleY(40), ScaleX(100), ScaleY(70)};
  frame->BeginDrag(item, {ScaleX(70), ScaleY(55)});
  // The frame was gripped ScaleX(70) - ScaleX(40) from its left edge. If ScaleX left the numbers
  // as they are, the pointer at 35 less a grip of 30 would put the edge at 5, close enough to snap
  // to 0.
  frame->DragTo(ScaleX(70) - ScaleX(40) + 5, ScaleY(55), nullptr);  // 5 pixels from the left edge: snapped
  EXPECT_EQ(frame->rect.left, 0);
  // Both are painted on the window over the finished picture.
  CDibCanvas window;
  window.Resize(size.width, size.height, false);
  window.FillRect({0, 0, size.width, size.height}, kGround);
  frame->PaintOnDc(window.GetDC());
  EXPECT_TRUE(IsBlack(PixelAt(window, 1, (frame->rect.top + frame->rect.bottom) / 2)));
  const plat::POINT start{size.width / 2, size.height / 2};
  arrow->SetStart(start.x, start.y);
  arrow->SetEnd(start.x + ScaleX(80), start.y - ScaleY(80));
  arrow->SetCourse(0.2, std::numbers::pi / 4, 30);
  arrow->PaintOnDc(window.GetDC(), &Page());
  Keep("gestures", window);
  // The arrow runs ScaleX(80) right and ScaleY(80) up, so half of each is a point on its line.
  EXPECT_TRUE(IsBlack(PixelAt(window, start.x + ScaleX(40), start.y - ScaleY(40))));
  // The course above the line and the speed below it.
  const plat::RECT above{start.x, start.y - ScaleY(80), start.x + ScaleX(80), start.y - ScaleY(4)};
  // The diagonal itself crosses this box, but a line one pixel wide would give no more than about
  // ScaleX(80) black pixels, so the count has to include more than that.
  EXPECT_GT(CountPixels(window, above, IsBlack), ScaleX(80));
}

// Runs the tests once for each entry of kSizes. The generated names, such as 240x320, may hold
// only letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(TwoScreens, SymbolPictures, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
