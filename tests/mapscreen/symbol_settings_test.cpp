// What the settings do with the symbols: copying a page (the settings
// sheet's undo copy) keeps each symbol's own settings and outline, and a new
// "Symbols" font makes the symbols that measure their texts lay out anew.
#include <gtest/gtest.h>

#include "config/settings/Settings.h"
#include "config/symbols/SymDef.h"
#include "mapscreen/symbols/DirectionSyms.h"
#include "mapscreen/symbols/FinalGlideSym.h"
#include "mapscreen/symbols/StfSym.h"
#include "mapscreen/symbols/VarioSym.h"
#include "mapscreen/symbols/WindSym.h"
#include "tests/mapscreen/support/symbol_fixture.h"

using mvtest::SymbolsTest;

namespace {

TEST_F(SymbolsTest, CopyingAPageKeepsEachSymbolsOwnSettingsAndOutline) {
  Item<CVarioSym>(9)->SetFactor(3.5);
  Item<CVarioSym>(9)->SetLegend(false);
  Item<CStfSym>(17)->SetFactor(1.7);
  Item<CAirplaneSym>(10)->SetDef(GetBuiltinSymbol(kSymAircraft));
  Item<CAirplaneSym>(10)->SetFactor(1.4);
  Item<CWindSym>(13)->SetFactor(0.8);
  CSettings copy(false);
  CopyPage(copy.GetPage(0), Page());
  CMapPage& target = copy.GetPage(0);
  auto* vario = dynamic_cast<CVarioSym*>(target.FindSym(9));
  ASSERT_NE(vario, nullptr);
  EXPECT_DOUBLE_EQ(vario->GetFactor(), 3.5);
  EXPECT_FALSE(vario->GetLegend());
  EXPECT_DOUBLE_EQ(dynamic_cast<CStfSym*>(target.FindSym(17))->GetFactor(), 1.7);
  auto* plane = dynamic_cast<CAirplaneSym*>(target.FindSym(10));
  EXPECT_EQ(plane->GetDef(), GetBuiltinSymbol(kSymAircraft));
  EXPECT_DOUBLE_EQ(plane->GetFactor(), 1.4);
  EXPECT_TRUE(plane->IsEqual(Page().FindSym(10)));
  EXPECT_DOUBLE_EQ(dynamic_cast<CWindSym*>(target.FindSym(13))->GetFactor(), 0.8);
  // A different factor or outline makes the items differ.
  plane->SetFactor(1.0);
  EXPECT_FALSE(plane->IsEqual(Page().FindSym(10)));
}

TEST_F(SymbolsTest, ANewSymbolsFontLaysOutTheSymbolsThatMeasureText) {
  CSettings before(false);
  CSettings* saved = g_defaultSettings;
  g_defaultSettings = &before;
  plat::LOGFONTW font{};
  Page().fonts[kFontSymbols].GetLogFont(&font);
  font.lfHeight = font.lfHeight * 2 - 4;
  Page().fonts[kFontSymbols].SetLogFont(&font);
  const struct {
    int32_t id;
    bool layout;
  } cases[] = {{9, true}, {13, true}, {14, true}, {10, false}, {12, false}, {17, false}};
  for (const auto& c : cases) {
    CMapSym* item = Page().FindSym(c.id);
    EXPECT_EQ(item->NeedsLayout(0x80, &Page(), 0), c.layout) << c.id;
    EXPECT_FALSE(item->NeedsLayout(0x01, &Page(), 0)) << c.id;
  }
  // The aircraft follows an orientation change instead.
  EXPECT_TRUE(Page().FindSym(10)->NeedsLayout(0x02, &Page(), 0));
  g_defaultSettings = saved;
}

}  // namespace
