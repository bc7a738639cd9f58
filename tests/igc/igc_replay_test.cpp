// The IGC replay: a flight file's fixes through the ordinary fix assembly and
// the Reader, at the chosen pace, with the replay commands; and a raw NMEA
// log of the same flight through the whole flight computer. The tick counter
// is frozen and moved by the tests, so pacing is exact.
#include "igc/replay/IgcReplaySource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/text/DayNumber.h"
#include "input/InputSettings.h"
#include "input/instrument/InstrumentHandlers.h"
#include "input/reader/ReaderServices.h"
#include "input/reader/ReaderThread.h"
#include "input/replay/InputSources.h"
#include "platform/os/fs/fs.h"
#include "platform/os/thread/sync.h"
#include "tests/input/support/tick_control.h"
#include "tests/support/temp_device_root.h"
#include "tests/support/test_paths.h"

namespace {
using mvtest::AdvanceTicks;
constexpr double kIgcReplayTestDegree = M_PI / 180.0;

// A B record read by the test itself, not by the program's reader.
struct SBRecord {
  int seconds;  // of the day
  double latitude, longitude;  // rad
  double pressureAltitude, gnssAltitude;
  bool valid;
};

bool ParseB(const std::string& line, SBRecord& out) {
  if (line.size() < 35 || line[0] != 'B') return false;
  const auto num = [&](size_t at, size_t n) { return std::stod(line.substr(at, n)); };
  out.seconds = static_cast<int>(num(1, 2) * 3600 + num(3, 2) * 60 + num(5, 2));
  out.latitude = (num(7, 2) + num(9, 5) / 60000.0) * kIgcReplayTestDegree * (line[14] == 'S' ? -1 : 1);
  out.longitude = (num(15, 3) + num(18, 5) / 60000.0) * kIgcReplayTestDegree * (line[23] == 'W' ? -1 : 1);
  out.valid = line[24] == 'A';
  out.pressureAltitude = num(25, 5);
  out.gnssAltitude = num(30, 5);
  return true;
}

std::vector<SBRecord> ReadBRecords(const std::string& text) {
  std::vector<SBRecord> records;
  std::istringstream in(text);
  std::string line;
  SBRecord record{};
  while (std::getline(in, line))
    if (ParseB(line, record)) records.push_back(record);
  return records;
}

std::string ReadDataFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// "B" + time + a position moving north by `step` thousandths of a minute per record.
std::string BRecord(int seconds, int northThousandths, int altitude) {
  char line[64];
  std::snprintf(line, sizeof line, "B%02d%02d%02d47%05dN01100000EA%05d%05d\r\n", seconds / 3600, seconds / 60 % 60,
                seconds % 60, northThousandths, altitude, altitude + 50);
  return line;
}

struct Recorder : CReaderServices {
  struct SSeen {
    CGpsFix fix;
    uint32_t tick;
  };
  std::vector<SSeen> accepted;
  int newFlights = 0;
  void OnAcceptedFix(const CGpsFix& fix) override { accepted.push_back({fix, plat::GetTickCount()}); }
  void OnNewFlight() override { ++newFlights; }
};

class IgcReplay : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    plat::FreezeTicks(true);
    SetReaderServices(&recorder);
    SetIgcReplayFactory(&CreateIgcReplaySource);
  }
  void TearDown() override {
    SetIgcReplayFactory(nullptr);
    SetReaderServices(nullptr);
    SetInputSettings(SInputSettings{});
    plat::FreezeTicks(false);
    TempDeviceRoot::TearDown();
  }
  void UseFile(const std::string& content, double rate, bool repeat = false) {
    ASSERT_EQ(plat::ReplaceFileContent(L"\\flight.igc", content.data(), content.size()), plat::kFsOk);
    SInputSettings settings;
    settings.replayFileName = L"\\flight.igc";
    settings.nmeaFileName = L"\\TMP\\NMEAIN.LOG";  // not there: the IGC replay serves mode 3
    settings.replayRate = rate;
    settings.replayRepeat = repeat;
    SetInputSettings(settings);
  }
  // Fixes the source hands out over `ms` of ticks, polled every `step` ms.
  std::vector<CGpsFix> Poll(CInputSource& source, uint32_t ms, uint32_t step, std::vector<uint32_t>* ticks = nullptr) {
    std::vector<CGpsFix> fixes;
    for (uint32_t t = 0; t < ms; t += step) {
      AdvanceTicks(step);
      source.Process();
      CGpsFix fix;
      if (source.GetFix(fix)) {
        fixes.push_back(fix);
        if (ticks) ticks->push_back(plat::GetTickCount());
        source.OnFixTaken();
      }
    }
    return fixes;
  }
  // A new replay of the text at rate 20, polled.
  std::vector<CGpsFix> PlayFor(const std::string& text, uint32_t ms, uint32_t step, std::vector<uint32_t>* ticks) {
    UseFile(text, 20.0);
    CIgcReplaySource source;
    source.Open(true);
    return Poll(source, ms, step, ticks);
  }
  static int SecondOfDay(double time) { return static_cast<int>(std::lround(std::fmod(time, 1.0) * 86400)); }

  Recorder recorder;
};

