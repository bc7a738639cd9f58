/*
 * Checks that the task section below the waypoints of a CUP text turns into routes, and that
 * routes turn back into the same section. A test hands text to CLists, where one ReadCup call
 * fills the waypoint container and, through the link between them, the route container too.
 * Several tests then read the written text into a second CLists to compare routes or the text
 * itself. What belongs to which file is decided by the file index given to the read and the write.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/io/StrmHeap.h"
#include "core/io/StrmMem.h"
#include "tests/support/test_paths.h"
#include "tests/waypoints/support/wp_fixture.h"
#include "waypoints/cup/CupFormat.h"
#include "waypoints/route/RteBase.h"
#include "waypoints/taskpoint/TaskRunPoint.h"

using wptest::kUnset;

namespace {

// One minute of arc in radians: 51°24.9' is 51 * kDegToRad + 24.9 * kMinute, the form in which
// positions are checked below.
constexpr double kMinute = geo::kDegToRad / 60.0;

// A waypoint list with its linked route list.
struct CLists {
  CWpContainerBase waypoints;
  // Holds the address of waypoints, so it must stay declared after it: members are built in this
  // order and destroyed in reverse.
  CRteContainerBase routes{&waypoints};

  // Adds to what the lists already hold, so a second call with another fileIndex puts two files
  // side by side. No list for refused lines is passed; a refusal shows only by what is absent
  // afterwards.
  bool Read(const std::string& text, int32_t fileIndex = 0) {
    CStrmMem stream(text.data(), uint32_t(text.size()));
    int32_t count = -1;
    return waypoints.ReadCup(&stream, count, fileIndex, nullptr);
  }
  // With -1 the waypoints of all files are written. EXPECT is used because ASSERT returns without
  // a value and cannot stand in a function that returns a string.
  std::string Write(int32_t fileIndex = -1) {
    CStrmHeap stream;
    EXPECT_TRUE(waypoints.WriteCup(&stream, fileIndex));
    uint8_t* data = nullptr;
    uint32_t size = 0;
    stream.GetBuffer(&data, &size);
    return std::string(reinterpret_cast<const char*>(data), size);
  }
  // Gives back the reference from GetAt at once, so the pointer is only borrowed: callers must not
  // release it, and it serves as long as the container keeps the waypoint.
  CWpItem* Waypoint(int32_t i) {
    auto* wp = static_cast<CWpItem*>(waypoints.GetAt(i, ITF_LOCK_NONE, 0));
    wp->Release();
    return wp;
  }
  CRteBase* Route(int32_t i) {
    auto* route = static_cast<CRteBase*>(routes.GetAt(i, ITF_LOCK_NONE, 0));
    route->Release();
    return route;
  }
};

CWpOzBase* PointOf(CRteBase* route, int32_t i) {
  CWpOzBase* p = route->GetPoint(i);
  p->Release();
  return p;
}

std::wstring NameOf(CRteBase* route, int32_t i) {
  CWpItem* wp = PointOf(route, i)->GetWaypoint();
  return wp ? std::wstring(wp->GetName()) : L"(none)";
}

std::wstring StartName(CRteBase* route, int32_t i) {
  CTaskRunPoint* s = route->starts.GetStart(i, ITF_LOCK_NONE);
  std::wstring name = s->name;
  s->Release();
  return name;
}

std::string Fixture() { return wptest::ReadFile(mvtest::FixturesDir() + "/waypoints/tasks.cup"); }

TEST(CupTasks, RealFilesHaveAnEmptyTaskSection) {
  for (const char* file : {"waypoints.cup", "waypoints2.cup", "waypoints3.cup"}) {
    CLists lists;
    ASSERT_TRUE(lists.Read(wptest::ReadFile(mvtest::TestDataDir() + "/waypoints/" + file))) << file;
    EXPECT_EQ(lists.waypoints.GetCount(), 5) << file;
    EXPECT_EQ(lists.routes.GetCount(), 0) << file;
    // Written again, no section at all.
    EXPECT_EQ(lists.Write().find("Related"), std::string::npos);
  }
}

TEST(CupTasks, TaskLinesGiveRoutesWithTheirPointsOptionsZonesAndStarts) {
  CLists lists;
  ASSERT_TRUE(lists.Read(Fixture(), 4));
  ASSERT_EQ(lists.waypoints.GetCount(), 5);
  ASSERT_EQ(lists.routes.GetCount(), 3);

  CRteBase* tri = lists.Route(0);
  EXPECT_EQ(tri->name, L"300 km triangle");
  EXPECT_EQ(tri->index, 4);
  const wchar_t* names[] = {L"Lasham", L"Lasham", L"Didcot", L"Membury", L"Lasham", L"Lasham"};
  ASSERT_EQ(tri->points.GetCount(), 6);
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(NameOf(tri, i), names[i]) << i;
    // Comparing pointers, not names, proves that the point uses the list's own waypoint and no
    // copy. FindByName returns it with a shared lock and a reference, which the next two lines
    // give back through the same object.
    EXPECT_EQ(PointOf(tri, i)->GetWaypoint(), lists.waypoints.FindByName(names[i])) << i;
    PointOf(tri, i)->GetWaypoint()->Unlock(ITF_LOCK_SHARED);
    PointOf(tri, i)->GetWaypoint()->Release();
  }
  // Kept as a fraction of a day: 45000 seconds are 12:30:00, about 0.5208.
  EXPECT_NEAR(tri->options.firstGateTime, 45000 / 86400.0, 1e-12);
  EXPECT_FALSE(tri->options.assignedArea);
  // ObsZone=n is the zone of point n + 1.
  EXPECT_EQ(PointOf(tri, 0)->GetZone(), nullptr);
  EXPECT_EQ(PointOf(tri, 5)->GetZone(), nullptr);
  // Row i is for point i + 1, so the four rows cover points 1 to 4 and the two ends have no zone.
  // Radii are in metres.
  const struct {
    int32_t style, r1;
    bool line;
  } zones[] = {{2, 5000, true}, {1, 500, false}, {1, 500, false}, {3, 3000, false}};
  for (int32_t i = 0; i < 4; ++i) {
    COzTrack* z = PointOf(tri, i + 1)->GetZone();
    ASSERT_NE(z, nullptr) << i;
    EXPECT_EQ(z->style, zones[i].style) << i;
    EXPECT_EQ(z->r1, zones[i].r1) << i;
    EXPECT_EQ(z->lineOnly, zones[i].line) << i;  // "Line=0" is no line
    EXPECT_FALSE(z->assignedArea) << i;          // nor is "AAT=0" an area
    EXPECT_FALSE(z->defaultZone) << i;
  }
  ASSERT_EQ(tri->starts.GetCount(), 2);  // the unknown name is passed over
  EXPECT_EQ(StartName(tri, 0), L"Alton");
  EXPECT_EQ(StartName(tri, 1), L"Newbury");

  CRteBase* aat = lists.Route(1);
  EXPECT_EQ(aat->options.taskTime, 7200);
  EXPECT_TRUE(aat->options.assignedArea);
  COzTrack* area1 = PointOf(aat, 2)->GetZone();
  COzTrack* area2 = PointOf(aat, 3)->GetZone();
  ASSERT_TRUE(area1 && area2);
  EXPECT_EQ(area1->r1, 20000);
  EXPECT_TRUE(area1->assignedArea);
  EXPECT_EQ(area2->r1, 15000);
  // Angles are held in radians: 45 and 270 degrees here.
  EXPECT_NEAR(area2->a1, geo::kPi / 4, 1e-12);
  EXPECT_NEAR(area2->a12, 1.5 * geo::kPi, 1e-12);
  EXPECT_TRUE(area2->assignedArea);  // an area task makes every inner zone an area
  EXPECT_EQ(PointOf(aat, 5)->GetZone(), nullptr);  // ObsZone=5 names no point

  // "Hungerford" is not in the list: the task line gives a point with its
  // name only, and the Point= line its full record.
  CWpItem* hungerford = PointOf(aat, 3)->GetWaypoint();
  EXPECT_EQ(hungerford->GetName(), L"Hungerford");
  EXPECT_EQ(hungerford->GetCode(), L"HUN");
  EXPECT_NEAR(hungerford->latitude, 51 * geo::kDegToRad + 24.9 * kMinute, 1e-12);
  EXPECT_EQ(hungerford->elevation, 120);
  // Still five: a waypoint from a Point= line belongs to the route and does not enter the list.
  EXPECT_EQ(lists.waypoints.GetCount(), 5);

  // Point=2 gives the route its own Didcot; the list's Didcot is untouched.
  CWpItem* didcot = PointOf(aat, 2)->GetWaypoint();
  EXPECT_EQ(didcot->GetCode(), L"DID2");
  EXPECT_NEAR(didcot->latitude, 51 * geo::kDegToRad + 36 * kMinute, 1e-12);
  EXPECT_EQ(lists.Waypoint(1)->GetCode(), L"DID");
  EXPECT_NEAR(lists.Waypoint(1)->latitude, 51 * geo::kDegToRad + 36.45 * kMinute, 1e-12);
  EXPECT_EQ(lists.Waypoint(1)->elevation, 60);
  EXPECT_EQ(PointOf(tri, 2)->GetWaypoint(), lists.Waypoint(1));

  CRteBase* shortTask = lists.Route(2);
  ASSERT_EQ(shortTask->points.GetCount(), 5);
  EXPECT_EQ(NameOf(shortTask, 0), L"(none)");
  EXPECT_EQ(NameOf(shortTask, 2), L"Nowhere");
  EXPECT_EQ(PointOf(shortTask, 2)->GetWaypoint()->latitude, kUnset);
  EXPECT_EQ(NameOf(shortTask, 4), L"(none)");
  EXPECT_TRUE(shortTask->options.IsEqual(CTaskOptions()));
}

// Every route equal to its counterpart, point names and starts included.
void ExpectSameRoutes(CLists& a, CLists& b) {
  // ASSERT leaves only this helper: the calling test goes on, with the failure recorded.
  ASSERT_EQ(a.routes.GetCount(), b.routes.GetCount());
  for (int32_t r = 0; r < a.routes.GetCount(); ++r) {
    CRteBase* x = a.Route(r);
    CRteBase* y = b.Route(r);
    EXPECT_EQ(x->name, y->name);
    EXPECT_TRUE(x->IsEqual(*y, true)) << r;
    for (int32_t i = 0; i < x->points.GetCount(); ++i) EXPECT_EQ(NameOf(x, i), NameOf(y, i)) << r << "/" << i;
    for (int32_t i = 0; i < x->starts.GetCount(); ++i) EXPECT_EQ(StartName(x, i), StartName(y, i));
  }
}

TEST(CupTasks, WrittenTasksReadBackTheSame) {
  CLists first;
  ASSERT_TRUE(first.Read(Fixture()));
  const std::string text = first.Write();
  // These checks pin the writer's form: CRLF line ends, upper-case OPTIONS, STARTS and OBSZONE,
  // task time in seconds, and radii in km with three decimals, so 5000 m gives 5.000km.
  EXPECT_NE(text.find("\r\n-----Related Tasks-----\r\n\"300 km triangle\",\"Lasham\","), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nOPTIONS,TaskTime=7200s,WpDis=false,Near=true"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nSTARTS=Alton,Newbury\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nOBSZONE=0,Style=2,R1=5.000km"), std::string::npos) << text;
  // Didcot is in the list too, yet needs its Point line: the route's copy has another code and
  // position, and the name alone would bring back the list's.
  EXPECT_NE(text.find("\r\nPoint=2,\"Didcot\",DID2,"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nPoint=3,\"Hungerford\",HUN,"), std::string::npos) << text;
  EXPECT_EQ(text.find("Point=1,"), std::string::npos) << text;  // list waypoints go by name
  EXPECT_EQ(text.find("Nowhere\",,"), std::string::npos) << text;  // nothing to give for it
  EXPECT_NE(text.find("\"Short\",???,\"Lasham\",\"Nowhere\",\"Lasham\",???\r\n"), std::string::npos) << text;

  CLists second;
  ASSERT_TRUE(second.Read(text));
  ASSERT_EQ(second.waypoints.GetCount(), first.waypoints.GetCount());
  ExpectSameRoutes(first, second);
  // A second save must change nothing, or a file would drift as it is loaded and stored again.
  EXPECT_EQ(second.Write(), text);
}

TEST(CupTasks, NamesThatLookLikeKeywordsOrHoldCommasSurvive) {
  CLists first;
  // The task named "Options 2" begins like an options line and must still be a task. In
  // "STARTS=Gap, north" the quotes enclose the keyword and the first name together, so the comma
  // belongs to the name. The heading is in lower case and must be found all the same.
  ASSERT_TRUE(first.Read(
      "name,code,country,lat,lon,elev,style\r\n"
      "\"Gap, north\",G,,4630.000N,00700.000E,1500m,1\r\n"
      "\"Options\",O,,4631.000N,00701.000E,1500m,1\r\n"
      "-----related tasks-----\r\n"
      "\"Options 2\",\"Options\",\"Gap, north\",\"Options\"\r\n"
      "\"STARTS=Gap, north\",Options\r\n"));
  ASSERT_EQ(first.routes.GetCount(), 1);
  CRteBase* route = first.Route(0);
  EXPECT_EQ(route->name, L"Options 2");
  EXPECT_EQ(NameOf(route, 1), L"Gap, north");
  ASSERT_EQ(route->starts.GetCount(), 2);
  EXPECT_EQ(StartName(route, 0), L"Gap, north");

  CLists second;
  ASSERT_TRUE(second.Read(first.Write()));
  ExpectSameRoutes(first, second);
}

TEST(CupTasks, WritingOneFileCarriesTheWaypointsOfOthersAsPointLines) {
  CLists lists;
  ASSERT_TRUE(lists.Read(Fixture(), 1));
  ASSERT_TRUE(lists.Read(
      "name,code,country,lat,lon,elev,style\r\n"
      "\"Local\",LOC,,5120.000N,00110.000W,90m,1\r\n"
      "-----Related Tasks-----\r\n"
      "\"Mixed\",\"Lasham\",\"Local\",\"Alton\",\"Lasham\"\r\n",
      2));
  ASSERT_EQ(lists.routes.GetCount(), 4);
  // Only waypoints and routes of file 2 are written. The task has Lasham, Local, Alton and Lasham
  // at points 0 to 3; Local is in the file and goes by name, the other three need Point lines to
  // carry their positions.
  const std::string text = lists.Write(2);
  EXPECT_EQ(text.find("\"Didcot\""), std::string::npos) << text;
  EXPECT_EQ(text.find("300 km"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n\"Local\",LOC,"), std::string::npos) << text;
  for (const char* line : {"Point=0,\"Lasham\"", "Point=2,\"Alton\"", "Point=3,\"Lasham\""})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  EXPECT_EQ(text.find("Point=1,"), std::string::npos) << text;

  // Read alone, the file still gives the whole route.
  CLists alone;
  ASSERT_TRUE(alone.Read(text));
  ASSERT_EQ(alone.routes.GetCount(), 1);
  CRteBase* mixed = alone.Route(0);
  EXPECT_EQ(NameOf(mixed, 2), L"Alton");
  EXPECT_NEAR(PointOf(mixed, 2)->GetWaypoint()->latitude, 51 * geo::kDegToRad + 9 * kMinute, 1e-12);
  EXPECT_TRUE(mixed->IsEqual(*lists.Route(3), true));
}

TEST(CupTasks, SectionLinesWithoutARouteOrOutOfRangeAreIgnored) {
  CLists lists;
  // Lines before "T" have no route to attach to. After it, ObsZone=-1 gives -1 + 1 = 0, the first
  // point, while 2147483647 + 1 does not fit an int32_t and must not wrap to some point. Point=
  // counts from 0 without that shift, so Point=-1 names nothing, and Point=1 fails on its latitude
  // "north".
  ASSERT_TRUE(lists.Read(
      "name,code,country,lat,lon,elev,style\r\n"
      "\"A\",,,4630.000N,00700.000E,1500m,1\r\n"
      "-----Related Tasks-----\r\n"
      "Options,TaskTime=1h\r\n"
      "ObsZone=0,Style=1,R1=1km\r\n"
      "Point=0,\"B\",,4631.000N,00701.000E,1500m,1\r\n"
      "STARTS=A\r\n"
      "\r\n"
      "\"T\",\"A\",\"A\"\r\n"
      "ObsZone=,Style=1\r\n"
      "ObsZone=-1,Style=4,R1=2km\r\n"
      "ObsZone=2147483647,Style=2\r\n"
      "Point=,\"B\",,4631.000N,00701.000E,1500m,1\r\n"
      "Point=1,\"B\",,north,00701.000E,1500m,1\r\n"
      "Point=-1,\"B\",,4631.000N,00701.000E,1500m,1\r\n"));
  ASSERT_EQ(lists.routes.GetCount(), 1);
  CRteBase* route = lists.Route(0);
  ASSERT_EQ(route->points.GetCount(), 2);
  EXPECT_EQ(NameOf(route, 0), L"A");
  EXPECT_EQ(NameOf(route, 1), L"A");
  ASSERT_NE(PointOf(route, 0)->GetZone(), nullptr);  // ObsZone=-1: the first point
  EXPECT_EQ(PointOf(route, 0)->GetZone()->style, 4);
  // ObsZone=0 would be this point's zone, but it stood before the task line.
  EXPECT_EQ(PointOf(route, 1)->GetZone(), nullptr);
  EXPECT_TRUE(route->options.IsEqual(CTaskOptions()));
  EXPECT_EQ(route->starts.GetCount(), 0);
}

}  // namespace

namespace {

// Random section lines built from the keywords: nothing breaks, and what is
// read writes and reads back to the same text.
TEST(CupTasks, RandomSectionsReadWriteAndReadBack) {
  // The seed is fixed and mt19937 gives the same numbers on any platform; with % instead of a
  // library distribution, a failing round comes back in the next run.
  std::mt19937 random(2026);
  const char* pieces[] = {"STARTS=", "ObsZone=", "Point=", "Options", ",", "\"", "A", "B", "0", "1", "-3",
                          "R1=5km", "Style=2", "AAT=1", "Line=1", "TaskTime=1h", "WpDis=false", "4630.000N",
                          "00700.000E", "???", " ", "=", "\"T\",\"A\",\"B\",\"A\""};
  for (int round = 0; round < 300; ++round) {
    std::string text =
        "name,code,country,lat,lon,elev,style\r\n\"A\",,,4630.000N,00700.000E,1500m,1\r\n"
        "\"B\",,,4631.000N,00701.000E,1500m,1\r\n-----Related Tasks-----\r\n";
    const int lines = 1 + int(random() % 8);
    for (int l = 0; l < lines; ++l) {
      const int n = int(random() % 8);
      for (int i = 0; i < n; ++i) text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
      text += "\r\n";
    }
    CLists first;
    ASSERT_TRUE(first.Read(text)) << text;
    const std::string written = first.Write();
    CLists second;
    ASSERT_TRUE(second.Read(written)) << written;
    // Compared with the first written text, not the random one: the first read may drop lines, but
    // what it kept must be stable.
    EXPECT_EQ(second.Write(), written) << text;
  }
}

}  // namespace

namespace {

TEST(CupWrite, CodesAndCountriesWithBlankEndsKeepThem) {
  CLists first;
  ASSERT_TRUE(first.Read("name,code,country,lat,lon,elev,style\r\n"
                         "\"A\",\" A1\",\"GB \",4630.000N,00700.000E,1500m,1\r\n"));
  ASSERT_EQ(first.Waypoint(0)->GetCode(), L" A1");
  CLists second;
  ASSERT_TRUE(second.Read(first.Write()));
  EXPECT_EQ(second.Waypoint(0)->GetCode(), L" A1");
  EXPECT_EQ(second.Waypoint(0)->GetCountry(), L"GB ");
}

// A task line of nothing but commas keeps at most the points a task line may
// have: it once made a route point per comma.
TEST(CupTasks, ATaskLineOfCommasIsCapped) {
  CLists lists;
  ASSERT_TRUE(lists.Read("name,code,country,lat,lon,elev,style\r\n"
                         "\"A\",,,4630.000N,00700.000E,1500m,1\r\n"
                         "-----Related Tasks-----\r\n" +
                         std::string(200000, ',') + "\r\n"));
  ASSERT_EQ(lists.routes.GetCount(), 1);
  // The first field is the task's name, hence the minus one. Without the cap, 200000 commas would
  // make 200001 fields and 200000 points.
  EXPECT_EQ(lists.Route(0)->points.GetCount(), int32_t(kCupMaxTaskFields - 1));
}

// "NoStart=" without a gate (empty, zero, negative) reads as no gate: the
// options equal the defaults and no options line is written that the next
// save would drop.
TEST(CupTasks, NoStartWithoutAGateWritesNoOptionsLine) {
  for (const char* value : {"", "0", "-600", "-1h"}) {
    CLists lists;
    ASSERT_TRUE(lists.Read(std::string("name,code,country,lat,lon,elev,style\r\n"
                                       "\"A\",,,4630.000N,00700.000E,1500m,1\r\n"
                                       "-----Related Tasks-----\r\n"
                                       "\"T\",\"A\",\"A\"\r\n"
                                       "Options,NoStart=") +
                           value + "\r\n"));
    const std::string written = lists.Write();
    // Upper case is the writer's spelling; the input has "Options", so a hit could come only from
    // a written options line.
    EXPECT_EQ(written.find("OPTIONS"), std::string::npos) << value << "\n" << written;
    CLists again;
    ASSERT_TRUE(again.Read(written));
    EXPECT_EQ(again.Write(), written) << value;
  }
}

}  // namespace
