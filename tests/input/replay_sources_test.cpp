// The simulator and the NMEA-log replay: fixes from the ordinary fix
// assembly at their own pace, with the tick counter moved by the tests.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <cstdio>
#include <string>
#include <vector>

#include "core/geo/Geodesy.h"
#include "input/InputSettings.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "input/reader/ReaderThread.h"
#include "input/replay/InputSources.h"
#include "input/replay/NmeaLogSource.h"
#include "input/replay/SimSource.h"
#include "input/source/ReplayClock.h"
#include "platform/os/fs/fs.h"
#include "platform/os/text/text.h"
#include "platform/os/thread/sync.h"
#include "tests/input/support/tick_control.h"
#include "tests/support/temp_device_root.h"

namespace {
using mvtest::AdvanceTicks;
constexpr double kDegree = M_PI / 180.0;

// The body with its checksum.
std::string Sentence(const char* body) {
  unsigned sum = 0;
  for (const char* p = body + 1; *p && *p != '*'; ++p) sum ^= static_cast<unsigned char>(*p);
  char tail[8];
  std::snprintf(tail, sizeof tail, "%02X", sum);
  return std::string(body) + tail;
}

class ReplaySources : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    plat::CreateDirectory(L"\\TMP");
    plat::FreezeTicks(true);
  }
  void TearDown() override {
    SetInputSettings(SInputSettings{});
    plat::FreezeTicks(false);
    TempDeviceRoot::TearDown();
  }
  // Polls every `step` ms for `ms`; the ticks at which fixes came.
  static std::vector<CGpsFix> Poll(CInputSource& source, uint32_t ms, uint32_t step,
                                   std::vector<uint32_t>* ticks = nullptr) {
    std::vector<CGpsFix> fixes;
    for (uint32_t t = 0; t < ms; t += step) {
      AdvanceTicks(step);
      source.Process();
      CGpsFix fix;
      if (!source.GetFix(fix)) continue;
      fixes.push_back(fix);
      if (ticks) ticks->push_back(plat::GetTickCount());
      source.OnFixTaken();
    }
    return fixes;
  }
  static double Distance(const CGpsFix& a, const CGpsFix& b) {
    double distance = 0, bearing = 0;
    VincentyInverse(distance, bearing, a.longitude, a.latitude, b.longitude, b.latitude);
    return distance;
  }
  void WriteLog(const std::string& text, int32_t cps = 0) {
    ASSERT_EQ(plat::ReplaceFileContent(L"\\TMP\\NMEAIN.LOG", text.data(), text.size()), plat::kFsOk);
    SInputSettings settings;
    settings.nmeaFileName = L"\\TMP\\NMEAIN.LOG";
    settings.nmeaCps = cps;
    settings.comParams = L"COM1:4800,N,8,1";
    // The logs hold RMC sentences only: each is a cycle from the first on.
    settings.lastInBlock = nmea::kRmc;
    SetInputSettings(settings);
  }
};

// A replay's values age by the recording's own time: its receiver's time of
// day, or a raw log's ticks once it has them; never backwards.
TEST(ReplayClock, FollowsTheRecordingsOwnTime) {
  struct SStep {
    uint32_t recorded;   // 0: none
    const char* time;    // the time field of a receiver's sentence
    uint32_t elapsedMs;  // since the start, after the step
  };
  const SStep steps[] = {
      {0, "235958", 0},           {0, "235959.5", 1500},      {0, "", 1500},
      {0, "235959", 1500},        {0, "000001", 3500},        // back, then on past midnight
      {0, "235000", 3500},        {0, "000002", 3500 + 602000},  // back across midnight and on again
      {5000, "", 605500},         {5400, "", 605900},         {0, "130000", 605900},  // ticks win
      {0xFFFFFF00u, "", 605900},  {0x100, "", 605900 + 0x200},  // the counter wrapped
  };
  CReplayClock clock;
  for (const SStep& step : steps) {
    clock.OnRecordedTick(step.recorded);
    clock.OnReceiverTime(step.time);
    EXPECT_EQ(clock.Now() - CReplayClock::kStart, step.elapsedMs) << step.recorded << " " << step.time;
  }
}

