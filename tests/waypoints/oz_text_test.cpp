// Zone parameters: defaults, copying, comparison, the zone text, the XML form
// and the task state record.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "core/io/StateArchive.h"
#include "core/lists/StrList.h"
#include "core/xml/VtxXmlDoc.h"
#include "tests/waypoints/support/state_file.h"
#include "waypoints/zone/OzTrack.h"

namespace {

// Marks a position or time that is not known. It is a power of two and so exact as a double, which
// is why the tests may compare it with EXPECT_EQ.
constexpr double kOzTextUnset = -16384.0;
double OzTextDeg(double d) { return d * geo::kDegToRad; }

// GoogleTest builds a new fixture for each test, so zone starts fresh there, but within one test
// its values carry over from one ParseCup call to the next.
class OzText : public ::testing::Test {
 protected:
  CUnitConverter units;
  COzTrack zone;
};

TEST_F(OzText, ANewZoneIsTheClearedDefaultZone) {
  EXPECT_EQ(zone.style, 5);
  EXPECT_EQ(zone.speedStyle, 3);
  EXPECT_EQ(zone.lineOnly, 0);
  EXPECT_EQ(zone.defaultZone, 1);
  EXPECT_EQ(zone.assignedArea, 0);
  EXPECT_EQ(zone.autoNext, 1);
  EXPECT_EQ(zone.latitude, kOzTextUnset);
  EXPECT_EQ(zone.radiusInUse, -16384);
  EXPECT_EQ(zone.r1, 10);
  EXPECT_EQ(zone.r2, 0);
  // Angles are held in radians while the zone text gives degrees, so this default is A1=180.
  EXPECT_DOUBLE_EQ(zone.a1, geo::kPi);
  EXPECT_STREQ(zone.GetClassName(), L"CItfBase");
  EXPECT_EQ(zone.entryTime, kOzTextUnset);
  EXPECT_EQ(zone.GetSampleCount(), 0);
}

// Runs each text on a cleared zone, so a value that cannot be read shows up as the default: R1=abc
// leaves 10 and A1=x leaves 180 degrees. Radii are whole metres, so R1=0.4 becomes 0.
TEST_F(OzText, ReadsEachKeyOfTheZoneText) {
  struct Case {
    const wchar_t* text;
    // A plain function pointer takes only lambdas without captures, so each check gets the zone as
    // its argument.
    void (*check)(const COzTrack&);
  } cases[] = {
      {L"ObsZone=0", [](const COzTrack& z) {
         EXPECT_EQ(z.defaultZone, 0);
         EXPECT_EQ(z.style, 5);
         EXPECT_EQ(z.r1, 10);
       }},
      {L"R1=1.5km", [](const COzTrack& z) { EXPECT_EQ(z.r1, 1500); }},
      {L"R1=0.4", [](const COzTrack& z) { EXPECT_EQ(z.r1, 0); }},
      {L"R1=abc", [](const COzTrack& z) { EXPECT_EQ(z.r1, 10); }},
      {L"R2=500m", [](const COzTrack& z) { EXPECT_EQ(z.r2, 500); }},
      {L"A1=45", [](const COzTrack& z) { EXPECT_DOUBLE_EQ(z.a1, geo::kPi / 4); }},
      {L"A1=x", [](const COzTrack& z) { EXPECT_DOUBLE_EQ(z.a1, OzTextDeg(180)); }},
      {L"A12=123.5", [](const COzTrack& z) { EXPECT_DOUBLE_EQ(z.a12, OzTextDeg(123.5)); }},
      {L"SpeedStyle=2", [](const COzTrack& z) {
         EXPECT_EQ(z.speedStyle, 2);
         // "SpeedStyle=" ends in "Style=", so the reader must not take its value for the style as
         // well.
         EXPECT_EQ(z.style, 5);
       }},
      {L"Style=1", [](const COzTrack& z) { EXPECT_EQ(z.style, 1); }},
      {L"Maxa=1200m", [](const COzTrack& z) { EXPECT_DOUBLE_EQ(z.maxAltitude, 1200.0); }},
      {L"Line=1", [](const COzTrack& z) { EXPECT_EQ(z.lineOnly, 1); }},
      {L"AAT=1", [](const COzTrack& z) { EXPECT_EQ(z.assignedArea, 1); }},
      // The flags follow their value.
      {L"Line=0", [](const COzTrack& z) { EXPECT_EQ(z.lineOnly, 0); }},
      {L"AAT=0", [](const COzTrack& z) { EXPECT_EQ(z.assignedArea, 0); }},
      {L"Autonext=0", [](const COzTrack& z) { EXPECT_EQ(z.autoNext, 0); }},
      {L"Lat=47:30.000N", [](const COzTrack& z) { EXPECT_EQ(z.latitude, kOzTextUnset); }},
      {L"Lat=4730.500S,Lon=01205.250W", [](const COzTrack& z) {
         // The last two digits before the point are minutes: 4730.500S is 47 degrees and 30.5
         // minutes, negative for south. West is negative in the same way.
         EXPECT_NEAR(z.latitude, -OzTextDeg(47 + 30.5 / 60), 1e-12);
         EXPECT_NEAR(z.longitude, -OzTextDeg(12 + 5.25 / 60), 1e-12);
       }},
      {L" r1 = 2km , \"a1\"=90", [](const COzTrack& z) {
         // Case, blanks around the key and value, and quotes around the key make no difference.
         EXPECT_EQ(z.r1, 2000);
         EXPECT_DOUBLE_EQ(z.a1, geo::kPi / 2);
       }},
      {L"Style=2,nonsense,Other=5", [](const COzTrack& z) {
         EXPECT_EQ(z.style, 2);
         // Unknown parts are skipped, and a text without an index key still turns the default zone
         // into an explicit one.
         EXPECT_EQ(z.defaultZone, 0);
       }},
  };
  for (const Case& c : cases) {
    // Narrowing character by character is enough for the trace because the case texts are plain
    // ASCII.
    SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + wcslen(c.text)));
    zone.Clear();
    zone.ParseCup(true, c.text, units);
    c.check(zone);
  }
}

