/*
 * Runs waypoint text, from sample files or written in place, through the format readers and
 * compares the points that land in a fresh CWpContainerBase with known values. Most tests go
 * through ReadText, which wraps a string in a memory stream and calls a reader by the shared
 * Reader signature, so one table can drive several formats. Items hold positions in radians, and
 * TextFormatsDeg turns them back to the degrees of the tables. An item fetched with TextFormatsAt
 * carries a reference that the test must give back with Release. The last two tests turn to
 * streams that fail and to random text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/geo/Utm.h"
#include "core/io/StrmHeap.h"
#include "core/io/StrmMem.h"
#include "platform/os/text/locale_info.h"
#include "tests/support/test_paths.h"
#include "tests/waypoints/support/failing_stream.h"
#include "tests/waypoints/support/wp_fixture.h"
#include "waypoints/formats/TextFormats.h"

using wptest::kUnset;

namespace {

using Reader = std::function<bool(CWpContainerBase&, CStrm*, int32_t&, int32_t)>;

// Takes the radians an item stores and gives the degrees the tables are written in, so pi/2
// compares as 90.
double TextFormatsDeg(double radians) { return radians * geo::kRadToDeg; }


// The result is the reader's own verdict, and the points stay in c for the caller to look at. What
// the reader leaves in count is dropped here, so a test that cares about it must call the reader
// itself. The default file index 3 is the value the sample file test expects to find on each item.
bool ReadText(const Reader& reader, CWpContainerBase& c, const std::string& text, int32_t fileIndex = 3) {
  CStrmMem stream(text.data(), uint32_t(text.size()));
  int32_t count = -2;
  return reader(c, &stream, count, fileIndex);
}

// Passes on the reference GetAt gives, so the caller ends with Release. The cast relies on the
// container holding CWpItem objects.
CWpItem* TextFormatsAt(CWpContainerBase& c, int32_t i) { return static_cast<CWpItem*>(c.GetAt(i, ITF_LOCK_NONE, 0)); }

// The five places every sample file holds, in file order.
struct Place {
  // Degrees with south and west negative, and metres.
  double lat, lon, elevation;
};
// The index is shared with RealFile::names: place 2 is the Golden Gate here and in each names
// list, so the two must keep the same order.
const Place kPlaces[5] = {{-32.653333, -70.011667, 6962},
                          {51.051944, 7.706111, 488},
                          {37.8175, -122.478333, 227},
                          {55.754167, 37.62, 123},
                          {-33.85695, 151.215267, 5}};

// One sample file, the reader for it, and what that reader is expected to give.
struct RealFile {
  const char* file;
  Reader reader;
  // Listed for each file because the formats don't carry the same text: place 2 is "Golden Gate
  // Bridge" in one, "Golden Gate" in the fixed columns and "GOLDEN" in another.
  const wchar_t* names[5];
  // A degree of latitude is about 111 km, so 1e-4 allows some 11 m and the 3e-4 of the wpz file
  // some 33 m.
  double degrees;  // position tolerance
  // A height rounded to whole feet is off by up to 0.1524 m, which the 0.2 of the ozi file covers.
  double metres;   // elevation tolerance
};

TEST(TextFormats, RealFilesReadWithTheirPoints) {
  const RealFile files[] = {
      {"waypoints.dat", ReadCommaDat,
       {L"Aconcagua", L"Bergneustadt", L"Golden Gate Bridge", L"Red Square", L"Sydney Opera"}, 1e-4, 1e-9},
      {"waypoints.wpz", ReadFixedColumnWpz,
       {L"Aconcagua", L"Bergneustadt", L"Golden Gate", L"Red Square", L"Sydney Opera"}, 3e-4, 1e-9},
      {"waypoints_geo.wpt", ReadWpt,
       {L"Aconcagua", L"Bergneustadt [A]", L"Golden Gate Bridge", L"Red Square", L"Sydney Opera"}, 1e-4, 1e-9},
      {"waypoints_utm.wpt", ReadWpt,
       {L"Aconcagua", L"Bergneustadt [A]", L"Golden Gate Bridge", L"Red Square", L"Sydney Opera"}, 1e-4, 1e-9},
      {"waypoints_ozi.wpt", ReadWpt,
       {L"Aconcagua", L"Bergneustadt", L"Golden Gate Bridge", L"Red Square", L"Sydney Opera"}, 1e-5, 0.2},
      {"waypoints_compe_geo.wpt", ReadWpt,
       {L"Highest mountain in south-america", L"Rabbit holes, 20\" ditch south end of rwy", L"GOLDEN", L"REDSQU",
        L"SYDNEY"},
       1e-5, 1e-9},
      {"waypoints_compe_utm.wpt", ReadWpt,
       {L"Highest mountain in south-america", L"Rabbit holes, 20\" ditch south end of rwy", L"GOLDEN", L"REDSQU",
        L"SYDNEY"},
       1e-4, 1e-9},
  };
  for (const RealFile& f : files) {
    SCOPED_TRACE(f.file);
    CWpContainerBase c;
    // An ASSERT leaves the whole test function, so a file that fails here also keeps the later
    // ones from being tried. Going on would ask the container for items it doesn't have.
    ASSERT_TRUE(ReadText(f.reader, c, wptest::ReadFile(mvtest::TestDataDir() + "/waypoints/" + f.file)));
    ASSERT_EQ(c.GetCount(), 5);
    for (int i = 0; i < 5; ++i) {
      CWpItem* wp = TextFormatsAt(c, i);
      EXPECT_EQ(wp->GetName(), f.names[i]);
      EXPECT_NEAR(TextFormatsDeg(wp->latitude), kPlaces[i].lat, f.degrees) << i;
      EXPECT_NEAR(TextFormatsDeg(wp->longitude), kPlaces[i].lon, f.degrees) << i;
      EXPECT_NEAR(wp->elevation, kPlaces[i].elevation, f.metres) << i;
      // The index given to the reader must be stamped on each item it adds.
      EXPECT_EQ(wp->fileIndex, 3);
      wp->Release();
    }
  }
}

// What else the real files carry: codes, styles, frequencies, descriptions.
TEST(TextFormats, RealFilesOtherFields) {
  // One container for each file, so the item indexes below still follow kPlaces: 1 is
  // Bergneustadt, 3 is Red Square.
  CWpContainerBase dat, wpz, compe, geo;
  ASSERT_TRUE(ReadText(ReadCommaDat, dat, wptest::ReadFile(mvtest::TestDataDir() + "/waypoints/waypoints.dat")));
  ASSERT_TRUE(ReadText(ReadFixedColumnWpz, wpz, wptest::ReadFile(mvtest::TestDataDir() + "/waypoints/waypoints.wpz")));
  ASSERT_TRUE(ReadText(ReadWpt, compe, wptest::ReadFile(mvtest::TestDataDir() + "/waypoints/waypoints_compe_geo.wpt")));
  ASSERT_TRUE(ReadText(ReadWpt, geo, wptest::ReadFile(mvtest::TestDataDir() + "/waypoints/waypoints_geo.wpt")));
  CWpItem* bergneustadt = TextFormatsAt(dat, 1);
  EXPECT_EQ(bergneustadt->GetUserData(), L"553");
  EXPECT_EQ(bergneustadt->style, kStyleGrassAirfield);
  // Frequencies are compared as text. The dat item keeps the unit and a further number, while the
  // wpz item below has the bare 123.650.
  EXPECT_EQ(bergneustadt->GetFrequency(), L"123.650 MHz 0422");
  bergneustadt->Release();
  CWpItem* redSquare = TextFormatsAt(dat, 3);
  EXPECT_EQ(redSquare->style, kStyleOutlanding);
  EXPECT_EQ(redSquare->GetDescription(), L"0927");
  redSquare->Release();
  CWpItem* aconcagua = TextFormatsAt(wpz, 0);
  EXPECT_EQ(aconcagua->GetDescription(), L"Highest m");
  aconcagua->Release();
  // The variable is used again for an item of another container, which is why the first reference
  // had to be released before.
  bergneustadt = TextFormatsAt(wpz, 1);
  EXPECT_EQ(bergneustadt->style, kStyleGrassAirfield);
  EXPECT_EQ(bergneustadt->GetFrequency(), L"123.650");
  EXPECT_EQ(bergneustadt->GetDescription(), L"");
  bergneustadt->Release();
  CWpItem* golden = TextFormatsAt(compe, 2);
  // Code and name are the same for this point: the test above expects GOLDEN as its name too.
  EXPECT_EQ(golden->GetCode(), L"GOLDEN");
  golden->Release();
  CWpItem* sydney = TextFormatsAt(geo, 4);
  // The short name at the start of a GEO line becomes the code, here eight characters, while the
  // description holds the full text.
  EXPECT_EQ(sydney->GetCode(), L"Sydney O");
  EXPECT_EQ(sydney->GetDescription(), L"Sydney Opera");
  sydney->Release();
}

// Each part after a colon counts a sixtieth of the one before: 8:15W is 8 + 15/60 = 8.25, negative
// for west, and 32:39.200S is 32 + 39.2/60 = 32.653333, negative for south. Small letters, a
// leading minus and outer blanks are accepted. A text without digits, or with a foreign character
// inside a number, sets the error flag.
TEST(TextFormats, DmsCoordinates) {
  struct Case {
    const wchar_t* text;
    double degrees;
    // When true, just the flag is compared and the 0 in degrees is a filler.
    bool error;
  } cases[] = {
      {L"47:30:00N", 47.5, false},
      {L"8:15W", -8.25, false},
      {L"8:15w", -8.25, false},
      // No letter: the last digit belongs to the seconds and the sign is positive.
      {L"47:30:30", 47.508333333, false},
      {L"32:39.200S", -32.653333333, false},
      {L"-32:39", -32.65, false},
      {L" 7:42:22E ", 7.706111111, false},
      {L"12", 12.0, false},
      {L"abc", 0, true},
      {L"N", 0, true},
      {L"47:3x:00N", 0, true},
      {L"---", 0, true},
  };
  // The flag starts as false for each case, so an earlier error can't be mistaken for this one's.
  for (const Case& cs : cases) {
    CUnitConverter units;
    bool error = false;
    const double value = ParseDmsCoordinate(units, cs.text, &error);
    EXPECT_EQ(error, cs.error) << cs.text;
    if (!cs.error) {
      EXPECT_NEAR(TextFormatsDeg(value), cs.degrees, 1e-8) << cs.text;
    }
  }
}

TEST(TextFormats, CompeGpsHemispheres) {
  // U 1 goes with positions in degrees. The UTM line in the test of all formats has U 0 instead.
  const std::string head = "G  WGS 84\r\nU  1\r\n";
  // The degree sign is the UTF-8 pair C2 B0. The literals are split after it because a hex escape
  // swallows every hex digit that follows, and the E for east is one.
  struct Case {
    const char* lat;
    const char* lon;
    double latDeg, lonDeg;
  } cases[] = {
      {"46.5", "7.25", 46.5, 7.25},  // no letters: north and east
      {"46.5\xC2\xB0" "N", "7.25\xC2\xB0" "E", 46.5, 7.25},
      {"46.5\xC2\xB0" "S", "7.25\xC2\xB0" "W", -46.5, -7.25},
      {"46.5S", "7.25W", -46.5, -7.25},
  };
  for (const Case& cs : cases) {
    CWpContainerBase c;
    ASSERT_TRUE(ReadText(ReadWpt, c,
                         head + "W  PT A " + cs.lat + " " + cs.lon + " 27-MAR-62 00:00:00 100.000000 Point\r\n"));
    ASSERT_EQ(c.GetCount(), 1) << cs.lat;
    CWpItem* wp = TextFormatsAt(c, 0);
    EXPECT_NEAR(TextFormatsDeg(wp->latitude), cs.latDeg, 1e-9) << cs.lat;
    EXPECT_NEAR(TextFormatsDeg(wp->longitude), cs.lonDeg, 1e-9) << cs.lat;
    wp->Release();
  }
}

// Elevations beyond any real one (1e44 m once overran the CUP writer) are
// refused when read: unknown.
TEST(TextFormats, ElevationsOutOfRangeAreRefused) {
  const std::string head = "G  WGS 84\r\nU  1\r\n";
  const struct {
    const char* elevation;
    double expected;
  } cases[] = {{"1e44", kUnset},
               {"100000000000000000000000000000000000000000000.000000", kUnset},
               {"-2000000.0", kUnset},
               {"999999.000000", 999999},
               {"8848.000000", 8848}};
  for (const auto& cs : cases) {
    CWpContainerBase c;
    ASSERT_TRUE(ReadText(ReadWpt, c, head + "W  PT A 46.5N 7.25E 27-MAR-62 00:00:00 " + cs.elevation + " Point\r\n"));
    // A refused elevation doesn't cost the point: it is still added, just with the elevation
    // unknown.
    ASSERT_EQ(c.GetCount(), 1) << cs.elevation;
    CWpItem* wp = TextFormatsAt(c, 0);
    // Exact comparison works here, since whole numbers of this size have an exact double.
    EXPECT_EQ(wp->elevation, cs.expected) << cs.elevation;
    wp->Release();
  }
}

// The decimal GEO form is written with '.', whatever the user's locale.
TEST(TextFormats, GeoDecimalIgnoresTheLocale) {
  // A number parser that follows this locale would stop at the dot and read 51.051950 as 51.
  plat::SetUserDefaultLCID(1031);  // German: ',' decimals
  CWpContainerBase c;
  // The result is kept and asserted only after the locale is put back. An ASSERT at this place
  // could leave the function with the German setting still on for later tests.
  const bool ok = ReadText(ReadWpt, c,
                           "$FormatGEO\r\n"
                           "Bergneus  N 51.051950  E 7.706117   488  Bergneustadt\r\n");
  plat::SetUserDefaultLCID(0);
  ASSERT_TRUE(ok);
  ASSERT_EQ(c.GetCount(), 1);
  CWpItem* wp = TextFormatsAt(c, 0);
  EXPECT_NEAR(TextFormatsDeg(wp->latitude), 51.05195, 1e-9);
  EXPECT_NEAR(TextFormatsDeg(wp->longitude), 7.706117, 1e-9);
  EXPECT_EQ(wp->elevation, 488);
  EXPECT_EQ(wp->GetCode(), L"Bergneus");
  wp->Release();
}

// One place, 45°12'34"S 71°32'51"W at 1234 m, written the way each format
// writes it: every reader gives back the same point within the format's precision.
TEST(TextFormats, SamePlaceInEveryFormat) {
  // 45 + 0.2 + 0.009444 = 45.209444 and 71 + 0.533333 + 0.014167 = 71.5475, both negative for
  // south and west. The divisors are doubles because 12 / 60 in integers would be 0.
  const double lat = -(45 + 12 / 60.0 + 34 / 3600.0), lon = -(71 + 32 / 60.0 + 51 / 3600.0);
  double northing, easting;
  std::wstring zone;
  // Longitude goes in before latitude, and northing comes out before easting. They are all
  // doubles, so a swap would still compile.
  LatLonToUtm(lon * geo::kDegToRad, lat * geo::kDegToRad, northing, easting, zone);
  char utm[160], utmCompe[160];
  // Narrowing character by character is enough for a zone of plain ASCII letters and digits.
  const std::string zoneText(zone.begin(), zone.end());
  // The widths matter, since this form is laid out in columns. Whole metres lose up to 0.5 m,
  // about 5e-6 degrees of latitude, well inside the 2e-5 allowed below.
  std::snprintf(utm, sizeof utm, "$FormatUTM\r\nColTest  %-3s%10.0f%10.0f%7d  Col Test\r\n", zoneText.c_str(), easting,
                northing, 1234);
  std::snprintf(utmCompe, sizeof utmCompe, "G  WGS 84\r\nU  0\r\nW  COLT %s %.0f %.0f 27-MAR-62 00:00:00 1234.000000 Col Test\r\n",
                zoneText.c_str(), easting, northing);
  std::string cup;
  {
    // The CUP text comes from the container's own writer, so this case is a round trip and not a
    // check against a fixed sample.
    CWpContainerBase written;
    wptest::AddWp(written, wptest::MakeWp(L"Col Test", lat, lon, kStyleMountainPass, 1234));
    CStrmHeap stream;
    ASSERT_TRUE(written.WriteCup(&stream, -1));
    uint8_t* data = nullptr;
    uint32_t size = 0;
    stream.GetBuffer(&data, &size);
    // The bytes are copied because the stream ends with this block and the text is needed after
    // it.
    cup.assign(reinterpret_cast<const char*>(data), size);
  }
  // ReadCup is a member with a fourth argument, so the lambda gives it the shape of a Reader.
  const Reader readCup = [](CWpContainerBase& c, CStrm* s, int32_t& count, int32_t file) {
    return c.ReadCup(s, count, file, nullptr);
  };
  struct Case {
    const char* format;
    Reader reader;
    // In dbt the last five digits are thousandths of a minute: -4512567 is 45 degrees 12.567
    // minutes south, or 45.20945, which is 0.0000056 from the exact value. The ozi height is in
    // feet: 4048.556 x 0.3048 = 1234 m.
    std::string text;
    const wchar_t* name;
    // A metres value of 1e9 marks a format line without an elevation, and the loop then skips that
    // comparison.
    double degrees, metres;
  } cases[] = {
      {"cup", readCup, cup, L"Col Test", 1e-5, 0.05},
      {"dat", ReadCommaDat, "7,45:12:34S,071:32:51W,1234M,T,Col Test,Pass\r\n", L"Col Test", 1e-9, 1e-9},
      {"wpz", ReadFixedColumnWpz, "Col Test     451234S 0713251W 1234\r\n", L"Col Test", 1e-9, 1e-9},
      {"grw", ReadGrw, "Col Test          45 12 34 S  071 32 51 W  1234\r\n", L"Col Test", 1e-9, 1e-9},
      {"wht", ReadWht, "Col Test,Pass,T,451234,S,0713251,W,1234,,CT ; a pass\r\n", L"Col Test", 1e-9, 1e-9},
      {"wht minutes", ReadWht, "Col Test,Pass,T,4512.566667,S,07132.85,W,1234\r\n", L"Col Test", 1e-8, 1e-9},
      {"geo", ReadWpt, "$FormatGEO\r\nColTest   S 45 12 34.00    W 071 32 51.00  1234  Col Test\r\n", L"Col Test", 1e-7,
       1e-9},
      {"geo decimal", ReadWpt, "$FormatGEO\r\nColTest   S 45.209444  W 71.547500  1234  Col Test\r\n", L"Col Test", 1e-6,
       1e-9},
      {"utm", ReadWpt, utm, L"Col Test", 2e-5, 1e-9},
      {"ozi", ReadWpt,
       "OziExplorer Waypoint File Version 1.0\r\nWGS 84\r\nReserved 2\r\nReserved 3\r\n"
       "   1,COLT, -45.209444, -71.547500,40652.28,0, 1, 3, 0, 65535,Col Test , 0, 0, 0, 4048.556\r\n",
       L"Col Test", 1e-6, 1e-3},
      {"compe", ReadWpt,
       "G  WGS 84\r\nU  1\r\nW  COLT A 45.2094444444\xC2\xBA" "S 71.5475000000\xC2\xBA" "W 27-MAR-62 00:00:00 1234.000000 Col Test\r\n",
       L"Col Test", 1e-9, 1e-9},
      {"compe utm", ReadWpt, utmCompe, L"Col Test", 2e-5, 1e-9},
      {"dbt", ReadDbt, "* a comment\r\n1,Col Test,-4512567,-7132850,T\r\n", L"Col Test", 1e-5, 1e9},
      {"ndb", ReadNdb, "V NADLERNAV4\r\nP COLTEST,45:12:34S,071:32:51W,1234M,T,,Pass 123.500\r\n", L"COLTEST", 1e-9, 1e-9},
      {"cdb", ReadCenfisCdb, "11 N Col Test\r\n   C S 45 12 34 W 71 32 51 M 1234\r\n", L"Col Test", 1e-9, 1e-9},
      {"gpx", ReadGpx,
       "<?xml version=\"1.0\"?><gpx><wpt lat=\"-45.2094444\" lon=\"-71.5475\"><ele>1234</ele><name>COLT</name>"
       "<desc>Col Test</desc></wpt></gpx>",
       L"Col Test", 1e-6, 1e-9},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.format);
    CWpContainerBase c;
    ASSERT_TRUE(ReadText(cs.reader, c, cs.text));
    ASSERT_EQ(c.GetCount(), 1);
    CWpItem* wp = TextFormatsAt(c, 0);
    EXPECT_EQ(wp->GetName(), cs.name);
    EXPECT_NEAR(TextFormatsDeg(wp->latitude), lat, cs.degrees);
    EXPECT_NEAR(TextFormatsDeg(wp->longitude), lon, cs.degrees);
    if (cs.metres < 1e9) {
      EXPECT_NEAR(wp->elevation, 1234, cs.metres);
    }
    wp->Release();
  }
}

// Plain functions of one signature, so the two tests below can give each of them the same input,
// whether it is in that reader's format or not.
const struct {
  const char* format;
  Reader reader;
} kReaders[] = {{"dat", ReadCommaDat}, {"wpz", ReadFixedColumnWpz}, {"dbt", ReadDbt},      {"ndb", ReadNdb},
                {"cdb", ReadCenfisCdb}, {"wht", ReadWht},             {"grw", ReadGrw},      {"wpt", ReadWpt},
                {"gpx", ReadGpx}};

// No stream, or one whose bytes cannot all be had: false, and nothing added.
TEST(TextFormats, UnreadableFilesChangeNothing) {
  // The 20000 blanks push the point line past the 16384 bytes allowed to the failing stream. The
  // break thus comes after a valid first line, and a reader must not settle for the part it got.
  const std::string geo = "$FormatGEO\r\n" + std::string(20000, ' ') + "\r\n" +
                          "ColTest   S 45 12 34.00    W 071 32 51.00  1234  Col Test\r\n";
  for (const auto& r : kReaders) {
    SCOPED_TRACE(r.format);
    CWpContainerBase c;
    int32_t count = 0;
    EXPECT_FALSE(r.reader(c, nullptr, count, 0));
    wptest::CFailingStrm failing(geo, 16 * 1024);
    EXPECT_FALSE(r.reader(c, &failing, count, 0));
    EXPECT_EQ(c.GetCount(), 0);
  }
}

// Random lines made of the formats' own characters: no reader crashes, and
// every point it keeps lies on the globe.
TEST(TextFormats, RandomLinesAreReadSafely) {
  // A fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 rng(21);
  // The last three bytes are the two halves of a UTF-8 letter and FF, which UTF-8 never uses. They
  // are drawn singly, so broken sequences turn up as well.
  const std::string alphabet = "0123456789.,:;-+ \"\\NSEWnsewAaLlTtXxPpHhVvCcKkFfRrGgBbUuOo#@$\t\xC3\xA4\xFF";
  // A known first line gets the random lines past the choice of format and into its parser. The
  // empty one leaves the first line to chance too.
  const char* heads[] = {"", "$FormatGEO\n", "$FormatUTM\n", "OziExplorer\n1\n2\n3\n", "G  WGS 84\nU  1\n",
                         "G  WGS 84\nU  0\n", "V NADLERNAV4\n", "<gpx>"};
  for (int round = 0; round < 300; ++round) {
    std::string text = heads[rng() % (sizeof heads / sizeof heads[0])];
    const int lines = int(rng() % 8);
    for (int l = 0; l < lines; ++l) {
      if (rng() % 3 == 0) text += "11 "[rng() % 3];
      // From 0 to 59 characters, so empty lines are among them.
      const size_t length = rng() % 60;
      for (size_t i = 0; i < length; ++i) text += alphabet[rng() % alphabet.size()];
      text += "\n";
    }
    for (const auto& r : kReaders) {
      CWpContainerBase c;
      ReadText(r.reader, c, text);  // false for a first line no family knows
      for (int32_t i = 0; i < c.GetCount(); ++i) {
        CWpItem* wp = TextFormatsAt(c, i);
        // The poles and the 180th meridian themselves are allowed. A NaN fails here too, because
        // no comparison with it is true.
        EXPECT_LE(std::fabs(wp->latitude), geo::kPi / 2) << r.format << " " << text;
        EXPECT_LE(std::fabs(wp->longitude), geo::kPi) << r.format << " " << text;
        wp->Release();
      }
    }
  }
}

}  // namespace
