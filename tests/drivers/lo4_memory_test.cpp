// The LO4 flight memory and waypoint memory, built record by record in the
// test and read back through the library's list, IGC and CUP writers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "drivers/ostrel4/flights/Lo4FlightMemory.h"
#include "drivers/ostrel4/waypoints/Lo4WaypointImage.h"

namespace lo4 {
namespace {

// A flight memory and a pen that writes records into it.
struct Memory {
  // Zero-filled, so each record starts as kind 0, which the list takes as free.
  std::vector<uint8_t> bytes = std::vector<uint8_t>(kFlightMemorySize, 0);
  // Records are 16 bytes. The index is not wrapped: a flight across the ring's end continues at
  // index 0 in the test itself.
  uint8_t* R(int i) { return bytes.data() + 16 * i; }
  // Low byte first whatever the host's own order; memcpy takes the float's bits unchanged.
  static void FloatLe(uint8_t* p, float v) {
    uint32_t b;
    std::memcpy(&b, &v, 4);
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(b >> (8 * i));
  }
  // kind, degrees north and east, feet, seconds of the day.
  void Put(int i, int kind, float lat = 0, float lon = 0, int feet = 0, uint32_t time = 0) {
    // Longitude sits before latitude in the record, the reverse of the parameters. Feet and time
    // go high byte first, unlike the floats; byte 15 is left alone.
    uint8_t* r = R(i);
    r[0] = uint8_t(kind);
    FloatLe(r + 1, lon);
    FloatLe(r + 5, lat);
    r[9] = uint8_t(feet >> 8), r[10] = uint8_t(feet);
    for (int b = 0; b < 4; ++b) r[11 + b] = uint8_t(time >> (24 - 8 * b));
  }
  // Eight characters, dd.mm.yy, without a terminator; a shorter text would be read past its end.
  void Date(int i, const char* text) {
    R(i)[0] = 50;
    std::memcpy(R(i) + 1, text, 8);
  }
  // One declared point takes three records in a row, of kinds 16, 17 and 18 for k = 0 and 19, 20
  // and 21 for k = 1. The name is split: its first letter ends the first record, up to seven more
  // begin the second.
  void Declared(int i, int k, const char* name, float lat, float lon) {
    R(i)[0] = uint8_t(16 + 3 * k);
    R(i)[15] = uint8_t(name[0]);
    uint8_t* r = R(i + 1);
    r[0] = uint8_t(17 + 3 * k);
    // strncpy fills a short name with zeros and cuts a long one without a terminator, so HOCHSTEIN
    // is stored as HOCHSTEI.
    std::strncpy(reinterpret_cast<char*>(r + 1), name + 1, 7);
    FloatLe(r + 8, lat);
    FloatLe(r + 12, lon);
    R(i + 2)[0] = uint8_t(18 + 3 * k);
  }
  // A fresh counter for each call, so the numbering of a day's flights begins at 1 again.
  std::vector<std::string> List() {
    CLo4NameCounter names;
    return BuildFlightList(bytes.data(), names);
  }
};

// Seconds of the day, with no range check: T(25, 0, 0) gives 90000, which a test below uses on
// purpose.
constexpr uint32_t T(int h, int m, int s) { return uint32_t(h * 3600 + m * 60 + s); }

TEST(Lo4FlightList, FlightsOfADayCountedAndTheWalkBeginsAfterTheFreePart) {
  Memory m;
  // Index 0 free; an overwritten flight's fixes before the free part; three flights after it.
  m.Put(1, 1, 0, 0, 0, T(9, 0, 0));
  m.Date(2, "15.11.24");
  m.Put(3, 3 | 0x80, 0, 0, 0, T(9, 0, 1));
  m.Put(4, 3, 0, 0, 0, T(10, 30, 5));
  m.Put(5, 2, 0, 0, 0, T(10, 30, 5));
  m.Put(6, 1, 0, 0, 0, T(14, 0, 0));
  m.Date(7, "15.11.24");
  m.Put(8, 2);  // no fixes: the landing time stays the one before
  // A take-off time of 0 is listed as dashes. The new date also sets the flight number back to 1,
  // and without a landing record the last fix gives the landing time.
  m.Put(9, 1, 0, 0, 0, 0);
  m.Date(10, "16.11.24");
  m.Put(11, 3, 0, 0, 0, T(8, 5, 9));
  const std::vector<std::string> expected = {"flid,file,date,tkf,lnd", "1,4BFfLO41.IGC,15.11.24, 9:00:00,10:30:05",
                                             "6,4BFfLO42.IGC,15.11.24,14:00:00,10:30:05",
                                             "9,4BGfLO41.IGC,16.11.24,--:--:--, 8:05:09"};
  // The name opens with the year's last digit, then month and day as one character each: 15.11.24
  // gives 4, B for 11 and F for 15.
  EXPECT_EQ(m.List(), expected);
}

TEST(Lo4FlightList, ARingWithoutFreeRecordsOrWithoutTakeOffs) {
  Memory full;
  for (int i = 0; i < kFlightRecords; ++i) full.Put(i, 3, 0, 0, 0, T(11, 0, 0) + uint32_t(i));
  full.Put(100, 1, 0, 0, 0, T(12, 0, 0));
  full.Date(101, "01.01.25");
  // The walk starts at the take-off at 100 and runs once around the ring.
  const std::vector<std::string> rows = full.List();
  ASSERT_EQ(rows.size(), 2u);
  // The last record of the walk is index 99, just before the take-off, and its time is 11:00:00
  // plus 99 seconds.
  EXPECT_EQ(rows[1], "100,511fLO41.IGC,01.01.25,12:00:00,11:01:39");
  Memory wrapped;  // the take-off record was overwritten: its first fix stands in
  for (int i = 0; i < kFlightRecords; ++i) wrapped.Put(i, 3, 0, 0, 0, T(7, 0, 0) + uint32_t(i));
  // The fixes are a second apart and the ring has 6144 records, so the last one is 6143 seconds
  // after 7:00:00, at 8:42:23.
  EXPECT_EQ(wrapped.List()[1], "0,000fLO41.IGC,--.--.--, 7:00:00, 8:42:23");
  Memory empty;
  EXPECT_EQ(empty.List(), std::vector<std::string>{"flid,file,date,tkf,lnd"});
}

TEST(Lo4FlightList, TheCounterWrapsAfterTheThirtyFifthFlightOfADay) {
  CLo4NameCounter names;
  std::string last;
  // The 36th flight of one date gets 0 as its number.
  for (int i = 0; i < 36; ++i) last = names.Next("15.11.24");
  EXPECT_EQ(last, "4BFfLO40.IGC");
  EXPECT_EQ(names.Next("xx.yy.zz"), "000fLO41.IGC") << "a date that is no number counts as 0";
}

TEST(Lo4Igc, HeaderDeclarationFixesAndEvents) {
  Memory m;
  // Bit 0x80 on top of the kind marks a valid fix: it becomes A in the B record, and its absence
  // V.
  m.Put(10, 1 | 0x80, 46.5f, -7.25f, 1000, T(10, 5, 7));
  m.Date(11, "15.11.24");
  m.Declared(12, 0, "LIENZ", 46.75f, 12.75f);
  m.Declared(15, 1, "ZERO", 0, 0);  // no position: left out
  m.Declared(18, 2, "HOCHSTEIN", -0.5f, 0.125f);
  m.Declared(21, 3, "FIELD", 46.125f, -7.25f);
  // Feet become whole metres with the fraction dropped: 2 ft is 0.6 m and gives 0, 1000 ft is
  // 304.8 m and gives 304.
  m.Put(24, 3 | 0x80, -0.25f, 179.5f, 2, T(10, 5, 8));
  m.Put(25, 4, 0, 0, 0, T(10, 6, 0));
  // The largest altitude two bytes hold, 65535 ft, gives 19975 m, and an hour of 25 is written as
  // it stands.
  m.Put(26, 49, 1, 2, 65535, T(25, 0, 0));
  // The landing record ends the flight without a B record of its own, so the fix at 28 must not
  // show up.
  m.Put(27, 2, 46.5f, -7.25f, 1000, T(10, 7, 0));
  m.Put(28, 3, 1, 1, 1, T(11, 0, 0));  // the next flight's
  const std::vector<std::string> expected = {
      "AFILLO4", "HFDTE151124", "HFDTM255GPSDATUM:UNKNOWN", "HFGPSGPS:LO4 to IGC Converter Ventora.DLL",
      "C151124000000151124000100", "C4630000N00715000WTAKEOFF", "C4645000N01245000ELIENZ",
      "C0030000S00007500EHOCHSTEI", "C4607500N00715000WFIELD", "C4630000N00715000WLANDING",
      "B1005074630000N00715000WA0030400304", "B1005080015000S17930000EA0000000000", "E100600TP0",
      "B2500000100000N00200000EV1997519975"};
  EXPECT_EQ(ConvertFlight(m.bytes.data(), 10), expected);
}

TEST(Lo4Igc, EngineNoiseAddsItsFieldAndFewPointsNoCRecords) {
  Memory m;
  // The flight starts in the ring's last record and goes on at index 0. It has no date record,
  // which leaves HFDTE bare.
  m.Put(kFlightRecords - 1, 1, 1, 1, 0, T(9, 0, 0));  // across the end of the ring
  m.Declared(0, 0, "ONE", 1, 1);
  m.Put(3, 48, 1, 1, 0, T(9, 0, 1));
  m.Put(4, 3, 1, 1, 0, T(9, 0, 2));
  m.Put(5, 2, 1, 1, 0, T(9, 0, 3));
  const std::vector<std::string> lines = ConvertFlight(m.bytes.data(), kFlightRecords - 1);
  const std::vector<std::string> expected = {
      "AFILLO4", "HFDTE", "HFDTM255GPSDATUM:UNKNOWN", "HFGPSGPS:LO4 to IGC Converter Ventora.DLL", "I013638ENL",
      "B0900000100000N00100000EV0000000000000", "B0900010100000N00100000EV0000000000999",
      "B0900020100000N00100000EV0000000000000"};
  EXPECT_EQ(lines, expected);
}

// Any flid of any memory: both walks stay inside the ring.
TEST(Lo4Igc, EveryRecordOfAFullRingIsVisitedOnce) {
  Memory m;
  for (int i = 0; i < kFlightRecords; ++i) m.Put(i, 3, 0, 0, 0, uint32_t(i));
  // No record of the ring is the flight's start: it was overwritten, and
  // the flight says so in its one L record.
  const std::vector<std::string> lines = ConvertFlight(m.bytes.data(), 77);
  // Four header lines and the L record make the 5; then each record of the ring gives one B line.
  EXPECT_EQ(lines.size(), 5u + kFlightRecords);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.rfind("LFILFLIGHT CUT OFF", 0) == 0; }),
            1);
}

