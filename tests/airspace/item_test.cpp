/*
 * Checks the rules an airspace item applies to itself: default class and category, limits
 * converted between height references, NOTAM times and filters, visibility on a map page, and the
 * source values kept beside edited ones. The fixture rebuilds one small item for each test, and
 * the tests steer it through the fixture's settings and terrain as well as its own fields. Within
 * a test the state carries over from step to step, so the order of the statements matters. The
 * value -16384 stands for unknown or unset throughout.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "airspace/item/AirspaceItem.h"
#include "config/mappage/MapPage.h"
#include "core/text/DayNumber.h"
#include "tests/airspace/support/airspace_fixture.h"

namespace {

using namespace airspace;

class AirspaceItem : public mvtest::AirspaceRoot {
 protected:
  void SetUp() override {
    AirspaceRoot::SetUp();
    item = new CAirspaceItem();
    item->Unlock(ITF_LOCK_EXCLUSIVE);
    // In radians, unlike the degree outlines of the geometry tests: about 0.9 km wide and 1.3 km
    // high, centred on 0.1001, 0.8001.
    const CGeoPoint square[] = {{0.1, 0.8}, {0.1002, 0.8}, {0.1002, 0.8002}, {0.1, 0.8002}};
    item->SetPoints(square, 4);
  }
  void TearDown() override {
    item->Release();
    AirspaceRoot::TearDown();
  }
  CAirspaceItem* item = nullptr;
};

// The default fills in only a class of 0, so a control zone given as C stays C. It has to run
// before GetCategory, because some categories follow the class: a custom area is 5 with class 6
// but 14 with class G. A control zone is 6 with either class.
TEST_F(AirspaceItem, DefaultClassAndCategory) {
  const struct {
    int type, airspaceClass, afterDefault, category;
  } cases[] = {
      {kTypeControlZone, 0, kClassD, 6}, {kTypeControlZone, kClassC, kClassC, 6}, {kTypeTraining, 0, kClassE, 4},
      {kTypeTrafficInfo, 0, kClassE, 4}, {kTypeTerminal, 0, kClassC, 2},          {kTypeCustom, 6, 6, 5},
      {kTypeCustom, kClassG, kClassG, 14}, {kTypeUnknown, 0, 0, 14},              {kTypeRmz, 0, 0, 15},
      {kTypeNotam, 0, 0, 16},            {kTypeAdvisory, 0, 0, 17},                {kTypeFisArea, 0, 0, 25},
      {kTypeSportArea, 0, 0, 26},        {kTypeWarning, 0, 0, 31},                 {kTypeGliderSector, 4, 4, 10},
  };
  for (const auto& c : cases) {
    item->type = c.type;
    item->airspaceClass = c.airspaceClass;
    item->ApplyDefaultClass();
    EXPECT_EQ(item->airspaceClass, c.afterDefault) << c.type;
    EXPECT_EQ(item->GetCategory(), c.category) << c.type << "/" << c.airspaceClass;
  }
}

// Terrain turns heights above ground into altitudes and back: 300 + 450 = 750 and 2000 - 450 =
// 1550. Flight levels first need the QNH correction: 1524 + 100 = 1624, and 3048 + 100 - 500 =
// 2648. Negative results count as unknown, as with a ceiling of 500 over terrain of 600.
TEST_F(AirspaceItem, LimitsInAbsoluteTerms) {
  const double none = -16384;
  const struct {
    const char* what;
    int lowerRef;
    float lower;
    int upperRef;
    float upper;
    double terrain, qnh;
    int lowerMsl, upperAgl;
  } cases[] = {
      {"AGL without terrain", kRefAgl, 300, kRefAgl, 1000, none, none, -16384, 1000},
      {"AGL with terrain", kRefAgl, 300, kRefMsl, 2000, 450, none, 750, 1550},
      {"negative MSL floor", kRefMsl, -50, kRefMsl, 500, 600, none, -16384, -16384},
      {"flight levels need the QNH correction", kRefStd, 1524, kRefStd, 3048, 500, none, -16384, -16384},
      {"flight levels with it", kRefStd, 1524, kRefStd, 3048, 500, 100, 1624, 2648},
      {"unlimited and NOTAM", kRefNotam, 0, kRefUnlimited, 0, 500, 100, -16384, -16384},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    terrain.elevation = c.terrain;
    settings.qnhCorrection = c.qnh;
    // The elevation is kept once known, so without clearing this a case would go on using an
    // earlier case's terrain.
    item->terrainElevationKnown = 0;
    item->EnsureTerrainElevation();
    item->lowerRef = c.lowerRef;
    item->lower = c.lower;
    item->upperRef = c.upperRef;
    item->upper = c.upper;
    EXPECT_EQ(item->GetLowerMsl(), c.lowerMsl);
    EXPECT_EQ(item->GetUpperAgl(), c.upperAgl);
  }
  // The terrain is asked once per item.
  const int before = terrain.lookups;
  item->EnsureTerrainElevation();
  EXPECT_EQ(terrain.lookups, before);
}

// Times are day numbers, so 0.5 is noon, and the lead is in seconds. The days are bits: 1 for
// Sunday, 2 for Monday, 2048 for every day. Both ends are inclusive: 11:00 plus 3600 s just
// reaches a noon start, while 10.98 hours plus the lead is 11:58:48 and falls short.
TEST(AirspaceNotam, ActiveAtTimesAndDays) {
  const double monday = MakeDate(2024, 6, 3);  // a Monday
  const double noon = monday + 0.5;
  const double none = -16384;
  const struct {
    const char* what;
    double time;
    int days;
    double start, end, lead;
    bool active;
  } cases[] = {
      {"every day, no dates", noon, 2048, none, none, 0, true},
      {"no day", noon, 0, none, none, 0, false},
      {"monday only, on monday", noon, 2, none, none, 0, true},
      {"sunday only, on monday", noon, 1, none, none, 0, false},
      {"starts at noon, asked at 11:00 with an hour of lead", monday + 11.0 / 24, 2048, noon, none, 3600, true},
      {"starts at noon, asked at 10:59 with an hour of lead", monday + 10.98 / 24, 2048, noon, none, 3600, false},
      {"ended", noon, 2048, none, monday + 0.25, 0, false},
      {"ends at the time itself", noon, 2048, none, noon, 0, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CAirspaceItem::IsNotamActiveAt(c.time, c.days, c.start, c.end, c.lead), c.active) << c.what;
}

// The first letter alone does not settle it: PA and PB differ, as do SA and SB, and MA and ME.
TEST(AirspaceNotam, SubjectsThatConcernTheAirspace) {
  const struct {
    const char* pair;
    bool relevant;
  } cases[] = {{"RD", true}, {"RR", true}, {"WU", true}, {"CA", false}, {"FA", false}, {"MA", false},
               {"ME", true}, {"PA", false}, {"PB", true}, {"SA", true}, {"SB", false}, {"NX", false}};
  for (const auto& c : cases)
    EXPECT_EQ(CAirspaceItem::IsAirspaceNotamSubject(c.pair[0], c.pair[1]), c.relevant) << c.pair;
}

// Each step removes the previous reason for hiding before it adds the next. The page switches stay
// off once turned off, so the item has to stop matching them.
TEST_F(AirspaceItem, NotamKindFilter) {
  item->type = kTypeNotam;
  CAirspacePageSettings page;
  item->EditNotam().text = L"trigger notam: see AIP";
  EXPECT_FALSE(item->IsNotamFilteredOut(page));
  page.showTriggers = false;
  EXPECT_TRUE(item->IsNotamFilteredOut(page)) << "case is ignored";
  item->EditNotam().text = L"Danger area active";
  EXPECT_FALSE(item->IsNotamFilteredOut(page));
  item->EditNotam().firWide = 1;
  page.showFirs = false;
  EXPECT_TRUE(item->IsNotamFilteredOut(page));
  item->EditNotam().firWide = 0;
  item->EditNotam().qualifierC = 1;
  page.showAerodromes = false;
  EXPECT_TRUE(item->IsNotamFilteredOut(page));
  item->EditNotam().qualifierC = 0;
  // Copies four letters without a terminator. The first two, FA, are among the subjects listed
  // above as not concerning the airspace.
  std::memcpy(item->EditNotam().code, "FALC", 4);
  EXPECT_FALSE(item->IsNotamFilteredOut(page));
  page.showIrrelevant = false;
  EXPECT_TRUE(item->IsNotamFilteredOut(page));
}

TEST_F(AirspaceItem, NotamRangeFilter) {
  item->type = kTypeNotam;
  item->lowerRef = kRefStd;
  // A flight level is 100 ft, or 30.48 m, so this is 1524 m.
  item->lower = 50 * 30.48f;
  item->upperRef = kRefMsl;
  item->upper = 3000;
  settings.qnhCorrection = 100;
  terrain.elevation = 400;
  CAirspacePageSettings page;
  page.byMax = true;
  page.maxAlt = 1500;
  // FL 50 with +100 m: 1624 m, above the 1500 m of the filter.
  EXPECT_TRUE(item->IsNotamOutOfRange(page, 0.1001, 0.8001));
  EXPECT_EQ(terrain.lookups, 1);
  page.maxAlt = 1700;
  EXPECT_FALSE(item->IsNotamOutOfRange(page, 0.1001, 0.8001));
  // One criterion is active at a time, so a result can be traced to the one being tested.
  page.byMax = false;
  page.byMin = true;
  page.minAlt = 2700;  // ceiling 3000 MSL over 400 m of terrain: 2600 m above it
  EXPECT_TRUE(item->IsNotamOutOfRange(page, 0.1001, 0.8001));
  page.byMin = false;
  page.distance = 1000;
  // The distances are cached in the item. Resetting them forces a new measurement from the new
  // position, more than 400 km away; values from the earlier position would otherwise be reused.
  item->centreDistance = item->edgeDistance = -16384;
  EXPECT_TRUE(item->IsNotamOutOfRange(page, 0.2, 0.8)) << "far from the aircraft";
  EXPECT_GT(item->edgeDistance, 1000) << "cached";
}

TEST_F(AirspaceItem, VisibilityAtScale) {
  CAirspacePageSettings page;
  for (double& v : page.visibleUntil) v = 100000;
  item->type = kTypeRestricted;
  item->lowerRef = kRefMsl;
  item->lower = 3000;
  // Switched off and inactive from the start, yet visible until the page asks to hide either kind.
  item->warningDisabled = 1;
  item->inactive = 1;
  EXPECT_TRUE(item->IsVisibleAtScale(page, 50000));
  EXPECT_FALSE(item->IsVisibleAtScale(page, 150000)) << "beyond its category's scale";
  settings.hideAbove = 2500;
  EXPECT_FALSE(item->IsVisibleAtScale(page, 50000));
  item->lowerRef = kRefAgl;
  EXPECT_TRUE(item->IsVisibleAtScale(page, 50000)) << "AGL floors are never hidden by altitude";
  item->lowerRef = kRefStd;
  item->lower = 2400;
  EXPECT_TRUE(item->IsVisibleAtScale(page, 50000)) << "no QNH correction known";
  // 2400 + 200 = 2600 m now exceeds the limit of 2500.
  settings.qnhCorrection = 200;
  EXPECT_FALSE(item->IsVisibleAtScale(page, 50000));
  // Removes the altitude limit, which would still hide the item and mask the page switches tested
  // next.
  settings.hideAbove = -16384;
  page.hideOffAirspace = true;
  EXPECT_FALSE(item->IsVisibleAtScale(page, 50000));
  page.hideOffAirspace = false;
  page.hideInactiveAirspace = true;
  EXPECT_FALSE(item->IsVisibleAtScale(page, 50000));
  page.hideInactiveAirspace = false;
  item->type = kTypeNotam;
  EXPECT_FALSE(item->IsVisibleAtScale(page, 50000)) << "a NOTAM counts as hidden until the first pass";
}

TEST_F(AirspaceItem, PageSettingsComeFromTheMapPage) {
  CMapPage page;
  page.SetAirspaceDefaults();
  page.SetNotamDefaults();
  page.showTriggers = true;
  page.notamMaxAlt = 2500;
  page.hideInactiveAirspace = true;
  // The page indexes its styles by type plus 4, the derived settings by category. This entry has
  // to arrive at category 7.
  page.airspaceStyles[kTypeRestricted + 4].zoom = 12345;
  const CAirspacePageSettings s = AirspacePageSettings(page);
  EXPECT_TRUE(s.showTriggers);
  EXPECT_EQ(s.maxAlt, 2500);
  EXPECT_TRUE(s.hideInactiveAirspace);
  EXPECT_EQ(s.visibleUntil[7], 12345) << "category 7, restricted zones";
  item->type = kTypeRestricted;
  // The page hides inactive airspaces, so the item must be active for the scale limit of 12345
  // alone to decide.
  item->inactive = 0;
  item->warningDisabled = 0;
  EXPECT_TRUE(item->IsVisibleAtScale(s, 12000));
  EXPECT_FALSE(item->IsVisibleAtScale(s, 13000));
}

TEST_F(AirspaceItem, SourceValuesStayTheFilesThroughEveryChangeAndClassName) {
  // Both halves round away from zero: 1000.5 is reported as 1001 and -0.5 as -1.
  item->lower = 1000.5f;
  item->upper = -0.5f;
  item->frequency = 122500;
  item->stationName = L"Info";
  item->SaveSourceValues();
  auto expectSource = [this](int lower, int32_t frequency, const wchar_t* station, const char* when) {
    const CAirspaceSource source = item->Source();
    EXPECT_EQ(source.lower, lower) << when;
    EXPECT_EQ(source.upper, -1) << when;
    EXPECT_EQ(source.frequency, frequency) << when;
    EXPECT_EQ(source.stationName, station) << when;
  };
  expectSource(1001, 122500, L"Info", "as read");
  // Kept before the first change, while the item still holds the file's values.
  item->KeepSource();
  item->lower = 2000.0f;
  item->stationName = L"Radar";
  expectSource(1001, 122500, L"Info", "after a change");
  CAirspaceSource second = item->Source();
  second.frequency = 130000;
  // A copy already exists, so this one is ignored and 130000 never shows up.
  item->KeepSource(second);
  expectSource(1001, 122500, L"Info", "a second change keeps the first's copy");
  // Replaces the kept copy with the current values. The frequency is still 122500 because the
  // item's own was never edited.
  item->SaveSourceValues();
  expectSource(2000, 122500, L"Radar", "taken again as the file's");
  EXPECT_STREQ(item->GetClassName(), L"CAirspaceItem");
}

}  // namespace
