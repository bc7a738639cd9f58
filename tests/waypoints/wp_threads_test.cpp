/*
 * Stresses one container, its snapshots and the nearest-landable search from three threads. While
 * they run, only facts that hold under any interleaving are checked; exact counts wait until both
 * workers have been joined.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/waypoints/support/wp_fixture.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/select/NearestLandable.h"
#include "waypoints/select/WpFilter.h"

namespace {

// A loader adds points while a reader thread takes snapshots and runs the
// nearest-landable search, and the UI thread sorts, filters and asks for the
// kept points. Run under ThreadSanitizer this shows the locks suffice.
TEST(WaypointThreads, LoaderReaderAndUiWorkAtOnce) {
  wptest::CLiveSettings live;
  CWpContainerBase container;
  constexpr int kPoints = 3000;
  std::atomic<bool> loaded{false};
  std::thread loader([&] {
    for (int i = 0; i < kPoints; ++i)
      wptest::AddWp(container, wptest::MakeWp(L"P" + std::to_wstring(i), 47 + (i % 100) * 0.01, 8 + (i / 100) * 0.01,
                                              i % 7 == 0 ? kStyleGliderSite : kStyleWaypoint, 300));
    loaded = true;
  });
  CNearestLandable search;
  std::thread reader([&] {
    CWpEnumMid snapshot(&container);
    double time = 1.0;
    int rounds = 0;
    // At least 20 rounds run even if the loader finishes first.
    while (!loaded || rounds < 20) {
      if (!snapshot.IsUpToDate(&container)) snapshot.Refresh(&container);
      // The time moves on with each fix, so no two updates carry the same one.
      search.Update(snapshot, wptest::FixAt(47.3, 8.1, 1500, time += 0.001));
      ++rounds;
    }
  });
  int uiRounds = 0;
  while (!loaded || uiRounds < 20) {
    CWpEnumMid list(&container);
    // Even keys sort ascending and odd ones descending: round 13 gives key 1, descending.
    list.Sort(uiRounds % 12, uiRounds % 2 == 0, 0.5);
    CWpFilter filter;
    filter.enabled = true;
    filter.nameFilterOn = true;
    filter.prefix = L"P1";
    CWpEnumMid* filtered = CWpEnumMid::InitFiltered(&container, &filter);
    filtered->Sort(kSortDistance, true, 0);
    filtered->Release();
    // Null is normal here until the reader has found something.
    if (CWpItem* wp = search.GetLandable()) {
      EXPECT_TRUE(wp->IsLandable());
      wp->Release();
    }
    ++uiRounds;
  }
  loader.join();
  reader.join();
  EXPECT_EQ(container.GetCount(), kPoints);
  CWpEnumMid all(&container);
  all.Sort(kSortName, true, 0);
  EXPECT_EQ(all.GetCount(), kPoints);
  // Every seventh point is a glider site, so an airfield must have been kept.
  CWpItem* kept = search.GetAirfield();
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(kept->IsAirfield());
  kept->Release();
}

}  // namespace