// CUP text of its lines, each closed by CR LF.
std::wstring Cup(const std::vector<std::wstring>& rows) {
  std::wstring text;
  for (const std::wstring& row : rows) text += row + L"\r\n";
  return text;
}

TEST(Lo4Waypoints, RecordsOfTheCupLines) {
  // Each line bends a value: a name is cut to eight capitals, 500m becomes 1640ft, direction 95
  // comes back as 90, styles 4 and 6 as 2 and 1, -20m as 0ft, and a frequency of 0 as none.
  const std::vector<uint8_t> image = BuildWaypointImage(Cup({
      L"name,lat,lon,elev,style,rwdir,freq",
      L"AIRFIELDS1,4630.000N,00715.000E,500m,5,95,123.450",
      L"b,4630.000N,00715.000E,1500ft,4,,0",
      L"c,4630.000N,00715.000E,0,6,,",
      L"d,4630.000N,00715.000E,-20m,3,,",
  }));
  const std::wstring text = WaypointImageText(image.data());
  EXPECT_EQ(text,
            L"name,lat,lon,elev,style,rwdir,freq\r\n"
            L"AIRFIELD,4630.000N,00715.000E,1640ft,5,90,123.450\r\n"
            L"B       ,4630.000N,00715.000E,1500ft,2,0,\r\n"
            L"C       ,4630.000N,00715.000E,0ft,1,0,\r\n"
            L"D       ,4630.000N,00715.000E,0ft,3,0,\r\n"
            L"-------Related Tasks------\r\n");
  EXPECT_EQ(image[27], 'C');
  EXPECT_EQ(image[28], 'I');
  EXPECT_EQ(image[31 + 27], 'G');
}

