// The map page and its colour scheme dialogs: a scheme's defaults replace the
// page's styles until the scheme shown at the start is chosen again, edits
// in the properties dialog survive that round trip, and the values that a
// round trip must not change (a negative terrain detail, the shading) come
// back as stored.
#include <gtest/gtest.h>

#include <string>

#include "app/ui/buttons/ColourPicker.h"
#include "app/ui/script/PilotScript.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "dialogs/app/settings/SettingsSheet.h"
#include "platform/os/text/text.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/gfx/surface.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "settings/map/PageMap.h"
#include "settings/map/SchemeDialogs.h"
#include "tests/dialogs_app/support/sheet_screen.h"

using namespace plat;

namespace {

// Index that Run takes to open the sheet on the map page. The steps given to Run follow the
// dialogs: one that opens a dialog is followed by one acting inside it, then by one back in the
// sheet once it has closed.
constexpr int32_t kMapPage = 0;
// Control ids are unique only within one dialog: 1083 is the properties button here and the copy
// button in the properties dialog, and 1023 is a scheme list in two dialogs. Which control is
// reached depends on the dialog active at that step.
constexpr int kTerrain = 1068, kScheme = 1023, kBackground = 1321, kShade = 1071, kProperties = 1083;
// The scheme rows: 0 the default scheme (2), 10 "Open Street Maps" (11).
constexpr int kDefaultRow = 0, kStreetRow = 10;
// The scheme properties dialog.
constexpr int kObject = 1299, kVisible = 1078, kWidth = 1025, kFill = 1026, kCopy = 1083, kCopyScheme = 1023;
// Each number serves both as a terrain kind and as an index into elementStyles.
constexpr int kWater = 0, kAirport = 13, kGrass = 8;
constexpr COLORREF kOwn = RGB(1, 2, 3);

// Grass (8) is left out on purpose: the copy test needs a style that the properties dialog does
// not list. The three kinds accepted here give the rows Town, Water and Airport.
bool FakeTerrainKinds(int32_t kind) { return kind == kWater || kind == kAirport || kind == 4; }

class MapPageTest : public mvtest::SettingsSheetScreen {
 protected:
  // Gives water a colour the scheme defaults do not use, so a single comparison with kOwn tells
  // the page's own styles from a scheme's. The stored scheme is 2, which makes row 0 the scheme
  // shown at the start.
  void SetUp() override {
    SettingsSheetScreen::SetUp();
    g_settings->SetPageIndex(0);
    m_page = &g_settings->GetPage(0);
    m_page->currentScheme = 2;
    m_page->elementStyles[kWater].pen.SetColor(kOwn, true, true);
    SetTerrainKindSource(&FakeTerrainKinds);
  }
  // The terrain source is set outside the fixture and would outlive it, so it is cleared before
  // the next test can see it.
  void TearDown() override {
    SetTerrainKindSource(nullptr);
    SettingsSheetScreen::TearDown();
  }
  // The cast is unchecked and holds only while the map page is the active one. Its WorkingStyles
  // are the sheet's edited copy; the stored elementStyles change only with the sheet's OK.
  static CPageMap& Page(CSettingsSheet& sheet) { return *static_cast<CPageMap*>(sheet.GetActivePage()); }
  static std::string ComboText(int id) { return WideToUtf8(GetWindowText(CTestDriver::Control(id))); }
  CMapPage* m_page = nullptr;
};

TEST_F(MapPageTest, AnotherSchemeTakesItsDefaultsAndTheFirstOneBringsThePagesStylesBack) {
  Run(kMapPage, {[&](CSettingsSheet& sheet) {
                   EXPECT_EQ(ComboText(kScheme), "Ventora Default");
                   // A row is not a scheme number: row 10 selects scheme 11, the value expected in
                   // currentScheme at the end.
                   CTestDriver::SelectItem(kScheme, kStreetRow);
                   EXPECT_NE(Page(sheet).WorkingStyles()[kWater].pen.GetBrushColor(), kOwn);
                   CTestDriver::SelectItem(kScheme, kDefaultRow);
                   EXPECT_EQ(Page(sheet).WorkingStyles()[kWater].pen.GetBrushColor(), kOwn);
                   CTestDriver::SelectItem(kScheme, kStreetRow);
                   CTestDriver::Command(IDOK);
                 }});
  EXPECT_EQ(m_page->currentScheme, 11);
  EXPECT_NE(m_page->elementStyles[kWater].pen.GetBrushColor(), kOwn);
  // Compares the whole mask, so any further change bit raised by OK fails as well.
  EXPECT_EQ(g_settings->TakePendingChanges(), 0x200u);
}

// The properties dialog edits the first scheme's styles: they survive a visit
// to another scheme.
TEST_F(MapPageTest, EditedStylesOfTheFirstSchemeSurviveAVisitToAnother) {
  Run(kMapPage, {[&](CSettingsSheet&) { CTestDriver::Click(kProperties); },
                 [&](CSettingsSheet&) {
                   EXPECT_EQ(WideToUtf8(ActiveDialogName()), "schemeprop");
                   // "Town" first when the terrain holds it; water after it.
                   EXPECT_EQ(ComboText(kObject), "Town");
                   // Row 1, because Town takes row 0 whenever the terrain source reports it.
                   CTestDriver::SelectItem(kObject, 1);
                   EXPECT_EQ(ComboText(kObject), "Water");
                   CTestDriver::SelectItem(kVisible, 11);  // always
                   CTestDriver::Click(IDOK);
                 },
                 [&](CSettingsSheet& sheet) {
                   // The limit is in metres: 999,999 km x 1000 = 999,999,000.
                   EXPECT_EQ(Page(sheet).WorkingStyles()[kWater].zoom, 999999000.0) << "always: 999,999 km";
                   // Away and back before OK: the edit has to be kept apart from the street
                   // scheme's defaults, or they would overwrite it.
                   CTestDriver::SelectItem(kScheme, kStreetRow);
                   CTestDriver::SelectItem(kScheme, kDefaultRow);
                   CTestDriver::Command(IDOK);
                 }});
  EXPECT_EQ(m_page->elementStyles[kWater].zoom, 999999000.0) << "always: 999,999 km";
  // Only the visibility was edited, so the colour must still be the page's own.
  EXPECT_EQ(m_page->elementStyles[kWater].pen.GetBrushColor(), kOwn);
}

TEST_F(MapPageTest, TheObjectShowsOnlyTheControlsThatApplyToIt) {
  // The nearest step to 100 is 102, which is 40% of 255; the fill list names the other 60%.
  m_page->elementStyles[kWater].pen.SetFillAlpha(100);
  Run(kMapPage, {[&](CSettingsSheet&) { CTestDriver::Click(kProperties); },
                 [&](CSettingsSheet&) {
                   struct Case {
                     int row;
                     const char* name;
                     bool width, fill;
                   };
                   // Starts with row 1 because the dialog opens on row 0, so every selection is a
                   // real change. Water shows both controls, Town loses the width and Airport
                   // loses the fill too.
                   const Case cases[] = {{1, "Water", true, true}, {0, "Town", false, true}, {2, "Airport", false, false}};
                   for (const Case& c : cases) {
                     CTestDriver::SelectItem(kObject, c.row);
                     EXPECT_EQ(ComboText(kObject), c.name);
                     EXPECT_EQ(IsWindowVisible(CTestDriver::Control(kWidth)), c.width) << c.name;
                     EXPECT_EQ(IsWindowVisible(CTestDriver::Control(kFill)), c.fill) << c.name;
                     // The fill style keeps steps of 25: 100 reads back as 100, nearest 102.
                     if (c.row == 1) EXPECT_EQ(ComboText(kFill), "60%");
                   }
                   CTestDriver::Click(IDCANCEL);
                 },
                 [&](CSettingsSheet&) { CTestDriver::Command(IDCANCEL); }});
}

// "Copy from scheme..." replaces all 18 styles, the kinds the dialog does not
// list included; without terrain no kind is listed.
TEST_F(MapPageTest, CopyingASchemeReplacesEveryStyle) {
  m_page->elementStyles[kGrass].pen.SetColor(kOwn, true, true);
  Run(kMapPage, {[&](CSettingsSheet&) { CTestDriver::Click(kProperties); },
                 [&](CSettingsSheet&) { CTestDriver::Click(kCopy); },
                 [&](CSettingsSheet&) {
                   EXPECT_EQ(WideToUtf8(ActiveDialogName()), "copyscheme");
                   EXPECT_EQ(ComboText(kCopyScheme), "Ventora Default");
                   // The copy passes through two confirmations, this OK and the one of the
                   // properties dialog, before the page's working styles are compared.
                   CTestDriver::Click(IDOK);
                 },
                 [&](CSettingsSheet&) { CTestDriver::Click(IDOK); },
                 [&](CSettingsSheet& sheet) {
                   EXPECT_NE(Page(sheet).WorkingStyles()[kGrass].pen.GetBrushColor(), kOwn) << "not listed, still copied";
                   EXPECT_NE(Page(sheet).WorkingStyles()[kWater].pen.GetBrushColor(), kOwn);
                   // Cancelling the sheet drops the copied working styles; the last check of the
                   // test relies on it.
                   CTestDriver::Command(IDCANCEL);
                 }});
  // Without a source the object list is empty, and OK in the properties dialog must still work
  // with nothing selected.
  SetTerrainKindSource(nullptr);
  Run(kMapPage, {[&](CSettingsSheet&) { CTestDriver::Click(kProperties); },
                 [&](CSettingsSheet&) {
                   EXPECT_EQ(SendMessage(CTestDriver::Control(kObject), CB_GETCOUNT, 0, 0), 0);
                   CTestDriver::Click(IDOK);
                 },
                 [&](CSettingsSheet&) { CTestDriver::Command(IDCANCEL); }});
  EXPECT_EQ(m_page->elementStyles[kGrass].pen.GetBrushColor(), kOwn) << "Cancel stores nothing";
}

// What a round trip through the page keeps and what it makes of the stored values.
TEST_F(MapPageTest, StoredValuesComeBackAsTheyWere) {
  struct Case {
    const char* name;
    int32_t terrain, shadow;
    int slider;  // -1 left alone
    int32_t terrainAfter, shadowAfter;
  };
  // The slider shows the detail without its sign: -2 appears as 2 and is stored as -2 if left
  // alone, while moving it to 3 stores plain 3. A shadow direction from 0 up ticks the box and is
  // stored as 135, so 270 and 0 both become 135; -1 leaves it clear and stays -1.
  const Case cases[] = {
      {"negative detail untouched", -2, 270, -1, -2, 135},
      {"negative detail moved", -2, -1, 3, 3, -1},
      {"plain detail", 1, 0, 0, 0, 135},
  };
  for (const Case& c : cases) {
    // All cases share one page, and the OK of the previous one has changed it, so each value is
    // set again.
    m_page->terrainResolution = c.terrain;
    m_page->shadowDir = c.shadow;
    m_page->backgroundColor = RGB(200, 30, 40);
    Run(kMapPage, {[&](CSettingsSheet&) {
                     EXPECT_EQ(SendMessage(CTestDriver::Control(kShade), BM_GETCHECK, 0, 0), c.shadow >= 0 ? 1 : 0) << c.name;
                     EXPECT_EQ(SendMessage(CTestDriver::Control(kTerrain), TBM_GETPOS, 0, 0), std::abs(c.terrain)) << c.name;
                     // The pixel is read from the screen surface, so pending painting has to be
                     // finished first.
                     PaintAllNow();
                     RECT r{};
                     GetWindowRect(CTestDriver::Control(kBackground), &r);
                     // Red and blue differ in this colour, so swapped channels would not pass.
                     EXPECT_EQ(GetScreenSurface()->GetPixel((r.left + r.right) / 2, r.top + 3), RGB(200, 30, 40)) << c.name;
                     if (c.slider >= 0) CTestDriver::MoveSlider(kTerrain, c.slider);
                     CTestDriver::Command(IDOK);
                   }});
    EXPECT_EQ(m_page->terrainResolution, c.terrainAfter) << c.name;
    EXPECT_EQ(m_page->shadowDir, c.shadowAfter) << c.name;
    EXPECT_EQ(m_page->backgroundColor, RGB(200, 30, 40)) << c.name;
  }
}

}  // namespace