// An unreadable radius, A1, style or maximum altitude is tolerated and the call still returns
// true. Only A12, Lat and Lon make it return false, and the field that failed then holds its
// cleared value.
TEST_F(OzText, FailsOnlyOnABadCentreOrAxis) {
  EXPECT_TRUE(zone.ParseCup(true, L"OZ=0,R1=abc,A1=x,Style=q,Maxa=zz", units));
  EXPECT_FALSE(zone.ParseCup(true, L"OZ=0,A12=north", units));
  EXPECT_EQ(zone.a12, 0.0);
  EXPECT_FALSE(zone.ParseCup(true, L"OZ=0,Lat=91:00.000N", units));
  EXPECT_FALSE(zone.ParseCup(true, L"OZ=0,Lon=", units));
  EXPECT_EQ(zone.longitude, kOzTextUnset);
  EXPECT_TRUE(zone.ParseCup(true, L"", units));
  EXPECT_EQ(zone.defaultZone, 1);  // nothing read, still the default zone
}

// The first argument of ParseCup decides what happens to fields the text leaves out: true puts
// them back to their defaults, false lays the text over the present values. R1 therefore stays at
// 3000 after the second call and falls back to 10 after the third.
TEST_F(OzText, ReadingWithoutClearingKeepsTheFlagsTheTextDoesNotName) {
  zone.ParseCup(true, L"OZ=0,Line=1,AAT=1,R1=3km", units);
  zone.ParseCup(false, L"OZ=0,R2=100m", units);
  EXPECT_EQ(zone.lineOnly, 1);
  EXPECT_EQ(zone.assignedArea, 1);
  EXPECT_EQ(zone.r1, 3000);
  EXPECT_EQ(zone.r2, 100);
  zone.ParseCup(true, L"OZ=0,R2=100m", units);
  EXPECT_EQ(zone.lineOnly, 0);
  EXPECT_EQ(zone.r1, 10);
}