TEST(Lo4Waypoints, SixHundredWaypointsHundredTasksTenPoints) {
  std::vector<std::wstring> lines = {L"name,lat,lon"};
  // W0 to W600 is one waypoint more than the memory holds; likewise 101 tasks of twelve points
  // exceed 100 tasks of ten.
  for (int i = 0; i < 601; ++i) lines.push_back(L"W" + std::to_wstring(i) + L",4600.000N,00700.000E");
  lines.push_back(L"--Related Tasks--");
  std::wstring twelve = L"\"T\",\"???\"";
  for (int i = 0; i < 12; ++i) twelve += L",W" + std::to_wstring(i);
  twelve += L",\"???\"";
  for (int t = 0; t < 101; ++t) lines.push_back(twelve);
  lines.push_back(L"\"X\",\"???\",W600,Nowhere,\"???\"");
  const std::vector<uint8_t> image = BuildWaypointImage(Cup(lines));
  EXPECT_NE(image[599 * kWaypointRecordSize], 0);
  // The tasks follow the whole waypoint table, so the hundredth begins 99 task records after it.
  const uint8_t* lastTask = image.data() + kWaypointTableSize + 99 * kTaskRecordSize;
  EXPECT_EQ(lastTask[0], 1);
  EXPECT_EQ(lastTask[2 + 9], 2);
  // Point indexes are two bytes each from byte 12, high byte first; the tenth is at 12 + 18 and
  // holds 0 and 9.
  EXPECT_EQ(lastTask[12 + 18], 0);
  EXPECT_EQ(lastTask[12 + 19], 9) << "the tenth point is W9";
  const std::wstring text = WaypointImageText(image.data());
  EXPECT_EQ(text.find(L"W600"), std::wstring::npos) << "the 601st waypoint is ignored";
  EXPECT_NE(text.find(L"W599    ,"), std::wstring::npos);
}

