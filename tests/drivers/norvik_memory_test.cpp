// The recorder's waypoint and declaration images, byte for byte against the
// recorder's layout, and back.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "drivers/framework/data/DrvData.h"
#include "drivers/framework/device/DrvResult.h"
#include "drivers/norvik/link/BlockCrc.h"
#include "drivers/norvik/memory/NvkDeclarationImage.h"
#include "drivers/norvik/memory/NvkWaypointImage.h"
#include "tests/drivers/support/norvik_declaration.h"

namespace mvtest {
namespace {

// Builds waypoint sets and task declarations in memory, encodes them into the recorder's images
// and checks single bytes at fixed offsets, then decodes the images and compares what comes back.
// The two directions are not exact inverses: names return padded or cut, heights in whole feet,
// and a route's ends unknown, so the expected values often differ from the input. Angles are
// radians in the driver's data; this factor converts the degrees the tests are written in.
constexpr double kNorvikMemoryRad = std::numbers::pi / 180;

CDrvWaypoint Wp(const std::wstring& name, double latDeg, double lonDeg, double elevation = 0, int style = 1) {
  CDrvWaypoint wp;
  wp.name = name;
  wp.latitude = latDeg * kNorvikMemoryRad;
  wp.longitude = lonDeg * kNorvikMemoryRad;
  wp.elevation = elevation;
  wp.style = style;
  return wp;
}

// Points into the image, so the vector must outlive the pointer and keep its size. Records are
// numbered from 0 to 599.
const uint8_t* Record(const std::vector<uint8_t>& image, int i) { return image.data() + i * nvk::kWaypointRecordSize; }
// The routes follow the whole waypoint table, used records or not, so their place does not depend
// on the number of waypoints.
const uint8_t* Route(const std::vector<uint8_t>& image, int i) {
  return image.data() + nvk::kWaypointTableSize + i * nvk::kRouteRecordSize;
}

// The decoder takes a bare pointer without a length, so it is called only for an image of full
// size. Otherwise the set stays empty and the caller's own checks fail too.
CDrvWaypointSet RoundTrip(const CDrvWaypointSet& set) {
  std::vector<uint8_t> image;
  EXPECT_EQ(nvk::WaypointsToImage(set, image), kDrvOk);
  CDrvWaypointSet back;
  if (image.size() == size_t(nvk::kWaypointImageSize)) nvk::ImageToWaypoints(image.data(), back);
  return back;
}

TEST(NvkWaypointImage, RecordFieldsAsTheRecorderKeepsThem) {
  CDrvWaypointSet set;
  // The nine-letter name is one longer than the field, and the height of -12 m lies below what the
  // field can hold.
  set.waypoints = {Wp(L"ABCDEFGHI", 46.5, 7.25, 500, 5), Wp(L"AB", -33.5, -70.75, -12, 3)};
  set.waypoints[0].frequency = L"123.500";
  set.waypoints[0].runwayDirection = 270;
  std::vector<uint8_t> image;
  ASSERT_EQ(nvk::WaypointsToImage(set, image), kDrvOk);
  ASSERT_EQ(image.size(), 21800u);
  const uint8_t* a = Record(image, 0);
  EXPECT_EQ(a[0], 2);
  // The length of 9 is given to both strings so that the closing zero is compared as well: eight
  // characters, cut or padded with blanks, then the zero.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(a + 1), 9), std::string("ABCDEFGH\0", 9));
  EXPECT_EQ(ReadBe16(a + 18), 1640);  // 500 m
  // The runway direction is kept in tens of degrees: 270 is stored as 27 and comes back as 270.
  EXPECT_EQ(a[26], 27);
  EXPECT_EQ(a[27], 'C');
  EXPECT_EQ(a[28], 'I');
  const uint8_t* b = Record(image, 1);
  EXPECT_EQ(b[0], 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 1), 9), std::string("AB      \0", 9));
  // Below sea level: the unsigned field holds 0, not a wrapped 65 000 ft.
  EXPECT_EQ(ReadBe16(b + 18), 0);
  EXPECT_EQ(b[27], 'G');
  // Unused records: blank name, 'G' and 'I', kind 0.
  const uint8_t* empty = Record(image, 599);
  EXPECT_EQ(empty[0], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(empty + 1), 9), std::string("        \0", 9));
  EXPECT_EQ(empty[27], 'G');

  const CDrvWaypointSet back = RoundTrip(set);
  ASSERT_EQ(back.waypoints.size(), 2u);
  EXPECT_EQ(back.waypoints[0].name, L"ABCDEFGH");
  // The padding is not removed on the way back, so a two-letter name returns with six blanks.
  EXPECT_EQ(back.waypoints[1].name, L"AB      ");
  // Heights are kept in whole feet: 500 m is 1640.4 ft, stored as 1640, and 1640 * 0.3048 gives
  // 499.872 m.
  EXPECT_NEAR(back.waypoints[0].elevation, 499.872, 1e-9);
  EXPECT_EQ(back.waypoints[1].elevation, 0);
  EXPECT_NEAR(back.waypoints[0].latitude, set.waypoints[0].latitude, 1e-7);
  EXPECT_NEAR(back.waypoints[1].longitude, set.waypoints[1].longitude, 1e-7);
  EXPECT_EQ(back.waypoints[0].frequency, L"123.500");
  EXPECT_EQ(back.waypoints[1].frequency, L"");
  EXPECT_EQ(back.waypoints[0].runwayDirection, 270);
}