TEST_F(OzText, WritesOneLineOrUpToThreeLines) {
  zone.ParseCup(true, L"ObsZone=1,Style=2,R1=500m,A1=45,R2=0m,A2=0,A12=12.3,SpeedStyle=0,Maxa=1500m", units);
  // Without a list the whole text is the return value. Radii are written in kilometres with three
  // decimals, so 500m becomes 0.500km. Line and AAT are left out while they are 0, but Autonext is
  // written.
  EXPECT_EQ(zone.FormatCup(nullptr, 1, units, L"ObsZone"),
            L"ObsZone=1,Style=2,R1=0.500km,A1=45,R2=0.000km,A2=0,A12=12.3,SpeedStyle=0,Maxa=1500m,Autonext=1");

  // Read with false, so the shape from the first text stays and only the flags and the centre are
  // added.
  zone.ParseCup(false, L"Line=1,AAT=1,Autonext=0,Lat=4730.500N,Lon=01205.250E", units);
  CStrList lines;
  lines.Add(L"old");
  // With a list the return value is empty and the text goes into the list, which is emptied first:
  // "old" is gone and the size is 3, not 4.
  EXPECT_EQ(zone.FormatCup(&lines, 3, units, L"oz"), L"");
  ASSERT_EQ(lines.GetSize(), 3);
  // The key and index are repeated on each line, so that a line can be parsed on its own.
  EXPECT_EQ(lines.GetAt(0), L"ozN=3,Style=2,R1=0.500km,A1=45,R2=0.000km,A2=0,A12=12.3");
  EXPECT_EQ(lines.GetAt(1), L"ozN=3,SpeedStyle=0,Maxa=1500m,Line=1,Autonext=0,AAT=1");
  EXPECT_EQ(lines.GetAt(2), L"ozN=3,Lat=4730.500N,Lon=01205.250E");

  zone.Clear();
  zone.FormatCup(&lines, 0, units, L"Point1");
  EXPECT_EQ(lines.GetSize(), 2);  // no centre, no third line
  EXPECT_EQ(lines.GetAt(0).rfind(L"Point1=0,Style=5,", 0), 0u);
}

// The texts must be spelled exactly as FormatCup writes them, including the decimals and the order
// of keys, because the output is compared with them character by character.
TEST_F(OzText, ZoneTextsRoundTrip) {
  const wchar_t* texts[] = {
      L"OZ=0,Style=1,R1=0.500km,A1=180,R2=0.000km,A2=0,A12=0.0,SpeedStyle=3,Maxa=0m,Autonext=1",
      L"OZ=1,Style=0,R1=10.000km,A1=45,R2=0.500km,A2=180,A12=270.5,SpeedStyle=2,Maxa=2500m,Line=1,Autonext=0,AAT=1,"
      L"Lat=0000.000N,Lon=17959.999W",
      L"OZ=2,Style=4,R1=3.000km,A1=90,R2=1.000km,A2=30,A12=359.9,SpeedStyle=0,Maxa=0m,Autonext=1,Lat=8959.999S",
  };
  for (const wchar_t* text : texts) {
    SCOPED_TRACE(testing::Message() << std::string(text, text + wcslen(text)));
    ASSERT_TRUE(zone.ParseCup(true, text, units));
    const std::wstring key = std::wstring(text).substr(0, 2);
    // Takes a two-letter key, an equals sign and a one-digit index for granted: "OZ=2" gives key
    // OZ and index 2. A longer key or index in a new text would break this.
    const int index = std::wstring(text)[3] - L'0';
    EXPECT_EQ(zone.FormatCup(nullptr, index, units, key), text);
    COzTrack again;
    CStrList lines;
    zone.FormatCup(&lines, index, units, L"X");
    // The lines are read with false, since true would throw away what the lines before had set.
    for (int i = 0; i < lines.GetSize(); ++i) ASSERT_TRUE(again.ParseCup(false, lines.GetAt(i), units));
    EXPECT_TRUE(again.IsEqual(zone));
    // IsEqual allows a tolerance, so the centre is compared exactly as well.
    EXPECT_EQ(again.latitude, zone.latitude);
    EXPECT_EQ(again.longitude, zone.longitude);
  }
}

