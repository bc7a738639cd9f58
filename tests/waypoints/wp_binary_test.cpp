/*
 * Checks how fixed-size binary images, DA4 and the three ATT sizes, become points and routes.
 * CImageBuilder lays out records, DecodeDa4Image or DecodeAttImage turns the bytes into a
 * CWpBinaryImage, and its routes refer to its points by index. The stream readers such as ReadDa4
 * put the result into a container, and into its linked route list if there is one. A real image,
 * hand-made records, refused input and random bytes are tried in turn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/io/StrmMem.h"
#include "tests/support/test_paths.h"
#include "tests/waypoints/support/binary_images.h"
#include "tests/waypoints/support/wp_fixture.h"
#include "waypoints/binary/WpBinaryImage.h"
#include "waypoints/binary/WpBinaryRead.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/route/RteBase.h"

using wptest::CImageBuilder;
using wptest::kUnset;

namespace {

// Takes degrees and gives radians, the unit in which items store positions and runway directions.
double WpBinaryDeg(double d) { return d * geo::kDegToRad; }

// The item at i, its reference dropped at once (the container keeps its own).
CWpItem* WpBinaryAt(CWpContainerBase& c, int32_t i) {
  auto* wp = static_cast<CWpItem*>(c.GetAt(i, ITF_LOCK_NONE, 0));
  // The pointer is good only while the container holds the item, and the caller must not release
  // it again.
  if (wp) wp->Release();
  return wp;
}

// Angles in degrees and elevation in metres. kUnset in elevation or runwayDeg means the item must
// say unknown.
struct PointExpected {
  const wchar_t* name;
  const wchar_t* code;
  double latDeg, lonDeg, elevation;
  int32_t style;
  // 0 and kUnset are different results: a DA4 point without a runway number gives 0, an ATT
  // turnpoint gives kUnset.
  double runwayDeg;
  const wchar_t* frequency;
};

void ExpectPoint(const CWpItem& wp, const PointExpected& e, const std::string& where) {
  EXPECT_EQ(wp.GetName(), e.name) << where;
  EXPECT_EQ(wp.GetCode(), e.code) << where;
  // 1e-7 radians is about 0.6 m on the ground, room enough for positions stored as floats.
  EXPECT_NEAR(wp.latitude, WpBinaryDeg(e.latDeg), 1e-7) << where;
  EXPECT_NEAR(wp.longitude, WpBinaryDeg(e.lonDeg), 1e-7) << where;
  // Unknown is compared exactly, with no tolerance.
  if (e.elevation == kUnset) EXPECT_EQ(wp.elevation, kUnset) << where;
  else EXPECT_NEAR(wp.elevation, e.elevation, 1e-6) << where;
  EXPECT_EQ(wp.style, e.style) << where;
  if (e.runwayDeg == kUnset) EXPECT_EQ(wp.GetRunwayDirection(), kUnset) << where;
  else EXPECT_NEAR(wp.GetRunwayDirection(), WpBinaryDeg(e.runwayDeg), 1e-9) << where;
  EXPECT_EQ(wp.GetFrequency(), e.frequency) << where;
}

// Routes as point names ("-" for a point without waypoint).
std::vector<std::vector<std::wstring>> RouteNames(const CWpBinaryImage& image) {
  std::vector<std::vector<std::wstring>> out;
  for (const auto& route : image.routes) {
    std::vector<std::wstring> names;
    // Entries are indexes into image.points. The sign is tested first, because a negative number
    // cast to size_t would become a huge index.
    for (int32_t i : route) names.push_back(i < 0 ? L"-" : std::wstring(image.points[size_t(i)]->GetName()));
    out.push_back(names);
  }
  return out;
}

}  // namespace

TEST(WpBinary, RealDa4ImageReadsItsNinetyPoints) {
  const std::string bytes = wptest::ReadFile(mvtest::TestDataDir() + "/waypoints/test.da4");
  // An image of the wrong length is refused anyway, so this tells a damaged sample from a fault in
  // decoding.
  ASSERT_EQ(bytes.size(), 25500u);
  CStrmMem stream(bytes.data(), uint32_t(bytes.size()));
  CWpContainerBase c;
  int32_t count = -2;
  ASSERT_TRUE(ReadDa4(c, &stream, count, 3));
  // The reader leaves count as it was passed in.
  EXPECT_EQ(count, -2);
  ASSERT_EQ(c.GetCount(), 90);
  // Floats as stored; feet times 0.3048; padding blanks of the name slot go.
  const struct {
    // Point 0 lies at 1549 feet, which is 1549 x 0.3048 = 472.1352 m.
    int32_t index;
    PointExpected e;
  } cases[] = {
      {0, {L"ALTEH", L"", 51.31305694580078, 7.703611373901367, 1549 * 0.3048, kStyleGrassAirfield, 60, L"122.200"}},
      {1, {L"ALTENB", L"", 51.30194854736328, 7.668883323669434, 558 * 0.3048, kStyleWaypoint, 0, L""}},
      {2, {L"BERGH", L"", 50.97861862182617, 6.608616828918457, 230 * 0.3048, kStyleGrassAirfield, 140, L"130.125"}},
      {20, {L"GFMETTMA", L"", 51.244998931884766, 6.987500190734863, 0, kStyleWaypoint, 0, L""}},
      {26, {L"HALVE", L"", 51.17388916015625, 7.504444599151611, 1371 * 0.3048, kStyleOutlanding, 80, L"123.350"}},
      {89, {L"WUPPEX", L"", 51.3136100769043, 7.273055553436279, 725 * 0.3048, kStyleWaypoint, 0, L""}},
  };
  for (const auto& test : cases) {
    ExpectPoint(*WpBinaryAt(c, test.index), test.e, "point " + std::to_string(test.index));
    EXPECT_EQ(WpBinaryAt(c, test.index)->fileIndex, 3);
  }
}

TEST(WpBinary, Da4RecordsAndRoutes) {
  CImageBuilder image(kDa4ImageSize);
  // Kind 2 is a grass airfield and kind 3 an outlanding field. Runways count in tens of degrees,
  // so 9 is 90 and 35 is 350. 1000 feet are 304.8 m, and 122.5 becomes the text 122.500.
  image.Da4Point(0, 2, "GRASS", 47.5f, 8.25f, 1000, 122.5f, 9);
  image.Da4Point(1, 5, "PLAIN", 47.0f, 8.0f);  // any other kind: a waypoint
  image.Da4Point(3, 3, "FIELD", -33.5f, -70.25f, -10, 0.0f, 35);
  image.Da4Point(4, 1, "NINECHARS", 1.0f, 2.0f);  // fills its slot without NUL
  // A slot of -1 is passed over, while a number without a usable record stays in the route as a
  // point without waypoint. Three named points, the empty record 2 and an empty point at each end
  // make six.
  image.Da4Route(0, {0, 1, -1, 2, 3});     // record 2 is empty
  image.Da4Route(1, {3});                  // one present point: no route
  image.Da4Route(2, {1, 600, 0});          // beyond the point records
  image.Da4Route(3, {-1, -1, -1, 0, 4});   // only present slots count
  CWpBinaryImage out;
  ASSERT_TRUE(DecodeDa4Image(image.Bytes().data(), image.Bytes().size(), 7, true, out));
  // Record 2 gives no point, so record 3 becomes point 2 and record 4 point 3. Routes in the image
  // use record numbers and have to be translated to these.
  ASSERT_EQ(out.points.size(), 4u);
  ExpectPoint(*out.points[0], {L"GRASS", L"", 47.5, 8.25, 304.8, kStyleGrassAirfield, 90, L"122.500"}, "grass");
  ExpectPoint(*out.points[1], {L"PLAIN", L"", 47.0, 8.0, 0, kStyleWaypoint, 0, L""}, "plain");
  ExpectPoint(*out.points[2], {L"FIELD", L"", -33.5, -70.25, -3.048, kStyleOutlanding, 350, L""}, "field");
  EXPECT_EQ(out.points[3]->GetName(), L"NINECHARS");
  EXPECT_EQ(out.points[0]->fileIndex, 7);
  using Names = std::vector<std::wstring>;
  const std::vector<Names> routes = {
      {L"-", L"GRASS", L"PLAIN", L"-", L"FIELD", L"-"},
      {L"-", L"PLAIN", L"-", L"GRASS", L"-"},
      {L"-", L"GRASS", L"NINECHARS", L"-"},
  };
  EXPECT_EQ(RouteNames(out), routes);

  CWpBinaryImage withoutRoutes;
  // With the flag false the points are the same and the routes are left out.
  ASSERT_TRUE(DecodeDa4Image(image.Bytes().data(), image.Bytes().size(), 7, false, withoutRoutes));
  EXPECT_EQ(withoutRoutes.points.size(), 4u);
  EXPECT_TRUE(withoutRoutes.routes.empty());
}

TEST(WpBinary, AttLayoutsOfTheThreeSizes) {
  for (size_t size : {kAtt12000Size, kAtt12300Size, kAtt12400Size}) {
    SCOPED_TRACE(size);
    CImageBuilder image(size);
    // Turnpoints come before airfields in the decoded list, whatever the order they are written in
    // here.
    image.AttTurnpoint(0, "TURN", 46.5f, 7.5f, 3000);
    image.AttTurnpoint(5, "TURN5", 46.0f, 7.0f, 100);
    // G gives a grass field and A a solid one. Runway -3 comes out as -30 degrees and is not
    // turned into 330.
    image.AttAirfield(0, "GRASSFLD", "GRS", 45.0f, 6.0f, 1200, 123.45f, -3, 'G');
    image.AttAirfield(2, "HARD", "HRD", 44.0f, 5.0f, 500, 0.0f, 27, 'A');
    // Each pair is a kind and a record number: 1 picks an airfield, 2 a turnpoint. So {1, 0} is
    // GRASSFLD and {2, 5} is TURN5.
    image.AttRoute(0, {{1, 0}, {2, 0}, {2, 5}, {1, 2}});
    image.AttRoute(1, {{3, 0}, {2, 120}, {2, 0}, {0, 5}});  // kind 3: no waypoint; 120 skipped
    // One point is left after skipping, too few for a route, so three of the four routes come out.
    image.AttRoute(2, {{2, -1}, {1, 2}});                   // a negative number is skipped too
    image.AttRoute(3, {{2, 1}, {1, 1}});                    // empty records: points without waypoint
    CWpBinaryImage out;
    ASSERT_TRUE(DecodeAttImage(image.Bytes().data(), size, 1, true, out));
    ASSERT_EQ(out.points.size(), 4u);
    // The smallest layout gives turnpoints no elevation. In the others 3000 feet become 914.4 m.
    // Airfields have theirs in all three sizes.
    const double turnElevation = size == kAtt12000Size ? kUnset : 3000 * 0.3048;
    ExpectPoint(*out.points[0], {L"TURN", L"", 46.5, 7.5, turnElevation, kStyleWaypoint, kUnset, L""}, "turn");
    EXPECT_EQ(out.points[1]->GetName(), L"TURN5");
    ExpectPoint(*out.points[2],
                {L"GRASSFLD", L"GRS", 45.0, 6.0, 1200 * 0.3048, kStyleGrassAirfield, -30, L"123.450"}, "grass");
    ExpectPoint(*out.points[3], {L"HARD", L"HRD", 44.0, 5.0, 500 * 0.3048, kStyleSolidAirfield, 270, L""}, "hard");
    using Names = std::vector<std::wstring>;
    const std::vector<Names> routes = {
        {L"-", L"GRASSFLD", L"TURN", L"TURN5", L"HARD", L"-"},
        {L"-", L"-", L"TURN", L"-"},
        {L"-", L"-", L"-", L"-"},
    };
    EXPECT_EQ(RouteNames(out), routes);
  }
}

TEST(WpBinary, ImpossiblePositionsAndWrongSizesAreRefused) {
  CImageBuilder image(kDa4ImageSize);
  image.Da4Point(0, 1, "NAN", std::nanf(""), 8.0f);
  image.Da4Point(1, 1, "INF", 45.0f, INFINITY);
  image.Da4Point(2, 1, "FAR", 91.0f, 8.0f);
  image.Da4Point(3, 1, "WEST", 45.0f, -181.0f);
  // The limits themselves count as valid: this is the south pole at 180 degrees. A frequency that
  // is not a number leaves the text empty but keeps the point.
  image.Da4Point(4, 1, "GOOD", -90.0f, 180.0f, 0, std::nanf(""));
  image.Da4Route(0, {0, 4});
  CWpBinaryImage out;
  ASSERT_TRUE(DecodeDa4Image(image.Bytes().data(), image.Bytes().size(), 0, true, out));
  ASSERT_EQ(out.points.size(), 1u);
  EXPECT_EQ(out.points[0]->GetName(), L"GOOD");
  EXPECT_EQ(out.points[0]->GetFrequency(), L"");
  ASSERT_EQ(out.routes.size(), 1u);
  // Record 0 was refused, so its place is -1, and record 4 is now point 0. The outer two are the
  // empty ends.
  EXPECT_EQ(out.routes[0], (std::vector<int32_t>{-1, -1, 0, -1}));

  CWpBinaryImage none;
  EXPECT_FALSE(DecodeDa4Image(image.Bytes().data(), kDa4ImageSize - 1, 0, true, none));
  // The size alone selects the ATT layout, and 12001 is none of the three.
  EXPECT_FALSE(DecodeAttImage(image.Bytes().data(), 12001, 0, true, none));
  EXPECT_TRUE(none.points.empty());
}

TEST(WpBinary, ShortOrLongStreamAddsNothing) {
  CImageBuilder image(kAtt12400Size);
  image.AttTurnpoint(0, "ONE", 1.0f, 2.0f);
  const std::string full = image.Str();
  using Reader = bool (*)(CWpContainerBase&, CStrm*, int32_t&, int32_t);
  // Each reader takes its own size and no other, so a single byte more or less, or a valid image
  // of another layout, is refused as a whole.
  const struct {
    const char* what;
    std::string bytes;
    Reader reader;
    bool ok;
  } cases[] = {
      {"whole image", full, ReadAtt12400, true},
      {"cut short", full.substr(0, full.size() - 1), ReadAtt12400, false},
      {"one byte more", full + "x", ReadAtt12400, false},
      {"another layout's reader", full, ReadAtt12300, false},
      {"empty", "", ReadDa4, false},
  };
  for (const auto& test : cases) {
    CWpContainerBase c;
    CStrmMem stream(test.bytes.data(), uint32_t(test.bytes.size()));
    int32_t count = -2;
    EXPECT_EQ(test.reader(c, &stream, count, 0), test.ok) << test.what;
    EXPECT_EQ(c.GetCount(), test.ok ? 1 : 0) << test.what;
  }
  CWpContainerBase c;
  int32_t count = -2;
  EXPECT_FALSE(ReadDa4(c, nullptr, count, 0));
}

TEST(WpBinary, RoutesGoToTheLinkedContainerAndReferToItsWaypoints) {
  CImageBuilder image(kAtt12300Size);
  image.AttTurnpoint(0, "TURN", 46.5f, 7.5f);
  image.AttAirfield(0, "HOME", "HM", 45.0f, 6.0f, 0, 0.0f, 0, 'G');
  image.AttRoute(0, {{1, 0}, {2, 0}, {1, 0}});
  const std::string bytes = image.Str();
  CWpContainerBase c;
  // Constructing the route list on c makes the link by which the reader finds it. Declared after
  // c, it is also destroyed first.
  CRteContainerBase routes(&c);
  CStrmMem stream(bytes.data(), uint32_t(bytes.size()));
  int32_t count = -2;
  ASSERT_TRUE(ReadAtt12300(c, &stream, count, 4));
  ASSERT_EQ(c.GetCount(), 2);
  ASSERT_EQ(routes.GetCount(), 1);
  auto* route = static_cast<CRteBase*>(routes.GetAt(0, ITF_LOCK_NONE, 0));
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(route->index, 4);
  EXPECT_TRUE(route->name.empty());
  // Compared as pointers: the route must refer to the very items in the container, not to copies.
  // TURN is item 0 and HOME item 1, since turnpoints come first.
  CWpItem* expected[] = {nullptr, WpBinaryAt(c, 1), WpBinaryAt(c, 0), WpBinaryAt(c, 1), nullptr};
  ASSERT_EQ(route->points.GetCount(), 5);
  for (int32_t i = 0; i < 5; ++i) {
    CWpOzBase* point = route->GetPoint(i);
    EXPECT_EQ(point->GetWaypoint(), expected[i]) << i;
    EXPECT_EQ(point->GetZone(), nullptr);
    point->Release();
  }
  route->Release();

  // Without a linked route container only the points load.
  CWpContainerBase alone;
  // The first read used up the stream, so it has to go back to the start.
  stream.Seek(0, STRM_BEGIN, nullptr);
  EXPECT_TRUE(ReadAtt12300(alone, &stream, count, 0));
  EXPECT_EQ(alone.GetCount(), 2);
}

// Random images of every size: whatever the bytes, decoding ends, and every
// point it gives lies on earth and every route index names one of them.
TEST(WpBinary, RandomImagesDecodeToPlausiblePoints) {
  // The fixed seed keeps the images the same on each run.
  std::mt19937 random(21);
  for (int round = 0; round < 40; ++round) {
    for (size_t size : {kDa4ImageSize, kAtt12000Size, kAtt12300Size, kAtt12400Size}) {
      std::vector<uint8_t> bytes(size);
      // Mostly zero bytes, so that records are used now and then.
      for (uint8_t& b : bytes) b = random() % 3 == 0 ? uint8_t(random()) : 0;
      CWpBinaryImage out;
      const bool ok = size == kDa4ImageSize ? DecodeDa4Image(bytes.data(), size, 0, true, out)
                                            : DecodeAttImage(bytes.data(), size, 0, true, out);
      ASSERT_TRUE(ok);
      for (const CWpItem* wp : out.points) {
        // A NaN would fail here as well, since no comparison with it is true.
        ASSERT_LE(std::fabs(wp->latitude), WpBinaryDeg(90.0));
        ASSERT_LE(std::fabs(wp->longitude), WpBinaryDeg(180.0));
      }
      for (const auto& route : out.routes) {
        // Two points that are present and an empty one at each end are the least a route can have.
        ASSERT_GE(route.size(), 4u);
        // Negative entries are legal, as points without waypoint. The cast keeps the comparison
        // signed, because against a size_t a -1 would count as a huge number.
        for (int32_t i : route) ASSERT_LT(i, int32_t(out.points.size()));
      }
    }
  }
}
