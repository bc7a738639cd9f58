// The records of an IGC file as the flight takes them, read from small texts.
#include <gtest/gtest.h>

#include <cmath>

#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "core/text/DayNumber.h"
#include "tests/igc/support/igc_text.h"

using mvtest::IgcText;
using mvtest::Lines;

namespace {

// The tests read short texts through IgcText, or hand records straight to a CFlightBase, and look
// at the fixes, the header info and the malformed count. Record order matters: dates, extension
// tables and events act on the fixes after them, and a fix's day depends on the times before it. A
// damaged fix record is either kept with defaults or dropped, so the fix count and the malformed
// count are checked together. -16384 marks a missing number, -1 a missing time.
constexpr double kSecond = 1.0 / 86400.0;

double Day(int year, int month, int day) { return MakeDate(year, month, day); }
double At(int h, int m, int s) { return MakeTime(h, m, s, 0); }

}  // namespace

TEST(IgcBRecord, PositionTimeAndAltitudes) {
  IgcText t;
  t.Read(Lines({"HFDTE150623", "B1015304630500S01403250EA0152001587", "B1015314630500N01403250WV-001200000"}));
  ASSERT_EQ(t.Count(), 2);
  const CIgcFix& a = t.Fix(0);
  EXPECT_TRUE(a.valid);
  EXPECT_NEAR(a.time, Day(2023, 6, 15) + At(10, 15, 30), 1e-9);
  EXPECT_NEAR(a.latitude, -(46 + 30.5 / 60) * geo::kDegToRad, 1e-12);
  EXPECT_NEAR(a.longitude, (14 + 3.25 / 60) * geo::kDegToRad, 1e-12);
  EXPECT_EQ(a.pressureAltitude, 1520);
  EXPECT_EQ(a.gnssAltitude, 1587);
  const CIgcFix& b = t.Fix(1);
  EXPECT_FALSE(b.valid);
  EXPECT_GT(b.latitude, 0);
  EXPECT_LT(b.longitude, 0);
  EXPECT_EQ(b.pressureAltitude, -12);
  EXPECT_EQ(b.gnssAltitude, -16384) << "an altitude of 0 is no value";
  EXPECT_EQ(t.flight.GetMalformedCount(), 0);
}

TEST(IgcBRecord, MinutesRoundedUpToSixtyAreTheNextDegree) {
  IgcText t;
  // 45 degrees 60.000 minutes is 46 degrees. Exactly 60.000 is accepted right up to the limits of
  // 90 and 180 degrees, while the 60.001 tested further down is refused.
  t.Read(Lines({"HFDTE150623", "B1015304560000S14560000EA0152001587", "B1015318960000N17960000WA0152001587"}));
  ASSERT_EQ(t.Count(), 2);
  EXPECT_EQ(t.flight.GetMalformedCount(), 0);
  EXPECT_NEAR(t.Fix(0).latitude, -46 * geo::kDegToRad, 1e-12);
  EXPECT_NEAR(t.Fix(0).longitude, 146 * geo::kDegToRad, 1e-12);
  EXPECT_NEAR(t.Fix(1).latitude, 90 * geo::kDegToRad, 1e-12);
  EXPECT_NEAR(t.Fix(1).longitude, -180 * geo::kDegToRad, 1e-12);
}

TEST(IgcBRecord, ValidityLetterDecidesValidTimeAndFlags) {
  struct Case {
    const char* record;
    bool valid;
    bool hasTime;
    uint16_t flags;
  } cases[] = {
      {"B1015304630500N01403250EA0152001587", true, true, kIgcFixLetterA},
      {"B1015304630500N01403250Ea0152001587", true, true, kIgcFixLetterA},
      {"B1015304630500N01403250EV0152001587", false, true, kIgcFixLetterV},
      {"B1015304630500N01403250EX0152001587", false, false, 0},
      {"B1015304630500N01403250E", false, false, 0},  // no letter at all
  };
  for (const Case& c : cases) {
    IgcText t;
    t.Read(Lines({c.record}));
    ASSERT_EQ(t.Count(), 1) << c.record;
    EXPECT_EQ(t.Fix(0).valid, c.valid) << c.record;
    // A missing time is stored as -1. The letter X and a record that ends before the letter both
    // give it, yet the fix is still made.
    EXPECT_EQ(t.Fix(0).time == -1.0, !c.hasTime) << c.record;
    EXPECT_EQ(t.Fix(0).flags, c.flags) << c.record;
  }
}

