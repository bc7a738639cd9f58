/*
 * Checks the waypoint sort from two sides. Small tables with hand-worked orders go through
 * CWpEnumMid::Sort, and a large random set is checked pair by pair against CompareWpSortEntries.
 * The fixture fills a container with five rows, and Sorted takes a new snapshot, sorts it and
 * returns the names, so the cases share the points but not a snapshot. The parameters of the last
 * sort outlive the snapshot and are read back through GetLastWpSortParams.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/waypoints/support/wp_fixture.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/select/WpSort.h"

using wptest::kUnset;

namespace {

// Bearings and the reference angle are in radians, while the tables here are written in degrees.
double WpSortDeg(double d) { return d * geo::kDegToRad; }

// One waypoint in readable units. kUnset in a number means that the value is missing, which the
// sort treats differently from zero: echo's arrival of 0 sorts first, Charlie's unset one last.
struct Row {
  const wchar_t* name;
  const wchar_t* code;
  const wchar_t* country;
  double lat, lon;
  int32_t style;
  double elevation, distance, bearingDeg, requiredHeight, arrival;
};

// Distances 1000.0000001 and 1000.0000002 count as equal; names decide.
const Row kRows[] = {
    {L"delta", L"D", L"de", 47.4, 8.4, kStyleOutlanding, 300, 1000.0000002, 100, 100, 50},
    {L"Charlie", L"c", L"CH", 47.3, 8.3, kStyleWaypoint, 200, 1000.0000001, 80, 200, kUnset},
    {L"bravo", L"B", L"at", 47.2, 8.2, kStyleVor, kUnset, kUnset, kUnset, kUnset, kUnset},
    {L"Alpha", L"a", L"De", 47.1, 8.1, kStyleSolidAirfield, 500, 5000, 120, 400, 600},
    {L"echo", L"E", L"fr", 47.5, 8.5, kStyleMountainPass, 100, 3000, 260, 300, 0},
};

class CWpSort : public ::testing::Test {
 protected:
  // The rows go in as delta, Charlie, bravo, Alpha, echo, an order that no expected list below
  // repeats, so a sort that leaves the snapshot untouched fails.
  void SetUp() override {
    for (const Row& r : kRows) {
      CWpItem* wp = wptest::MakeWp(r.name, r.lat, r.lon, r.style, r.elevation, r.code);
      wp->SetCountry(r.country);
      wp->distance = r.distance;
      // The marker has to pass through unconverted, because it stands for a missing bearing and
      // not for an angle.
      wp->bearing = r.bearingDeg == kUnset ? kUnset : WpSortDeg(r.bearingDeg);
      wp->requiredHeight = r.requiredHeight;
      wp->arrivalAltitude = r.arrival;
      wptest::AddWp(container, wp);
    }
  }
  // Returns the names in sorted order. The reference angle matters for the bearing sectors; the
  // other keys can leave it at 0.
  std::vector<std::wstring> Sorted(int32_t key, bool ascending, double reference = 0) {
    CWpEnumMid e(&container);
    e.Sort(key, ascending, reference);
    std::vector<std::wstring> names;
    for (int32_t i = 0; i < e.GetCount(); ++i) {
      // GetItem hands out both a shared lock and a reference, and both must be given back. The
      // name is copied into the vector while the lock is held, and Release comes last because the
      // item must not be touched after it.
      CWpItem* wp = e.GetItem(i, ITF_LOCK_SHARED);
      names.emplace_back(wp->GetName());
      wp->Unlock(ITF_LOCK_SHARED);
      wp->Release();
    }
    return names;
  }
  CWpContainerBase container;
};

using Names = std::vector<std::wstring>;

// Names, codes and countries compare without regard to case: "De" and "de" tie, so Alpha comes
// before delta. A descending sort also reverses the name tie-break, which is why delta precedes
// Charlie there. The glide ratio divides the distance by required height plus arrival altitude,
// giving Alpha 5, delta about 6.7 and echo 10.
TEST_F(CWpSort, EveryKey) {
  struct Case {
    int32_t key;
    bool ascending;
    Names expected;
  } cases[] = {
      {kSortName, true, {L"Alpha", L"bravo", L"Charlie", L"delta", L"echo"}},
      {kSortName, false, {L"echo", L"delta", L"Charlie", L"bravo", L"Alpha"}},
      {kSortLatitude, true, {L"Alpha", L"bravo", L"Charlie", L"delta", L"echo"}},
      {kSortLongitude, false, {L"echo", L"delta", L"Charlie", L"bravo", L"Alpha"}},
      // Equal countries are ordered by name.
      {kSortCountry, true, {L"bravo", L"Charlie", L"Alpha", L"delta", L"echo"}},
      {kSortCode, true, {L"Alpha", L"bravo", L"Charlie", L"delta", L"echo"}},
      // Without a distance last, in either direction; near-equal distances by name.
      {kSortDistance, true, {L"Charlie", L"delta", L"echo", L"Alpha", L"bravo"}},
      {kSortDistance, false, {L"Alpha", L"echo", L"delta", L"Charlie", L"bravo"}},
      // Landable first, then waypoints/tops/passes, then the rest; ties by distance.
      {kSortType, true, {L"delta", L"Alpha", L"Charlie", L"echo", L"bravo"}},
      {kSortElevation, true, {L"echo", L"Charlie", L"delta", L"Alpha", L"bravo"}},
      {kSortElevation, false, {L"Alpha", L"delta", L"Charlie", L"echo", L"bravo"}},
      {kSortArrival, true, {L"echo", L"delta", L"Alpha", L"bravo", L"Charlie"}},
      // Ratio: delta 1000/150, Alpha 5000/1000, echo 3000/300; the rest 1e30 by name.
      {kSortGlideRatio, true, {L"Alpha", L"delta", L"echo", L"bravo", L"Charlie"}},
      // Every pair equal: names decide.
      {kSortNone, false, {L"echo", L"delta", L"Charlie", L"bravo", L"Alpha"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Sorted(c.key, c.ascending), c.expected) << c.key << " " << c.ascending;
}

// The expected sectors fit steps of 15 degrees on the unsigned angle from the reference: 120 is 30
// away, sector 2, and 260 is 170 away, sector 11.
TEST_F(CWpSort, BearingSectorsCountFromTheReference) {
  // Reference 90 degrees: 80 and 100 are sector 0 (distance decides), 120 is
  // sector 2, 260 is sector 11; no bearing goes last.
  EXPECT_EQ(Sorted(kSortBearingSector, true, WpSortDeg(90)),
            (Names{L"Charlie", L"delta", L"Alpha", L"echo", L"bravo"}));
}

// Equal display names leave the number alone to decide, so a difference of 0.0000001 must give
// exactly 0. The unset value stays behind in both directions, so the result remains negative after
// ascending is switched off.
TEST(CWpSortCompare, NumbersWithinToleranceAreEqual) {
  CWpSortParams params{kSortDistance, true, 0};
  CWpSortEntry a, b;
  a.displayName = L"x";
  b.displayName = L"x";
  a.value = 1000.0000001;
  b.value = 1000.0000002;
  EXPECT_EQ(CompareWpSortEntries(a, b, params), 0);
  b.value = kUnset;
  EXPECT_LT(CompareWpSortEntries(a, b, params), 0);
  params.ascending = false;
  EXPECT_LT(CompareWpSortEntries(a, b, params), 0);
}

// The snapshot inside Sorted is already destroyed when the parameters are read.
TEST_F(CWpSort, TheLastParametersAreKept) {
  Sorted(kSortElevation, false, 1.5);
  const CWpSortParams p = GetLastWpSortParams();
  EXPECT_EQ(p.key, kSortElevation);
  EXPECT_FALSE(p.ascending);
  EXPECT_EQ(p.reference, 1.5);
}

}  // namespace

namespace {

// Many points with tied, near-tied and unknown numbers: every neighbour pair
// of the sorted snapshot is in the order the comparison of the whole entries gives.
TEST(CWpSortLarge, NeighboursAreInTheComparisonsOrderForEveryNumberKeyAndDirection) {
  CWpContainerBase container;
  // The fixed seed repeats the same points on each run of one build, so a failure can be
  // reproduced.
  std::mt19937 random(7);
  const double distances[] = {kUnset, 1000.0, 1000.0000004, 1000.0000008, 2500.0, 2500.0};
  for (int i = 0; i < 400; ++i) {
    const std::wstring name = std::wstring(1, wchar_t(L'A' + random() % 26)) + std::to_wstring(random() % 50);
    CWpItem* wp = wptest::MakeWp(name.c_str(), 47 + (random() % 100) / 100.0, 8, int32_t(random() % kStyleCount),
                                 random() % 4 ? double(random() % 5 * 100) : kUnset, L"");
    // About two thirds of the points draw from the short table, which forces exact ties, near ties
    // and missing distances; the others get whole numbers below 5000.
    wp->distance = random() % 3 ? distances[random() % 6] : double(random() % 5000);
    wp->bearing = random() % 5 ? WpSortDeg(random() % 360) : kUnset;
    wp->requiredHeight = random() % 4 ? double(random() % 300) : kUnset;
    // The cast to int comes before the subtraction because the generator's values are unsigned and
    // would wrap below zero. Arrivals run from -300 to 299, so their sum with the required height
    // can also be zero or negative.
    wp->arrivalAltitude = random() % 4 ? double(int(random() % 600) - 300) : kUnset;
    wptest::AddWp(container, wp);
  }
  for (int32_t key : {kSortLatitude, kSortDistance, kSortType, kSortElevation, kSortBearingSector, kSortArrival,
                      kSortGlideRatio}) {
    for (bool ascending : {true, false}) {
      CWpEnumMid e(&container);
      e.Sort(key, ascending, WpSortDeg(90));
      const CWpSortParams params{key, ascending, WpSortDeg(90)};
      std::vector<CWpSortEntry> entries;
      for (int32_t i = 0; i < e.GetCount(); ++i) {
        CWpItem* wp = e.GetItem(i, ITF_LOCK_SHARED);
        // The entry is built anew from the item with the same parameters as the sort, so the check
        // does not rely on the sort's own working data.
        entries.push_back(MakeWpSortEntry(*wp, params));
        wp->Unlock(ITF_LOCK_SHARED);
        wp->Release();
      }
      // A result of 0 passes, since points may tie in both number and name.
      for (size_t i = 1; i < entries.size(); ++i)
        ASSERT_LE(CompareWpSortEntries(entries[i - 1], entries[i], params), 0)
            << "key " << key << (ascending ? " up" : " down") << " at " << i;
    }
  }
}

}  // namespace
