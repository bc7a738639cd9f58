/*
 * Builds default settings and bare map pages and checks what they hold: the item list and its
 * order array, lookup by id, style colours, derived fonts, row tables and the release of the
 * terrain colours. The item tests construct CSettings(false) and read its pages through GetPage,
 * so they see defaults with no profile loaded. The style, font and terrain tests work on a style
 * array, a font or a lone CMapPage instead. The terrain test also installs a static hook on
 * CMapPage and has to remove it again.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "config/items/NavBox.h"
#include "config/items/NavBoxTable.h"
#include "config/mappage/MapPage.h"
#include "config/mappage/PageDefaults.h"
#include "config/mappage/PageTables.h"
#include "config/settings/Settings.h"
#include "core/style/ComboTableRow.h"
#include "core/style/ShellPresence.h"

namespace {

// The names come out in the order of page.items, not of page.order, so a caller that compares
// vectors also checks the sequence of the boxes in the item array. IsVisible gets the page,
// because the answer can differ between pages for the same item.
std::vector<std::wstring> VisibleNavBoxes(const CMapPage& page) {
  std::vector<std::wstring> names;
  for (const CMapSym* item : page.items) {
    if (item->GetKind() == CMapSym::kNavBox && item->IsVisible(&page)) names.push_back(item->name);
  }
  return names;
}

TEST(MapPageDefaults, APageHoldsFourteenSymbolsThenEightyOneNavBoxes) {
  CSettings settings(false);
  for (int index = 0; index < CSettings::kPageCount; ++index) {
    const CMapPage& page = settings.GetPage(index);
    // 95 is 14 symbols plus 81 nav boxes. This assert and the one on page.order end the test
    // before the loops below can report a mismatch for each index.
    ASSERT_EQ(page.items.size(), 95u);
    EXPECT_EQ(page.symbolCount, 14);
    ASSERT_EQ(page.order.size(), 95u);
    // A new page starts with the identity order: position i refers to item i.
    for (size_t i = 0; i < page.order.size(); ++i) EXPECT_EQ(page.order[i], i);
    for (size_t i = 0; i < page.items.size(); ++i) {
      // Index 14 is the border: items 0 to 13 must not be nav boxes and items 14 to 94 must be, so
      // the two kinds may not mix in the array.
      EXPECT_EQ(page.items[i]->GetKind() == CMapSym::kNavBox, i >= 14) << i;
    }
  }
}

TEST(MapPageDefaults, VisibleNavBoxesDependOnThePageAndTheShell) {
  // The expected lists hold for a process without the shell. With the shell loaded the visible
  // boxes differ, so the test ends here rather than report wrong names.
  ASSERT_FALSE(IsShellLoaded());
  CSettings settings(false);
  const std::vector<std::wstring> page1 = {L"Target", L"Dis", L"To", L"GPS", L"Agl", L"VarT", L"Opt"};
  const std::vector<std::wstring> page2 = {L"Target", L"Dis", L"To", L"Brg",  L"GPS", L"Agl", L"Cur.L/D",
                                           L"VarT",   L"tDis", L"tETA", L"tL/D", L"Opt"};
  EXPECT_EQ(VisibleNavBoxes(settings.GetPage(0)), page1);
  std::vector<std::wstring> second = VisibleNavBoxes(settings.GetPage(1));
  // The second page is compared as sets, so neither order nor a duplicate name would show here.
  // The first page is compared as a vector, where both count.
  EXPECT_EQ(std::set<std::wstring>(second.begin(), second.end()), std::set<std::wstring>(page2.begin(), page2.end()));
}

TEST(MapPageDefaults, ItemsAreFoundByTheirFixedIds) {
  CSettings settings(false);
  CMapPage& page = settings.GetPage(0);
  const struct {
    int32_t id;
    const wchar_t* name;
  } cases[] = {{34, L"Dis"},   {9, L"VarioSym"}, {10, L"AirplaneSym"}, {14, L"FinalGlideSym"},
               {20, L"Vario"}, {112, L"Radar"},  {53, L"Target"}};
  for (const auto& c : cases) {
    ASSERT_NE(page.FindSym(c.id), nullptr) << c.id;
    EXPECT_EQ(page.FindSym(c.id)->name, c.name);
  }
  // 86 is a gap inside the id range and 0 lies below it; both must give null and not a
  // neighbouring item.
  EXPECT_EQ(page.FindSym(86), nullptr);
  EXPECT_EQ(page.FindSym(0), nullptr);
  // The value ids run from 20 to 112 with these gaps.
  std::set<int32_t> missing;
  // 93 ids are probed and 12 are expected to be missing, which leaves 81, the number of nav boxes
  // on a page.
  for (int32_t id = 20; id <= 112; ++id) {
    if (!page.FindSym(id)) missing.insert(id);
  }
  EXPECT_EQ(missing, (std::set<int32_t>{86, 89, 90, 99, 100, 102, 103, 106, 107, 108, 109, 110}));
  // With two items of one id the first in the item array is found.
  CMapSym* second = new CMapSym(L"Second", 34);
  page.AddItem(second);
  EXPECT_NE(page.FindSym(34), second);
}

TEST(MapPageDefaults, FastVarioItemsAndButtons) {
  CSettings settings(false);
  const CMapPage& page = settings.GetPage(0);
  EXPECT_EQ(page.FindSym(9)->fastRefresh, 1);
  EXPECT_EQ(page.FindSym(20)->fastRefresh, 1);
  EXPECT_EQ(page.FindSym(34)->fastRefresh, 0);
  // The cast is unchecked. It relies on ids 65, 53 and 37 belonging to nav boxes; on a plain
  // symbol the nav box fields would be read from an object that lacks them.
  const auto* plus = static_cast<const CNavBox*>(page.FindSym(65));
  EXPECT_EQ(plus->line1Text, L"Mc+");
  EXPECT_EQ(plus->actionId, 30319);
  EXPECT_EQ(plus->numLines, 1);
  const auto* target = static_cast<const CNavBox*>(page.FindSym(53));
  EXPECT_EQ(target->width, 2);
  EXPECT_EQ(target->alignment, 0);
  EXPECT_EQ(target->anchor, 2);
  EXPECT_EQ(target->alpha, 64);
  const auto* to = static_cast<const CNavBox*>(page.FindSym(37));
  EXPECT_EQ(to->line2Text, L"true");
  EXPECT_EQ(to->alignment, 1);
}

TEST(MapPageStyles, SchemeElevenHasItsOwnElementColours) {
  ZoomStyle styles[CMapPage::kElementStyles];
  InitDefaultStyles(styles, 11);
  EXPECT_EQ(styles[2].pen.GetPenColor(), Rgb(0, 0, 0));  // Rail
  EXPECT_EQ(styles[1].pen.GetBrushColor(), Rgb(127, 201, 127));  // Road
  EXPECT_EQ(styles[4].pen.GetPenColor(), Rgb(193, 193, 193));  // Town
  // The same array is filled a second time without a reset, so scheme 2 must overwrite what scheme
  // 11 left in these entries.
  InitDefaultStyles(styles, 2);
  EXPECT_EQ(styles[2].pen.GetPenColor(), Rgb(128, 64, 0));
  EXPECT_EQ(styles[1].pen.GetBrushColor(), Rgb(255, 0, 0));
  EXPECT_EQ(styles[4].pen.GetPenColor(), Rgb(192, 192, 192));
  EXPECT_EQ(styles[4].pen.GetBrushColor(), Rgb(255, 255, 0));
  EXPECT_EQ(styles[14].zoom, 0.0);  // power lines are never drawn by default
  EXPECT_EQ(styles[4].pen.GetFillStyle(), 1);
  EXPECT_EQ(styles[0].pen.GetFillStyle(), 2);  // unmarked: untouched
}

// A channel above 64 drops by 64 and one of 64 or less rises by 64, so the result stays within 0
// to 255. 65 becomes 1, while 64 becomes 128.
TEST(MapPageStyles, ShiftedColoursMoveEachChannelBySixtyFour) {
  CMapPage page;
  const struct {
    plat::COLORREF in, out;
  } cases[] = {{Rgb(255, 192, 0), Rgb(191, 128, 64)}, {Rgb(64, 65, 0), Rgb(128, 1, 64)}, {0, Rgb(64, 64, 64)}};
  for (const auto& c : cases) {
    page.flightPens[kOptColor].SetBrushColor(c.in);
    page.flightPens[kOptColor].SetPenWidth(3);
    // Reads the kOptColor style and writes the kTriOptColor one. Only the brush colour and the
    // width are set on the source, and the shifted brush colour is expected in both the brush and
    // the pen of the target.
    ShiftStyleColours(page);
    EXPECT_EQ(page.flightPens[kTriOptColor].GetBrushColor(), c.out);
    EXPECT_EQ(page.flightPens[kTriOptColor].GetPenColor(), c.out);
    EXPECT_EQ(page.flightPens[kTriOptColor].GetPenWidth(), 3);
  }
}

// The weight step lies between 400 and 401: 400 is passed on, 401 already gives 700. The heights
// are fixed multiples of the base, 20 x 1.25 = 25 and 20 x 1.5 = 30.
TEST(MapPageFonts, NavBoxSizesFollowTheBaseWeight) {
  CFontDesc base;
  plat::LOGFONTW font{};
  font.lfHeight = 20;
  const struct {
    int32_t weight;
    int32_t expected;
  } cases[] = {{400, 400}, {700, 700}, {401, 700}};
  for (const auto& c : cases) {
    // A new page for each case, so that sizes derived from the previous weight cannot pass for the
    // ones of this case.
    CMapPage page;
    font.lfWeight = c.weight;
    // Only the first of three consecutive font slots is set. CompleteNavBoxFonts has to fill the
    // two slots after it.
    page.fonts[kFontNavBoxLine1].SetLogFont(&font);
    page.CompleteNavBoxFonts();
    plat::LOGFONTW large, extra;
    page.fonts[kFontNavBoxLine1 + 1].GetLogFont(&large);
    page.fonts[kFontNavBoxLine1 + 2].GetLogFont(&extra);
    EXPECT_EQ(large.lfHeight, 25);
    EXPECT_EQ(extra.lfHeight, 30);
    EXPECT_EQ(large.lfWeight, c.expected) << c.weight;
    EXPECT_EQ(extra.lfWeight, c.expected);
  }
}

// The products fall on a half: 10 x 0.75 = 7.5 gives 8, and -10 gives -8. A plain
// add-0.5-and-floor would turn -7.5 into -7, so negative heights need their own cases.
TEST(MapPageFonts, DerivedHeightsRoundHalfAwayFromZero) {
  CFontDesc source;
  plat::LOGFONTW font{};
  const struct {
    int32_t height;
    double factor;
    int32_t expected;
  } cases[] = {{10, 0.75, 8}, {-10, 0.75, -8}, {14, 1.25, 18}, {-14, 1.25, -18}, {13, 1.5, 20}};
  for (const auto& c : cases) {
    font.lfHeight = c.height;
    source.SetLogFont(&font);
    source.SetColor(0x112233);
    CFontDesc target;
    // With true as the last argument the target gets weight 700 although the source weight is 0.
    // The colour is taken over from the source.
    DeriveFont(target, &source, c.factor, true);
    plat::LOGFONTW out;
    target.GetLogFont(&out);
    EXPECT_EQ(out.lfHeight, c.expected) << c.height << " x " << c.factor;
    EXPECT_EQ(out.lfWeight, 700);
    EXPECT_EQ(target.GetColor(), 0x112233u);
  }
}

TEST(MapPageTables, OrientationAndSchemeListsEndWithANegativeRow) {
  // The tables carry no length, so readers walk them until a negative id. Without that last row
  // this loop would run past the array.
  int count = 0;
  while (g_mapOrientationTable[count].id >= 0) ++count;
  EXPECT_EQ(count, 9);
  count = 0;
  while (g_terrainSchemeTable[count].id >= 0) ++count;
  EXPECT_EQ(count, 12);
  // 18 distinct integers with 1 as the smallest and 18 as the largest can only be 1 to 18 without
  // a gap.
  std::set<int32_t> listed(std::begin(g_mapElementListOrder), std::end(g_mapElementListOrder));
  EXPECT_EQ(listed.size(), 18u);
  EXPECT_EQ(*listed.begin(), 1);
  EXPECT_EQ(*listed.rbegin(), 18);
}

TEST(MapPageTerrain, FreeingTheColourTableMarksItForRebuilding) {
  // Static, so the lambda below can reach it without a capture.
  static void* freed = nullptr;
  CMapPage::SetColourTableFree([](void* table) { freed = table; });
  // Just an address to recognise: the hook records the pointer and frees nothing, so a local
  // variable will do.
  int table = 0;
  {
    CMapPage page;
    page.colourTable = &table;
    // Any value other than 256 works here; it shows that the 256 below was set by
    // FreeTerrainColours.
    page.paletteGeneration = 3;
    page.FreeTerrainColours();
    EXPECT_EQ(freed, &table);
    EXPECT_EQ(page.colourTable, nullptr);
    EXPECT_EQ(page.paletteGeneration, 256);
  }
  // Reset after the inner scope, so the page is destroyed while the hook is still installed. The
  // hook is static and would otherwise stay set for later tests.
  CMapPage::SetColourTableFree(nullptr);
}

}  // namespace