TEST_F(ReplaySources, TheSimulatorFliesEastTwentyMetresPerSecondAndDoesNotJumpAfterAStall) {
  SInputSettings settings;
  settings.simLatitude = 47 * kDegree;
  settings.simLongitude = 11 * kDegree;
  settings.simTrack = 90 * kDegree;
  settings.simSpeed = 20;
  settings.simDataRate = 1000;
  SetInputSettings(settings);
  CSimSource sim;
  sim.Open(true);
  std::vector<CGpsFix> fixes = Poll(sim, 3000, 1000);
  ASSERT_EQ(fixes.size(), 3u);
  for (size_t i = 1; i < fixes.size(); ++i) {
    EXPECT_NEAR(Distance(fixes[i - 1], fixes[i]), 20.0, 0.1);
    EXPECT_GT(fixes[i].longitude, fixes[i - 1].longitude);
    EXPECT_NEAR(fixes[i].latitude, fixes[i - 1].latitude, 1e-7);
    EXPECT_EQ(fixes[i].quality, fix::k3D);
    EXPECT_EQ(fixes[i].gpsAltitude, 3000.0);
  }
  // Ten seconds without a poll: the plane goes on from where it was.
  AdvanceTicks(10000);
  const std::vector<CGpsFix> after = Poll(sim, 2000, 1000);
  ASSERT_EQ(after.size(), 1u);  // one interval after the stall
  EXPECT_LT(Distance(fixes.back(), after[0]), 25.0);
}

TEST_F(ReplaySources, ASimulatorCommandTurnsThePlaneAndSetsItsSpeed) {
  SInputSettings settings;
  settings.simLatitude = 47 * kDegree;
  settings.simLongitude = 11 * kDegree;
  SetInputSettings(settings);
  CSimSource sim;
  sim.Open(true);
  const CGpsFix start = Poll(sim, 1000, 1000).at(0);
  sim.SendCommand(L"1.5708,30");
  const CGpsFix next = Poll(sim, 1000, 1000).at(0);
  EXPECT_NEAR(Distance(start, next), 30.0, 0.15);
  EXPECT_NEAR(next.track, 1.5708, 1e-9);
  EXPECT_NEAR(next.groundSpeed, 30.0, 1e-9);
  sim.SendCommand(L"nonsense");
  EXPECT_NEAR(Poll(sim, 1000, 1000).at(0).groundSpeed, 30.0, 1e-9);
}

TEST_F(ReplaySources, RawLogLinesAreSplitAtTheirTickPrefix) {
  struct Case {
    const char* line;
    uint32_t tick;
    const char* text;
  } cases[] = {
      {"00020000: $GPRMC,1", 20000, "$GPRMC,1"},
      {"00000000: $X", 1, "$X"},      // a written 0 still marks a prefix
      {"$GPGGA,1,2: 3", 0, "$GPGGA,1,2: 3"},  // ": " past the tenth character
      {"plain", 0, "plain"},
  };
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(SplitRawLogLine(c.line, text), c.tick) << c.line;
    EXPECT_EQ(text, c.text) << c.line;
  }
}

TEST_F(ReplaySources, ALogWithTicksIsReplayedAtTenTimesItsRecordedPace) {
  const char* rmc1 = "$GPRMC,100000.00,A,4700.000,N,01100.000,E,10.0,90.0,010720,,*";
  const char* rmc2 = "$GPRMC,100001.00,A,4700.000,N,01100.010,E,10.0,90.0,010720,,*";
  const char* rmc3 = "$GPRMC,100003.00,A,4700.000,N,01100.030,E,10.0,90.0,010720,,*";
  WriteLog("mVentora NMEA input log\r\n----------\r\n00020000: " + Sentence(rmc1) + "\r\n00021000: " + Sentence(rmc2) +
           "\r\n00023000: " + Sentence(rmc3) + "\r\n");
  CNmeaLogSource log;
  log.Open(true);
  ASSERT_TRUE(log.IsOpened());
  std::vector<uint32_t> ticks;
  const std::vector<CGpsFix> fixes = Poll(log, 600, 10, &ticks);
  ASSERT_GE(fixes.size(), 4u);  // the log starts over after its header
  EXPECT_EQ(ticks[1] - ticks[0], 100u);  // 1000 ms recorded
  EXPECT_EQ(ticks[2] - ticks[1], 200u);  // 2000 ms recorded
  EXPECT_EQ(ticks[3] - ticks[2], 20u);   // one pass tells the end (100), the next starts over
  EXPECT_NEAR(fixes[1].longitude, (11 + 0.01 / 60) * kDegree, 1e-9);
  EXPECT_NEAR(fixes[3].longitude, fixes[0].longitude, 1e-12);
}

// Without "Repeat" the log stays at its end, told as 100 once its last line
// was worked off, however fast it is played.
TEST_F(ReplaySources, WithoutRepeatALogEndsAtItsLastLine) {
  std::string text = "----------\r\n";
  for (int second = 0; second < 3; ++second) {
    char body[96];
    std::snprintf(body, sizeof body, "$GPRMC,1000%02d.00,A,4700.000,N,01100.000,E,10.0,90.0,010720,,*", second);
    text += Sentence(body) + "\r\n";
  }
  WriteLog(text + "\r\n\r\n", 100000);
  SInputSettings settings = GetInputSettings();
  settings.replayRepeat = false;
  SetInputSettings(settings);
  CNmeaLogSource log;
  log.Open(true);
  EXPECT_EQ(Poll(log, 50, 1).size(), 3u);
  EXPECT_EQ(log.Process(), 100);
}