TEST(IgcBRecord, UnreadableTimeOrPositionIsSkippedAndCounted) {
  const char* bad[] = {
      "B10153",                               // cut short
      "B1015304630500N0140325",               // longitude cut
      "B10X5304630500N01403250EA0152001587",  // letter in the time
      "B2515304630500N01403250EA0152001587",  // hour 25
      "B1015309130500N01403250EA0152001587",  // 91 degrees north
      "B1015304660500N01403250EA0152001587",  // 66 minutes
      "B1015304660001N01403250EA0152001587",  // 60.001 minutes
      "B1015309000001N01403250EA0152001587",  // past 90 degrees north
      "B1015304630500N18000001EA0152001587",  // past 180 degrees east
      "B1015304630500Q01403250EA0152001587",  // no hemisphere
      "B1015304630500N18103250EA0152001587",  // 181 degrees east
  };
  for (const char* record : bad) {
    IgcText t;
    // The bad record stands between two good ones to show that it leaves no trace. If its hour 25
    // were kept as the last time, 10:15:31 would look like a step back.
    t.Read(Lines({"HFDTE150623", "B1015294630500N01403250EA0152001587", record, "B1015314630500N01403250EA0152001587"}));
    EXPECT_EQ(t.Count(), 2) << record;
    EXPECT_EQ(t.flight.GetMalformedCount(), 1) << record;
    // The neighbours keep their day: the bad record did not start a new one.
    EXPECT_NEAR(t.Fix(1).time, Day(2023, 6, 15) + At(10, 15, 31), 1e-9) << record;
  }
}

TEST(IgcBRecord, KeptWithDefaultsButCounted) {
  // Too short for the GNSS altitude, a pressure altitude that is no number,
  // an unknown validity letter: the fix stays, the record counts as malformed.
  for (const char* record : {"B1015304630500N01403250EA01520", "B1015304630500N01403250EA0x52001587",
                             "B1015304630500N01403250EZ0152001587"}) {
    IgcText t;
    t.Read(Lines({record}));
    EXPECT_EQ(t.Count(), 1) << record;
    // Time and position are readable in all three, which is why the fix is kept here and not
    // dropped.
    EXPECT_EQ(t.flight.GetMalformedCount(), 1) << record;
  }
}

TEST(IgcHeader, FlightDateAndTimeZone) {
  struct Case {
    const char* header;
    // Without a date record the flight date is 1 January 1970, but a date that does not exist
    // gives 0. Two-digit years fall in either century: 72 is 1972 and 23 is 2023.
    double date;
    int offset;
  } cases[] = {
      {"HFDTE150623", Day(2023, 6, 15), 0},
      {"HFDTEDATE:150623,01", Day(2023, 6, 15), 0},
      {"hfdte150672", Day(1972, 6, 15), 0},
      {"HFDTE310223", 0, 0},  // no such date
      {"HFTZNTIMEZONE:2", Day(1970, 1, 1), 7200},
      {"HFTZNTIMEZONE:5.5", Day(1970, 1, 1), 0},
      {"HFTZNTIMEZONE:-3", Day(1970, 1, 1), -10800},
      {"HFTZNTIMEZONE:999999", Day(1970, 1, 1), 0},  // no zone: beyond a day of UTC
      {"HFTZNTIMEZONE:-25", Day(1970, 1, 1), 0},
  };
  for (const Case& c : cases) {
    IgcText t;
    t.Read(Lines({c.header, "B1015304630500N01403250EA0152001587"}));
    EXPECT_EQ(t.flight.GetFlightDate(), c.date) << c.header;
    EXPECT_EQ(t.flight.GetTimeZoneOffset(), c.offset) << c.header;
  }
}

