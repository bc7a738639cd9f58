// The list of the airspaces at a point over the national file: the same
// airspaces as an even-odd test of every outline of the database.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "airspace/dialogs/AirspaceListCtrl.h"
#include "airspace/enum/AirspaceEnum.h"
#include "airspace/item/AirspaceItem.h"
#include "core/geo/Geodesy.h"
#include "tests/airspace/support/airspace_fixture.h"

namespace {

// Even-odd over the outline in the plane of longitude and latitude (the areas
// are small enough that their edges bend by far less than the tests' margin).
bool InsideOutline(CAirspaceItem& item, const CGeoPoint& p) {
  bool inside = false;
  const int n = item.pointCount;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const CGeoPoint a = item.Point(i), b = item.Point(j);
    const double ax = item.AlignLongitude(a.x), bx = item.AlignLongitude(b.x), px = item.AlignLongitude(p.x);
    if ((a.y > p.y) != (b.y > p.y) && px < (bx - ax) * (p.y - a.y) / (b.y - a.y) + ax) inside = !inside;
  }
  return inside;
}

class NearList : public mvtest::AirspaceRoot {};

TEST_F(NearList, TheAirspacesAtAPointAreThoseWhoseOutlineHoldsIt) {
  int error = 0;
  ASSERT_TRUE(db->LoadFile(CopyReal("AirspaceAus-DAA.txt"), error, false, true, true)) << error;
  std::vector<CAirspaceItem*> items;
  for (int i = 0; i < db->GetCount(); ++i) {
    CAirspaceItem* item = At(i);
    ASSERT_TRUE(item->EnsureGeometry());
    items.push_back(item);
  }
  // Named places, then points inside or beside the outlines themselves.
  std::vector<CGeoPoint> places = {{151.18, -33.94}, {144.84, -37.67}, {149.19, -35.31}, {146.36, -35.98},
                                   {115.97, -31.94}, {138.53, -34.94}, {153.12, -27.38}, {130.87, -12.41}};
  for (CGeoPoint& p : places) p = {p.x * geo::kDegToRad, p.y * geo::kDegToRad};
  std::mt19937 random(7);
  std::uniform_real_distribution<double> jitter(-0.6, 0.6);
  for (int k = 0; k < 300; ++k) {
    CAirspaceItem* item = items[random() % items.size()];
    const double w = item->box.east - item->box.west, h = item->box.north - item->box.south;
    places.push_back({(item->box.west + item->box.east) / 2 + jitter(random) * w,
                      (item->box.north + item->box.south) / 2 + jitter(random) * h});
  }
  int hits = 0;
  for (const CGeoPoint& p : places) {
    const double d = 2000.0 / airspace::kEarthRadius;
    const CGeoBox area{p.x - d, p.y + d, p.x + d, p.y - d};
    CAirspaceEnum* listed = AirspacesAtPoint(*db, area, p);
    std::set<CAirspaceItem*> shown;
    for (int row = 0; row < listed->GetCount(); ++row) {
      CAirspaceItem* item = listed->GetAtItem(row, ITF_LOCK_NONE, 0);
      shown.insert(item);
      item->Release();
    }
    listed->Release();
    std::set<CAirspaceItem*> expected;
    for (CAirspaceItem* item : items)
      if (InsideOutline(*item, p)) expected.insert(item);
    EXPECT_EQ(shown, expected) << "at " << p.x / geo::kDegToRad << " " << p.y / geo::kDegToRad;
    hits += !expected.empty();
  }
  EXPECT_GT(hits, 100) << "the points fall inside airspaces often enough to test something";
}

}  // namespace