TEST_F(ReplaySources, ALogWithoutTicksIsPacedAtThreeTimesItsCharactersPerSecond) {
  const std::string line = Sentence("$GPRMC,100000.00,A,4700.000,N,01100.000,E,10.0,90.0,010720,,*");
  const double length = static_cast<double>(line.size() + 1);  // with its '\n'
  for (const int32_t cps : {100, 1000}) {
    SCOPED_TRACE(cps);
    WriteLog(line + "\r\n" + line + "\r\n", cps);
    CNmeaLogSource log;
    log.Open(true);
    EXPECT_EQ(log.GetCharsPerSecond(), cps);
    std::vector<uint32_t> ticks;
    uint32_t seen = 0;
    for (int ms = 0; ms < 1000; ++ms) {
      AdvanceTicks(1);
      log.Process();
      if (log.GetSentenceCount() != seen) ticks.push_back(plat::GetTickCount());
      seen = log.GetSentenceCount();
    }
    ASSERT_GE(ticks.size(), 3u);
    const double expectedMs = length * 1000.0 / (3.0 * cps);
    for (size_t i = 1; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i] - ticks[i - 1], expectedMs, 2.0) << i;
  }
  WriteLog(line + "\r\n");
  CNmeaLogSource fromPort;
  fromPort.Open(true);
  EXPECT_EQ(fromPort.GetCharsPerSecond(), 480);  // the port's 4800 baud
}

// The log is held whole: one beyond the cap (sparse, so it costs no disk) or
// a FIFO that never ends is refused with the reason, before anything is read.
TEST_F(ReplaySources, ALogTooLargeOrNotAFileIsNotReplayedAndSaysWhy) {
  WriteLog("$GPRMC\r\n");
  struct Case {
    const char* name;
    const char* why;
  } cases[] = {
      {"huge", "is larger than 256 MB"},
      {"fifo", "cannot be read: not a regular file"},
      {"missing", "cannot be read: No such file or directory"},
  };
  CNmeaLogSource log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string host = Host(std::string("TMP/") + c.name + ".LOG");
    if (std::string(c.name) == "huge") {
      MakeHostFile(std::string("TMP/") + c.name + ".LOG", "$GPRMC\r\n");
      std::filesystem::resize_file(host, CNmeaLogSource::kMaxLogBytes + 1);
    } else if (std::string(c.name) == "fifo") {
      ASSERT_EQ(mkfifo(host.c_str(), 0600), 0);
    }
    SInputSettings settings = GetInputSettings();
    settings.nmeaFileName = L"\\TMP\\" + plat::Utf8ToWide(c.name) + L".LOG";
    SetInputSettings(settings);
    log.Open(true);
    EXPECT_FALSE(log.IsOpened());
    const std::string error = plat::WideToUtf8(log.GetOpenError());
    EXPECT_NE(error.find(std::string(c.name) + ".LOG"), std::string::npos) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
  // Once the log reads, it is replayed with no error left over.
  WriteLog("$GPRMC\r\n");
  log.Open(true);
  EXPECT_TRUE(log.IsOpened());
  EXPECT_EQ(log.GetOpenError(), L"");
}

TEST_F(ReplaySources, TheInputModeChoosesTheSource) {
  SInputSettings settings;
  settings.nmeaFileName = L"\\TMP\\NMEAIN.LOG";
  SetInputSettings(settings);
  struct Case {
    int32_t mode;
    bool logExists;
    int32_t served;
    bool made;
  } cases[] = {
      {reader::kSimulator, false, reader::kSimulator, true},
      {reader::kIgcReplay, false, reader::kIgcReplay, false},  // no IGC factory registered here
      {reader::kIgcReplay, true, reader::kNmeaReplay, true},
      {reader::kNmeaReplay, true, reader::kNmeaReplay, true},
      {0, false, reader::kPort, true},
  };
  for (const Case& c : cases) {
    if (c.logExists) ASSERT_EQ(plat::ReplaceFileContent(L"\\TMP\\NMEAIN.LOG", "$X\r\n", 4), plat::kFsOk);
    else plat::DeleteFile(L"\\TMP\\NMEAIN.LOG");
    int32_t mode = c.mode;
    const bool made = CreateInputSource(mode) != nullptr;
    EXPECT_EQ(made, c.made) << c.mode;
    EXPECT_EQ(mode, c.served) << c.mode;
  }
}

}  // namespace
