/*
 * Tests the lists drawn from the airspace database: how CAirspaceEnum selects, orders and copies
 * items, and how CAirspaceIndex narrows a position down to candidates. The items are mostly small
 * squares placed so that the expected names can be worked out by hand. An enumeration is filled
 * first, then sorted or indexed; the index answers with positions in the enumeration it was built
 * from. Locks matter throughout, since a fill has to cope with items held by another thread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "airspace/enum/AirspaceEnum.h"
#include "airspace/enum/AirspaceIndex.h"
#include "core/geo/Geodesy.h"
#include "tests/airspace/support/airspace_fixture.h"

namespace {

using namespace airspace;
constexpr double kEnumDeg = geo::kDegToRad;

class AirspaceEnumTest : public mvtest::AirspaceRoot {
 protected:
  // A square of 0.1 degree at a corner, added to the database.
  CAirspaceItem* Add(const std::wstring& name, double lonDeg, double latDeg, int type = kTypeRestricted) {
    auto* item = new CAirspaceItem();
    const double x = lonDeg * kEnumDeg, y = latDeg * kEnumDeg, d = 0.1 * kEnumDeg;
    const CGeoPoint ring[] = {{x, y}, {x + d, y}, {x + d, y + d}, {x, y + d}};
    item->SetPoints(ring, 4);
    item->name = name;
    item->type = type;
    // The flags are cleared explicitly so that a new item passes the selection until a test sets
    // one.
    item->inactive = 0;
    item->notamFilteredOut = item->notamHidden = 0;
    db->AddItem(item);
    // The item is still exclusively locked after AddItem. Left that way it would be passed over by
    // fills from other threads.
    item->Unlock(ITF_LOCK_EXCLUSIVE);
    item->Release();
    // The creator's reference is already given back, so the pointer is borrowed and valid while
    // the database keeps the item.
    return item;
  }

  static std::vector<std::wstring> Names(CAirspaceEnum& e) {
    std::vector<std::wstring> names;
    for (int i = 0; i < e.GetCount(); ++i) {
      CAirspaceItem* item = e.GetAtItem(i, ITF_LOCK_SHARED, 1000);
      names.push_back(item->name.Get());
      // Undoes both the lock and the reference from GetAtItem before the next item is taken, so no
      // two locks are held together.
      ReleaseLockedItem(item, ITF_LOCK_SHARED);
    }
    return names;
  }
};

using NameList = std::vector<std::wstring>;

TEST_F(AirspaceEnumTest, FillByKindsAndFilter) {
  Add(L"A", 10, 50);
  CAirspaceItem* notam = Add(L"N", 11, 50, kTypeNotam);
  CAirspaceItem* off = Add(L"Off", 12, 50);
  off->inactive = 1;
  CAirspaceEnum all(db);
  EXPECT_EQ(Names(all), (NameList{L"A", L"N", L"Off"})) << "container order";
  EXPECT_TRUE(all.IsUpToDate(db));

  // The four switches admit airspaces, NOTAMs, inactive items and hidden NOTAMs, in that order.
  // Here the third is off, so "Off" is missing.
  CAirspaceEnum active(true, true, false, true, db, nullptr);
  EXPECT_EQ(Names(active), (NameList{L"N", L"A"})) << "accepted items in reverse order";
  notam->notamHidden = 1;
  // Now inactive items are admitted and hidden NOTAMs are not: "Off" appears and N, just marked
  // hidden, drops out.
  active.FillByKinds(true, true, true, false, db, nullptr);
  EXPECT_EQ(Names(active), (NameList{L"Off", L"A"}));
  active.FillByKinds(false, true, true, true, db, nullptr);
  EXPECT_EQ(Names(active), (NameList{L"N"}));

  CAirspaceFilter filter;
  filter.enabled = true;
  // One bit per type: setting the bit for restricted areas removes A and "Off" and leaves the
  // NOTAM.
  filter.hiddenTypes = 1 << kTypeRestricted;
  active.FillByKinds(true, true, true, true, db, &filter);
  EXPECT_EQ(Names(active), (NameList{L"N"}));
  filter.hiddenTypes = 0;
  // Items added directly belong to no file and carry file index -1, so hiding that index hides all
  // three.
  filter.hiddenFiles = {-1};
  active.FillByKinds(true, true, true, true, db, &filter);
  EXPECT_EQ(active.GetCount(), 0);
  EXPECT_EQ(active.GetSourceChangeCount(), 0) << "an empty fill by kinds remembers no counter";
}

TEST_F(AirspaceEnumTest, FillInViewAndAtAPoint) {
  Add(L"West", 10, 50);
  Add(L"East", 10.3, 50);
  CAirspaceItem* notam = Add(L"Notam", 10.05, 50.05, kTypeNotam);
  // West, north, east, south. The view ends at 10.2 degrees, so the square starting at 10.3 lies
  // outside it.
  const CGeoBox view{10.0 * kEnumDeg, 50.2 * kEnumDeg, 10.2 * kEnumDeg, 49.9 * kEnumDeg};
  CAirspaceEnum inView(true, true, false, false, db, view, nullptr);
  EXPECT_EQ(Names(inView), (NameList{L"Notam", L"West"}));
  // Lies in both overlapping squares: West reaches to 10.1 degrees and the NOTAM starts at 10.05.
  // With a point given, an item has to contain it and not merely touch the view.
  const CGeoPoint at{10.08 * kEnumDeg, 50.08 * kEnumDeg};
  inView.FillInView(true, true, false, false, db, view, &at);
  EXPECT_EQ(Names(inView), (NameList{L"Notam", L"West"}));
  notam->notamFilteredOut = 1;
  inView.FillInView(true, true, false, false, db, view, &at);
  EXPECT_EQ(Names(inView), (NameList{L"West"}));
  // The fourth switch also readmits a NOTAM that was filtered out, not just a hidden one.
  inView.FillInView(true, true, false, true, db, view, &at);
  EXPECT_EQ(Names(inView), (NameList{L"Notam", L"West"}));
  // Within the view but beyond both squares, which end at 10.1 and 10.15 degrees.
  const CGeoPoint outside{10.19 * kEnumDeg, 50.15 * kEnumDeg};
  inView.FillInView(true, false, false, false, db, view, &outside);
  EXPECT_EQ(inView.GetCount(), 0);
  EXPECT_EQ(inView.GetSourceChangeCount(), db->GetChangeCount()) << "an empty view remembers the counter";
}

TEST_F(AirspaceEnumTest, SortByFloorsAndDistances) {
  const struct {
    const wchar_t* name;
    float lower, upper;
    double edge, vertical;
  } rows[] = {{L"c", 3000, 4000, 250.2, 10}, {L"a", 1500, 5000, 250.7, -20}, {L"b", 1500, 2000, -50, -16384},
              {L"d", 1500, 2000, 90, 0}};
  for (const auto& r : rows) {
    CAirspaceItem* item = Add(r.name, 10, 50);
    item->lower = r.lower;
    item->upper = r.upper;
    item->edgeDistance = r.edge;
    item->centreDistance = r.edge + 1000;
    item->verticalDistance = r.vertical;
  }
  CAirspaceEnum e(db);
  e.Sort(kAirspaceSortLower, true);
  EXPECT_EQ(Names(e), (NameList{L"b", L"d", L"a", L"c"})) << "floors, then ceilings, then names";
  e.Sort(kAirspaceSortLower, false);
  EXPECT_EQ(Names(e), (NameList{L"c", L"a", L"d", L"b"}));
  e.Sort(kAirspaceSortDistance, true);
  // 250.2 and 250.7 both count as 250 metres, so the vertical distances decide and a with -20
  // precedes c with 10. Raw distances would give the opposite order.
  EXPECT_EQ(Names(e), (NameList{L"b", L"d", L"a", L"c"})) << "a and c lie within the same metre: their heights decide";
  e.Sort(kAirspaceSortNotamDistance, true);
  EXPECT_EQ(Names(e).front(), L"b") << "inside first";
  e.Sort(kAirspaceSortName, false);
  EXPECT_EQ(Names(e), (NameList{L"d", L"c", L"b", L"a"}));
}

// 1500 items share 30 metres, so dozens fall into the same metre and ties are the rule, mixed with
// undefined values and repeated names. A comparison that contradicts itself on such data may
// misplace, lose or double items. The fixed seed keeps a failure repeatable.
TEST_F(AirspaceEnumTest, CrowdedDistancesSortConsistently) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> metres(0, 30);
  for (int i = 0; i < 1500; ++i) {
    CAirspaceItem* item = Add(L"x" + std::to_wstring(i % 37), 10, 50);
    item->edgeDistance = i % 11 == 0 ? -16384 : metres(random);
    item->verticalDistance = i % 5 == 0 ? -16384 : metres(random) - 15;
  }
  CAirspaceEnum e(db);
  for (int key : {kAirspaceSortDistance, kAirspaceSortName, kAirspaceSortNotamDistance}) {
    for (bool ascending : {true, false}) {
      e.Sort(key, ascending);
      ASSERT_EQ(e.GetCount(), 1500);
      std::set<CItfBase*> seen;
      double previous = ascending ? -1e9 : 1e9;
      for (int i = 0; i < e.GetCount(); ++i) {
        CAirspaceItem* item = e.GetAtItem(i, ITF_LOCK_NONE, 0);
        seen.insert(item);
        if (key == kAirspaceSortDistance) {
          // Order is checked in whole metres because within one metre the height decides and the
          // raw distance may go back. The undefined -16384 sorts as the smallest value.
          const double m = std::floor(item->edgeDistance);
          EXPECT_TRUE(ascending ? m >= previous : m <= previous) << i;
          previous = m;
        }
        item->Release();
      }
      EXPECT_EQ(seen.size(), 1500u) << "no item lost or doubled";
    }
  }
}

// A fill must skip an item it cannot lock instead of waiting for it. Were it to wait, the test
// would hang rather than fail, because the lock is given up after the join.
TEST_F(AirspaceEnumTest, ItemHeldElsewhereIsSkippedWithoutBlockingTheDatabase) {
  Add(L"A", 10, 50);
  Add(L"B", 11, 50);
  CItfBase* held = db->GetAt(1, ITF_LOCK_EXCLUSIVE, 0);
  ASSERT_NE(held, nullptr);
  std::atomic<bool> filled{false};
  CAirspaceEnum e;
  // Filling happens on a second thread so that it really competes for the lock held by this one.
  std::thread filler([&] {
    e.FillByKinds(true, true, false, true, db, nullptr);
    filled = true;
  });
  filler.join();
  EXPECT_TRUE(filled);
  EXPECT_EQ(Names(e), (NameList{L"A"}));
  held->Unlock(ITF_LOCK_EXCLUSIVE);
  held->Release();
}

TEST_F(AirspaceEnumTest, WarningStateIsCopiedWithTheItems) {
  Add(L"A", 10, 50);
  Add(L"B", 11, 50);
  CAirspaceEnum target(db), view;
  // Warning results name items by position in the list. They mean nothing without the same items
  // in the same order, so the copy has to carry both. Position 1 is B.
  target.warning.nearestOutsideIndex = 1;
  target.warning.nearestOutsideDistance = 1234;
  target.warning.warnedCount = 2;
  CAirspaceEnum::CopyWarningState(&view, &target, false);
  EXPECT_EQ(view.GetCount(), 2);
  EXPECT_EQ(view.warning.nearestOutsideDistance, 1234);
  CAirspaceItem* nearest = view.GetNearest();
  ASSERT_NE(nearest, nullptr);
  EXPECT_EQ(nearest->name, L"B");
  ReleaseLockedItem(nearest, ITF_LOCK_SHARED);
  EXPECT_EQ(view.GetNearestAboveBelow(), nullptr);
  // A position past the end, 5 in a list of two, yields null instead of an access outside the
  // list.
  view.warning.nearestOutsideIndex = 5;
  EXPECT_EQ(view.GetNearest(), nullptr);
}

// Compares the index with an exhaustive check of every item. The index may return more candidates
// than are in range, but missing one would hide an airspace from the caller, so the loop tests for
// misses alone.
TEST_F(AirspaceEnumTest, IndexFindsEveryAirspaceNearAFix) {
  int error;
  ASSERT_TRUE(db->LoadFile(CopyReal("AirspaceAus-DAA.txt"), error, true, true, false));
  // Added last, so it takes the last position. It spans 179.95 to 180.05 degrees and therefore
  // crosses the date line.
  Add(L"Date line", 179.95, -17.05);
  CAirspaceEnum all(db);
  CAirspaceIndex index;
  index.Build(all);
  EXPECT_EQ(index.GetItemCount(), all.GetCount());
  std::mt19937 random(3);
  std::uniform_real_distribution<double> lon(112, 182), lat(-44, -10);
  std::vector<int32_t> found;
  const double range = 5000;
  int hits = 0;
  for (int fix = 0; fix < 60; ++fix) {
    double x = lon(random) * kEnumDeg, y = lat(random) * kEnumDeg;
    // -179.98 is the same meridian as 180.02, so this fix lies in the square although the numbers
    // are almost a full turn apart.
    if (fix == 0) x = -179.98 * kEnumDeg, y = -17 * kEnumDeg;  // across the date line from the square
    index.Query(x, y, range, found);
    ASSERT_TRUE(std::is_sorted(found.begin(), found.end()));
    for (int i = 0; i < all.GetCount(); ++i) {
      CAirspaceItem* item = all.GetAtItem(i, ITF_LOCK_SHARED, 1000);
      double distance;
      CGeoPoint nearest{};
      item->GetHorizontalRelation(x, y, 0, 0, distance, nearest);
      // The distance is negative inside an airspace, so this covers containing as well as nearby
      // ones.
      if (distance <= range) {
        ++hits;
        EXPECT_TRUE(std::binary_search(found.begin(), found.end(), i)) << fix << " misses " << i;
      }
      ReleaseLockedItem(item, ITF_LOCK_SHARED);
    }
  }
  // Without enough hits the loop above would pass while checking nothing.
  EXPECT_GT(hits, 20) << "the fixes meet airspaces";
  index.Query(-179.98 * kEnumDeg, -17 * kEnumDeg, 1000, found);
  // Here the answer has to be exact: the crossing square and no other candidate.
  EXPECT_EQ(found, (std::vector<int32_t>{all.GetCount() - 1}));
}

}  // namespace
