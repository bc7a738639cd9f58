// The barograph's printed listing read into the EW flight record, against
// values worked out by hand from the listing lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/text/DayNumber.h"
#include "drivers/brixa/listing/BrixaListing.h"

namespace mvtest {
namespace {

// Feeds printed barograph lines one at a time to CBrixaListing, which fills a CEwFlightRecord and
// the serial number and answers each line with the step to take next. Finish closes the listing,
// and the results are looked at after that. For the data lines, Parse runs this sequence and
// Describe turns the resulting items into short strings that the case table can spell out. Header
// lines are compared field by field instead.
const double kEwListingDay = MakeDate(2010, 10, 28);

// "F" fix or "T" text, the time as day offset and hh:mm:ss, the values.
std::string Describe(const CEwItem& item) {
  // An item without a time keeps the "-", as comment and datum texts do.
  char time[24] = "-";
  if (item.time != kEwNone) {
    // Rounding to a whole second comes before the split, since a fraction of a day is seldom exact
    // in a double and cutting it could show the second before. Ten seconds past the next midnight
    // is 86410, printed as 1+00:00:10.
    const double seconds = std::round((item.time - kEwListingDay) * 86400.0);
    const long s = static_cast<long>(seconds);
    snprintf(time, sizeof time, "%ld+%02ld:%02ld:%02ld", s / 86400, s % 86400 / 3600, s % 3600 / 60, s % 60);
  }
  if (!item.isFix) return std::string("T") + time + " " + std::string(item.text.begin(), item.text.end());
  char text[160];
  const double rad = 180.0 / 3.14159265358979323846;
  // A missing altitude prints as "-", so it cannot be mistaken for a real 0.
  const auto metres = [](double v) { return v == kEwNone ? std::string("-") : std::to_string(std::lround(v)); };
  std::string position = "none";
  if (item.latitude != kEwNone) {
    char p[64];
    snprintf(p, sizeof p, "%.5f,%.5f", item.latitude * rad, item.longitude * rad);
    position = p;
  }
  // The "v" and "valid" marks come from the flags, not from the values: G2075 without "v" is an
  // altitude that is present but carried over from an earlier fix.
  snprintf(text, sizeof text, "F%s P%s G%s%s %s%s", time, metres(item.pressureAltitude).c_str(),
           metres(item.gpsAltitude).c_str(), item.gpsAltitudeValid ? "v" : "", position.c_str(),
           item.positionValid ? " valid" : "");
  return text;
}

std::vector<std::string> Parse(const std::vector<std::wstring>& lines, CEwFlightRecord& record,
                               std::wstring& serial, CBrixaListing::Step& last) {
  // The day supplies the date that the clock times on the lines lack. The 4 is the sample interval
  // in seconds, by which further samples on one line are spaced.
  CBrixaListing listing(record, serial, kEwListingDay, 4);
  // After the loop last holds the answer to the final line; with no lines it keeps the caller's
  // value.
  for (const auto& line : lines) last = listing.Handle(line);
  listing.Finish();
  std::vector<std::string> out;
  for (const CEwItem& item : record.items) out.push_back(Describe(item));
  return out;
}

TEST(EwListing, DataLinesBecomeFixesAndTexts) {
  // Altitudes are in kilometres, so 0.523 is 523 m and a bare 7 is 7000 m. In 1G370 the G stands
  // at the thousands, giving 1370 m. N46d30.12' is 46 + 30.12 / 60 = 46.50200 degrees. The leading
  // control character tells the kinds of line apart, and the space after it also ends the hex
  // escape, which would otherwise swallow the digits of the hour. A clock time earlier than the
  // one before it moves the day on by one.
  struct Case {
    const char* name;
    std::vector<std::wstring> lines;
    std::vector<std::string> items;
  } cases[] = {
      {"two samples on a line, the first with its GPS altitude",
       {L"\x01 10:00:00 0.523 1G370 N46d30.12' E007d15.25' 0.530 S46d30.20' W007d15.30'"},
       {"F0+10:00:00 P523 G1370v 46.50200,7.25417 valid", "F0+10:00:04 P530 G- -46.50333,-7.25500 valid"}},
      {"three altitudes without coordinates, one interval apart",
       {L"\x01 10:00:00 0.100 0.200 -0.050"},
       {"F0+10:00:00 P100 G- none", "F0+10:00:04 P200 G- none", "F0+10:00:08 P-50 G- none"}},
      {"a fix without coordinates keeps the last position, not valid",
       {L"\x01 10:00:00 0.523 2G075 N46d30.12' E007d15.25'", L"\x01 10:00:04 0.600"},
       {"F0+10:00:00 P523 G2075v 46.50200,7.25417 valid", "F0+10:00:04 P600 G2075 46.50200,7.25417"}},
      {"GPS disconnect forgets the position",
       {L"\x01 10:00:00 0.523 N46d30.12' E007d15.25'", L"\x03 10:00:02 GPS disconnect, altitude 0.524",
        L"\x01 10:00:04 0.600"},
       {"F0+10:00:00 P523 G- 46.50200,7.25417 valid", "T0+10:00:02 E100002GDC", "F0+10:00:02 P524 G- none",
        "F0+10:00:04 P600 G- none"}},
      {"events with and without \", altitude\"",
       {L"\x03 10:00:00 Tag number 12, altitude 0.400 N46d30.12' E007d15.25'", L"\x03 10:00:10 Photo 0.410",
        L"\x03 10:00:20 Fast sampling, altitude 0.420", L"\x03 10:00:30 Contact open, altitude 0.430"},
       {"T0+10:00:00 E100000PEV", "F0+10:00:00 P400 G- 46.50200,7.25417 valid", "T0+10:00:10 E100010PHO",
        "F0+10:00:10 P410 G- 46.50200,7.25417",
        "F0+10:00:20 P420 G- 46.50200,7.25417", "T0+10:00:30 E100030EDN", "F0+10:00:30 P430 G- 46.50200,7.25417"}},
      {"midnight between two lines",
       {L"\x01 23:59:50 0.100", L"\x01 00:00:10 0.200"},
       {"F0+23:59:50 P100 G- none", "F1+00:00:10 P200 G- none"}},
      {"fields no sample takes are comments",
       {L"\x01 10:00:00 0.523 xyz N46d30.12' abc E007d15.25' hello"},
       {"T- L   xyz", "T- L   abc", "F0+10:00:00 P523 G- 46.50200,7.25417 valid", "T- L   hello"}},
      {"a line cut in its coordinates", {L"\x01 10:00:00 0.523 1G370 N46d30"},
       {"F0+10:00:00 P523 G- none", "T- L   1G370", "T- L   N46d30"}},
      {"a number between altitude and latitude is the next sample", {L"\x01 10:00:00 0.5 7 N46d30.12' E007d15.25'"},
       {"F0+10:00:00 P500 G- none", "F0+10:00:04 P7000 G- 46.50200,7.25417 valid"}},
      {"datum lines: the first names the record's datum", {L"\x02 10:00:00 Datum WGS84", L"\x02 10:00:04 Datum Potsdam"},
       {"T- LEWAB100000CGD100", "T- LEWAMWGS84", "T- E100004CGD999", "T- LEWAMPotsdam"}},
      {"header and event lines without samples", {L"User number 3", L"OO no: 1"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh record and listing for every case, because the last position and the last time carry
    // over from line to line within a listing.
    CEwFlightRecord record;
    std::wstring serial;
    CBrixaListing::Step last = CBrixaListing::kGoOn;
    EXPECT_EQ(Parse(c.lines, record, serial, last), c.items);
  }
}

TEST(EwListing, HeaderLinesFillTheRecord) {
  CEwFlightRecord r;
  std::wstring serial;
  CBrixaListing listing(r, serial, kEwListingDay, 4);
  // Pairs each line with the answer it must give. The line announcing the security code asks for a
  // long wait, and the OO line with its blank to fill in ends the listing; the others simply go
  // on.
  const std::pair<std::wstring, CBrixaListing::Step> lines[] = {
      {L"EW Barograph - serial number 20513B0417 rev 2", CBrixaListing::kGoOn},
      {L"Printed at 29-10-10 07:39:55", CBrixaListing::kGoOn},
      {L"Pilot's name:   Jane Roe  ", CBrixaListing::kGoOn},
      {L"Aircraft ident: D-1234 type: LS 4", CBrixaListing::kGoOn},
      {L"Started at 28-10-10 02:14:58", CBrixaListing::kGoOn},
      {L"Ended at 28-10-10 06:39:55", CBrixaListing::kGoOn},
      {L"Contact input started CLOSED", CBrixaListing::kGoOn},
      {L"User number 17", CBrixaListing::kGoOn},
      {L"Sample interval 4", CBrixaListing::kGoOn},
      {L"Trace stopped by error 2", CBrixaListing::kGoOn},
      {L"NOTE: Barograph date or time has been changed", CBrixaListing::kGoOn},
      {L"Trace incident flags 1f", CBrixaListing::kGoOn},
      {L"\x02 02:14:58 UTC 01:14:50 28-10-10", CBrixaListing::kGoOn},
      {L"\x02 03:14:58 UTC 02:14:48", CBrixaListing::kGoOn},
      {L"Calculating security code...", CBrixaListing::kWaitLong},
      {L"Security: 5A3C9E01 B7", CBrixaListing::kGoOn},
      {L"OO no: ____", CBrixaListing::kDone},
  };
  // The lines go through one listing in printed order. The second UTC line has no date of its own,
  // unlike the first.
  for (const auto& [line, step] : lines) EXPECT_EQ(listing.Handle(line), step) << std::string(line.begin(), line.end());
  listing.Finish();
  EXPECT_EQ(serial, L"20513B0417");
  // The blanks around the name are cut, the one inside it stays.
  EXPECT_EQ(r.pilot, L"Jane Roe");
  // Identification and type share one line, so the text has to be split at "type:".
  EXPECT_EQ(r.gliderId, L"D-1234");
  EXPECT_EQ(r.gliderType, L"LS 4");
  // Dates are printed day, month, two-digit year: 29-10-10 is 29 October 2010.
  EXPECT_DOUBLE_EQ(r.uploadTime, MakeDate(2010, 10, 29) + (7 * 3600 + 39 * 60 + 55) / 86400.0);
  EXPECT_DOUBLE_EQ(r.flightStart, kEwListingDay + (2 * 3600 + 14 * 60 + 58) / 86400.0);
  EXPECT_DOUBLE_EQ(r.flightEnd, kEwListingDay + (6 * 3600 + 39 * 60 + 55) / 86400.0);
  EXPECT_FALSE(r.contactOpen);
  EXPECT_EQ(r.userNumber, 17);
  EXPECT_EQ(r.sampleInterval, 4);
  EXPECT_EQ(r.errorCode, 2);
  EXPECT_TRUE(r.clockChanged);
  // The flags are printed in hexadecimal, so "1f" is 31 and not a number cut short at the letter.
  EXPECT_EQ(r.incidentFlags, 0x1F);
  // Only the first group after the colon is kept; the B7 behind it is left out.
  EXPECT_EQ(r.securityText, L"5A3C9E01");
  // UTC minus recorder: -3608 s and -3610 s; the offset is their mean.
  EXPECT_NEAR(r.utcOffset * 86400.0, -3609.0, 1e-6);
  // The UTC lines start with the same control character as datum lines, but they feed the offset
  // and leave no item.
  EXPECT_TRUE(r.items.empty());
}

// None of the three lines holds a sample, although two carry the mark of a data line; a lone mark,
// or one followed by blanks and a carriage return, must not produce a fix. The interval is 0 here
// as well.
TEST(EwListing, AnEmptyListingLeavesAnEmptyRecord) {
  CEwFlightRecord r;
  std::wstring serial;
  CBrixaListing listing(r, serial, kEwListingDay, 0);
  EXPECT_EQ(listing.Handle(L""), CBrixaListing::kGoOn);
  EXPECT_EQ(listing.Handle(L"\x01"), CBrixaListing::kGoOn);
  EXPECT_EQ(listing.Handle(L"\x01   \r"), CBrixaListing::kGoOn);
  listing.Finish();
  EXPECT_TRUE(r.items.empty());
  // Without a single UTC sample Finish has nothing to average, and the offset stays 0.
  EXPECT_EQ(r.utcOffset, 0.0);
}

}  // namespace
}  // namespace mvtest
