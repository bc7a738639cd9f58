/*
 * Checks how settings are copied and how page index, zoom and menu ids respond to commands. The
 * copy tests fill one object through Scramble, assign it to another and compare text dumps, so
 * they cover the values that the dump lists. In the page tests 0 and 1 are map pages and -1 and -2
 * are pages without a map; some calls wrap an index outside that range, others clamp it. The zoom
 * tests need metric units and work with scale texts that are shared, so their fixture clears these
 * before and after.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "config/items/NavBox.h"
#include "config/settings/Settings.h"
#include "config/zoom/ZoomScales.h"
#include "core/geo/UnitConverter.h"
#include "tests/config/support/settings_dump.h"

namespace {

// Changes a value in every group, so a copy that forgets one shows.
void Scramble(CSettings& s) {
  s.SetPageIndex(CSettings::kStatisticsPage);
  s.styles[0].SetPenColor(0x010203);
  s.system.pageTransitionDelay = 9;
  s.system.dlgFont = L"Serif";
  s.system.sounds[53] = L"\\Sounds\\traffic.wav";
  s.system.menu = {1, 2, 3, 4};
  s.polar.SetName(L"LS8");
  s.polar.mc = 2.5;
  s.polar.Recalc(false);
  s.warnings.asWarnings[31] = true;
  s.warnings.airspaceWarnFill.SetPenWidth(7);
  s.lcid = 1031;
  s.input.comInit[2] = L"$PFLAC,S,NMEAOUT,1";
  s.fonts[kFontListItem].LogFont()->lfHeight = 33;
  s.fileHeight = 12;
  s.flightProps.qnh = 1013.25;
  s.taskOptions.gateSet = 46000.5;
  s.zones[kZoneFinish].r1 = 1000;
  s.acro.enabled = true;
  s.logger.pilot = L"A. Pilot";
  s.team.pwd = 7;
  s.radar.radarInsideFill.SetBrushColor(0x00FF00);
  s.fanet.type = 3;
  s.hardware.lx1600.ints[4] = 99;
  s.dialogs.kbdMap = {9, 8, 7};
  s.thermalAssistant.zoom = 1500;
  for (int i = 0; i < CSettings::kPageCount; ++i) {
    CMapPage& page = s.GetPage(i);
    // The page number is part of some values, so a copy that mixes up the two pages shows.
    page.screenDist = 12345.0 + i;
    page.mapOrientation = kTrackUp;
    page.fonts[kFontWarnLine2].LogFont()->lfHeight = 40 + i;
    page.symWind = L"Arrow";
    page.elementStyles[3].zoom = 777;
    page.flightPens[kEnlColor].SetPenWidth(5);
    page.taskPens[kTaskSpare].SetBrushColor(0x123456);
    page.waypointLabels[21].singleLine = true;
    page.airspaceInsetZoom[30] = 1.5;
    page.snapColor.SetPenWidth(4);
    page.notamMaxDist = 5;
    page.currentScheme = 11;
    page.FindSym(34)->visible = 0;
    page.FindSym(34)->rect = {5, 6, 55, 40};
    static_cast<CNavBox*>(page.FindSym(37))->fontIdx = 2;
    // Makes the order differ from the default identity, so that a copy which resets it is noticed.
    std::swap(page.order[20], page.order[21]);
  }
}

TEST(SettingsCopy, AssignmentCopiesEveryValueAndSharesNothing) {
  // The two objects are constructed with different arguments, so the copy does not start out equal
  // to the source by construction.
  CSettings main(true), copy(false);
  Scramble(main);
  copy.AssignFrom(main);
  const std::vector<std::string> mainDump = mvtest::DumpSettings(main);
  EXPECT_TRUE(mvtest::DumpSettings(copy) == mainDump) << mvtest::DiffLines(mainDump, mvtest::DumpSettings(copy));
  // Every screen item is the copy's own object.
  for (int i = 0; i < CSettings::kPageCount; ++i) {
    // Equal dumps would not reveal shared pointers, so the item addresses are compared too. A
    // shared item would let an edit of one object change the other.
    std::set<const CMapSym*> originals(main.GetPage(i).items.begin(), main.GetPage(i).items.end());
    for (const CMapSym* item : copy.GetPage(i).items) EXPECT_EQ(originals.count(item), 0u);
  }
  // The sheet edits the main settings; the copy (the undo) stays as it was.
  CSettings fresh(false);
  // Scrambled like the main settings, so the two changes below are what sets it apart.
  Scramble(fresh);
  const std::vector<std::string> undo = mvtest::DumpSettings(copy);
  fresh.system.dlgFont = L"Other";
  fresh.GetPage(1).FindSym(34)->visible = 1;
  main.AssignFrom(fresh);
  EXPECT_TRUE(mvtest::DumpSettings(copy) == undo);
  // Cancel: the undo copy comes back whole.
  main.AssignFrom(copy);
  EXPECT_TRUE(mvtest::DumpSettings(main) == mainDump) << mvtest::DiffLines(mainDump, mvtest::DumpSettings(main));
}

TEST(SettingsCopy, NotCopiedAreTheArchivesAndTheLaterGeneralStyles) {
  CSettings main(true), copy(false);
  // Set in the source only. The copy must keep its own colour for this style.
  main.styles[kStyleGreen].SetPenColor(0x777777);
  copy.AssignFrom(main);
  EXPECT_NE(copy.styles[kStyleGreen].GetPenColor(), 0x777777u);
  EXPECT_EQ(copy.profileArchive, nullptr);
}

TEST(SettingsCopy, PageCopyKeepsTheDefaultOrderWhenTheListsDiffer) {
  CSettings settings(false);
  CMapPage& source = settings.GetPage(1);
  CMapPage target;
  // The source now has 96 items and the target 95. An order taken from the source could refer to
  // an item the target does not have, so the target keeps its own order, and the swap in the next
  // line must not arrive.
  source.AddItem(new CMapSym(L"Extra", 200));
  std::swap(source.order[0], source.order[1]);
  CopyPage(target, source);
  ASSERT_EQ(target.items.size(), 95u);
  EXPECT_EQ(target.order[0], 0);
  EXPECT_EQ(target.FindSym(200), nullptr);  // no counterpart: skipped
  EXPECT_EQ(target.screenDist, 5000.0);
  EXPECT_EQ(target.paletteGeneration, 256);
}

// Anything above 1 goes to -2 and anything below -2 goes to 1, however far off: 5 gives -2, where
// a modulo over the four pages would give 1. The previous index changes only when a map page is
// left, so going from -1 to -2 keeps the 1.
TEST(PageIndex, WrapsAndRemembersTheMapPageLeft) {
  CSettings settings(false);
  const struct {
    int32_t set, index, previous;
  } steps[] = {{1, 1, 0}, {-1, -1, 1}, {-2, -2, 1}, {2, -2, 1}, {-3, 1, 1}, {0, 0, 1}, {5, -2, 0}};
  for (const auto& step : steps) {
    settings.SetPageIndex(step.set);
    EXPECT_EQ(settings.GetPageIndex(), step.index) << step.set;
    EXPECT_EQ(settings.GetPreviousPageIndex(), step.previous) << step.set;
  }
  CMapPage* page = nullptr;
  // The last step left the index at -2, which has no map page, so the call fails and the pointer
  // stays null. GetCurrentOrFirstPage falls back to page 0 instead.
  EXPECT_FALSE(settings.GetCurrentPage(page));
  EXPECT_EQ(page, nullptr);
  settings.SetPageIndex(CSettings::kStatisticsPage);
  EXPECT_TRUE(settings.GetCurrentOrFirstPage(page));
  EXPECT_EQ(page, &settings.GetPage(0));
  int32_t index = 0;
  settings.SetPageIndex(1);
  EXPECT_TRUE(settings.GetCurrentPageAndIndex(index, page));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(page, &settings.GetPage(1));
}

// A loaded index is clamped to 0..1, whereas SetPageIndex accepts negative pages and wraps: 2
// gives 1 here and -2 there. The previous index is set to the same page, so nothing from before
// the load is remembered.
TEST(PageIndex, AStoredIndexBeyondThePagesIsClamped) {
  CSettings settings(false);
  const struct {
    int32_t stored, index;
  } cases[] = {{-2, 0}, {-1, 0}, {0, 0}, {1, 1}, {2, 1}, {1000, 1}};
  for (const auto& c : cases) {
    settings.SetLoadedPageIndex(c.stored);
    EXPECT_EQ(settings.GetPageIndex(), c.index) << c.stored;
    EXPECT_EQ(settings.GetPreviousPageIndex(), c.index);
    CMapPage* page = nullptr;
    EXPECT_TRUE(settings.GetCurrentPage(page));
  }
}

TEST(PageIndex, PageCommandsAndHooks) {
  // Counts the calls in members. The hooks are installed statically and this object is local, so
  // they have to be removed before the test ends.
  struct Hooks : CSettings::IViewHooks {
    void ShowPageTransition(int32_t direction) override { transitions.push_back(direction); }
    void PageChanged() override { ++pageChanges; }
    void ZoomChanged() override { ++zoomChanges; }
    std::vector<int32_t> transitions;
    int pageChanges = 0, zoomChanges = 0;
  } hooks;
  CSettings::SetViewHooks(&hooks);
  CSettings settings(false);
  settings.StepPage(-1);
  EXPECT_EQ(settings.GetPageIndex(), -1);
  settings.StepPage(+1);
  EXPECT_EQ(hooks.transitions, (std::vector<int32_t>{-1, 1}));
  // -1 leads to 0 and -2 to 1 although page 0 was left in both cases, so the target does not
  // follow the remembered map page.
  const struct {
    int32_t from, to;
  } nextMap[] = {{0, 1}, {1, 0}, {-1, 0}, {-2, 1}};
  for (const auto& c : nextMap) {
    settings.SetPageIndex(c.from);
    settings.NextMapPage();
    EXPECT_EQ(settings.GetPageIndex(), c.to) << c.from;
  }
  // Two StepPage calls, then four cases with two changes each. The first two cases set the index
  // that is already current, so a set to the same page also counts as a change.
  EXPECT_EQ(hooks.pageChanges, 2 + 8);
  CSettings::SetViewHooks(nullptr);
}

// Runs the zoom tests with metric units. The generated scale texts contain the unit, so they are
// freed before a test, lest texts made under other units be reused, and again before the old
// converter returns.
class ZoomSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    m_units.SetMetricUnits();
    m_saved = g_activeUnits;
    g_activeUnits = &m_units;
    FreeAllZoomScaleTexts();
  }
  void TearDown() override {
    FreeAllZoomScaleTexts();
    g_activeUnits = m_saved;
  }
  CUnitConverter m_units;
  CUnitConverter* m_saved = nullptr;
};

// 35000 is not a level itself, so the step goes to the neighbour on the given side, 20000 or
// 50000. At the ends, 100 and 999000, nothing moves and StepZoom returns false. A step that
// changes the distance also sets zoomKind to 0; one that does not leaves it at 2.
TEST_F(ZoomSteps, StepToTheNearestLevelAndNeverOntoANamedChoice) {
  CSettings settings(false);
  CMapPage& page = settings.GetPage(0);  // 35 km
  const struct {
    double from;
    int32_t direction;
    double to;
    bool changed;
  } cases[] = {{35000, -1, 20000, true}, {35000, 1, 50000, true},  {100, -1, 100, false},
               {999000, 1, 999000, false}, {200000, 1, 500000, true}, {2000, -1, 1000, true}};
  for (const auto& c : cases) {
    page.screenDist = c.from;
    page.zoomKind = 2;
    EXPECT_EQ(settings.StepZoom(c.direction), c.changed) << c.from;
    EXPECT_NEAR(page.screenDist, c.to, 1e-6) << c.from << " " << c.direction;
    EXPECT_EQ(page.zoomKind, c.changed ? 0 : 2);
  }
  // The statistics page has no map, so there is nothing to zoom.
  settings.SetPageIndex(CSettings::kStatisticsPage);
  EXPECT_FALSE(settings.StepZoom(-1));
}

TEST_F(ZoomSteps, NearestRowOfTheMapTable) {
  ZoomScaleRow* table = GetBuiltinZoomTable(kMapZoomTable);
  // An output value: each update replaces it with the row nearest to the given distance. The rows
  // are not in ascending order, as row 0 is 2 km and row 9 is 0.1 km, so the index says nothing
  // about the size.
  int32_t index = -1;
  UpdateZoomScaleTexts(false, 2000, index, table);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(table[0].text, L"2km");
  EXPECT_EQ(table[9].text, L"0.1km");
  UpdateZoomScaleTexts(false, 150000, index, table);
  EXPECT_EQ(index, 6);  // 100 and 200 equally near: the earlier row
  EXPECT_TRUE(table[8].text.empty());  // the named "Target" row has no generated text
  EXPECT_EQ(ZoomScaleRowDistance(table[8]), -102000.0);
  EXPECT_EQ(FindZoomScaleIndex(999000, table), 14);
}

TEST(MenuIds, TrailingBytesAreNotAnId) {
  CSettings settings(false);
  // Ids are stored as four bytes, lowest first: 0x10 0x76 0 0 is 0x7610 = 30224. The last two
  // bytes do not fill an id and are passed over.
  settings.system.menu = {0x10, 0x76, 0, 0, 0x11, 0x76, 0, 0, 0xAA, 0xBB};
  EXPECT_EQ(settings.GetMenuIds(), (std::vector<uint32_t>{30224, 30225}));
  settings.AddMenuId(30225);
  EXPECT_EQ(settings.system.menu.size(), 10u);  // already there
  // Adding a new id drops the two stray bytes first: 8 + 4 = 12. Appended after them, the id would
  // start at byte 10 and be read wrongly.
  settings.AddMenuId(30301);
  EXPECT_EQ(settings.GetMenuIds(), (std::vector<uint32_t>{30224, 30225, 30301}));
  EXPECT_EQ(settings.system.menu.size(), 12u);
}

}  // namespace
