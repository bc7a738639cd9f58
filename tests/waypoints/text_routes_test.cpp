/*
 * Reads formats that carry routes beside points and checks what arrives in the route list linked
 * to the waypoint container. CLinked builds the linked pair and takes it apart again. The tests
 * give its wps to a reader, which is never handed the route list and reaches it through the link.
 * Points then turns a route into names, so that a whole route compares in one line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/io/StrmMem.h"
#include "tests/waypoints/support/wp_fixture.h"
#include "waypoints/formats/TextFormats.h"
#include "waypoints/route/RteBase.h"
#include "waypoints/zone/OzTrack.h"

namespace {

// A waypoint container linked with a route list, for one test.
class CLinked {
 public:
  CLinked() : wps(new CWpContainerBase()), routes(new CRteContainerBase(wps)) {}
  // Both lists are emptied and both ends of the link cut before the references from new are given
  // back. The routes go first, since their points refer to waypoints.
  ~CLinked() {
    routes->RemoveAll();
    wps->RemoveAll();
    routes->ResetLink();
    wps->ResetLink();
    routes->Release();
    wps->Release();
  }
  // The caller owns the reference and must release the route.
  CRteBase* Route(int32_t i) { return static_cast<CRteBase*>(routes->GetAt(i, ITF_LOCK_NONE, 0)); }
  // The names of a route's waypoints, "-" for a point without one.
  std::vector<std::wstring> Points(int32_t i) {
    CRteBase* route = Route(i);
    std::vector<std::wstring> names;
    for (int32_t p = 0; p < route->points.GetCount(); ++p) {
      CWpOzBase* point = route->GetPoint(p);
      // The point from GetPoint is released after use, whereas the waypoint it returns is only
      // looked at.
      names.emplace_back(point->GetWaypoint() ? std::wstring(point->GetWaypoint()->GetName()) : L"-");
      point->Release();
    }
    route->Release();
    return names;
  }
  // Declared before routes because members are built in this order, and routes is constructed from
  // wps.
  CWpContainerBase* wps;
  CRteContainerBase* routes;
};

using Names = std::vector<std::wstring>;

// A line starting with 4 is a route of name and position groups. Alpha is found by name, Beta is
// created from the position given in the route, and Gamma becomes a point without waypoint. An
// empty point at each end makes five out of three.
TEST(TextRoutes, DbtRouteNamesOrGivesItsPoints) {
  CLinked c;
  const std::string text =
      "1,Alpha,4700000,800000,A\r\n"
      "4,1,Alpha,4700000,800000,T,Beta,4710000,810000,G,Gamma,xx,810000,G\r\n";
  CStrmMem stream(text.data(), uint32_t(text.size()));
  int32_t count = 0;
  ASSERT_TRUE(ReadDbt(*c.wps, &stream, count, 2));
  ASSERT_EQ(c.wps->GetCount(), 2);  // Alpha, and Beta from the route; Gamma's position is no number
  ASSERT_EQ(c.routes->GetCount(), 1);
  EXPECT_EQ(c.Points(0), (Names{L"-", L"Alpha", L"Beta", L"-", L"-"}));
  CRteBase* route = c.Route(0);
  // The route takes the file index passed to the reader.
  EXPECT_EQ(route->index, 2);
  route->Release();
}

// Points count from 1 in file order, so T 2 is Beta, and T 9 finds nothing and stays empty. The S
// and E points each appear twice, which turns four lines into six route points.
TEST(TextRoutes, CenfisRouteByPointNumbers) {
  CLinked c;
  const std::string text =
      "11 N Alpha\r\n"
      "   C N 47 0 0 E 8 0 0 M 500\r\n"
      "11 N Beta\r\n"
      "   C N 47 10 0 E 8 10 0 M 600\r\n"
      "14 N Triangle\r\n"
      "   S 1\r\n"
      "   T 2\r\n"
      "   T 9\r\n"
      "   E 1\r\n";
  CStrmMem stream(text.data(), uint32_t(text.size()));
  int32_t count = 0;
  ASSERT_TRUE(ReadCenfisCdb(*c.wps, &stream, count, 0));
  ASSERT_EQ(c.wps->GetCount(), 2);
  ASSERT_EQ(c.routes->GetCount(), 1);
  EXPECT_EQ(c.Points(0), (Names{L"Alpha", L"Alpha", L"Beta", L"-", L"Alpha", L"Alpha"}));
  CRteBase* route = c.Route(0);
  EXPECT_EQ(route->name, L"Triangle");
  route->Release();
}

TEST(TextRoutes, WinPilotTasksAndSectors) {
  CLinked c;
  const std::string points =
      "1,47:00:00N,008:00:00E,500M,T,Alpha,\r\n"
      "2,47:10:00N,008:10:00E,500M,T,Beta,\r\n"
      "3,47:20:00N,008:00:00E,500M,T,Gamma,\r\n";
  // Of the four @ lines just the second takes effect, giving Beta its zone.
  const std::string tasks =
      "@,2,500,3000,90,270\r\n"  // no route yet: nothing to give it to
      "A,1,2,3,7\r\n"
      "@,2,500,3000,90,270\r\n"
      "@,2,500,3000,90,270\r\n"   // Beta has one already
      "@,7,500,3000,90,270\r\n";  // no point of that number
  CStrmMem pointStream(points.data(), uint32_t(points.size()));
  CStrmMem taskStream(tasks.data(), uint32_t(tasks.size()));
  int32_t count = 0;
  ASSERT_TRUE(ReadWinPilot(*c.wps, &pointStream, count, 0, &taskStream));
  ASSERT_EQ(c.routes->GetCount(), 1);
  EXPECT_EQ(c.Points(0), (Names{L"-", L"Alpha", L"Beta", L"Gamma", L"-", L"-"}));
  CRteBase* route = c.Route(0);
  for (int32_t p = 0; p < route->points.GetCount(); ++p) {
    CWpOzBase* point = route->GetPoint(p);
    COzTrack* zone = point->GetZone();
    // Index 2 is Beta, because the empty point at the front shifts each task point by one.
    EXPECT_EQ(zone != nullptr, p == 2) << p;
    if (zone) {
      EXPECT_EQ(zone->style, kOzFixed);
      // The line gives 500 before 3000, and they are expected in the opposite order, in r2 and r1.
      EXPECT_EQ(zone->r1, 3000);
      EXPECT_EQ(zone->r2, 500);
      EXPECT_NEAR(zone->a1, geo::kPi / 2, 1e-12);
      EXPECT_NEAR(zone->a12, 2 * geo::kPi, 1e-12);
    }
    point->Release();
  }
  route->Release();
  // Without a route list only the points load.
  CWpContainerBase alone;
  // New streams, since the first two have already been read.
  CStrmMem again(points.data(), uint32_t(points.size()));
  CStrmMem tasksAgain(tasks.data(), uint32_t(tasks.size()));
  ASSERT_TRUE(ReadWinPilot(alone, &again, count, 0, &tasksAgain));
  EXPECT_EQ(alone.GetCount(), 3);
}

}  // namespace