TEST_F(IgcReplay, TheSampleFlightThroughTheReaderGivesTheFileFixesAtTheChosenPace) {
  const std::string text = ReadDataFile(mvtest::TestDataDir() + "/igc/0asljd01.igc");
  const std::vector<SBRecord> expected = ReadBRecords(text);
  ASSERT_EQ(expected.size(), 4020u);
  UseFile(text, 20.0);
  CReaderThread reader(reader::kIgcReplay);
  reader.Init(0);
  reader.SetRun(false);  // steps are driven here, without sleeping
  ASSERT_EQ(reader.GetSourceMode(), reader::kIgcReplay);
  // 50 ms at rate 20 is one second of the flight; its gaps are 1, 4 and 5 s.
  const int flightSeconds = expected.back().seconds - expected.front().seconds;
  for (int i = 0; i <= flightSeconds + 2; ++i) {
    AdvanceTicks(50);
    reader.Step();
  }
  ASSERT_EQ(recorder.accepted.size(), expected.size());
  const double day = MakeDate(2010, 10, 28);
  for (size_t i = 0; i < expected.size(); ++i) {
    const CGpsFix& fix = recorder.accepted[i].fix;
    SCOPED_TRACE(i);
    ASSERT_EQ(std::floor(fix.time), day);
    ASSERT_EQ(SecondOfDay(fix.time), expected[i].seconds);
    ASSERT_NEAR(fix.latitude, expected[i].latitude, 1e-9);
    ASSERT_NEAR(fix.longitude, expected[i].longitude, 1e-9);
    ASSERT_EQ(fix.pressureAltitude, expected[i].pressureAltitude);
    ASSERT_EQ(fix.gpsAltitude, expected[i].gnssAltitude);
    ASSERT_TRUE(fix.IsGood());
    // At 20 times real time: a second of the flight every 50 ms of ticks.
    const uint32_t sinceFirst = recorder.accepted[i].tick - recorder.accepted[0].tick;
    ASSERT_EQ(sinceFirst, static_cast<uint32_t>(expected[i].seconds - expected[0].seconds) * 50);
  }
  EXPECT_EQ(reader.GetProcessResult(), 100);
  // The recorder's VAT field holds centimetres per second: the replayed
  // climb rates are of the size the file's own altitudes give, not ten times it.
  double fromAltitudes = 0, replayed = 0;
  int withVario = 0;
  for (size_t i = 1; i + 1 < expected.size(); ++i) {
    fromAltitudes += std::fabs(expected[i + 1].pressureAltitude - expected[i - 1].pressureAltitude) /
                     (expected[i + 1].seconds - expected[i - 1].seconds);
    const double vario = recorder.accepted[i].fix.vario;
    if (vario == fix::kUnset) continue;
    replayed += std::fabs(vario);
    ++withVario;
  }
  fromAltitudes /= double(expected.size() - 2);
  ASSERT_GT(withVario, 4000);
  replayed /= withVario;
  EXPECT_GT(replayed, fromAltitudes * 0.5);
  EXPECT_LT(replayed, fromAltitudes * 2);
}