TEST(NvkWaypointImage, StylesMapToKindsAndBack) {
  struct Case {
    int style;
    uint8_t kind;
    char surface;
    int back;
  };
  // Kind and surface together carry the style. Style 5 shares kind 2 with style 2 and is told
  // apart by 'C'; style 4 gives the same bytes as style 2 and so returns as 2. Styles 0 and 9 fall
  // back to 1.
  const Case cases[] = {{1, 1, 'G', 1}, {2, 2, 'G', 2}, {3, 3, 'G', 3}, {4, 2, 'G', 2},
                        {5, 2, 'C', 5}, {0, 1, 'G', 1}, {9, 1, 'G', 1}};
  for (const Case& c : cases) {
    CDrvWaypointSet set;
    set.waypoints = {Wp(L"P", 1, 1, 0, c.style)};
    std::vector<uint8_t> image;
    ASSERT_EQ(nvk::WaypointsToImage(set, image), kDrvOk);
    EXPECT_EQ(Record(image, 0)[0], c.kind) << c.style;
    EXPECT_EQ(Record(image, 0)[27], c.surface) << c.style;
    EXPECT_EQ(RoundTrip(set).waypoints.at(0).style, c.back) << c.style;
  }
}

TEST(NvkWaypointImage, RoutesKeepTheirInnerPointsOnly) {
  CDrvWaypointSet set;
  set.waypoints = {Wp(L"A", 46, 7), Wp(L"B", 46.1, 7), Wp(L"C", 46.2, 7), Wp(L"D", 46.3, 7)};
  set.routes = {{L"short", {0, 1}},            // two points: skipped
                {L"unknown", {0, -1, -1, 3}},  // no inner waypoint: not stored
                {L"task", {0, 1, 2, 3}}};
  std::vector<uint8_t> image;
  ASSERT_EQ(nvk::WaypointsToImage(set, image), kDrvOk);
  // The third route takes slot 0, because the two before it are skipped without leaving a gap. Its
  // inner points 1 and 2 fill two slots: a mark of 2 from byte 2 on, a big-endian waypoint index
  // from byte 12 on.
  const uint8_t* r = Route(image, 0);
  EXPECT_EQ(r[0], 1);
  EXPECT_EQ(r[2], 2);
  EXPECT_EQ(r[3], 2);
  EXPECT_EQ(r[4], 0);
  EXPECT_EQ(ReadBe16(r + 12), 1);
  EXPECT_EQ(ReadBe16(r + 14), 2);
  EXPECT_EQ(Route(image, 1)[0], 0);
  const CDrvWaypointSet back = RoundTrip(set);
  ASSERT_EQ(back.routes.size(), 1u);
  // The first and last points are not in the image; the decoder puts -1 in their places, so the
  // route has its four points again.
  EXPECT_EQ(back.routes[0].points, (std::vector<int>{-1, 1, 2, -1}));
}