TEST(IgcHeader, DateRecordDatesOnlyTheFixesAfterIt) {
  IgcText t;
  // A fix is dated when it is read, so the first stays in 1970 although the date turns up one
  // record later.
  t.Read(Lines({"B1015304630500N01403250EA0152001587", "HFDTE150623", "B1015314630500N01403250EA0152001587"}));
  ASSERT_EQ(t.Count(), 2);
  EXPECT_NEAR(t.Fix(0).time, Day(1970, 1, 1) + At(10, 15, 30), 1e-9);
  // The later date is far ahead, so no roll-over is involved.
  EXPECT_NEAR(t.Fix(1).time, Day(2023, 6, 15) + At(10, 15, 31), 1e-9);
}

// Fix records carry no date, so a large step back in the time of day counts as a midnight passed,
// and a small one is held. 23:59:58 to 00:00:02 adds a day; 12:00:10 to 12:00:00 repeats 12:00:10.
// The added days pile up: after a second midnight 01:00:00 lies two days after the flight date.
TEST(IgcRollOver, MidnightAndStepsBack) {
  struct Case {
    const char* name;
    std::initializer_list<const char*> times;  // hhmmss of successive fixes
    std::initializer_list<double> expected;   // days after the flight date
  } cases[] = {
      {"across midnight", {"235958", "000002", "000003"}, {At(23, 59, 58), 1 + At(0, 0, 2), 1 + At(0, 0, 3)}},
      {"10 s back takes the time before", {"120010", "120000", "120011"},
       {At(12, 0, 10), At(12, 0, 10), At(12, 0, 11)}},
      {"20 h back is the next day", {"220000", "020000"}, {At(22, 0, 0), 1 + At(2, 0, 0)}},
      {"two midnights", {"230000", "010000", "120000", "230000", "010000"},
       {At(23, 0, 0), 1 + At(1, 0, 0), 1 + At(12, 0, 0), 1 + At(23, 0, 0), 2 + At(1, 0, 0)}},
      {"a fix without time does not break the chain", {"235958", "------", "000002"},
       {At(23, 59, 58), -1, 1 + At(0, 0, 2)}},
  };
  for (const Case& c : cases) {
    std::string text = Lines({"HFDTE150623"});
    for (const char* hms : c.times) {
      // The letter X leaves this fix without a time. Its 12:00:00 must not enter the chain, where
      // it would be a step back of nearly 12 hours after 23:59:58.
      if (std::string(hms) == "------")
        text += "B1200004630500N01403250EX0152001587\r\n";
      else
        text += std::string("B") + hms + "4630500N01403250EA0152001587\r\n";
    }
    IgcText t;
    t.Read(text);
    ASSERT_EQ(t.Count(), int(c.expected.size())) << c.name;
    int i = 0;
    for (double e : c.expected) {
      // -1 is the stored mark itself, not a number of days to add to the flight date.
      const double expected = e == -1 ? -1.0 : Day(2023, 6, 15) + e;
      EXPECT_NEAR(t.Fix(i).time, expected, kSecond / 100) << c.name << " fix " << i;
      ++i;
    }
  }
}

TEST(IgcExtensions, IRecordSlotsAndConversions) {
  IgcText t;
  // FXA 36-38, ENL 39-40, GSP 41-44 (tenths of km/h), VAT 45-48, TRT 49-51,
  // HDT 52-54, TAS 55-57, OAT 58-60 (not read).
  t.Read(Lines({"HFFXA035", "I083638FXA3940ENL4144GSP4548VAT4951TRT5254HDT5557TAS5860OAT",
                "B1015304630500N01403250EA0152001587012550856-0120901801100231"}));
  EXPECT_EQ(t.info.iRecordCodes, L"FXA, ENL, GSP, VAT, TRT, HDT, TAS, OAT");
  EXPECT_EQ(t.flight.GetExtensionCount(), 8);
  const auto& fxa = t.flight.GetExtension(CIgcFlight::kFxa);
  EXPECT_TRUE(fxa.present);
  EXPECT_EQ(fxa.start, 35);
  EXPECT_EQ(fxa.width, 3);
  EXPECT_EQ(t.flight.GetExtension(CIgcFlight::kEnl).width, 2);
  const CIgcFix& f = t.Fix(0);
  // The record's own 012 wins over the 35 of the header.
  EXPECT_EQ(f.fxa, 12);
  EXPECT_EQ(f.enl, 55);
  // The decimals follow the width: the four digits 0856 are 85.6 km/h, about 23.8 m/s, while the
  // three digits 110 of TAS are whole km/h.
  EXPECT_NEAR(f.groundSpeed, 85.6 / 3.6, 1e-4);
  EXPECT_NEAR(f.vario, -1.2, 1e-6);
  EXPECT_NEAR(f.track, 90 * geo::kDegToRad, 1e-6);
  EXPECT_NEAR(f.heading, 180 * geo::kDegToRad, 1e-6);
  EXPECT_NEAR(f.airspeed, 110 / 3.6, 1e-4);
  EXPECT_EQ(t.flight.GetMalformedCount(), 0);
}

