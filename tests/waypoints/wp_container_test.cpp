/*
 * Checks how waypoints are kept in a container, how index lists over it are narrowed by rectangle,
 * filter or distance, and how the nearest landable point is picked. The tests fill a container
 * through MakeWp and AddWp, then read it back through the finders or a CWpEnumMid. A finder or
 * GetItem hands back a point both locked and referenced, so each fetch ends with Unlock in the
 * same mode and then Release. FilteredSnapshot fills the program-wide container and therefore
 * empties it before and after.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/waypoints/support/wp_fixture.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/select/WpFilter.h"

using wptest::AddWp;
using wptest::MakeWp;

namespace {

// Queries take radians, while MakeWp takes degrees.
double WpContainerDeg(double d) { return d * geo::kDegToRad; }

// Collects the names in index order. A null item becomes "?", so a point that can't be fetched
// shows up as a wrong name instead of a crash.
std::vector<std::wstring> WpContainerNames(CWpEnumMid& e) {
  std::vector<std::wstring> names;
  for (int32_t i = 0; i < e.GetCount(); ++i) {
    CWpItem* wp = e.GetItem(i, ITF_LOCK_SHARED);
    names.emplace_back(wp ? wp->GetName() : L"?");
    if (wp) {
      // The lock goes back before the reference, because the point must still exist while it is
      // unlocked.
      wp->Unlock(ITF_LOCK_SHARED);
      wp->Release();
    }
  }
  return names;
}

using NameList = std::vector<std::wstring>;

// Takes over the shared lock and the reference that a finder returned. The name is copied out
// first, since the point may not be read once both are given back.
std::wstring WpContainerNameOf(CWpItem* wp) {
  std::wstring name(wp ? wp->GetName() : L"<none>");
  if (wp) {
    wp->Unlock(ITF_LOCK_SHARED);
    wp->Release();
  }
  return name;
}

TEST(CWpContainerBase, NameSearchesIgnoreCaseAndReturnTheFirst) {
  CWpContainerBase c;
  AddWp(c, MakeWp(L"ALPHA", 47, 8, kStyleWaypoint, 0, L"A1"));
  AddWp(c, MakeWp(L"Alpha", 10, 10, kStyleWaypoint, 0, L"A2"));
  AddWp(c, MakeWp(L"Bravo", 47.001, 8, kStyleWaypoint, 0, L"b1"));
  // Both "ALPHA" and "Alpha" match; code A1 shows that the one added first wins.
  CWpItem* found = c.FindByName(L"alpha");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetCode(), L"A1");
  // The caller holds a shared lock until it unlocks.
  EXPECT_EQ(found->Lock(ITF_LOCK_EXCLUSIVE), 0);
  EXPECT_EQ(WpContainerNameOf(found), L"ALPHA");
  EXPECT_EQ(WpContainerNameOf(c.FindByCode(L"B1")), L"Bravo");
  EXPECT_EQ(WpContainerNameOf(c.FindByName(L"Charlie")), L"<none>");
  // "ALPHA" matches by name too but lies thousands of kilometres away. Only "Alpha", about 110 m
  // from the query, is within the 1000 m.
  EXPECT_EQ(WpContainerNameOf(c.FindByNameNear(L"alpha", WpContainerDeg(10.001), WpContainerDeg(10), 1000)), L"Alpha");
  EXPECT_EQ(WpContainerNameOf(c.FindByNameNear(L"alpha", WpContainerDeg(20), WpContainerDeg(20), 1000)), L"<none>");
  // A point held exclusively elsewhere is skipped, not waited for forever.
  CWpItem* held = static_cast<CWpItem*>(c.GetAt(0, ITF_LOCK_EXCLUSIVE, 0));
  ASSERT_NE(held, nullptr);
  // Index 0 is still locked by this very thread, so the search has to pass over it and go on to
  // the second match.
  EXPECT_EQ(WpContainerNameOf(c.FindByName(L"alpha")), L"Alpha");
  held->Unlock(ITF_LOCK_EXCLUSIVE);
  held->Release();
}

TEST(CWpContainerBase, LoadedFilesAndLinks) {
  // Created on the heap because the test later destroys it while its routes still exist.
  auto* c = new CWpContainerBase();
  // The return value is the file's index in the list, which points store as their fileIndex.
  EXPECT_EQ(c->AddLoadedFile(L"\\a.cup"), 0);
  EXPECT_EQ(c->AddLoadedFile(L"\\b.cupx", 1234), 1);
  CWpLoadedFile file;
  ASSERT_TRUE(c->GetLoadedFile(1, file));
  EXPECT_EQ(file.path, L"\\b.cupx");
  EXPECT_EQ(file.archiveOffset, 1234u);
  // Index 2 is one past the end and -1 is below the start; both are refused.
  EXPECT_FALSE(c->GetLoadedFile(2, file));
  EXPECT_FALSE(c->GetLoadedFile(-1, file));
  {
    // The constructor links both sides, and leaving this block must undo the container's half.
    CRteContainerBase routes(c);
    EXPECT_EQ(c->GetRteContainer(), &routes);
    EXPECT_EQ(routes.GetWpContainer(), c);
  }
  // The routes went first and told the waypoints.
  EXPECT_EQ(c->GetRteContainer(), nullptr);
  // Now the other order: the waypoints go first, and the routes must drop their pointer or they
  // would keep a dangling one.
  auto* routes = new CRteContainerBase(c);
  // A new container is exclusively locked by its creator and holds one reference, so it is
  // unlocked and then released to destroy it.
  c->Unlock(ITF_LOCK_EXCLUSIVE);
  c->Release();
  EXPECT_EQ(routes->GetWpContainer(), nullptr);
  routes->Unlock(ITF_LOCK_EXCLUSIVE);
  routes->Release();
  EXPECT_EQ(GetRteContainer()->GetWpContainer(), GetWpContainer());
}

TEST(CWpContainerBase, RemoveAllForgetsTheFiles) {
  CWpContainerBase c;
  c.AddLoadedFile(L"\\a.cup");
  AddWp(c, MakeWp(L"A", 1, 1));
  c.RemoveAll();
  EXPECT_EQ(c.GetCount(), 0);
  EXPECT_EQ(c.GetLoadedFileCount(), 0);
}

// One hundredth of a degree of longitude at 47 degrees north is about 758 m. "Out" is therefore
// nearest at 758 m, and the twins tie at about 1517 m on either side of the query.
TEST(CWpEnumMid, FindNearest) {
  CWpContainerBase c;
  AddWp(c, MakeWp(L"Out", 47.0, 8.01, kStyleOutlanding));
  AddWp(c, MakeWp(L"TwinA", 47.0, 8.02, kStyleGliderSite));
  AddWp(c, MakeWp(L"TwinB", 47.0, 7.98, kStyleGliderSite));
  AddWp(c, MakeWp(L"NoPos", 47.0, 8.0));
  {
    CWpItem* wp = static_cast<CWpItem*>(c.GetAt(3, ITF_LOCK_EXCLUSIVE, 0));
    // The point was created exactly at the query position. Unless unset positions are skipped, it
    // could win with distance 0.
    wp->latitude = wp->longitude = wptest::kUnset;
    wp->Unlock(ITF_LOCK_EXCLUSIVE);
    wp->Release();
  }
  CWpEnumMid e(&c);
  // The expected value is an index into the enumeration, or -1 for none. An unset query coordinate
  // gives -1 even with a limit of 1e9 m.
  struct Case {
    double lon, lat, max;
    bool airfields;
    int32_t expected;
  } cases[] = {
      {WpContainerDeg(8), WpContainerDeg(47), 10000, false, 0},
      {WpContainerDeg(8), WpContainerDeg(47), 10000, true, 1},  // an outlanding field is no airfield; equal distances keep the first
      {WpContainerDeg(8), WpContainerDeg(47), 100, false, -1},
      {wptest::kUnset, WpContainerDeg(47), 1e9, false, -1},
      {WpContainerDeg(8), wptest::kUnset, 0, false, -1},
  };
  for (const Case& cs : cases)
    EXPECT_EQ(e.FindNearest(cs.lon, cs.lat, cs.max, cs.airfields), cs.expected) << cs.max << cs.airfields;
  // The name decides here: TwinB is returned although TwinA is equally near and comes first.
  EXPECT_EQ(e.FindNearestByName(L"twinb", WpContainerDeg(8), WpContainerDeg(47), 10000, true), 2);
  EXPECT_EQ(e.FindNearestByName(L"none", WpContainerDeg(8), WpContainerDeg(47), 10000, false), -1);
}

TEST(CWpEnumMid, WrapIndex) {
  CWpContainerBase c;
  for (int i = 0; i < 5; ++i) AddWp(c, MakeWp(L"P", i, i));
  CWpEnumMid e(&c);
  // With five points, 0 - 1 wraps to 4 and 4 + 1 wraps to 0.
  EXPECT_EQ(e.WrapIndex(0, -1), 4);
  EXPECT_EQ(e.WrapIndex(4, +1), 0);
  EXPECT_EQ(e.WrapIndex(2, +1), 3);
  // With no container there is no valid index to wrap to, so the answer is -1.
  CWpEnumMid empty(nullptr);
  EXPECT_EQ(empty.WrapIndex(0, 1), -1);
}

TEST(CWpEnumMid, RectangleSnapshotIsStrictAndTheAnyTestInclusive) {
  CWpContainerBase c;
  AddWp(c, MakeWp(L"Inside", 47.5, 8.5));
  AddWp(c, MakeWp(L"OnBorder", 48, 8.5));
  AddWp(c, MakeWp(L"Outside", 49, 8.5));
  AddWp(c, MakeWp(L"Inside2", 47.2, 8.2));
  // The order is west, north, east, south. "OnBorder" lies exactly on the north edge and so stays
  // out of the snapshot.
  const CWpRect rect{WpContainerDeg(8), WpContainerDeg(48), WpContainerDeg(9), WpContainerDeg(47)};
  CWpEnumMid* e = CWpEnumMid::InitInRect(&c, rect);
  EXPECT_EQ(WpContainerNames(*e), (NameList{L"Inside2", L"Inside"}));  // reverse container order
  EXPECT_FALSE(e->IsUpToDate(&c));
  CWpEnumMid border(&c);
  border.FillInRect(&c, CWpRect{WpContainerDeg(8), WpContainerDeg(48.5), WpContainerDeg(9), WpContainerDeg(47.7)});
  EXPECT_EQ(WpContainerNames(border), NameList{L"OnBorder"});
  CWpEnumMid onlyBorder(&c);
  // The north edge is back at 48 degrees, so the only candidate lies on it and the strict test
  // leaves the list empty. The inclusive AnyInRect further down says true for the same rectangle.
  onlyBorder.FillInRect(&c, CWpRect{WpContainerDeg(8), WpContainerDeg(48), WpContainerDeg(9), WpContainerDeg(47.7)});
  EXPECT_EQ(onlyBorder.GetCount(), 0);
  EXPECT_EQ(onlyBorder.GetSourceChangeCount(), 0);
  CWpEnumMid all(&c);
  EXPECT_TRUE(all.AnyInRect(CWpRect{WpContainerDeg(8), WpContainerDeg(48), WpContainerDeg(9), WpContainerDeg(47.7)}));
  EXPECT_FALSE(all.AnyInRect(CWpRect{WpContainerDeg(10), WpContainerDeg(48), WpContainerDeg(11), WpContainerDeg(47.7)}));
  // The marks tell who was inside the last rectangle.
  CWpItem* inside = static_cast<CWpItem*>(c.GetAt(0, ITF_LOCK_SHARED, 0));
  EXPECT_FALSE(inside->HasMark(kMarkInRect));  // the last fill took only the border point
  inside->Unlock(ITF_LOCK_SHARED);
  inside->Release();
  e->Release();
  CWpEnumMid none;
  none.FillInRect(nullptr, rect);
  EXPECT_EQ(none.GetCount(), 0);
  EXPECT_EQ(none.GetSourceChangeCount(), 0);
}

TEST(CWpEnumMid, FilteredSnapshot) {
  CWpContainerBase& c = *GetWpContainer();
  c.RemoveAll();
  const int32_t fileA = c.AddLoadedFile(L"\\Files\\A.cup");
  const int32_t fileB = c.AddLoadedFile(L"\\Files\\B.cup");
  struct Point {
    const wchar_t* name;
    int32_t style;
    int32_t file;
  } points[] = {{L"Alpha", kStyleWaypoint, fileA},     {L"ALTSTATT", kStyleOutlanding, fileA},
                {L"A", kStyleGliderSite, fileB},        {L"Bravo", kStyleGrassAirfield, fileB},
                {L"Alpine", kStyleMountainTop, -1}};
  for (const Point& p : points) {
    CWpItem* wp = MakeWp(p.name, 47, 8, p.style);
    // Ties the point to a loaded file, which is what file exclusion goes by. Alpine has -1,
    // belongs to no file, and stays visible when a file is hidden.
    wp->fileIndex = p.file;
    AddWp(c, wp);
  }
  // A disabled filter lists the points in container order, an enabled one in reverse. In "all at
  // once", prefix "a" leaves Alpha, ALTSTATT, A and Alpine; the hidden style then drops Alpha and
  // the hidden file drops A.
  struct Case {
    const char* what;
    bool enabled, nameOn;
    const wchar_t* prefix;
    std::vector<int32_t> types;
    std::vector<std::wstring> files;
    NameList expected;
  } cases[] = {
      {"disabled hides nothing", false, true, L"Zz", {kStyleWaypoint}, {}, {L"Alpha", L"ALTSTATT", L"A", L"Bravo", L"Alpine"}},
      {"prefix", true, true, L"Al", {}, {}, {L"Alpine", L"ALTSTATT", L"Alpha"}},
      {"prefix off", true, false, L"Al", {}, {}, {L"Alpine", L"Bravo", L"A", L"ALTSTATT", L"Alpha"}},
      {"outlandings hidden", true, false, L"", {kStyleOutlanding}, {}, {L"Alpine", L"Bravo", L"A", L"Alpha"}},
      {"file hidden, any case", true, false, L"", {}, {L"\\files\\b.CUP"}, {L"Alpine", L"ALTSTATT", L"Alpha"}},
      {"all at once", true, true, L"a", {kStyleWaypoint}, {L"\\Files\\B.cup"}, {L"Alpine", L"ALTSTATT"}},
      {"nothing accepted", true, true, L"Q", {}, {}, {}},
  };
  for (const Case& cs : cases) {
    CWpFilter filter;
    filter.enabled = cs.enabled;
    filter.nameFilterOn = cs.nameOn;
    filter.prefix = cs.prefix;
    // Excluded types are a bit set with the style number as the bit index.
    for (int32_t t : cs.types) SetBit(filter.excludedTypes, t);
    for (const std::wstring& f : cs.files) filter.excludedFiles.Add(f);
    CWpEnumMid* e = CWpEnumMid::InitFiltered(&c, &filter);
    NameList names = WpContainerNames(*e);
    if (!cs.enabled) {
      EXPECT_EQ(names, cs.expected) << cs.what;
      // With the filter off the result still counts as current for the container; a filtered
      // snapshot never does.
      EXPECT_TRUE(e->IsUpToDate(&c)) << cs.what;
    } else {
      EXPECT_EQ(names, cs.expected) << cs.what;
      // A snapshot with points carries -1 as its source change count, an empty one 0.
      EXPECT_EQ(e->GetSourceChangeCount(), cs.expected.empty() ? 0 : -1) << cs.what;
      EXPECT_FALSE(e->IsUpToDate(&c));
    }
    e->Release();
  }
  CWpEnumMid all(&c);
  // Alpha, ALTSTATT and Alpine count; "A" is shorter than the prefix.
  EXPECT_EQ(CWpFilter::CountPrefixMatches(all, L"al"), 3);
  c.RemoveAll();
}

TEST(CWpFilter, PrefixAndCopy) {
  EXPECT_TRUE(CWpFilter::NameStartsWith(L"Al", L"Alpha"));
  EXPECT_TRUE(CWpFilter::NameStartsWith(L"Al", L"ALTSTATT"));
  EXPECT_FALSE(CWpFilter::NameStartsWith(L"Al", L"A"));
  EXPECT_TRUE(CWpFilter::NameStartsWith(L"", L"A"));
  CWpFilter a;
  a.enabled = true;
  a.prefix = L"X";
  SetBit(a.excludedTypes, 23);
  a.excludedFiles.Add(L"f");
  CWpFilter b;
  b.CopyFrom(a);
  EXPECT_TRUE(b.enabled);
  EXPECT_TRUE(b.IsTypeExcluded(23));
  // The neighbouring bit shows that just the one type was excluded.
  EXPECT_FALSE(b.IsTypeExcluded(22));
  EXPECT_EQ(b.excludedFiles.GetSize(), 1);
  // A null point is refused rather than dereferenced.
  EXPECT_FALSE(b.Accepts(nullptr));
  b.Clear();
  EXPECT_FALSE(b.enabled);
  EXPECT_FALSE(b.IsTypeExcluded(23));
  EXPECT_EQ(b.excludedFiles.GetSize(), 0);
}

}  // namespace

#include "waypoints/select/LandableNear.h"

namespace {

// The field under a calibration: the nearest landable point within the
// radius, whatever nearer points of other kinds there are. 0.01 degrees of
// latitude are 1112 m.
TEST(LandableNear, TheNearestLandablePointWithinTheRadius) {
  CWpContainerBase c;
  // Distances from the query are about 222 m for Tower, 1112 m for Field, 1668 m for Strip and
  // 3336 m for Far. Tower is nearest but not landable, so a radius of 1000 m finds nothing.
  wptest::AddWp(c, wptest::MakeWp(L"Tower", 47.002, 8.0, kStyleWaypoint, 900));
  wptest::AddWp(c, wptest::MakeWp(L"Strip", 47.015, 8.0, kStyleOutlanding, 450));
  wptest::AddWp(c, wptest::MakeWp(L"Field", 47.010, 8.0, kStyleGrassAirfield, 420));
  wptest::AddWp(c, wptest::MakeWp(L"Far", 47.030, 8.0, kStyleSolidAirfield, 380));
  CWpEnumMid e(&c);
  const struct {
    double radius;
    const wchar_t* name;  // null: none
    double elevation;
  } cases[] = {{2000, L"Field", 420}, {1000, nullptr, 0}, {1e5, L"Field", 420}};
  for (const auto& cs : cases) {
    // No case expects these start values, so a success that leaves either one unwritten fails.
    std::wstring name = L"-";
    double elevation = -1;
    // Latitude comes before longitude here, the reverse of FindNearest.
    const bool found = FindLandableNear(e, 47.0 * geo::kDegToRad, 8.0 * geo::kDegToRad, cs.radius, name, elevation);
    EXPECT_EQ(found, cs.name != nullptr) << cs.radius;
    if (cs.name) {
      EXPECT_EQ(name, cs.name);
      EXPECT_EQ(elevation, cs.elevation);
    }
  }
  std::wstring name;
  double elevation = 0;
  EXPECT_FALSE(FindLandableNear(e, -16384.0, 8.0 * geo::kDegToRad, 1e9, name, elevation));
}

}  // namespace
