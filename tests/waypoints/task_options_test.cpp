/*
 * Checks that a task's options survive each form they are stored in: comma-separated text, short
 * declaration lines, a binary state record and XML. Most tests build a record, write it out, read
 * it back and compare with IsEqual, while the table tests feed hand-written text to Parse and look
 * at one field. Times of day are fractions of a day, durations are seconds, and heights and speeds
 * are metres and metres per second, so text items in other units are converted on the way in. The
 * helpers hold no shared state; each test makes its own record and unit converter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "core/geo/UnitConverter.h"
#include "core/io/StateArchive.h"
#include "core/lists/StrList.h"
#include "core/xml/XmlDocWriter.h"
#include "tests/waypoints/support/state_file.h"
#include "waypoints/task/TaskOptions.h"

namespace {

// Value a double field holds when its rule is not given. The integer belowTime uses the same
// number, as the BelTime=soon case shows.
constexpr double kTaskOptionsUnset = -16384.0;

// Dividing by 86400.0 keeps the result a fraction of a day: 12:00:00 gives 0.5 and 01:00:00 gives
// 3600 / 86400. Integer division would give 0 for times before midnight.
double TaskOptionsClock(int h, int m, int s) { return (h * 3600 + m * 60 + s) / 86400.0; }

// The null list selects the single-string form. When a list is given the text goes into its lines
// instead and out is left empty.
std::wstring Format(const CTaskOptions& o, CUnitConverter& units, const std::wstring& key = L"OPTIONS") {
  std::wstring out;
  return o.Format(out, nullptr, units, key);
}

// Reads into a fresh record with a default converter, where a bare height is in metres and a bare
// speed in metres per second. A failed Parse marks the test as failed but the record is still
// returned.
CTaskOptions Parsed(const std::wstring& text) {
  CUnitConverter units;
  CTaskOptions o;
  EXPECT_TRUE(o.Parse(true, text, units));
  return o;
}

// Every field away from its cleared value.
CTaskOptions AllSet() {
  CTaskOptions o;
  o.taskTime = 9000;
  o.assignedArea = true;
  o.firstGateTime = TaskOptionsClock(13, 5, 0);
  o.deadline = TaskOptionsClock(18, 30, 0);
  o.gateInterval = 600;
  o.gateCount = 4;
  o.gracePeriod = 45;
  o.pevBefore = 300;
  o.pevValidStart = 600;
  o.pevAfter = 120;
  o.essCone = 4.5;
  // 150 km/h in metres per second, about 41.67; it is whole in km/h but not in other speed units.
  o.maxStartGroundSpeed = 150 / 3.6;
  o.maxStartAltitude = 1500;
  o.belowAltitude = 1200;
  o.belowTime = 180;
  o.finish1000m = true;
  // False is the changed value here, since a cleared record writes Near=true.
  o.nearFinish = false;
  o.startTop = true;
  o.startOnEntry = true;
  o.shortTask = true;
  return o;
}

// Speeds and altitudes travel in whole display units; the rest exactly.
void ExpectSameRules(CTaskOptions back, const CTaskOptions& o, const std::wstring& text) {
  // The tolerances must cover half a display unit: half a knot is about 0.26 m/s and half a foot
  // about 0.15 m.
  EXPECT_NEAR(back.maxStartGroundSpeed, o.maxStartGroundSpeed, 0.3) << text;
  EXPECT_NEAR(back.maxStartAltitude, o.maxStartAltitude, 0.2) << text;
  EXPECT_NEAR(back.belowAltitude, o.belowAltitude, 0.2) << text;
  // back is a copy, so the rounded fields can be overwritten once checked. IsEqual then compares
  // the remaining fields strictly.
  back.maxStartGroundSpeed = o.maxStartGroundSpeed;
  back.maxStartAltitude = o.maxStartAltitude;
  back.belowAltitude = o.belowAltitude;
  EXPECT_TRUE(back.IsEqual(o)) << text;
}

TEST(TaskOptionsText, ClearedRecordWritesOnlyTheFixedItems) {
  CUnitConverter units;
  EXPECT_EQ(Format(CTaskOptions(), units), L"OPTIONS,TaskTime=0s,Near=true,StartOnEntry=false,Short=false");
}

TEST(TaskOptionsText, GateKeepsItsSecondsThroughARoundTrip) {
  CUnitConverter units;
  CTaskOptions o;
  // 12:34:56 is 45296 seconds. The text carries it exactly as NoStart and rounded to the minute as
  // GateTime=12:35. In the same way 330 seconds is written exactly, then cut down to 5 whole
  // minutes, so the reader must not let the coarse item spoil the exact one before it.
  o.firstGateTime = TaskOptionsClock(12, 34, 56);
  o.gateInterval = 330;
  o.gateCount = 3;
  const std::wstring text = Format(o, units);
  EXPECT_NE(text.find(L",NoStart=45296,GateTime=12:35,GateIntSec=330,GateInterval=5,GateCount=3,GracePeriod=30"),
            std::wstring::npos)
      << text;
  EXPECT_NEAR(Parsed(text).firstGateTime, TaskOptionsClock(12, 34, 56), 1e-9);
  EXPECT_TRUE(Parsed(text).IsEqual(o));
}

// A GateTime after NoStart replaces it only when it names a different gate. 45270 is 12:34:30,
// which 12:34 still fits, so the seconds stay; 13:00 is 25 minutes from 45296 and wins. In the
// reverse order NoStart simply overwrites.
TEST(TaskOptionsText, GateTimeAloneOrEditedAfterTheSecondsIsTaken) {
  const struct {
    const wchar_t* text;
    double gate;
  } cases[] = {
      {L"Options,GateTime=12:35", TaskOptionsClock(12, 35, 0)},
      {L"Options,GateTime=1235", TaskOptionsClock(20, 35, 0)},  // a bare number is minutes
      {L"Options,NoStart=45296,GateTime=13:00", TaskOptionsClock(13, 0, 0)},
      {L"Options,GateTime=13:00,NoStart=45296", TaskOptionsClock(12, 34, 56)},
      {L"Options,NoStart=45270,GateTime=12:34", TaskOptionsClock(12, 34, 30)},
      {L"Options,GateTime=---", kTaskOptionsUnset},
      {L"Options,GateTime=", kTaskOptionsUnset},
  };
  for (const auto& c : cases) EXPECT_NEAR(Parsed(c.text).firstGateTime, c.gate, 1e-9) << c.text;
}

TEST(TaskOptionsText, ItemsReadTheirValues) {
  // GateInterval is in minutes and GateIntSec in seconds. After 90 seconds, GateInterval=1 agrees
  // with 90 / 60 cut to whole minutes and changes nothing, while 3 disagrees and gives 180.
  // Unreadable numbers fall back to the cleared value, which is 0 for taskTime but -16384 for
  // belowTime.
  const struct {
    const wchar_t* text;
    int32_t CTaskOptions::*field;
    int32_t value;
  } ints[] = {
      {L"x,GateInterval=5", &CTaskOptions::gateInterval, 300},
      {L"x,GateIntSec=90", &CTaskOptions::gateInterval, 90},
      {L"x,GateIntSec=90,GateInterval=1", &CTaskOptions::gateInterval, 90},
      {L"x,GateIntSec=90,GateInterval=3", &CTaskOptions::gateInterval, 180},
      {L"x,GateInterval=1,GateIntSec=90", &CTaskOptions::gateInterval, 90},
      {L"x,TaskTime=2h", &CTaskOptions::taskTime, 7200},
      {L"x,TaskTime=1:30", &CTaskOptions::taskTime, 5400},
      {L"x,TaskTime=01:45:12", &CTaskOptions::taskTime, 6312},
      {L"x,TaskTime=90min", &CTaskOptions::taskTime, 5400},
      {L"x,TaskTime=3600", &CTaskOptions::taskTime, 3600},
      {L"x,TaskTime=abc", &CTaskOptions::taskTime, 0},
      {L"x,tasktime = 20s", &CTaskOptions::taskTime, 20},
      {L"x,BelTime=600", &CTaskOptions::belowTime, 600},
      {L"x,BelTime=soon", &CTaskOptions::belowTime, -16384},
      {L"x,GateCount=x", &CTaskOptions::gateCount, 0},
      {L"x,GracePeriod=12", &CTaskOptions::gracePeriod, 12},
      {L"x,PevB=1,PevS=2,PevA=3", &CTaskOptions::pevValidStart, 2},
      {L"TaskTime=60s", &CTaskOptions::taskTime, 0},  // the first item is the key
  };
  for (const auto& c : ints) EXPECT_EQ(Parsed(c.text).*c.field, c.value) << c.text;

  // WpDis is stored inverted: true switches assignedArea off, and a word that is not true, such as
  // maybe, switches it on. Tops and StartTop both set startTop.
  const struct {
    const wchar_t* text;
    bool CTaskOptions::*field;
    bool value;
  } flags[] = {
      {L"x,WpDis=false", &CTaskOptions::assignedArea, true},
      {L"x,WpDis=true", &CTaskOptions::assignedArea, false},
      {L"x,WpDis=maybe", &CTaskOptions::assignedArea, true},
      {L"x,Near=false", &CTaskOptions::nearFinish, false},
      {L"x,Near=maybe", &CTaskOptions::nearFinish, false},
      {L"x,Tops=1", &CTaskOptions::startTop, true},
      {L"x,StartTop=TRUE", &CTaskOptions::startTop, true},
      {L"x,1000m=true", &CTaskOptions::finish1000m, true},
      {L"x,StartOnEntry=true", &CTaskOptions::startOnEntry, true},
      {L"x,Short=1", &CTaskOptions::shortTask, true},
  };
  for (const auto& c : flags) EXPECT_EQ(Parsed(c.text).*c.field, c.value) << c.text;

  // A unit suffix is converted before storing: 36km/h becomes 10 and 1000ft becomes 304.8. A gate
  // time of zero or less counts as no gate, and a GateTime too large to hold leaves an earlier
  // NoStart as it was.
  const struct {
    const wchar_t* text;
    double CTaskOptions::*field;
    double value;
  } doubles[] = {
      {L"x,MaxGsp=10", &CTaskOptions::maxStartGroundSpeed, 10},
      {L"x,MaxGsp=36km/h", &CTaskOptions::maxStartGroundSpeed, 10},
      {L"x,MaxGsp=fast", &CTaskOptions::maxStartGroundSpeed, kTaskOptionsUnset},
      {L"x,MaxGsp=", &CTaskOptions::maxStartGroundSpeed, kTaskOptionsUnset},
      {L"x,MaxAlt=1000ft", &CTaskOptions::maxStartAltitude, 304.8},
      {L"x,MaxAlt=1500", &CTaskOptions::maxStartAltitude, 1500},
      {L"x,MaxAlt=high", &CTaskOptions::maxStartAltitude, kTaskOptionsUnset},
      {L"x,BelAlt=2km", &CTaskOptions::belowAltitude, 2000},
      {L"x,Deadline=18:30", &CTaskOptions::deadline, TaskOptionsClock(18, 30, 0)},
      {L"x,Deadline=-----", &CTaskOptions::deadline, kTaskOptionsUnset},
      {L"x,EssCone=2.5", &CTaskOptions::essCone, 2.5},
      {L"x,EssCone=", &CTaskOptions::essCone, kTaskOptionsUnset},
      {L"x,NoStart=3600", &CTaskOptions::firstGateTime, TaskOptionsClock(1, 0, 0)},
      {L"x,NoStart=1h", &CTaskOptions::firstGateTime, TaskOptionsClock(1, 0, 0)},
      // No gate: unset, as the defaults, so no options line is written for it.
      {L"x,NoStart=", &CTaskOptions::firstGateTime, kTaskOptionsUnset},
      {L"x,NoStart=0", &CTaskOptions::firstGateTime, kTaskOptionsUnset},
      {L"x,NoStart=-600", &CTaskOptions::firstGateTime, kTaskOptionsUnset},
      {L"x,GateTime=00:00", &CTaskOptions::firstGateTime, kTaskOptionsUnset},
      {L"x,GateTime=99999999:00", &CTaskOptions::firstGateTime, kTaskOptionsUnset},  // seconds beyond an int
      {L"x,NoStart=600,GateTime=99999999:00", &CTaskOptions::firstGateTime, TaskOptionsClock(0, 10, 0)},
      // Heights and speeds no rule has: a damaged number, refused.
      {L"x,MaxAlt=1e300", &CTaskOptions::maxStartAltitude, kTaskOptionsUnset},
      {L"x,BelAlt=-1e30", &CTaskOptions::belowAltitude, kTaskOptionsUnset},
      {L"x,MaxGsp=1e300", &CTaskOptions::maxStartGroundSpeed, kTaskOptionsUnset},
  };
  for (const auto& c : doubles) EXPECT_NEAR(Parsed(c.text).*c.field, c.value, 1e-6) << c.text;
}

TEST(TaskOptionsText, MalformedItemsAreSkippedAndTheRestReads) {
  // Quotes protect a comma, so the Note item stays whole and is skipped as unknown, and a quoted
  // item that is known is read without its quotes.
  const CTaskOptions o = Parsed(L"Options,,garbage,=5,\"Note=a, b\",Unknown=1,GateCount=7,,\"GateIntSec=60\"");
  EXPECT_EQ(o.gateCount, 7);
  EXPECT_EQ(o.gateInterval, 60);
  CTaskOptions cleared;
  cleared.gateCount = 7;
  cleared.gateInterval = 60;
  EXPECT_TRUE(o.IsEqual(cleared));

  // Passing false lays the items over the existing values, so only gateCount changes.
  CTaskOptions kept = AllSet();
  CUnitConverter units;
  EXPECT_TRUE(kept.Parse(false, L"Options,GateCount=2", units));
  CTaskOptions expected = AllSet();
  expected.gateCount = 2;
  EXPECT_TRUE(kept.IsEqual(expected));
}

// Minutes or seconds no int holds once in seconds: the largest interval, not
// an overflow.
TEST(TaskOptionsText, HugeGateIntervalsAreCappedNotWrapped) {
  // 99999999 minutes is 5999999940 seconds, beyond the int32_t maximum of 2147483647.
  EXPECT_EQ(Parsed(L"Options,GateInterval=99999999").gateInterval, INT32_MAX);
  EXPECT_EQ(Parsed(L"Options,GateInterval=-99999999").gateInterval, INT32_MIN);
  EXPECT_EQ(Parsed(L"Options,GateInterval=5").gateInterval, 300);
}

TEST(TaskOptionsText, RandomTextNeverBreaksTheReader) {
  // The fixed seed makes the same texts come up on each run, so a failure can be repeated.
  std::mt19937 random(20);
  const wchar_t alphabet[] = L"=,\":-0123456789.TaskTimeGATENoStarthkmft \u00e9";
  CUnitConverter units;
  for (int round = 0; round < 2000; ++round) {
    std::wstring text;
    const int length = static_cast<int>(random() % 80);
    // The -1 leaves out the terminating null of the literal, which would otherwise be drawn as a
    // character.
    for (int i = 0; i < length; ++i) text += alphabet[random() % (sizeof alphabet / sizeof alphabet[0] - 1)];
    CTaskOptions o;
    EXPECT_TRUE(o.Parse(true, text, units));
    std::wstring out;
    o.Format(out, nullptr, units, L"Options");
  }
}

TEST(TaskOptionsText, EveryFieldRoundTripsInEachUnitSystem) {
  for (int system = 0; system < 3; ++system) {
    // One converter both writes and reads, so rounding to display units is the only loss allowed.
    CUnitConverter units;
    if (system == 1) units.SetImperialUnits();
    if (system == 2) units.SetMixedUnits();
    const CTaskOptions o = AllSet();
    const std::wstring text = Format(o, units);
    CTaskOptions back;
    ASSERT_TRUE(back.Parse(true, text, units));
    ExpectSameRules(back, o, text);
  }
}

TEST(TaskOptionsText, DeclarationLinesStayShortAndReadBackWhole) {
  CUnitConverter units;
  const CTaskOptions o = AllSet();
  CStrList lines;
  // Starts non-empty to show that Format clears the string when it fills a list.
  std::wstring out = L"stale";
  o.Format(out, &lines, units, L"LQVMTSK");
  EXPECT_TRUE(out.empty());
  ASSERT_GT(lines.GetSize(), 1);
  CTaskOptions back;
  // Each line holds only part of the items, so the record is cleared once and the lines are then
  // added with false.
  back.Clear();
  std::wstring joined;
  for (int i = 0; i < lines.GetSize(); ++i) {
    const std::wstring& line = lines.GetAt(i);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. A key ending in TSK gains an N on its lines.
    EXPECT_EQ(line.rfind(L"LQVMTSKN,", 0), 0u) << line;
    EXPECT_LE(line.size(), 71u) << line;
    EXPECT_NE(line.back(), L',');
    back.Parse(false, line, units);
    // Drops the 8 characters of LQVMTSKN but keeps the comma after it, so the joined pieces match
    // the single-string form, whose key has no N.
    joined += line.substr(8);
  }
  EXPECT_EQ(L"LQVMTSK" + joined, Format(o, units, L"LQVMTSK"));
  ExpectSameRules(back, o, L"LQVMTSK lines");

  // Keys not ending in "TSK" keep their name; a short text is one line.
  o.Format(out, &lines, units, L"Options");
  EXPECT_EQ(lines.GetAt(0).rfind(L"Options,TaskTime=", 0), 0u);
  CTaskOptions().Format(out, &lines, units, L"LSCUTSK");
  // The list still held lines from the earlier calls, so a size of 1 also shows that Format
  // replaces its contents.
  ASSERT_EQ(lines.GetSize(), 1);
  EXPECT_EQ(lines.GetAt(0), L"LSCUTSKN,TaskTime=0s,Near=true,StartOnEntry=false,Short=false");
}

TEST(TaskOptions, ZoneRulesCarryTheStartRulesAndCone) {
  const CTaskOptions o = AllSet();
  const OzTaskRules rules = o.GetZoneRules();
  EXPECT_EQ(rules.firstGate, o.firstGateTime);
  EXPECT_EQ(rules.gateInterval, 600);
  EXPECT_EQ(rules.gateCount, 4);
  EXPECT_EQ(rules.gracePeriod, 45);
  EXPECT_TRUE(rules.startTop);
  EXPECT_EQ(rules.maxStartAltitude, 1500);
  EXPECT_EQ(rules.essCone, 4.5);
  EXPECT_TRUE(rules.GatesActive());
  EXPECT_FALSE(CTaskOptions().GetZoneRules().GatesActive());
}

TEST(TaskOptions, ComparisonToleratesOnlyTinyDoubleDifferences) {
  const CTaskOptions a = AllSet();
  CTaskOptions b = a;
  EXPECT_TRUE(a.IsEqual(b));
  b.essCone += 5e-9;
  EXPECT_TRUE(a.IsEqual(b));
  // The difference from a is now about 1.05e-7, so the tolerance lies somewhere between 5e-9 and
  // that.
  b.essCone += 1e-7;
  EXPECT_FALSE(a.IsEqual(b));
  b = a;
  b.shortTask = false;
  EXPECT_FALSE(a.IsEqual(b));
  b = a;
  b.belowTime = 181;
  EXPECT_FALSE(a.IsEqual(b));
  b.Clear();
  EXPECT_TRUE(b.IsEqual(CTaskOptions()));
}

class TaskOptionsState : public wptest::StateFileTest {};

TEST_F(TaskOptionsState, DeadlineAndConeSurviveARestart) {
  WriteFile([](CStateArchive& a) {
    AllSet().WriteState(a);
    a.WriteInt(77);  // the next record
  });
  CStateArchive in(kPath);
  in.Open(CStateArchive::kRead);
  CTaskOptions back;
  ASSERT_TRUE(back.ReadState(in));
  EXPECT_TRUE(back.IsEqual(AllSet()));
  // Reading 77 next proves that ReadState consumed exactly its own record; one byte too many or
  // too few would shift this value.
  int32_t next = 0;
  EXPECT_TRUE(in.ReadInt(next));
  EXPECT_EQ(next, 77);
}

TEST_F(TaskOptionsState, RecordOfEarlierFilesStillReads) {
  const CTaskOptions o = AllSet();
  WriteFile([&](CStateArchive& a) {
    // This layout starts directly with taskTime and has no deadline or cone. The order and width
    // of these writes are the format itself, so they must not follow later changes to WriteState.
    a.WriteInt(o.taskTime);
    a.WriteByte(o.assignedArea);
    a.WriteDouble(o.firstGateTime);
    for (int32_t v : {o.gateInterval, o.gateCount, o.gracePeriod, o.pevBefore, o.pevValidStart, o.pevAfter})
      a.WriteInt(v);
    for (double v : {o.maxStartGroundSpeed, o.maxStartAltitude, o.belowAltitude}) a.WriteDouble(v);
    a.WriteInt(o.belowTime);
    for (bool v : {o.finish1000m, o.nearFinish, o.startTop, o.startOnEntry, o.shortTask}) a.WriteByte(v);
    a.WriteInt(0);  // no alternative starts follow
  });
  CStateArchive in(kPath);
  in.Open(CStateArchive::kRead);
  CTaskOptions back;
  ASSERT_TRUE(back.ReadState(in));
  CTaskOptions expected = o;
  expected.deadline = kTaskOptionsUnset;
  expected.essCone = kTaskOptionsUnset;
  EXPECT_TRUE(back.IsEqual(expected));
  // Starts at -1 so that the 0 read from the file can be told from a value never set.
  int32_t starts = -1;
  EXPECT_TRUE(in.ReadInt(starts));
  EXPECT_EQ(starts, 0);
}

TEST_F(TaskOptionsState, TruncatedRecordFails) {
  // The file ends after the first flag, so ReadState must report failure instead of accepting a
  // half-filled record.
  WriteFile([](CStateArchive& a) {
    a.WriteInt(-0x4F505402);
    a.WriteInt(60);
    a.WriteByte(1);
  });
  CStateArchive in(kPath);
  in.Open(CStateArchive::kRead);
  CTaskOptions back;
  EXPECT_FALSE(back.ReadState(in));
}

TEST_F(TaskOptionsState, XmlFormKeepsEverythingButDeadlineAndCone) {
  const CTaskOptions o = AllSet();
  CXmlDocWriter writer;
  ASSERT_TRUE(writer.Open(L"\\options.xml", L"options"));
  ASSERT_TRUE(o.WriteXml(writer));
  ASSERT_TRUE(writer.Close());
  const std::string bytes = ReadHostFile("options.xml");
  CVtxXmlDoc doc;
  ASSERT_TRUE(doc.LoadFromBytes(bytes, 0));
  // Starts with every field set, so deadline and essCone can come back unset only if ReadXml
  // resets what the XML does not carry.
  CTaskOptions back = AllSet();
  ASSERT_TRUE(back.ReadXml(&doc, doc.GetRoot()));
  EXPECT_EQ(back.deadline, kTaskOptionsUnset);
  EXPECT_EQ(back.essCone, kTaskOptionsUnset);
  // With the two missing fields put back, IsEqual checks the rest. Unlike the text form, speeds
  // and heights need no wider tolerance here.
  back.deadline = o.deadline;
  back.essCone = o.essCone;
  EXPECT_TRUE(back.IsEqual(o)) << bytes;
  // ReadXml needs both a document and a node, and returns false when either is null.
  EXPECT_FALSE(back.ReadXml(&doc, nullptr));
  EXPECT_FALSE(back.ReadXml(nullptr, doc.GetRoot()));
}

}  // namespace
