/*
 * Checks the waypoint part of the CUP format both ways: how lines become waypoints, how waypoints
 * become lines, and the helpers for a single line, a style number and field splitting. Reading
 * goes through ReadText, which can collect the numbers of refused lines; writing goes through
 * WriteText, whose text is read back in the round-trip tests. Pointers from At carry a reference,
 * so the tests release them after their checks. Angles are radians in the waypoints and degrees in
 * the tables, converted by CupDeg.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/io/StrmHeap.h"
#include "core/io/StrmMem.h"
#include "core/lists/StrList.h"
#include "tests/support/test_paths.h"
#include "tests/waypoints/support/failing_stream.h"
#include "tests/waypoints/support/wp_fixture.h"
#include "waypoints/cup/CupFormat.h"

using wptest::kUnset;

namespace {

double CupDeg(double d) { return d * geo::kDegToRad; }

// count starts at -1, so the check for 0 shows that ReadCup sets it and does not merely leave it
// alone. refused may be null when a test does not ask for refused lines.
bool ReadText(CWpContainerBase& c, const std::string& text, std::vector<int32_t>* refused = nullptr,
              int32_t fileIndex = 0) {
  CStrmMem stream(text.data(), uint32_t(text.size()));
  int32_t count = -1;
  const bool ok = c.ReadCup(&stream, count, fileIndex, refused);
  EXPECT_EQ(count, 0);
  return ok;
}

std::string WriteText(CWpContainerBase& c, int32_t fileIndex = -1) {
  CStrmHeap stream;
  EXPECT_TRUE(c.WriteCup(&stream, fileIndex));
  uint8_t* data = nullptr;
  uint32_t size = 0;
  stream.GetBuffer(&data, &size);
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Returns with a reference but no lock: the caller must Release the waypoint and has nothing to
// unlock.
CWpItem* At(CWpContainerBase& c, int32_t i) { return static_cast<CWpItem*>(c.GetAt(i, ITF_LOCK_NONE, 0)); }

struct Expected {
  const wchar_t* name;
  const wchar_t* code;
  double latDeg, lonDeg, elevation;
  int32_t style;
  double rwDirDeg, rwLength;
  const wchar_t* frequency;
};

TEST(CupRead, RealFilesReadWithTheirValues) {
  // Coordinates are spelled as CUP does, whole degrees plus minutes, with the sign around both
  // parts: -(32 + 39.2 / 60) is about -32.6533. Runways given in other units are converted here:
  // 0.005 nautical miles are 9.26 m, 0.01 miles about 16.09 m.
  const Expected expected[] = {
      {L"Aconcagua", L"Aconcagua", -(32 + 39.2 / 60), -(70 + 0.7 / 60), 6962, kStyleMountainTop, 0, 0, L""},
      {L"Bergneustadt", L"", 51 + 3.117 / 60, 7 + 42.367 / 60, 488, kStyleSolidAirfield, 40, 590, L"123.650"},
      {L"Golden Gate Bridge", L"GGB", 37 + 49.05 / 60, -(122 + 28.7 / 60), 227, kStyleBridge, 0, 0.005 * 1852, L""},
      {L"Red Square", L"RedSqr", 55 + 45.25 / 60, 37 + 37.2 / 60, 123, kStyleOutlanding, 90, 0.01 * 1609.344, L""},
      {L"Sydney Opera", L"Opera", -(33 + 51.417 / 60), 151 + 12.916 / 60, 5, kStyleWaypoint, 0, 0, L""},
  };
  for (const char* file : {"waypoints.cup", "waypoints2.cup", "waypoints3.cup"}) {
    CWpContainerBase c;
    std::vector<int32_t> refused;
    ASSERT_TRUE(ReadText(c, wptest::ReadFile(mvtest::TestDataDir() + "/waypoints/" + file), &refused, 2)) << file;
    EXPECT_TRUE(refused.empty()) << file;
    ASSERT_EQ(c.GetCount(), 5) << file;
    for (int32_t i = 0; i < 5; ++i) {
      const Expected& e = expected[i];
      CWpItem* wp = At(c, i);
      EXPECT_EQ(wp->GetName(), e.name) << file;
      EXPECT_EQ(wp->GetCode(), e.code);
      EXPECT_NEAR(wp->latitude, CupDeg(e.latDeg), 1e-9) << file << i;
      EXPECT_NEAR(wp->longitude, CupDeg(e.lonDeg), 1e-9);
      // The third file gives the opera's elevation as 15ft.
      const bool feet = std::string(file) == "waypoints3.cup" && i == 4;
      EXPECT_NEAR(wp->elevation, feet ? 15 * 0.3048 : e.elevation, 1e-9) << file << i;
      EXPECT_EQ(wp->style, e.style);
      EXPECT_NEAR(wp->GetRunwayDirection(), CupDeg(e.rwDirDeg), 1e-12);
      // Nautical miles and miles by the units object's own factors.
      EXPECT_NEAR(wp->GetRunwayLength(), e.rwLength, 0.01) << file << i;
      EXPECT_EQ(wp->GetFrequency(), e.frequency);
      EXPECT_EQ(wp->fileIndex, 2);
      wp->Release();
    }
    CWpItem* aconcagua = At(c, 0);
    EXPECT_EQ(aconcagua->GetDescription(), L"Highest mountain in south-america");
    if (std::string(file) == "waypoints3.cup") {
      EXPECT_EQ(aconcagua->GetUserData().substr(0, 13), L"Aconcagua is ");
      ASSERT_NE(aconcagua->GetPictures(), nullptr);
      EXPECT_EQ(aconcagua->GetPictures()->GetSize(), 2);
      EXPECT_EQ(aconcagua->GetPictures()->GetAt(0), L"Aconcagua Mountain.jpeg");
    }
    aconcagua->Release();
    CWpItem* bergneustadt = At(c, 1);
    // A lone quote inside a quoted field is text.
    EXPECT_EQ(bergneustadt->GetDescription(), L"Rabbit holes, 20\" ditch south end of rwy");
    if (std::string(file) != "waypoints.cup") EXPECT_NEAR(bergneustadt->GetRunwayWidth(), 15, 1e-9);
    bergneustadt->Release();
  }
}

// Units and hemispheres count in either case, and a number without a unit is metres: 1200ft gives
// 1200 * 0.3048 = 365.76, and 0.25M is a quarter of a metre. Dashes or an empty field mean
// unknown, kUnset. Style 99 becomes kStyleUnknown and does not cost the line. Of the large
// lengths, 1000000m is still taken, while -1000001 and 2000001m are not.
TEST(CupRead, FieldRules) {
  struct Case {
    const char* line;
    double elevation, runwayLength;
    int32_t style;
    double latDeg;
  } cases[] = {
      {"\"A\",,,4700.000n,00800.000e,1200ft,5,,,,", 365.76, kUnset, kStyleSolidAirfield, 47},
      {"\"A\",,,4700.000N,00800.000E,,2,,,,", kUnset, kUnset, kStyleGrassAirfield, 47},
      {"\"A\",,,4700.000s,00800.000E,---,3,,  --  ,,", kUnset, kUnset, kStyleOutlanding, -47},
      {"\"A\",,,4700.000N,00800.000E,12.5m,99,,800m,,", 12.5, 800, kStyleUnknown, 47},
      {"\"A\",,,4700.000N,00800.000E,512,1,,1.5km,,", 512, 1500, kStyleWaypoint, 47},
      {"\"A\",,,4700.000N,00800.000E,0.25M,1,,12.m,,", 0.25, 12, kStyleWaypoint, 47},
      // Values beyond any real one (and no int) are refused: unknown.
      {"\"A\",,,4700.000N,00800.000E,100000000000000000000000000000000000000000000m,1,,2000001m,,", kUnset,
       kUnset, kStyleWaypoint, 47},
      {"\"A\",,,4700.000N,00800.000E,1000000m,99999999999,,-1000001,,", 1e6, kUnset, kStyleUnknown, 47},
  };
  for (const Case& cs : cases) {
    CWpContainerBase c;
    // Columns are found by their header names: blanks, mixed case and longer words such as
    // LATITUDE must match. The waypoint line has no line break at its end and must count all the
    // same.
    ASSERT_TRUE(ReadText(c, std::string("Title , Code, Country,LATITUDE, Longitude,Elevation,Style,Direction,Length,Frequency,Description\r\n") + cs.line));
    ASSERT_EQ(c.GetCount(), 1) << cs.line;
    CWpItem* wp = At(c, 0);
    // kUnset can be compared by EXPECT_NEAR because it is an ordinary number; a NaN would fail
    // even against itself.
    EXPECT_NEAR(wp->elevation, cs.elevation, 1e-9) << cs.line;
    EXPECT_NEAR(wp->GetRunwayLength(), cs.runwayLength, 1e-9) << cs.line;
    EXPECT_EQ(wp->style, cs.style) << cs.line;
    EXPECT_NEAR(wp->latitude, CupDeg(cs.latDeg), 1e-12) << cs.line;
    wp->Release();
  }
}

TEST(CupRead, LinesWithoutPositionAreRefusedWithTheirLineNumbers) {
  CWpContainerBase c;
  std::vector<int32_t> refused;
  ASSERT_TRUE(ReadText(c,
                       "name,code,country,lat,lon,elev,style\n"
                       "\"Good\",,,4700.000N,00800.000E,100m,1\n"
                       "\"NoLat\",,,,00800.000E,100m,1\n"
                       "\n"
                       "\"Bad\",,,47xx.000N,00800.000E,100m,1\n"
                       "\"Good2\",,,4710.000N,00810.000E,100m,1\n"
                       "-----Related Tasks-----\n"
                       "\"Task\",\"Good\",\"Good2\"\n",
                       &refused));
  EXPECT_EQ(c.GetCount(), 2);
  EXPECT_EQ(refused, (std::vector<int32_t>{3, 5}));
  // A file whose first line is a waypoint: no header, so no line has a position.
  CWpContainerBase headless;
  refused.clear();
  // Refused lines are no failure of the read: it returns true with nothing loaded. The first line
  // stands where the header should be, gives no columns, and is itself reported.
  ASSERT_TRUE(ReadText(headless, "\"A\",,,4700.000N,00800.000E\r\n\"B\",,,4701.000N,00800.000E\r\n", &refused));
  EXPECT_EQ(headless.GetCount(), 0);
  EXPECT_EQ(refused, (std::vector<int32_t>{1, 2}));
  CWpContainerBase empty;
  EXPECT_TRUE(ReadText(empty, ""));
  EXPECT_EQ(empty.GetCount(), 0);
  int32_t count = 0;
  EXPECT_FALSE(empty.ReadCup(nullptr, count, 0, nullptr));
}

// A line no waypoint file has is dropped as it is read, never held: refused
// by number, the lines around it still load.
TEST(CupRead, ALineBeyondTheCapIsRefusedAndNotHeld) {
  const std::string huge(CStrList::kMaxReadLine + 1, 'd');
  const std::string good = "\"Good\",,,4700.000N,00800.000E,100m,1\r\n";
  struct Case {
    std::string text;
    int count;
    std::vector<int32_t> refused;
  };
  // A refused line still counts: the first case has header, good, long, good, so 3 is refused and
  // two waypoints load.
  const Case cases[] = {
      {"name,code,country,lat,lon,elev,style,desc\r\n" + good + "\"Long\",,,4701.000N,00800.000E,100m,1," + huge +
           "\r\n" + good,
       2, {3}},
      {"name,code,country,lat,lon,elev,style,desc\r\n" + good + huge, 1, {3}},  // the last line, unended
      {huge + "\r\n" + good, 0, {1, 2}},  // the header: no column is known
  };
  for (const Case& c : cases) {
    CWpContainerBase container;
    std::vector<int32_t> refused;
    ASSERT_TRUE(ReadText(container, c.text, &refused));
    EXPECT_EQ(container.GetCount(), c.count);
    EXPECT_EQ(refused, c.refused);
  }
}

// A national file is read a block at a time: lines across the blocks' seams
// must come whole, and a read failing half-way must add nothing.
TEST(CupRead, LargeFileAcrossBlocksAndFailedRead) {
  std::string text = "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc\r\n";
  // The index shows in name, elevation and description length (i % 97), so a line cut or joined at
  // a seam would be noticed. Varying lengths also move the seams to different places within the
  // lines.
  const int kLines = 3000;
  for (int i = 0; i < kLines; ++i)
    text += "\"P" + std::to_string(i) + "\",,,4700.000N,00800.000E," + std::to_string(i) + "m,1,,,,,\"" +
            std::string(size_t(i % 97), 'x') + "\"" + (i + 1 < kLines ? "\r\n" : "");
  // The text must be longer than the 150000 given to the failing stream below, or that read would
  // not break off half-way.
  ASSERT_GT(text.size(), 200000u);
  CWpContainerBase c;
  std::vector<int32_t> refused;
  ASSERT_TRUE(ReadText(c, text, &refused));
  ASSERT_EQ(c.GetCount(), kLines);
  EXPECT_TRUE(refused.empty());
  for (int i : {0, 700, 1500, kLines - 1}) {
    CWpItem* wp = At(c, i);
    EXPECT_EQ(wp->GetName(), L"P" + std::to_wstring(i));
    EXPECT_EQ(wp->elevation, double(i));
    EXPECT_EQ(wp->GetDescription().size(), size_t(i % 97));
    wp->Release();
  }
  std::string withRefusedLine = text;
  // Goes right behind the header, so its refusal is met long before the read fails. refused must
  // still be empty afterwards: neither waypoints nor line numbers of a failed read may reach the
  // caller.
  withRefusedLine.insert(text.find('\n') + 1, "\"NoPos\",,,,,\r\n");
  wptest::CFailingStrm failing(withRefusedLine, 150000);
  int32_t count = 0;
  CWpContainerBase untouched;
  refused.clear();
  EXPECT_FALSE(untouched.ReadCup(&failing, count, 0, &refused));
  EXPECT_EQ(untouched.GetCount(), 0);
  EXPECT_TRUE(refused.empty());
}

TEST(CupRead, EncodingsPerLine) {
  CWpContainerBase c;
  // The three leading bytes are the UTF-8 byte order mark, which must not stick to the first
  // column's name. The second line is valid UTF-8; in the third, \xFC before n is not, so that
  // line alone is read in a single-byte encoding. When editing, let no hex digit follow such an
  // escape, as it would become part of it.
  ASSERT_TRUE(ReadText(c, "\xEF\xBB\xBFname,lat,lon\n"
                          "\"Z\xC3\xBCrich \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0\",4700.000N,00800.000E\n"
                          "\"M\xFCnchen\",4800.000N,01100.000E\n"));
  ASSERT_EQ(c.GetCount(), 2);
  CWpItem* a = At(c, 0);
  CWpItem* b = At(c, 1);
  EXPECT_EQ(a->GetName(), L"Zürich Москва");
  EXPECT_EQ(b->GetName(), L"München");
  a->Release();
  b->Release();
}

TEST(CupWrite, RoundTripIsLosslessAndUtf8) {
  CWpContainerBase c;
  CWpItem* full = wptest::MakeWp(L"Zürich \"Kloten\" Москва", 47.458333, 8.548333, kStyleSolidAirfield, 432, L"LSZH");
  full->Lock(ITF_LOCK_EXCLUSIVE);
  full->SetCountry(L"CH");
  full->SetRunwayDirection(CupDeg(160));
  full->SetRunwayLength(3700);
  full->SetRunwayWidth(60);
  full->SetFrequency(L"118.100");
  full->SetDescription(L"line one\r\nline, two");
  full->SetUserData(L"user \"data\"");
  full->SetPictures(L"b.jpg;a pic.jpg");
  full->Unlock(ITF_LOCK_EXCLUSIVE);
  wptest::AddWp(c, full);
  // Unknown elevation and runway stay unknown; a field without runway does not write one.
  wptest::AddWp(c, wptest::MakeWp(L"Unknown", -33.85, -151.2, kStyleGrassAirfield, kUnset, L"U,1"));
  // A mountain top is not landable, so its direction must not be written; the loop below expects
  // it unset after reading back.
  CWpItem* top = wptest::MakeWp(L"Top", 0, 179.999, kStyleMountainTop, 2000);
  top->Lock(ITF_LOCK_EXCLUSIVE);
  top->SetRunwayDirection(CupDeg(90));
  top->Unlock(ITF_LOCK_EXCLUSIVE);
  wptest::AddWp(c, top);
  // Without a latitude there is no line to write. Being last, it leaves the indexes of the other
  // three alike in both containers, which the loop below needs.
  CWpItem* nowhere = wptest::MakeWp(L"Nowhere", 0, 0);
  nowhere->latitude = kUnset;
  wptest::AddWp(c, nowhere);
  const std::string text = WriteText(c);
  EXPECT_NE(text.find("Z\xC3\xBCrich"), std::string::npos);
  EXPECT_EQ(text.find("Nowhere"), std::string::npos);
  // In the file the line break is a backslash and an n, two characters, and reading makes it CRLF
  // again.
  EXPECT_NE(text.find("\"line one\\nline, two\""), std::string::npos);
  CWpContainerBase back;
  std::vector<int32_t> refused;
  ASSERT_TRUE(ReadText(back, text, &refused));
  EXPECT_TRUE(refused.empty());
  ASSERT_EQ(back.GetCount(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    CWpItem* a = At(c, i);
    CWpItem* b = At(back, i);
    EXPECT_EQ(a->GetName(), b->GetName());
    EXPECT_EQ(a->GetCode(), b->GetCode());
    EXPECT_EQ(a->GetCountry(), b->GetCountry());
    // Minutes are written with three decimals, so rounding may move a position by half of 0.001
    // minute: 47.458333 degrees are 47°27.49998' and become 4727.500N.
    EXPECT_NEAR(a->latitude, b->latitude, CupDeg(0.001 / 60 / 2 + 1e-12));
    EXPECT_NEAR(a->longitude, b->longitude, CupDeg(0.001 / 60 / 2 + 1e-12));
    EXPECT_EQ(a->elevation, b->elevation) << i;
    EXPECT_EQ(a->style, b->style);
    EXPECT_EQ(a->GetFrequency(), b->GetFrequency());
    EXPECT_EQ(a->GetDescription(), b->GetDescription());
    EXPECT_EQ(a->GetUserData(), b->GetUserData());
    EXPECT_EQ(a->GetPictures() != nullptr, b->GetPictures() != nullptr);
    if (a->IsLandable()) {
      EXPECT_NEAR(a->GetRunwayDirection(), b->GetRunwayDirection(), 1e-12) << i;
      EXPECT_EQ(a->GetRunwayLength(), b->GetRunwayLength()) << i;
      EXPECT_EQ(a->GetRunwayWidth(), b->GetRunwayWidth()) << i;
    } else {
      EXPECT_EQ(b->GetRunwayDirection(), kUnset);
    }
    a->Release();
    b->Release();
  }
  // And once more: the second text equals the first.
  EXPECT_EQ(WriteText(back), text);
}

// Names from other formats (a GPX description) may hold line breaks: written
// raw they would cut the waypoint's line in two and lose it.
TEST(CupWrite, LineBreaksInOneLineFieldsBecomeBlanks) {
  CWpContainerBase c;
  CWpItem* wp = wptest::MakeWp(L"North\r\nfield", 47, 8, kStyleGrassAirfield, 400, L"N\nF");
  wp->Lock(ITF_LOCK_EXCLUSIVE);
  wp->SetFrequency(L"122\n500");
  // Not treated as a one-line field: its carriage return must come back unchanged, while the CRLF
  // in the name becomes one blank, not two.
  wp->SetUserData(L"a\rb");
  wp->Unlock(ITF_LOCK_EXCLUSIVE);
  wptest::AddWp(c, wp);
  const std::string text = WriteText(c);
  CWpContainerBase back;
  std::vector<int32_t> refused;
  ASSERT_TRUE(ReadText(back, text, &refused));
  EXPECT_TRUE(refused.empty());
  ASSERT_EQ(back.GetCount(), 1);
  CWpItem* b = At(back, 0);
  EXPECT_EQ(b->GetName(), L"North field");
  EXPECT_EQ(b->GetCode(), L"N F");
  EXPECT_EQ(b->GetFrequency(), L"122 500");
  EXPECT_EQ(b->GetUserData(), L"a\rb");
  EXPECT_NEAR(b->latitude, CupDeg(47), 1e-6);
  b->Release();
}

TEST(CupWrite, FileIndexChoosesTheWaypoints) {
  CWpContainerBase c;
  // The waypoint with index -1 goes out with file 0 as well as in the write of everything, -1. A
  // file without waypoints, 5, gives the header alone.
  const int32_t files[] = {-1, 0, 1, 2, 2};
  for (int32_t i = 0; i < 5; ++i) {
    CWpItem* wp = wptest::MakeWp(L"P" + std::to_wstring(i), 47, 8);
    wp->fileIndex = files[i];
    wptest::AddWp(c, wp);
  }
  struct Case {
    int32_t file;
    std::vector<const char*> names;
  } cases[] = {{-1, {"P0", "P1", "P2", "P3", "P4"}}, {0, {"P0", "P1"}}, {2, {"P3", "P4"}}, {5, {}}};
  for (const Case& cs : cases) {
    const std::string text = WriteText(c, cs.file);
    size_t lines = 0;
    for (char ch : text) lines += ch == '\n';
    EXPECT_EQ(lines, cs.names.size() + 1) << cs.file;
    for (const char* name : cs.names) EXPECT_NE(text.find(std::string("\"") + name + "\""), std::string::npos);
  }
}

TEST(CupFormat, StylesAndLines) {
  // Only 1 to 21 must come back as the same number; 0 and 22 lie just outside, and 22 becomes 0.
  for (int32_t cup = 0; cup <= 22; ++cup) {
    const int32_t style = StyleFromCup(cup);
    if (cup >= 1 && cup <= 21) EXPECT_EQ(StyleToCup(style), cup);
  }
  EXPECT_EQ(StyleFromCup(2), kStyleGrassAirfield);
  EXPECT_EQ(StyleFromCup(7), kStyleMountainTop);
  EXPECT_EQ(StyleFromCup(22), 0);
  EXPECT_EQ(StyleToCup(-3), 0);
  CWpItem wp;
  // The two leading blanks count towards the six characters: the name is cut to "  Alph" first and
  // trimmed after, giving ALPH. Trimming first would give ALPHA.
  wp.SetName(L"  Alpha Bravo");
  wp.latitude = CupDeg(-(45 + 30.0005 / 60));
  // 59.9999 minutes round to 60.000, which must carry into the degrees: 00800.000E, not
  // 00760.000E.
  wp.longitude = CupDeg(7 + 59.9999 / 60);
  wp.style = kStyleWaypoint;
  CWpNameFormat format;
  format.maxNameLength = 6;
  format.upperCase = true;
  EXPECT_EQ(FormatCupLine(wp, 3, &format), L"3,\"ALPH\",,,4530.001S,00800.000E,,1,,,,,,,");
  wp.latitude = kUnset;
  EXPECT_EQ(FormatCupLine(wp, -1, nullptr), L"");
}

// An elevation or runway length no file should give (1e44 m) once overran the
// writer's 48-character buffer: such a value is written as unknown.
TEST(CupWrite, LengthsOutOfRangeAreWrittenAsUnknown) {
  CWpContainerBase c;
  CWpItem* wp = wptest::MakeWp(L"Huge", 47, 8, kStyleGrassAirfield, 1e44);
  wp->Lock(ITF_LOCK_EXCLUSIVE);
  wp->SetRunwayLength(1e300);
  wp->SetRunwayWidth(-2e6);
  wp->Unlock(ITF_LOCK_EXCLUSIVE);
  wptest::AddWp(c, wp);
  const std::string text = WriteText(c);
  // Elevation empty, style 2, then direction, length and width empty: the waypoint is kept, and
  // only the lengths are dropped.
  EXPECT_NE(text.find(",4700.000N,00800.000E,,2,,,,"), std::string::npos) << text;
}

// A line of nothing but commas splits into no more fields than the caller
// keeps: it once cost a string per comma.
TEST(CupFormat, SplittingStopsAtTheFieldsWanted) {
  const std::wstring commas(100000, L',');
  std::vector<std::wstring> fields;
  SplitCupFields(commas, fields, 15);
  EXPECT_EQ(fields.size(), 15u);
  // The third field is dropped, not joined to the second, and the quoted comma does not split.
  SplitCupFields(L"\"a,b\",c,d", fields, 2);
  EXPECT_EQ(fields, (std::vector<std::wstring>{L"a,b", L"c"}));
  // fields still holds two strings here, and the result must replace them. The 15 is a limit, not
  // a size to fill up to.
  SplitCupFields(L"x", fields, 15);
  EXPECT_EQ(fields, (std::vector<std::wstring>{L"x"}));
}

}  // namespace