TEST_F(OzText, CopyTakesTheShapeAndWithAllTheRest) {
  zone.ParseCup(true, L"OZ=0,Style=0,R1=2km,A1=45,R2=1km,A2=20,A12=90,AAT=1,Autonext=0,Maxa=900,Lat=4500.000N,Lon=00700.000E",
                units);
  // The zone text above does not set the radius in use, the entry time or the samples, so they are
  // filled in by hand for the copy to find.
  zone.radiusInUse = 2000;
  zone.entryTime = 1.5;
  zone.AddSample(1.5, 0.1, 0.2, true);

  COzTrack shape;
  shape.CopyFrom(zone, false);
  EXPECT_EQ(shape.r1, 2000);
  EXPECT_EQ(shape.style, 0);
  EXPECT_DOUBLE_EQ(shape.a12, OzTextDeg(90));
  // The shape copy brings the radii, angles and style but not the explicit state, so the target
  // remains a default zone.
  EXPECT_EQ(shape.defaultZone, 1);
  EXPECT_EQ(shape.assignedArea, 0);
  EXPECT_EQ(shape.latitude, kOzTextUnset);
  EXPECT_EQ(shape.entryTime, kOzTextUnset);
  EXPECT_EQ(shape.radiusInUse, -16384);

  COzTrack all;
  all.CopyFrom(zone, true);
  EXPECT_EQ(all.assignedArea, 1);
  EXPECT_EQ(all.autoNext, 0);
  EXPECT_EQ(all.latitude, zone.latitude);
  EXPECT_EQ(all.maxAltitude, 900.0);
  EXPECT_EQ(all.entryTime, 1.5);
  EXPECT_EQ(all.GetSampleCount(), 1);
  // Even the full copy leaves the radius in use unset, although the source has 2000.
  EXPECT_EQ(all.radiusInUse, -16384);
}

// Radii at the ends of the int range compare without overflowing.
TEST_F(OzText, ExtremeRadiiCompareAsDifferent) {
  COzTrack a;
  COzTrack b;
  // The difference to the other R1 is 10 + 2147483647 = 2147483657, which no longer fits in an
  // int. Both orders are compared, so that neither sign of the difference is missed.
  a.ParseCup(true, L"OZ=0,Style=1,R1=-2147483647m", units);
  b.ParseCup(true, L"OZ=0,Style=1,R1=10m,R2=2147483647m", units);
  ASSERT_EQ(a.r1, -2147483647);
  EXPECT_FALSE(a.IsEqual(b));
  EXPECT_FALSE(b.IsEqual(a));
}