TEST(IgcExtensions, FixAccuracyFromHeaderAndShortRecords) {
  IgcText t;
  // The first fix record is 35 characters long and ends before column 36, where the declared field
  // starts. That makes it the one malformed record of the two.
  t.Read(Lines({"HFFXA035", "I013638ENL", "B1015304630500N01403250EA0152001587", "B1015314630500N01403250EA0152001587120"}));
  EXPECT_EQ(t.Fix(0).fxa, 35) << "no FXA extension: the header's";
  EXPECT_EQ(t.Fix(0).enl, -16384) << "the field lies beyond the record";
  EXPECT_EQ(t.Fix(1).enl, 120);
  EXPECT_EQ(t.flight.GetMalformedCount(), 1);
}

TEST(IgcExtensions, OneCharacterEngineFlag) {
  IgcText t;
  // A field one character wide holds a letter: Y gives 999 and N gives 0. When it is missing the
  // result is 0 as well, unlike the -16384 of the wider field above.
  t.Read(Lines({"I013636ENL", "B1015304630500N01403250EA0152001587Y", "B1015314630500N01403250EA0152001587N",
                "B1015324630500N01403250EA0152001587"}));
  EXPECT_EQ(t.Fix(0).enl, 999);
  EXPECT_EQ(t.Fix(1).enl, 0);
  EXPECT_EQ(t.Fix(2).enl, 0);
}

TEST(IgcExtensions, CodeListsAndShortDeclarations) {
  IgcText t;
  t.Read(Lines({"J020810WDI1115WVE", "I033638FXA3940ENL"}));
  EXPECT_EQ(t.info.jRecordCodes, L"WDI, WVE");
  // Three declared, two present: the two are read, the record counts as malformed.
  EXPECT_EQ(t.info.iRecordCodes, L"FXA, ENL");
  EXPECT_EQ(t.flight.GetMalformedCount(), 1);
}

TEST(IgcEvents, EventMarksOnlyTheNextFix) {
  IgcText t;
  t.Read(Lines({"B1015304630500N01403250EA0152001587", "E101531PEV", "B1015314630500N01403250EA0152001587",
                "B1015324630500N01403250EA0152001587"}));
  EXPECT_FALSE(t.Fix(0).flags & kIgcFixAfterEvent);
  // The mark is used up by the first fix after the E record, so fix 2 goes without it.
  EXPECT_TRUE(t.Fix(1).flags & kIgcFixAfterEvent);
  EXPECT_FALSE(t.Fix(2).flags & kIgcFixAfterEvent);
}

TEST(IgcRead, RecorderAndOtherRecords) {
  IgcText t;
  // The escape \x02 ends at the g, which is no hex digit; a word starting with a to f would be
  // drawn into it. The blank line and the K, L and G records pass uncounted.
  t.Read(Lines({"AXQW12345", "  ", "\x01\x02garbage", "K101530090", "LXXXanything", "G0e84a84cab101a9f",
                "B1015304630500N01403250EA0152001587"}));
  EXPECT_EQ(t.info.manufacturer, L"Skarvel");
  EXPECT_EQ(t.info.recorderSerial, L"12345");
  EXPECT_EQ(t.Count(), 1);
  EXPECT_EQ(t.flight.GetMalformedCount(), 1) << "only the line that is no record";
}