TEST_F(IgcReplay, FixesFourSecondsApartComeEvery200MsAtRate20) {
  std::string text = "AXXX001\r\nHFDTE010720\r\n";
  for (int i = 0; i < 10; ++i) text += BRecord(36000 + 4 * i, 1000 + 10 * i, 500);
  std::vector<uint32_t> ticks;
  const std::vector<CGpsFix> fixes = PlayFor(text, 3000, 10, &ticks);
  ASSERT_EQ(fixes.size(), 10u);
  for (size_t i = 1; i < ticks.size(); ++i) EXPECT_EQ(ticks[i] - ticks[i - 1], 200u) << i;
}

// The Reader works off waiting input without its 50 ms idle pass: a fast
// replay says when its next fix is due, and the pace runs from when each fix
// was due, so the asked rate holds however seldom the Reader comes by.
TEST_F(IgcReplay, AFastReplayKeepsItsRateBetweenTheReadersPasses) {
  std::string text = "AXXX001\r\nHFDTE010720\r\n";
  for (int i = 0; i < 2000; ++i) text += BRecord(36000 + 4 * i, 1000 + i, 500);
  for (const int rate : {20, 400, 4000}) {
    SCOPED_TRACE(rate);
    UseFile(text, rate);
    CIgcReplaySource source;
    source.Open(true);
    int fixes = 0;
    for (int pass = 0; pass < 20; ++pass) {
      AdvanceTicks(50);
      do {
        source.Process();
        CGpsFix fix;
        if (source.GetFix(fix)) {
          ++fixes;
          source.OnFixTaken();
        }
      } while (source.HasWaitingInput());
    }
    // The first fix on the first pass, then one every 4000 / rate ms.
    EXPECT_EQ(fixes, 1 + 950 * rate / 4000);
  }
}

TEST_F(IgcReplay, BetweenFixesAMinuteApartAnInterpolatedFixComesOncePerSecond) {
  std::string text = "HFDTE010720\r\n" + BRecord(36000, 1000, 500) + BRecord(36060, 1600, 1100);
  std::vector<uint32_t> ticks;
  const std::vector<CGpsFix> fixes = PlayFor(text, 3100, 10, &ticks);
  // The first fix at once, then at 1 s and 2 s interpolated ones, at 3 s the second fix.
  ASSERT_EQ(fixes.size(), 4u);
  EXPECT_EQ(ticks[1] - ticks[0], 1000u);
  EXPECT_EQ(ticks[2] - ticks[0], 2000u);
  EXPECT_EQ(ticks[3] - ticks[0], 3000u);
  EXPECT_EQ(SecondOfDay(fixes[1].time), 36020);
  EXPECT_EQ(SecondOfDay(fixes[2].time), 36040);
  EXPECT_NEAR(fixes[1].pressureAltitude, 700.0, 1e-3);
  EXPECT_NEAR(fixes[2].gpsAltitude, 950.0, 1e-3);
  EXPECT_NEAR(fixes[1].latitude, (47 + 1.2 / 60) * kIgcReplayTestDegree, 1e-9);
  EXPECT_EQ(SecondOfDay(fixes[3].time), 36060);
}

TEST_F(IgcReplay, AGapOfTwoMinutesIsSkippedAtOnce) {
  std::string text = "HFDTE010720\r\n" + BRecord(36000, 1000, 500) + BRecord(36120, 1100, 500) + BRecord(36121, 1110, 500);
  std::vector<uint32_t> ticks;
  const std::vector<CGpsFix> fixes = PlayFor(text, 200, 10, &ticks);
  ASSERT_EQ(fixes.size(), 3u);
  EXPECT_EQ(ticks[1] - ticks[0], 10u);  // the next poll
  EXPECT_EQ(ticks[2] - ticks[1], 50u);
}