TEST(Lo4Waypoints, BadLinesTakeNoRecordAndUnknownPointsNoTask) {
  // BAD has a latitude over 90 degrees and takes no record, so NEXT directly follows GOOD. The
  // task naming only BAD vanishes; the other loses that point and keeps its order.
  const std::vector<uint8_t> image = BuildWaypointImage(Cup({
      L"name,lat,lon",
      L"GOOD,4600.000N,00700.000E",
      L"BAD,9100.000N,00700.000E",
      L"NEXT,4500.000N,00700.000E",
      L"-Related Tasks-",
      L"\"\",\"???\",BAD,\"???\"",
      L"\"\",\"???\",NEXT,BAD,GOOD,\"???\"",
  }));
  EXPECT_EQ(WaypointImageText(image.data()),
            L"name,lat,lon,elev,style,rwdir,freq\r\n"
            L"GOOD    ,4600.000N,00700.000E,0ft,1,0,\r\n"
            L"NEXT    ,4500.000N,00700.000E,0ft,1,0,\r\n"
            L"-------Related Tasks------\r\n"
            L",\"???\",\"NEXT    \",\"GOOD    \",\"???\"\r\n");
  EXPECT_EQ(BuildWaypointImage(L""), FreshWaypointImage()) << "no lines clear the logger";
}

TEST(Lo4Waypoints, ATaskNamingAWaypointBeyondTheMemorySkipsIt) {
  std::vector<uint8_t> image = FreshWaypointImage();
  image[0] = 1;
  uint8_t* task = image.data() + kWaypointTableSize;
  task[0] = 1;
  // Two points are marked as used, yet only one name comes out: index 700 lies past the last
  // waypoint, 599.
  task[2] = task[3] = 2;
  task[12] = 700 >> 8, task[13] = 700 & 0xFF;  // point 0: index 700
  EXPECT_NE(WaypointImageText(image.data()).find(L",\"???\",\"        \",\"???\""), std::wstring::npos);
}

}  // namespace
}  // namespace lo4