TEST_F(OzText, ComparesWithinTheTolerances) {
  COzTrack a;
  COzTrack b;
  // Wildly different radii do not matter as long as both zones are default zones.
  a.r1 = 1;
  b.r1 = 99999;
  EXPECT_TRUE(a.IsEqual(b));  // two default zones
  a.ParseCup(true, L"OZ=0,Style=1,R1=400m,A12=10", units);
  b.ParseCup(true, L"OZ=0,Style=1,R1=410m,A12=20", units);
  EXPECT_TRUE(a.IsEqual(b));  // A12 only counts for a fixed axis
  // The radius tolerance includes its limit: 400 against 410 is equal, 400 against 411 is not.
  b.r1 = 411;
  EXPECT_FALSE(a.IsEqual(b));
  b.r1 = 400;
  // Style 0 has a fixed axis, so the A12 values of 10 and 20 degrees now make the zones differ.
  a.style = b.style = 0;
  EXPECT_FALSE(a.IsEqual(b));
  b.a12 = a.a12;
  b.assignedArea = a.assignedArea = 1;
  a.latitude = b.latitude = 0.5;
  a.longitude = 0.1;
  // The limit for the centre lies between 2.5e-7 and 3.5e-7 radians, about 1.6 m and 2.2 m along
  // the equator.
  b.longitude = 0.1 + 2.5e-7;
  EXPECT_TRUE(a.IsEqual(b));
  b.longitude = 0.1 + 3.5e-7;
  EXPECT_FALSE(a.IsEqual(b));
  b.defaultZone = 1;  // one default zone is not enough
  b.longitude = a.longitude;
  EXPECT_TRUE(a.IsEqual(b));
  // All else matches at this point, so the difference can only come from autoNext.
  b.autoNext = 0;
  EXPECT_FALSE(a.IsEqual(b));
}

TEST_F(OzText, XmlFormReadsBackAndKeepsWhatIsMissing) {
  zone.ParseCup(true, L"OZ=0,Style=3,R1=4km,A1=60,R2=1km,A2=10,A12=45,SpeedStyle=2,Maxa=1800,Line=1,AAT=1,Autonext=0,"
                      L"Lat=4500.000N,Lon=00700.000E",
                units);
  CVtxXmlDoc doc;
  ASSERT_TRUE(doc.CreateNew(L"Zone"));
  ASSERT_TRUE(zone.WriteXml(&doc, doc.GetRoot()));
  // The style is stored as a name and not as its number 3.
  EXPECT_EQ(doc.GetChildString(doc.GetRoot(), L"style", L""), L"Previous");

  COzTrack back;
  ASSERT_TRUE(back.ReadXml(&doc, doc.GetRoot()));
  // Set by the test itself, so ReadXml is not expected to bring back the explicit state.
  back.defaultZone = 0;
  EXPECT_TRUE(back.IsEqual(zone));
  EXPECT_NEAR(back.latitude, zone.latitude, 1e-12);
  EXPECT_NEAR(back.longitude, zone.longitude, 1e-12);
  EXPECT_NEAR(back.a12, zone.a12, 1e-12);

  CVtxXmlDoc sparse;
  ASSERT_TRUE(sparse.CreateNew(L"Zone"));
  TiXmlElement* style = nullptr;
  TiXmlNode* text = nullptr;
  ASSERT_TRUE(sparse.AddElement(sparse.GetRoot(), L"style", &style));
  ASSERT_TRUE(sparse.AddNode(style, CVtxXmlDoc::kTextNode, L"Sideways", &text));
  // A value other than the default, so that the 5 below proves the clearing and is not a leftover.
  back.style = 1;
  ASSERT_TRUE(back.ReadXml(&sparse, sparse.GetRoot()));
  EXPECT_EQ(back.style, 5);  // cleared first; an unknown name keeps that
  EXPECT_EQ(back.latitude, kOzTextUnset);
  EXPECT_EQ(back.r1, 10);
  EXPECT_FALSE(back.ReadXml(nullptr, nullptr));
}

using OzState = wptest::StateFileTest;