TEST_F(IgcReplay, CommandsPauseSetTheRateAndMoveThePosition) {
  std::string text = "HFDTE010720\r\n";
  for (int i = 0; i < 20; ++i) text += BRecord(36000 + i, 1000 + i, 500);
  UseFile(text, 20.0);
  CIgcReplaySource source;
  source.Open(true);
  EXPECT_EQ(Poll(source, 100, 50).size(), 2u);
  source.SendCommand(L"pause=1,rate=5");
  EXPECT_TRUE(source.IsStopped());
  EXPECT_EQ(source.GetRate(), 5.0);
  EXPECT_TRUE(Poll(source, 1000, 50).empty());
  source.SendCommand(L"PAUSE=0");
  std::vector<uint32_t> ticks;
  const std::vector<CGpsFix> fixes = Poll(source, 400, 50, &ticks);
  ASSERT_EQ(fixes.size(), 2u);  // at rate 5 a second of the flight takes 200 ms
  EXPECT_EQ(ticks[1] - ticks[0], 200u);
  source.SendCommand(L"POSITION=15");
  int index = 0, count = 0;
  bool stopped = true;
  EXPECT_EQ(source.GetReplayState(index, count, stopped), 20);
  EXPECT_EQ(index, 15);
  EXPECT_FALSE(stopped);
  const std::vector<CGpsFix> after = Poll(source, 200, 200);
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(SecondOfDay(after[0].time), 36015);
  // Unreadable values keep the settings.
  source.SendCommand(L"RATE=fast,PAUSE=x,REPEAT=");
  EXPECT_EQ(source.GetRate(), 5.0);
  EXPECT_FALSE(source.IsStopped());
  EXPECT_FALSE(source.IsRepeating());
}

TEST_F(IgcReplay, WithoutRepeatTheReplayStopsAfterTheLastFixWithRepeatANewFlightBegins) {
  std::string text = "HFDTE010720\r\n" + BRecord(36000, 1000, 500) + BRecord(36001, 1001, 500);
  for (const bool repeat : {false, true}) {
    SCOPED_TRACE(repeat);
    recorder.newFlights = 0;
    UseFile(text, 20.0, repeat);
    CIgcReplaySource source;
    source.Open(true);
    const std::vector<CGpsFix> fixes = Poll(source, 500, 50);
    EXPECT_EQ(fixes.size(), repeat ? 10u : 2u);
    EXPECT_EQ(recorder.newFlights, repeat ? 4 : 0);
  }
}

TEST_F(IgcReplay, AMissingFileLeavesTheSourceClosedAFileWithoutFixesIsReadToItsEnd) {
  CIgcReplaySource missing;
  SInputSettings settings;
  settings.replayFileName = L"\\nothing.igc";
  SetInputSettings(settings);
  missing.Open(true);
  EXPECT_FALSE(missing.IsOpened());
  UseFile("AXXX001\r\nHFDTE010720\r\n", 20.0);
  CIgcReplaySource empty;
  empty.Open(true);
  EXPECT_TRUE(empty.IsOpened());
  EXPECT_TRUE(Poll(empty, 2000, 100).empty());
  // A replay that waits for its end stops: nothing more is to come.
  EXPECT_EQ(empty.Process(), 100);
}

TEST_F(IgcReplay, AnInvalidFixIsHandedOnAsTheReceiverWouldReportIt) {
  std::string text = "HFDTE010720\r\n" + BRecord(36000, 1000, 500);
  text += "B1000014701000N01100000EV0050000550\r\n";
  const std::vector<CGpsFix> fixes = PlayFor(text, 200, 50, nullptr);
  ASSERT_EQ(fixes.size(), 2u);
  EXPECT_TRUE(fixes[0].IsGood());
  EXPECT_FALSE(fixes[1].IsGood());
}

}  // namespace