TEST(IgcRead, ReadingAgainStartsFromNothing) {
  IgcText t;
  t.Read(Lines({"HFPLTPILOT:First", "I013638FXA", "E101531PEV", "B1015304630500N01403250EA0152001587"}));
  // The same flight reads a second text without pilot, extension or event, so anything left from
  // the first shows below.
  t.Read(Lines({"HFGTYGLIDERTYPE:Other", "B1015304630500N01403250EA0152001587"}));
  EXPECT_EQ(t.info.pilot, L"");
  EXPECT_EQ(t.info.gliderType, L"Other");
  EXPECT_EQ(t.flight.GetExtensionCount(), 0);
  EXPECT_FALSE(t.flight.GetExtension(CIgcFlight::kFxa).present);
  ASSERT_EQ(t.Count(), 1);
  EXPECT_FALSE(t.Fix(0).flags & kIgcFixAfterEvent);
}

TEST(IgcRead, TruncatedFileReadsWhatItHas) {
  const std::string whole = Lines({"HFDTE150623", "B1015304630500N01403250EA0152001587",
                                   "B1015314630500N01403250EA0152001587", "B1015324630500N01403250EA0152001587"});
  struct Case {
    // Twelve characters off the end still leave the last record its position, so the fix is made.
    // Twenty cut into its longitude and the fix is dropped.
    size_t cut;
    int fixes;
  } cases[] = {{whole.size() - 2, 3}, {whole.size() - 12, 3}, {whole.size() - 20, 2}, {13, 0}};
  for (const Case& c : cases) {
    IgcText t;
    t.Read(whole.substr(0, c.cut));
    EXPECT_EQ(t.Count(), c.fixes) << c.cut;
  }
  // Zero bytes after the end (a card written to without its last sectors).
  IgcText t;
  // The cut falls inside the last record's pressure altitude. The zero bytes must neither pass for
  // digits nor make a fourth fix.
  t.Read(whole.substr(0, whole.size() - 10) + std::string(512, '\0'));
  EXPECT_EQ(t.Count(), 3);
  EXPECT_EQ(t.Fix(2).gnssAltitude, -16384);
}

TEST(IgcFlightBase, KnowsOnlyFixesAndDate) {
  CFlightInfo info;
  CFlightBase flight(&info, nullptr);
  CUnitConverter units;
  flight.HandleRecord(L"HFDTE150623", units);
  flight.HandleRecord(L"I013638FXA", units);
  flight.HandleRecord(L"E101531PEV", units);
  flight.HandleRecord(L"B1015304630500N01403250EA0152001587012", units);
  ASSERT_EQ(flight.GetFixCount(), 1);
  auto* fix = flight.GetFix(0);
  ASSERT_NE(fix, nullptr);
  EXPECT_EQ(fix->flags, 0);
  EXPECT_EQ(fix->fxa, -16384);
  EXPECT_NEAR(fix->time, Day(2023, 6, 15) + At(10, 15, 30), 1e-9);
  EXPECT_STREQ(flight.GetClassName(), L"CFlightBase");
}

TEST(IgcFlightBase, BoundingBoxOfValidFixes) {
  IgcText t;
  EXPECT_EQ(t.flight.GetBoundingBox(true).maxLatitude, 0);
  t.Read(Lines({"B1015304600000N01400000EA0152001587", "B1015314700000N01500000EV0152001587",
                "B1015324630000N01300000EA0152001587"}));
  const IgcBoundingBox box = t.flight.GetBoundingBox(false);
  // The edges come from different fixes: the first gives south and east, the third north and west.
  EXPECT_NEAR(box.minLatitude, 46 * geo::kDegToRad, 1e-12);
  EXPECT_NEAR(box.maxLatitude, 46.5 * geo::kDegToRad, 1e-12) << "the invalid fix at 47 N is left out";
  EXPECT_NEAR(box.minLongitude, 13 * geo::kDegToRad, 1e-12);
  EXPECT_NEAR(box.maxLongitude, 14 * geo::kDegToRad, 1e-12);
}

TEST(IgcRead, HeaderTextInUtf8OrTheEightBitCodePage) {
  // C3 B6 is valid UTF-8 for the letter; F6 followed by r is not, so that text is read by the code
  // page. Both must give the same character.
  for (const char* record : {"HFPLTPILOT:J\xC3\xB6rg", "HFPLTPILOT:J\xF6rg"}) {
    IgcText t;
    t.Read(Lines({record}));
    EXPECT_EQ(t.info.pilot, L"J\u00f6rg") << record;
  }
}
