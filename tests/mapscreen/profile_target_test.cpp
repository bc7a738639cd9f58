// The profile's "Target" section: the map view's target written while the
// view is the frame's pane; a load clears the view's target and puts the
// stored one among the recent targets of its kind.
#include <gtest/gtest.h>

#include "core/geo/Geodesy.h"
#include "core/settings/XmlProfileArchive.h"
#include "mapscreen/view/MapView.h"
#include "mapscreen/view/ProfileTargetStore.h"
#include "platform/ui/window/window.h"
#include "tests/mapscreen/support/view_fixture.h"
#include "waypoints/target/RecentTargets.h"

using mvtest::MapViewTest;

namespace {

// Factor from degrees to radians: a target in memory holds radians, while the archive's Lat and
// Lon hold degrees.
constexpr double kProfileTargetDeg = geo::kDegToRad;

// Each test starts with an empty archive and no view. A test that needs a view calls OpenPane
// itself, so saving and loading can also be tried without one.
class ProfileTarget : public MapViewTest {
 protected:
  void SetUp() override {
    MapViewTest::SetUp();
    ASSERT_TRUE(archive.Create(L"CONFIG"));
  }
  // The recent lists are global and outlive the test, so they are emptied here; an entry left
  // behind would upset the counts in the next test.
  void TearDown() override {
    GetRecentPoints().RemoveAll();
    GetRecentTraffic().RemoveAll();
    MapViewTest::TearDown();
  }
  void OpenPane() {
    host = mvtest::MakeHostWindow(240, 320);
    view = std::make_unique<CMapView>();
    g_settings = settings.get();
    ASSERT_TRUE(view->CreatePane(CWnd::FromHandle(host), 0xE900));
  }
  // Takes degrees and stores radians. Clear comes first, so that a field not set here holds its
  // cleared value and not one from an earlier use.
  static void Fill(CTargetDataBase& target, int32_t kind, const wchar_t* name, double lat, double lon) {
    target.Clear();
    target.kind = kind;
    target.name = name;
    target.code = L"C-" + std::wstring(name);
    target.description = L"the description";
    target.latitude = lat * kProfileTargetDeg;
    target.longitude = lon * kProfileTargetDeg;
    target.elevation = 231.5;
  }

  CXmlProfileArchive archive;
  CProfileTargetStore store;
};

TEST_F(ProfileTarget, TheViewsTargetIsWrittenOnlyWhileThereIsAView) {
  // No pane is open yet. The default of -1 coming back shows that Source was not written, as no
  // kind used here is -1.
  store.SaveTarget(archive);
  EXPECT_EQ(archive.GetInt(L"Target", L"Source", -1), -1) << "no view, no section";

  OpenPane();
  Fill(view->GetTarget(), kTargetWaypoint, L"YERONG", -35.3883, 147.055);
  store.SaveTarget(archive);
  EXPECT_EQ(archive.GetInt(L"Target", L"Source", -1), kTargetWaypoint);
  std::wstring text;
  EXPECT_EQ(archive.GetString(text, L"Target", L"Name", L""), L"YERONG");
  EXPECT_EQ(archive.GetString(text, L"Target", L"Code", L""), L"C-YERONG");
  EXPECT_EQ(archive.GetString(text, L"Target", L"Desc", L""), L"the description");
  EXPECT_EQ(archive.GetString(text, L"Target", L"LaLoUnit", L""), L"deg");
  // Angles are kept in degrees.
  EXPECT_NEAR(archive.GetDouble(L"Target", L"Lat", 0), -35.3883, 1e-9);
  EXPECT_NEAR(archive.GetDouble(L"Target", L"Lon", 0), 147.055, 1e-9);
  EXPECT_DOUBLE_EQ(archive.GetDouble(L"Target", L"Elev", 0), 231.5);
}

// A load never flies to the stored target: the view's is cleared with kind 5;
// the stored one is the oldest recent target of its list.
TEST_F(ProfileTarget, ALoadClearsTheViewsTargetAndKeepsTheStoredOneAmongTheRecentTargets) {
  CTargetDataBase stored;
  Fill(stored, kTargetWaypoint, L"YERONG", -35.3883, 147.055);
  // WriteTarget is static and takes the target directly, so the archive can be filled before a
  // view exists and with a target other than the view's.
  CProfileTargetStore::WriteTarget(archive, stored);
  OpenPane();
  // The view gets a different target first; without it the checks for an empty name and an unset
  // latitude could pass with nothing cleared.
  Fill(view->GetTarget(), kTargetWaypoint, L"ELSEWHERE", 47.0, 10.0);
  store.LoadTarget(archive);
  EXPECT_EQ(view->GetTarget().kind, CProfileTargetStore::kLoadedKind);
  EXPECT_TRUE(view->GetTarget().name.empty());
  EXPECT_EQ(view->GetTarget().latitude, CTargetDataBase::kUnset);

  ASSERT_EQ(GetRecentPoints().GetCount(), 1);
  EXPECT_EQ(GetRecentTraffic().GetCount(), 0);
  const CRecentTarget& kept = *GetRecentPoints().GetEntry(0);
  EXPECT_EQ(kept.kind, kTargetWaypoint);
  EXPECT_EQ(kept.name, L"YERONG");
  EXPECT_EQ(kept.code, L"C-YERONG");
  // Back in radians after the trip through degrees, hence a tolerance and not an exact match.
  EXPECT_NEAR(kept.latitude, -35.3883 * kProfileTargetDeg, 1e-12);
  EXPECT_NEAR(kept.longitude, 147.055 * kProfileTargetDeg, 1e-12);
  EXPECT_DOUBLE_EQ(kept.elevation, 231.5);
  EXPECT_EQ(kept.source, nullptr);
}

TEST_F(ProfileTarget, TrafficGoesToTheTrafficListAndASectionWithoutAPlaceToNone) {
  // A stored kind, whether it has a position, and the number of entries expected in each recent
  // list after the load.
  struct Case {
    int32_t kind;
    bool place;
    int points;
    int traffic;
  };
  // Traffic goes to its own list and a team code to the points. Kind none and the unlisted kind 7
  // go to neither, even with a position.
  const Case cases[] = {
      {kTargetTraffic, true, 0, 1}, {kTargetCode, true, 1, 0}, {kTargetNone, true, 0, 0},
      {7, true, 0, 0},              {kTargetWaypoint, false, 0, 0},
  };
  for (const Case& c : cases) {
    CTargetDataBase stored;
    Fill(stored, c.kind, L"STORED", 47.0, 10.0);
    // Only the latitude is unset and the longitude stays at 10 degrees: one missing coordinate is
    // enough to keep the target out.
    if (!c.place) stored.latitude = CTargetDataBase::kUnset;
    // A new archive for each case; the fixture's own stays without a Target section for the last
    // check.
    CXmlProfileArchive one;
    ASSERT_TRUE(one.Create(L"CONFIG"));
    CProfileTargetStore::WriteTarget(one, stored);
    store.LoadTarget(one);
    EXPECT_EQ(GetRecentPoints().GetCount(), c.points) << c.kind << " " << c.place;
    EXPECT_EQ(GetRecentTraffic().GetCount(), c.traffic) << c.kind << " " << c.place;
    // Emptied after each case so that the next counts start from zero.
    GetRecentPoints().RemoveAll();
    GetRecentTraffic().RemoveAll();
  }
  // A profile without the section.
  store.LoadTarget(archive);
  EXPECT_EQ(GetRecentPoints().GetCount(), 0);
}

}  // namespace