namespace {

// A file without speeds or vario: they come from the fixes. 0.01' of latitude
// every 4 s is 18.52 m: 4.63 m/s to the north; 8 m higher every 4 s is 2 m/s.
TEST_F(IgcReplay, GroundSpeedTrackAndVarioComeFromTheFixesWhenTheFileLacksThem) {
  std::string text = "AXXX001\r\nHFDTE010720\r\n";
  for (int i = 0; i < 10; ++i) text += BRecord(36000 + 4 * i, 1000 + 10 * i, 500 + 8 * i);
  const std::vector<CGpsFix> fixes = PlayFor(text, 3000, 10, nullptr);
  ASSERT_EQ(fixes.size(), 10u);
  for (size_t i = 2; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(fixes[i].groundSpeed, 4.63, 0.05);
    EXPECT_NEAR(std::sin(fixes[i].track), 0.0, 0.01);
    EXPECT_GT(std::cos(fixes[i].track), 0.99);
    EXPECT_NEAR(fixes[i].vario, 2.0, 0.1);
  }
}

}  // namespace

#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"

namespace {

// Each round of a repeated replay flies the task again from its start.
TEST_F(IgcReplay, ARepeatedRoundSetsTheTaskBackToItsStart) {
  CActiveTask& task = GetActiveTask();
  for (double lat : {47.0, 47.5}) {
    CTaskRunPoint* point = CTaskRunPoint::Alloc();
    point->latitude = lat * kIgcReplayTestDegree;
    point->longitude = 11.0 * kIgcReplayTestDegree;
    task.AddPoint(point);
    point->Release();
  }
  task.currentPoint = task.pendingPoint = 1;
  task.achievedDistance = 12000;
  task.startTime = 40000.5;
  UseFile("HFDTE010720\r\n" + BRecord(36000, 1000, 500) + BRecord(36001, 1001, 500), 20.0, true);
  CIgcReplaySource source;
  source.Open(true);
  Poll(source, 150, 50);
  EXPECT_EQ(task.currentPoint, 0);
  EXPECT_EQ(task.pendingPoint, 0);
  EXPECT_EQ(task.achievedDistance, 0);
  EXPECT_EQ(task.startTime, -16384.0);
  task.RemoveAllPoints();
}

}  // namespace

#include "config/settings/Settings.h"
#include "flight/computer/FlightComputer.h"
#include "flight/fix/FixProcessingHooks.h"
#include "flight/fix/FlightReaderServices.h"
#include "flight/stats/FltStat.h"
#include "flight/stats/ThermalList.h"
#include "flight/trace/FlightTrace.h"
#include "igc/optimizer/FlightOptimizer.h"
#include "input/fix/FixServices.h"
#include "input/reader/FixListener.h"
#include "tests/flight/support/recorder_file.h"