// Writes a zone with centre, times and samples, then reads it into another zone that already holds
// a different style.
TEST_F(OzState, TheRecordReadsBackWithItsProgress) {
  CUnitConverter units;
  COzTrack zone;
  zone.ParseCup(true, L"OZ=0,Style=0,R1=2km,A1=45,R2=1km,A2=20,A12=90,AAT=1,Autonext=0,Maxa=900,Lat=4500.000N", units);
  zone.longitude = 0.2;
  zone.radiusInUse = 2000;
  zone.entryTime = 46000.5;
  // 1 / 86400 is one second as a fraction of a day.
  for (int i = 0; i < 7; ++i) zone.AddSample(46000.5 + i / 86400.0, 0.2 + i * 1e-5, 0.78, true);
  zone.GetSamples()[3].previousTime = 46000.25;
  WriteFile([&](CStateArchive& a) {
    EXPECT_TRUE(zone.WriteState(a));
    a.WriteInt(77);  // the next record follows directly
  });

  CStateArchive in(kPath);
  in.Open(CStateArchive::kRead);
  COzTrack back;
  back.style = 3;
  ASSERT_TRUE(back.ReadState(in));
  EXPECT_TRUE(back.IsEqual(zone));
  EXPECT_EQ(back.radiusInUse, 2000);
  EXPECT_EQ(back.longitude, 0.2);
  EXPECT_EQ(back.entryTime, 46000.5);
  EXPECT_EQ(back.exitTime, kOzTextUnset);
  ASSERT_EQ(back.GetSampleCount(), 7);
  EXPECT_EQ(back.GetSamples()[3].previousTime, 46000.25);
  EXPECT_EQ(back.GetSamples()[6].lon, zone.GetSamples()[6].lon);
  // Getting 77 here shows that ReadState consumed exactly the bytes WriteState produced; a byte
  // more or less would shift this read.
  int32_t next = 0;
  EXPECT_TRUE(in.ReadInt(next));
  EXPECT_EQ(next, 77);
}

// The fixed part of a record up to the sample size: 2 ints, 4 bytes, 4 doubles,
// 3 ints, 4 doubles, 2 doubles.
void WriteFixedPart(CStateArchive& a) {
  // The order of these calls is the record layout, so a change to what ReadState expects must be
  // repeated here.
  a.WriteInt(1);
  a.WriteInt(3);
  for (int i = 0; i < 4; ++i) a.WriteByte(0);
  for (int i = 0; i < 4; ++i) a.WriteDouble(0.1);
  for (int i = 0; i < 3; ++i) a.WriteInt(500);
  for (int i = 0; i < 6; ++i) a.WriteDouble(0.0);
}

// In the first two cases the block has 3200 bytes, 100 samples of 32, and in the third 2400, 100
// of 24. The last has 320 bytes, which would hold its 5 samples of 32, and is refused all the
// same.
TEST_F(OzState, DamagedRecordsAreRefused) {
  struct Case {
    const char* what;
    int32_t sampleSize;
    int32_t count;
    int32_t bytes;
  } cases[] = {
      {"more than 100 samples", 32, 101, 3200},
      {"a negative count", 32, -1, 3200},
      {"another sample size", 24, 5, 2400},
      {"a short sample block", 32, 5, 320},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile([&](CStateArchive& a) {
      WriteFixedPart(a);
      a.WriteInt(c.sampleSize);
      a.WriteInt(c.count);
      a.WriteInt(c.bytes);
      // The announced bytes really follow, so the refusal comes from the header values and not
      // from a file that ends too early.
      for (int32_t i = 0; i < c.bytes / 4; ++i) a.WriteInt(0);
    });
    CStateArchive in(kPath);
    in.Open(CStateArchive::kRead);
    COzTrack back;
    EXPECT_FALSE(back.ReadState(in));
    // The refusal also puts the archive itself into the failed state, and no samples are left in
    // the zone.
    EXPECT_FALSE(in.IsOk());
    EXPECT_EQ(back.GetSampleCount(), 0);
  }
}

TEST_F(OzState, ATruncatedRecordFails) {
  // The file ends just where the sample size should come.
  WriteFile([](CStateArchive& a) { WriteFixedPart(a); });
  CStateArchive in(kPath);
  in.Open(CStateArchive::kRead);
  COzTrack back;
  EXPECT_FALSE(back.ReadState(in));
  EXPECT_FALSE(in.IsOk());
}

}  // namespace