TEST(NvkWaypointImage, ARouteSlotFindsItsWaypointByNameAndNearness) {
  // Two waypoints named alike: the slot's one is the one at its position.
  std::vector<uint8_t> image(nvk::kWaypointImageSize, 0);
  CDrvWaypointSet set;
  set.waypoints = {Wp(L"X", 10, 10), Wp(L"x", 46, 7), Wp(L"Y", 46.1, 7)};
  set.routes = {{L"", {0, 1, 2, 0}}};
  ASSERT_EQ(nvk::WaypointsToImage(set, image), kDrvOk);
  // A slot that points past the records finds nothing.
  uint8_t* r = image.data() + nvk::kWaypointTableSize;
  // Marks the third slot as filled. Its index lies at 12 + 2 * 2 = 16, and 600 is one past the
  // last record, so the slot decodes to -1 between the two found points and the unknown finish.
  r[4] = 2;
  r[16] = 0x02, r[17] = 0x58;  // 600
  CDrvWaypointSet back;
  nvk::ImageToWaypoints(image.data(), back);
  ASSERT_EQ(back.routes.size(), 1u);
  EXPECT_EQ(back.routes[0].points, (std::vector<int>{-1, 1, 2, -1, -1}));
}

TEST(NvkWaypointImage, WhatDoesNotFitIsRefusedNotCut) {
  CDrvWaypointSet many;
  for (int i = 0; i < 601; ++i) many.waypoints.push_back(Wp(L"P" + std::to_wstring(i), 46, 7 + i * 0.01));
  CDrvWaypointSet longRoute;
  longRoute.waypoints = many.waypoints;
  longRoute.waypoints.resize(20);
  CDrvRoute route;
  for (int i = 0; i < 13; ++i) route.points.push_back(i);  // 11 inner points
  longRoute.routes = {route};
  CDrvWaypointSet routes = longRoute;
  // Replaces the long route by 101 short ones, so that only the number of routes is over its
  // limit.
  routes.routes.assign(101, CDrvRoute{L"", {0, 1, 2}});
  for (const CDrvWaypointSet* set : {&many, &longRoute, &routes}) {
    std::vector<uint8_t> image;
    EXPECT_EQ(nvk::WaypointsToImage(*set, image), kDrvTooMany);
    // A refused set leaves no partly filled image behind.
    EXPECT_TRUE(image.empty());
  }
  // At the limits everything fits.
  many.waypoints.pop_back();
  // Twelve points leave ten inner ones, the most a route holds.
  route.points.pop_back();
  longRoute.routes = {route};
  routes.routes.pop_back();
  for (const CDrvWaypointSet* set : {&many, &longRoute, &routes}) {
    std::vector<uint8_t> image;
    EXPECT_EQ(nvk::WaypointsToImage(*set, image), kDrvOk);
  }
}

CDrvTaskPoint Tp(const std::wstring& name, double latDeg, double lonDeg) { return NvkTaskPoint(name, latDeg, lonDeg); }

CDrvDeclaration Declaration() {
  CDrvDeclaration d = SampleNorvikDeclaration();
  d.taskNumber = 7;
  d.points[1] = Tp(L"TP1", 46.5, 7.5);
  d.points[2] = Tp(L"", -1.25, -2.5);
  return d;
}