namespace {

// The whole flight computer behind the Reader, with the recorder's own idea
// of when the glider flew as the logger's state.
struct FlightComputerServices : CFlightReaderServices, CLoggerStateSource {
  mvtest::RecorderFlightState logger;
  std::vector<CGpsFix> accepted;
  int GetLoggerState() const override { return logger.state; }
  bool ProcessFix(CGpsFix& fix, int32_t mode, CGpsFix& previous) override {
    logger.Observe(fix);
    return CFlightReaderServices::ProcessFix(fix, mode, previous);
  }
  void OnAcceptedFix(const CGpsFix& fix) override {
    CFlightReaderServices::OnAcceptedFix(fix);
    accepted.push_back(fix);
  }
};

struct ShownFixes : CFixListener {
  int fixes = 0, interpolated = 0;
  void OnFix(const CGpsFix& fix) override {
    ++fixes;
    if (fix.interpolated) ++interpolated;
  }
  void OnValue(double) override {}
};

// What the flight computer made of one whole replay.
struct SReplayResults {
  std::vector<CGpsFix> fixes;
  SFltStatValues statistics;
  std::vector<ThermalRecord> thermals;
  double optimised = 0;
  int shown = 0, interpolated = 0;
};

void ExpectSameFlight(const std::vector<SReplayResults>& runs);
std::vector<double> PgrmzAltitudes(const std::string& log);

// The replay of mode with these settings, the Reader coming by every stepMs.
SReplayResults ReplayWholeFlight(int32_t mode, const SInputSettings& settings, uint32_t stepMs) {
  FlightComputerServices services;
  CFlightComputer computer;
  SetLoggerStateSource(&services);
  SetFixProcessingHooks(&computer);
  SetFixServices(&computer);
  SetReaderServices(&services);
  GetFlightTrace().Reset(CFlightTrace::kDefaultCapacity);
  services.OnNewFlight();
  CFlightOptimizer& optimizer = GetFlightOptimizer();
  optimizer.Reset();
  ShownFixes shown;
  {
    SetInputSettings(settings);
    CReaderThread reader(mode);
    reader.AddListener(&shown);
    reader.Init(0);
    reader.SetRun(false);
    for (int pass = 0; reader.GetProcessResult() < 100 && pass < 2000000; ++pass) {
      AdvanceTicks(stepMs);
      reader.Step();
      // The "Target" thread steps the optimiser now and then while the glider soars.
      if (pass % 64 == 0 && GetFltStat().GetStartTime() >= 0) optimizer.Step();
    }
  }
  SReplayResults results;
  for (double before = -2; optimizer.GetLastTraceTime() > before;) {
    before = optimizer.GetLastTraceTime();
    optimizer.Step();
  }
  results.optimised = optimizer.GetDistance(3);
  results.fixes = services.accepted;
  results.statistics = GetFltStat().Snapshot();
  const CThermalList& thermals = GetThermalList();
  for (int32_t i = 0; i < thermals.GetCount(); ++i) {
    ThermalRecord record;
    if (thermals.GetAt(i, record)) results.thermals.push_back(record);
  }
  results.shown = shown.fixes;
  results.interpolated = shown.interpolated;
  SetReaderServices(nullptr);
  SetFixServices(nullptr);
  SetFixProcessingHooks(nullptr);
  SetLoggerStateSource(nullptr);
  return results;
}

// Interpolated fixes are shown between the recorded ones at a slow pace; the
// flight computer takes the recorded fixes alone, so the flight comes out the
// same however fast the file is replayed.
TEST_F(IgcReplay, TheRealFlightGivesTheSameResultsAtEveryReplayPace) {
  const std::string text = ReadDataFile(mvtest::TestDataDir() + "/igc/0asljd01.igc");
  UseFile(text, 1.0);
  CreateGlobalSettings();
  struct SPace {
    double rate;
    uint32_t stepMs;  // how often the Reader comes by
  };
  const SPace paces[] = {{1.0, 250}, {60.0, 50}, {1e9, 1}};
  std::vector<SReplayResults> runs;
  for (const SPace& pace : paces) {
    SInputSettings settings = GetInputSettings();
    settings.replayRate = pace.rate;
    runs.push_back(ReplayWholeFlight(reader::kIgcReplay, settings, pace.stepMs));
  }
  DeleteGlobalSettings();
  SetReaderServices(&recorder);

  const SReplayResults& first = runs[0];
  ASSERT_EQ(first.fixes.size(), ReadBRecords(text).size());
  EXPECT_GT(first.interpolated, 1000) << "at real time the display gets fixes between the recorded ones";
  ExpectSameFlight(runs);
}

// The same flight as its receiver and barometer sent it, from a raw NMEA log
// without ticks (paced by its characters per second) and with the raw log's
// ticks (paced at ten times the recording): its values age by the log's own
// time, so the pace changes no fix and no result.
TEST_F(IgcReplay, TheRealFlightsNmeaLogGivesTheSameResultsAtEveryPace) {
  const std::string plain = ReadDataFile(mvtest::TestDataDir() + "/nmea/flight-0asljd01.nmea");
  std::istringstream lines(plain);
  std::string ticked = "NMEA input log\n----------\n", line;
  for (uint32_t tick = 5000000; std::getline(lines, line);) {
    // The receiver's time of each record, a second being 1000 ticks.
    if (line.rfind("$GPRMC,", 0) == 0) tick = 5000000 + std::stoul(line.substr(7, 2)) * 3600000 +
                                               std::stoul(line.substr(9, 2)) * 60000 + std::stoul(line.substr(11, 2)) * 1000;
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%08u: ", tick);
    ticked += prefix + line + "\n";
  }
  CreateGlobalSettings();
  RegisterInstrumentHandlers();  // the barometer's sentence
  struct SPace {
    const std::string* log;
    int32_t cps;      // 100 000 and more: no pacing
    uint32_t stepMs;  // how often the Reader comes by
  };
  const SPace paces[] = {{&plain, 480, 20}, {&plain, 4800, 7}, {&plain, 100000, 1}, {&ticked, 480, 30}, {&ticked, 100000, 1}};
  std::vector<SReplayResults> runs;
  for (const SPace& pace : paces) {
    ASSERT_EQ(plat::ReplaceFileContent(L"\\in.log", pace.log->data(), pace.log->size()), plat::kFsOk);
    SInputSettings settings;
    settings.nmeaFileName = L"\\in.log";
    settings.nmeaCps = pace.cps;
    settings.checkGpsDateRollover = false;
    runs.push_back(ReplayWholeFlight(reader::kNmeaReplay, settings, pace.stepMs));
  }
  UnregisterInstrumentHandlers();
  DeleteGlobalSettings();
  SetReaderServices(&recorder);
  // A fix every record, each with the barometer's altitude (feet) of its own record.
  const std::vector<double> barometer = PgrmzAltitudes(plain);
  ASSERT_EQ(runs[0].fixes.size(), barometer.size());
  for (size_t i = 0; i < barometer.size(); ++i)
    ASSERT_NEAR(runs[0].fixes[i].pressureAltitude, barometer[i], 0.001) << i;
  ExpectSameFlight(runs);
}

std::vector<double> PgrmzAltitudes(const std::string& log) {
  std::vector<double> metres;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind("$PGRMZ,", 0) == 0) metres.push_back(std::stod(line.substr(7)) * 0.3048);
  return metres;
}

