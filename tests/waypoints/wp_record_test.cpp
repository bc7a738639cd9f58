/*
 * Checks a single waypoint record: its start values, the storage of its texts, runway and
 * pictures, copying, the names and column texts it produces, and the glide figures it works out
 * from a GPS fix. Unknown numbers are held as kUnset, and much of the file makes sure that this
 * value is passed on or shown as such instead of being calculated with. The pool tests count
 * blocks in use to see who owns which memory. The navigation tests recompute the expected heights
 * from the same polar that the live settings supply.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/lists/StrList.h"
#include "core/memory/FixedAllocPool.h"
#include "polar/PolarFigures.h"
#include "tests/waypoints/support/wp_fixture.h"
#include "waypoints/point/WpItem.h"

using wptest::kUnset;

namespace {

double WpRecordDeg(double d) { return d * geo::kDegToRad; }

TEST(CWpItem, ANewRecordHasNoValues) {
  auto* wp = new CWpItem();
  // Style starts at 0, unlike the measured values below, which start as unset.
  EXPECT_EQ(wp->style, 0);
  for (double v : {wp->latitude, wp->longitude, wp->elevation, wp->GetRunwayDirection(), wp->GetRunwayLength(),
                   wp->GetRunwayWidth(), wp->distance, wp->bearing, wp->headwind, wp->requiredHeight,
                   wp->arrivalAltitude, wp->arrivalAltitudeBestGlide})
    EXPECT_EQ(v, kUnset);
  EXPECT_EQ(wp->fileIndex, -1);
  EXPECT_EQ(wp->GetPictures(), nullptr);
  EXPECT_EQ(wp->GetMarks(), 0);
  EXPECT_EQ(wp->GetPointType(), kPointWaypoint);
  EXPECT_STREQ(wp->GetClassName(), L"CWpBase");
  EXPECT_EQ(wp->GetName(), L"");
  // Born locked for its creator and with one reference.
  EXPECT_EQ(wp->Lock(ITF_LOCK_SHARED), 0);
  wp->Unlock(ITF_LOCK_EXCLUSIVE);
  wp->Release();
}

TEST(CWpItem, TextsAreIndependentAndSurviveEachOthersChanges) {
  CWpItem wp;
  wp.SetName(L"Alpha");
  wp.SetDescription(L"line one\r\nline two");
  wp.SetCode(L"ALP");
  wp.SetUserData(L"u");
  // The texts of a point share one block, so a longer name makes the other texts move. The checks
  // below would show a text that was cut or mixed up on the way.
  wp.SetName(L"A much longer name than before");
  wp.SetCountry(L"DE");
  wp.SetCode(L"");
  EXPECT_EQ(wp.GetName(), L"A much longer name than before");
  EXPECT_EQ(wp.GetCode(), L"");
  EXPECT_EQ(wp.GetCountry(), L"DE");
  EXPECT_EQ(wp.GetDescription(), L"line one\r\nline two");
  EXPECT_EQ(wp.GetUserData(), L"u");
  // A text holding a null must not shift the fields after it.
  wp.SetFrequency(std::wstring(L"123.5\0xx", 8));
  EXPECT_EQ(wp.GetFrequency(), L"123.5");
  EXPECT_EQ(wp.GetDescription(), L"line one\r\nline two");
  wp.Clear();
  EXPECT_EQ(wp.GetName(), L"");
  // Clear gives the text memory back as well as emptying the texts.
  EXPECT_EQ(wp.HeapBytes(), 0u);
}

// The program's pool installed for the test's points and texts.
class CWpItemInPool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The size classes are added before the pool is installed, so it can serve requests from the
    // first one on.
    AddDefaultSizeClasses(&pool);
    SetGlobalFixedAlloc(&pool);
  }
  void TearDown() override {
    // The pool is taken out of use before its blocks are removed, so that no allocation can reach
    // it in between.
    SetGlobalFixedAlloc(nullptr);
    pool.RemoveAll();
  }
  // Sums over the size classes, because a text may come from a different class than the point
  // itself.
  int blocksInUse() {
    int n = 0;
    for (int i = 0; i < pool.GetCount(); ++i) n += pool.GetAt(i)->GetBlocksInUse();
    return n;
  }
  CFixedAllocPool pool;
};

// With the program's pool installed the texts live in its blocks, a text
// block too long for them in the C heap; each goes back where it came from
// (the sanitizer reports a block freed the wrong way).
TEST_F(CWpItemInPool, TextsComeFromThePoolAndGoBackToIt) {
  {
    CWpItem wp;
    wp.SetName(L"Hahnweide");
    // The point is a local variable, so the one block is that of its texts.
    EXPECT_EQ(blocksInUse(), 1);
    CWpItem copy;
    copy.CopyFrom(wp);
    CWpItem assigned;
    assigned.CopyFrom(copy);
    // One block for each of the three points: a copy never shares its source's texts.
    EXPECT_EQ(blocksInUse(), 3);
    EXPECT_EQ(assigned.GetName(), L"Hahnweide");
    wp.SetDescription(std::wstring(600, L'd'));  // past the largest block: the C heap
    // The long description moves all of wp's texts to the C heap and frees their pool block. The
    // copy below does the same for copy, which leaves only assigned's block.
    EXPECT_EQ(blocksInUse(), 2);
    copy.CopyFrom(wp);
    EXPECT_EQ(copy.GetDescription().size(), 600u);
    EXPECT_EQ(blocksInUse(), 1);
    assigned.Clear();
    EXPECT_EQ(blocksInUse(), 0);
  }
}

// The runway and the pictures live beside the record: a copy takes its own,
// Clear and a copy of a point without them drop them, and a heap-created
// point gives their block back to the pool with its own.
TEST_F(CWpItemInPool, TheRunwayAndPicturesTravelWithACopyAndGoWithClear) {
  {
    auto* wp = new CWpItem();
    // Here the point itself is on the heap and takes a block of its own.
    EXPECT_EQ(blocksInUse(), 1);
    // An unset value needs no block.
    wp->SetRunwayWidth(kUnset);
    EXPECT_EQ(wp->HeapBytes(), 0u);
    wp->SetRunwayDirection(WpRecordDeg(90));
    wp->SetRunwayLength(800);
    wp->SetRunwayWidth(30);
    wp->SetPictures(L"b.jpg;a.jpg");
    // The point plus one block that the runway and the pictures share.
    EXPECT_EQ(blocksInUse(), 2);

    CWpItem copy;
    // Gives the copy a runway of its own, to show that CopyFrom replaces what was there.
    copy.SetRunwayLength(1200);
    copy.CopyFrom(*wp);
    EXPECT_EQ(copy.GetRunwayDirection(), WpRecordDeg(90));
    EXPECT_EQ(copy.GetRunwayLength(), 800);
    EXPECT_EQ(copy.GetRunwayWidth(), 30);
    ASSERT_NE(copy.GetPictures(), nullptr);
    // Two separate lists: clearing wp below must leave the copy's pictures intact.
    EXPECT_NE(copy.GetPictures(), wp->GetPictures());
    EXPECT_EQ(copy.GetPictures()->GetAt(0), L"a.jpg");

    wp->Clear();
    for (double v : {wp->GetRunwayDirection(), wp->GetRunwayLength(), wp->GetRunwayWidth()}) EXPECT_EQ(v, kUnset);
    EXPECT_EQ(wp->GetPictures(), nullptr);
    EXPECT_EQ(copy.GetRunwayLength(), 800);
    ASSERT_NE(copy.GetPictures(), nullptr);
    EXPECT_EQ(copy.GetPictures()->GetSize(), 2);

    copy.CopyFrom(*wp);
    EXPECT_EQ(copy.GetRunwayLength(), kUnset);
    EXPECT_EQ(copy.GetPictures(), nullptr);

    // Gives the point a runway block once more, so that the final Release has to return two blocks
    // and not just the point's.
    wp->SetRunwayLength(500);
    wp->Unlock(ITF_LOCK_EXCLUSIVE);
    wp->Release();
    EXPECT_EQ(blocksInUse(), 0);
  }
}

TEST(CWpItem, RunwayText) {
  // The direction is rounded to the nearest ten degrees, and 0 is written as 36. So 265 gives 26.5
  // and becomes 27, 4.9 falls back to 36, and 5 rounds up to 01. The second number is the opposite
  // end, 18 away.
  struct Case {
    double degrees;
    const wchar_t* text;
  } cases[] = {{kUnset, L"--/--"}, {90, L"09/27"}, {0, L"36/18"}, {357, L"36/18"},
               {180, L"18/36"},    {265, L"27/09"}, {4.9, L"36/18"}, {5, L"01/19"}};
  for (const Case& c : cases) {
    CWpItem wp;
    // The unset value is passed as it is; converted to radians it would look like a real
    // direction.
    wp.SetRunwayDirection(c.degrees == kUnset ? kUnset : WpRecordDeg(c.degrees));
    EXPECT_EQ(wp.GetRunwayText(), c.text) << c.degrees;
  }
}

TEST(CWpItem, ExportNameFollowsTheFormat) {
  // The cut comes before the trim: "  Alpha Bravo" cut to 6 is "  Alph", which gives "ALPH". A
  // code that is wanted but empty falls back to the name. A limit of 0 gives an empty name, so "no
  // limit" needs kNoLimit.
  struct Case {
    const wchar_t* name;
    const wchar_t* code;
    int32_t maxLength;
    bool upper, useCode, withFormat;
    const wchar_t* expected;
  } cases[] = {
      {L"  Alpha Bravo", L"", 6, true, false, true, L"ALPH"},
      {L"Alpha", L"", CWpNameFormat::kNoLimit, false, true, true, L"Alpha"},
      {L"Alpha", L"ALP1", CWpNameFormat::kNoLimit, false, true, true, L"ALP1"},
      {L"Alpha", L"ALP1", CWpNameFormat::kNoLimit, false, true, false, L"Alpha"},
      {L" Alpha ", L"", 100, false, false, true, L"Alpha"},
      {L"Äpfelbaum", L"", 4, true, false, true, L"ÄPFE"},
      {L"Alpha", L"", 0, false, false, true, L""},
  };
  for (const Case& c : cases) {
    CWpItem wp;
    wp.SetName(c.name);
    wp.SetCode(c.code);
    CWpNameFormat format;
    format.maxNameLength = c.maxLength;
    format.upperCase = c.upper;
    format.useCode = c.useCode;
    // Without a format the name is used even when there is a code.
    EXPECT_EQ(wp.GetExportName(c.withFormat ? &format : nullptr), c.expected) << c.name;
  }
}

TEST(CWpItem, DisplayNameIsTheCodeOnlyWhenAskedAndPresent) {
  wptest::CLiveSettings live;
  CWpItem wp;
  wp.SetName(L"Alpha");
  EXPECT_EQ(wp.GetDisplayName(), L"Alpha");
  live.Settings().system.wpByCode = true;
  // The setting is on, but there is no code yet, so the name still shows instead of a blank.
  EXPECT_EQ(wp.GetDisplayName(), L"Alpha");
  wp.SetCode(L"ALP");
  EXPECT_EQ(wp.GetDisplayName(), L"ALP");
}

TEST(CWpItem, CopyFromTakesTheRecordButNotTheFileMarksOrNavigation) {
  auto* source = wptest::MakeWp(L"Src", 47, 8, kStyleGliderSite, 500, L"S");
  // Three entries separated by semicolons; the quotes let a file name contain a blank.
  source->SetPictures(L"b.jpg;'a pic.jpg';b.jpg");
  source->fileIndex = 3;
  source->SetMarks(kMarkFilter);
  source->distance = 1000;
  CWpItem copy;
  copy.distance = 5;
  copy.CopyFrom(*source);
  source->Release();  // the copy's pictures must not depend on the source
  EXPECT_EQ(copy.GetName(), L"Src");
  EXPECT_EQ(copy.GetCode(), L"S");
  EXPECT_EQ(copy.style, kStyleGliderSite);
  EXPECT_DOUBLE_EQ(copy.elevation, 500);
  // The file index and marks describe the source's place in its container, so the copy starts
  // without them.
  EXPECT_EQ(copy.fileIndex, -1);
  EXPECT_EQ(copy.GetMarks(), 0);
  // Neither the source's 1000 nor the copy's earlier 5 survives: the copied point may lie
  // elsewhere, so its distance must be worked out again.
  EXPECT_EQ(copy.distance, kUnset);
  ASSERT_NE(copy.GetPictures(), nullptr);
  ASSERT_EQ(copy.GetPictures()->GetSize(), 2);  // sorted, duplicate dropped, blank kept
  EXPECT_EQ(copy.GetPictures()->GetAt(0), L"a pic.jpg");
  EXPECT_EQ(copy.GetPictures()->GetAt(1), L"b.jpg");
}

class CWpItemNavigation : public ::testing::Test {
 protected:
  wptest::CLiveSettings live;
  // Declared after live because members are initialised in order and this one reads the settings.
  CPolarFigures polar = live.Settings().polar.Figures();
};

TEST_F(CWpItemNavigation, StillAirGlide) {
  ASSERT_GT(polar.stf.speed, 0);
  CWpItem wp;
  wp.latitude = WpRecordDeg(47.1);
  wp.longitude = WpRecordDeg(8);
  wp.elevation = 400;
  // Without a polar argument the figures must match those of the live settings, which the checks
  // below use.
  wp.UpdateFromFix(wptest::FixAt(47, 8, 1500));
  // A tenth of a degree of latitude is about 11.1 km, and the course is due north.
  EXPECT_NEAR(wp.distance, 11119.5, 20);
  EXPECT_NEAR(wp.bearing, 0, 1e-5);
  EXPECT_EQ(wp.headwind, 0);  // no wind is 0, not unknown
  EXPECT_NEAR(wp.requiredHeight, wp.distance * polar.stf.sink / polar.stf.speed, 1e-6);
  // 1500 m altitude less 400 m elevation leaves 1100 m, from which the height lost on the way is
  // taken.
  EXPECT_NEAR(wp.arrivalAltitude, 1100 - wp.requiredHeight, 1e-6);
  const double bestGlideLoss = wp.distance * polar.bestGlide.sink / polar.bestGlide.speed;
  EXPECT_NEAR(wp.arrivalAltitudeBestGlide, 1100 - bestGlideLoss, 1e-6);
  // Best glide loses less height than the MacCready speed.
  EXPECT_GT(wp.arrivalAltitudeBestGlide, wp.arrivalAltitude);
}

TEST_F(CWpItemNavigation, WindAgainstTheCourseCostsHeightAndTailwindSavesIt) {
  // The course is due north, so wind from 0 degrees is a full headwind of 10, from 180 a tailwind
  // of -10, and from 90 neither. An unknown direction counts as no wind, even though a speed is
  // given.
  struct Case {
    double windFrom;
    double expectedHeadwind;
  } cases[] = {{0, 10}, {180, -10}, {90, 0}, {-16384, 0}};
  for (const Case& c : cases) {
    CWpItem wp;
    wp.latitude = WpRecordDeg(47.1);
    wp.longitude = WpRecordDeg(8);
    wp.elevation = 0;
    CGpsFix fix = wptest::FixAt(47, 8, 1000);
    fix.windSpeed = 10;
    fix.windDirection = c.windFrom == -16384 ? kUnset : WpRecordDeg(c.windFrom);
    wp.UpdateFromFix(fix, polar);
    EXPECT_NEAR(wp.headwind, c.expectedHeadwind, 1e-3) << c.windFrom;
    // Sink acts for as long as the flight lasts, so distance is divided by speed over the ground:
    // airspeed less headwind.
    EXPECT_NEAR(wp.requiredHeight, wp.distance * polar.stf.sink / (polar.stf.speed - c.expectedHeadwind), 1e-2);
  }
}

TEST_F(CWpItemNavigation, AHeadwindFasterThanTheGliderMakesThePointUnreachableNotNegative) {
  CWpItem wp;
  wp.latitude = WpRecordDeg(47.1);
  wp.longitude = WpRecordDeg(8);
  wp.elevation = 0;
  CGpsFix fix = wptest::FixAt(47, 8, 1000);
  // Against a wind of 100 the ground speed is no longer positive, and the plain formula would give
  // a negative height, as if the glider climbed on the way.
  fix.windSpeed = 100;
  fix.windDirection = 0;
  wp.UpdateFromFix(fix, polar);
  EXPECT_EQ(wp.requiredHeight, kUnset);
  EXPECT_EQ(wp.arrivalAltitude, kUnset);
  EXPECT_EQ(wp.arrivalAltitudeBestGlide, kUnset);
}

TEST_F(CWpItemNavigation, AFixWithoutPositionOnlyDropsTheRequiredHeight) {
  CWpItem wp;
  wp.latitude = WpRecordDeg(47.1);
  wp.longitude = WpRecordDeg(8);
  wp.elevation = 400;
  wp.UpdateFromFix(wptest::FixAt(47, 8, 1500), polar);
  // Kept for comparison, because the second fix must leave both values as they are.
  const double arrival = wp.arrivalAltitude, arrivalBest = wp.arrivalAltitudeBestGlide;
  CGpsFix noPosition = wptest::FixAt(47, 8, 1500);
  noPosition.latitude = kUnset;
  wp.UpdateFromFix(noPosition, polar);
  EXPECT_EQ(wp.requiredHeight, kUnset);
  EXPECT_EQ(wp.distance, kUnset);
  // The arrival altitudes stay from the earlier fix while the distance is dropped, so a set
  // arrival altitude does not prove that the current fix has a position.
  EXPECT_EQ(wp.arrivalAltitude, arrival);
  EXPECT_EQ(wp.arrivalAltitudeBestGlide, arrivalBest);
}

TEST_F(CWpItemNavigation, ColumnTexts) {
  CWpItem wp;
  wp.SetName(L"Alpha Field");
  wp.SetCode(L"ALF");
  wp.SetFrequency(L"122.500");
  wp.latitude = WpRecordDeg(47.1);
  wp.longitude = WpRecordDeg(8);
  wp.elevation = 400;
  wp.UpdateFromFix(wptest::FixAt(47, 8, 1500), polar);
  // A maximum length of 0 means no cut here, unlike in the export name format. Column 11 joins
  // code and name before cutting: "ALF Alpha Field" cut to 7 is "ALF Alp".
  struct Case {
    int32_t column, maxLength;
    std::wstring expected;
  } cases[] = {
      {0, 0, L""},
      {1, 0, L"Alpha Field"},
      {1, 5, L"Alpha"},
      {2, 0, L"ALF"},
      {3, 0, L"400m"},
      {9, 0, L"122.500"},
      {10, 0, L"Alpha Field ALF"},
      {11, 7, L"ALF Alp"},
  };
  for (const Case& c : cases) {
    // A filled start text shows that column 0 really empties the string.
    std::wstring text = L"unchanged";
    wp.GetColumnText(text, c.column, c.maxLength);
    EXPECT_EQ(text, c.expected) << c.column;
  }
  std::wstring text = L"unchanged";
  // An unknown column number leaves the caller's text alone.
  wp.GetColumnText(text, 42, 0);
  EXPECT_EQ(text, L"unchanged");
  wp.GetColumnText(text, 4, 0);
  // The arrival altitude is written with its sign, and here the point is reached with height to
  // spare.
  EXPECT_EQ(text[0], L'+');
  wp.GetColumnText(text, 7, 0);
  EXPECT_NE(text, L"N/A");
  // Reachable at best glide: the MacCready value that just makes it, as a number.
  wp.GetColumnText(text, 6, 0);
  EXPECT_NE(text, L"N/A");
  EXPECT_EQ(text.find(L'm'), std::wstring::npos);
}

TEST_F(CWpItemNavigation, APointWithoutElevationHasNoArrival) {
  CWpItem wp;
  wp.SetName(L"NoElev");
  wp.latitude = WpRecordDeg(47.1);
  wp.longitude = WpRecordDeg(8);
  wp.UpdateFromFix(wptest::FixAt(47, 8, 1500), polar);
  EXPECT_EQ(wp.arrivalAltitude, kUnset);
  EXPECT_EQ(wp.arrivalAltitudeBestGlide, kUnset);
  std::wstring undefined;
  live.Settings();
  // The expected text comes from the same unit formatter, so the test does not fix how an unset
  // altitude is written.
  g_activeUnits->FormatAltitude(undefined, L"%+.0f", kUnset, true);
  std::wstring text;
  wp.GetColumnText(text, 4, 0);
  EXPECT_EQ(text, undefined);
  wp.GetColumnText(text, 7, 0);
  // This column writes "N/A" itself when there is no arrival to base it on.
  EXPECT_EQ(text, L"N/A");
}

TEST(CWpItem, ComesFromThePoolAndGoesBack) {
  auto* wp = new CWpItem();
  // A point made with new carries a nonzero kind, one held as a plain variable carries 0.
  EXPECT_NE(wp->GetAllocKind(), 0);
  wp->Unlock(ITF_LOCK_EXCLUSIVE);
  // Release returns the references left, so 0 means that this was the last one.
  EXPECT_EQ(wp->Release(), 0);
  CWpItem embedded;
  EXPECT_EQ(embedded.GetAllocKind(), 0);
}

}  // namespace