TEST(NvkDeclarationImage, BlocksAsTheRecorderKeepsThem) {
  nvk::CNvkDeclarationImage image;
  ASSERT_EQ(nvk::DeclarationToImage(Declaration(), image), kDrvOk);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.info + 3), 19), std::string("JOHN DOE          \0", 19));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.info + 42), 4), std::string("XY \0", 4));
  EXPECT_EQ(image.info[46], 7);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.classText), 9), std::string("Club    \0", 9));
  const uint8_t* t = image.task;
  // The time is in seconds of the day: 09:30:15 is 34215.
  EXPECT_EQ(ReadBe32(t + 1), 9u * 3600 + 30 * 60 + 15);
  EXPECT_EQ(std::vector<uint8_t>(t + 5, t + 11), (std::vector<uint8_t>{17, 5, 24, 18, 5, 24}));
  EXPECT_EQ(ReadBe16(t + 11), 7);
  // The count leaves out takeoff and finish: four points give 2. The types after it do cover them:
  // 3 for the takeoff, 1 for a turn point, 2 for the finish and 0 for an empty slot.
  EXPECT_EQ(t[13], 2);
  EXPECT_EQ(std::vector<uint8_t>(t + 14, t + 19), (std::vector<uint8_t>{3, 1, 1, 2, 0}));
  // Coordinates are signed thousandths of a minute: -2.5 * 60000 = -150000. Twelve slots of four
  // bytes hold the longitudes from byte 26, the latitudes from 74, and the names start at 122.
  EXPECT_EQ(static_cast<int32_t>(ReadBe32(t + 26 + 4 * 2)), -150000);  // -2.5 degrees
  EXPECT_EQ(static_cast<int32_t>(ReadBe32(t + 74 + 4 * 1)), 2790000);  // 46.5 degrees
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(t + 122 + 9 * 2), 9), std::string("NONAME  \0", 9));

  CDrvDeclaration back;
  nvk::ImageToDeclaration(image, back);
  EXPECT_EQ(back.pilot, L"JOHN DOE");
  EXPECT_EQ(back.competitionId, L"XY");
  EXPECT_EQ(back.competitionClass, L"Club");
  EXPECT_EQ(back.taskNumber, 7);
  EXPECT_NEAR(back.declarationTime, Declaration().declarationTime, 1e-6);
  EXPECT_EQ(back.flightDate, Declaration().flightDate);
  ASSERT_EQ(back.points.size(), 4u);
  EXPECT_EQ(back.points[0].name, L"LAUNCH  ");
  EXPECT_EQ(back.points[2].name, L"NONAME  ");
  EXPECT_NEAR(back.points[2].longitude, -2.5 * kNorvikMemoryRad, 1e-9);
  EXPECT_EQ(back.points[3].name, L"HOME    ");
  EXPECT_NEAR(back.points[3].longitude, 7.26 * kNorvikMemoryRad, 1e-9);
}

TEST(NvkDeclarationImage, ClassFromTheRecordersTable) {
  // Index 9 lies past the end of the table and gives an empty class.
  const std::pair<uint8_t, const wchar_t*> cases[] = {{0, L"STANDARD"}, {3, L"18-METER"}, {6, L"MOTOR_GL"}, {9, L""}};
  for (const auto& [index, name] : cases) {
    nvk::CNvkDeclarationImage image;
    image.info[46] = index;
    std::copy_n("OWN", 4, image.classText);  // only index 7 takes it
    CDrvDeclaration d;
    nvk::ImageToDeclaration(image, d);
    EXPECT_EQ(d.competitionClass, name) << int(index);
    EXPECT_TRUE(d.points.empty());
  }
}

TEST(NvkDeclarationImage, TenTurnPointsFitElevenAreRefused) {
  CDrvDeclaration d = Declaration();
  // Keeps the launch and TP1, which now stands last and so becomes the finish. Each insertion goes
  // in front of it: ten turn points make twelve points, one for every slot.
  d.points.resize(2);
  for (int i = 0; i < 10; ++i) d.points.insert(d.points.end() - 1, Tp(L"T" + std::to_wstring(i), 46, 7 + i * 0.1));
  nvk::CNvkDeclarationImage image;
  ASSERT_EQ(nvk::DeclarationToImage(d, image), kDrvOk);
  EXPECT_EQ(image.task[13], 10);
  EXPECT_EQ(image.task[14 + 11], 2);  // the finish in the last slot
  d.points.insert(d.points.end() - 1, Tp(L"T10", 47, 8));
  nvk::CNvkDeclarationImage refused;
  EXPECT_EQ(nvk::DeclarationToImage(d, refused), kDrvTooMany);
}

}  // namespace
}  // namespace mvtest