void ExpectSameFlight(const std::vector<SReplayResults>& runs) {
  const SReplayResults& first = runs[0];
  ASSERT_NE(first.statistics.takeOffTime, fix::kUnset);
  ASSERT_NE(first.statistics.lastFlyingTime, fix::kUnset);
  EXPECT_GE(first.thermals.size(), 5u);
  EXPECT_GT(first.optimised, 100000.0);
  for (size_t k = 1; k < runs.size(); ++k) {
    const SReplayResults& run = runs[k];
    SCOPED_TRACE(k);
    ASSERT_EQ(run.fixes.size(), first.fixes.size());
    for (size_t i = 0; i < first.fixes.size(); ++i) {
      const CGpsFix &a = first.fixes[i], &b = run.fixes[i];
      SCOPED_TRACE(i);
      ASSERT_EQ(a.time, b.time);
      ASSERT_EQ(a.latitude, b.latitude);
      ASSERT_EQ(a.longitude, b.longitude);
      ASSERT_EQ(a.navigationAltitude, b.navigationAltitude);
      ASSERT_EQ(a.pressureAltitude, b.pressureAltitude);
      ASSERT_EQ(a.vario, b.vario);
      ASSERT_EQ(a.flags, b.flags);
      ASSERT_EQ(a.windDirection, b.windDirection);
      ASSERT_EQ(a.windSpeed, b.windSpeed);
    }
    EXPECT_EQ(run.statistics.takeOffTime, first.statistics.takeOffTime);
    EXPECT_EQ(run.statistics.lastFlyingTime, first.statistics.lastFlyingTime);
    EXPECT_EQ(run.statistics.highestAltitude, first.statistics.highestAltitude);
    EXPECT_EQ(run.statistics.highestAltitudeTime, first.statistics.highestAltitudeTime);
    ASSERT_EQ(run.thermals.size(), first.thermals.size());
    for (size_t i = 0; i < first.thermals.size(); ++i) {
      EXPECT_EQ(run.thermals[i].startTime, first.thermals[i].startTime) << i;
      EXPECT_EQ(run.thermals[i].endTime, first.thermals[i].endTime) << i;
      EXPECT_EQ(run.thermals[i].climb, first.thermals[i].climb) << i;
    }
    EXPECT_EQ(run.optimised, first.optimised);
  }
}

}  // namespace
