/*
 * Drives a CPortSource through a pseudo-terminal, from raw bytes to fixes, logs and written
 * commands. The tests send NMEA text into one end; Process takes in whole lines, GetFix answers
 * true once a cycle is complete, and OnFixTaken lets the next cycle start. Settings, log cap and
 * write time limit are shared by the whole process, so they are set for a test and put back after
 * use. Configure comes before OpenSource in the tests that need other settings.
 */
#include "input/source/PortSource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "input/InputSettings.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "input/port/SerialPort.h"
#include "platform/os/fs/device_root.h"
#include "tests/input/support/nmea_player.h"
#include "tests/input/support/pty_pair.h"
#include "tests/support/temp_device_root.h"
#include "tests/support/text_pattern.h"

using mvtest::WaitFor;
using mvtest::WithChecksum;

namespace {
const std::string kPortSourceTestGga = WithChecksum("$GPGGA,011458.00,3600.027,S,14620.712,E,1,08,1.0,137.0,M,0.0,M,,");
const std::string kPortSourceTestRmc = WithChecksum("$GPRMC,011458.00,A,3600.027,S,14620.712,E,0.0,38.0,281010,,");
const std::string kGsa = WithChecksum("$GPGSA,A,3,3,5,6,12,18,,,,,,,,1.6,1.0,1.2");

class PortSource : public mvtest::TempDeviceRoot {
 protected:
  // The program path decides where the raw logs are looked for: NMEALOG lies beside the program's
  // own folder, under Program Files.
  void SetUp() override {
    TempDeviceRoot::SetUp();
    plat::SetProgramFile(L"\\Program Files\\mVentora\\mVentora.exe");
    Configure({});
  }
  // The source goes first, while its settings and the temporary root still exist; its serial
  // thread ends with it. The shared settings and log cap then return to their defaults for the
  // next test.
  void TearDown() override {
    source.reset();
    SetInputSettings(SInputSettings{});
    CRawNmeaLog::SetCap(CRawNmeaLog::kDefaultCap);
    TempDeviceRoot::TearDown();
  }
  // The cycle ends at the RMC the tests send (0: "Auto", the line's own order).
  void Configure(std::initializer_list<std::wstring> init, int32_t cycleEnd = nmea::kRmc) {
    SInputSettings settings;
    settings.comParams = pty.PortText();
    settings.lastInBlock = cycleEnd;
    int i = 0;
    for (const std::wstring& text : init) settings.comInit[i++] = text;
    SetInputSettings(settings);
  }
  void OpenSource() {
    // The assignment destroys an earlier source before Open runs, so a second call in one test
    // finds the port released.
    source = std::make_unique<CPortSource>(L"NMEA");
    source->Open(true);
    ASSERT_TRUE(source->IsOpened()) << std::string(source->GetOpenError().begin(), source->GetOpenError().end());
  }
  // Passes until a fix can be taken.
  bool PassUntilFix(CGpsFix& fix) {
    // Process and GetFix are tried in turn until a fix is ready. OnFixTaken is left to the caller,
    // who may first look at the values behind the fix.
    return WaitFor([&] {
      source->Process();
      return source->GetFix(fix);
    });
  }
  mvtest::PtyPair pty;
  std::unique_ptr<CPortSource> source;
};
}  // namespace

// "Auto": the first cycle ends where the next begins; the rest wait.
TEST_F(PortSource, APassEndsWhereTheNextCycleBegins) {
  Configure({}, 0);
  OpenSource();
  const std::string nextGga = WithChecksum("$GPGGA,011459.00,3600.027,S,14620.712,E,1,08,1.0,139.0,M,0.0,M,,");
  // One burst holds a whole cycle (GGA, RMC, GSA) and the first two sentences of the next. The
  // second GGA is what shows that the first cycle is over.
  pty.Send(kPortSourceTestGga + kPortSourceTestRmc + kGsa + nextGga + kPortSourceTestRmc);
  CGpsFix fix;
  ASSERT_TRUE(PassUntilFix(fix));
  EXPECT_EQ(fix.quality, fix::k3D);
  EXPECT_DOUBLE_EQ(fix.gpsAltitude, 137.0) << "the next GGA waits";
  EXPECT_EQ(source->GetValues().GetChar(slot::kGsaMode), L'3') << "the GSA of the cycle is in";
  EXPECT_TRUE(source->HasWaitingInput());
  source->OnFixTaken();
  source->Process();
  // The new GGA and RMC are already in the values, but the first cycle taught the source to expect
  // a GSA as well.
  EXPECT_FALSE(source->GetFix(fix)) << "its GSA has not come";
  EXPECT_DOUBLE_EQ(source->GetValues().Get(slot::kGpsAltitude), 139.0);
  pty.Send(kGsa);
  ASSERT_TRUE(PassUntilFix(fix)) << "complete with the sentences of the learnt cycle";
  EXPECT_DOUBLE_EQ(fix.gpsAltitude, 139.0);
}

TEST_F(PortSource, ALineIsTakenOnlyWhenItsLineFeedHasCome) {
  OpenSource();
  // Thirty characters without a line end: they count as backlog, but not yet as a sentence.
  pty.Send(kPortSourceTestRmc.substr(0, 30));
  ASSERT_TRUE(WaitFor([&] { return source->GetBacklog() >= 30; }, [&] { source->Process(); }));
  CGpsFix fix;
  EXPECT_FALSE(source->GetFix(fix));
  EXPECT_EQ(source->GetSentenceCount(), 0u);
  pty.Send(kPortSourceTestRmc.substr(30));
  ASSERT_TRUE(PassUntilFix(fix));
  // 3600.027 means 36 degrees and 0.027 minutes; S makes it negative, and the fix holds radians.
  EXPECT_NEAR(fix.latitude, -(36 + 0.027 / 60) * 3.14159265358979323846 / 180, 1e-12);
}

TEST_F(PortSource, SecondPortLinesNeverEndTheCycle) {
  OpenSource();
  std::string second = kPortSourceTestRmc;
  // The checksum leaves out the first character, so the line stays valid and only its origin
  // changes. Its RMC would otherwise end the cycle configured here.
  second[0] = '#';
  pty.Send(second + "garbage line\r\n" + kGsa);
  ASSERT_TRUE(WaitFor([&] { return source->GetSentenceCount() == 2; }, [&] { source->Process(); }));
  CGpsFix fix;
  EXPECT_FALSE(source->GetFix(fix));
  EXPECT_EQ(source->GetValues().Get(slot::kTime), fix::kUnset);
  EXPECT_EQ(source->GetDroppedLineCount(), 0u) << "a line that is no sentence is not a damaged one";
}

TEST_F(PortSource, InitialisationTextsAreFramedAsGiven) {
  // A text ending in '*' gets its checksum and line end, one without '*' only the line end, and an
  // empty one sends nothing.
  Configure({L"$PFLAC,S,NMEAOUT,1*", L"$PFLAC,S,NMEAOUT,1", L""});
  OpenSource();
  const std::string expected = WithChecksum("$PFLAC,S,NMEAOUT,1") + "$PFLAC,S,NMEAOUT,1\r\n";
  EXPECT_EQ(pty.Receive([&](const std::string& got) { return got.size() >= expected.size(); }), expected);
}

TEST_F(PortSource, RawLogsOnlyWithTheirFolderEachLineStamped) {
  OpenSource();
  pty.Send(kPortSourceTestRmc);
  CGpsFix fix;
  ASSERT_TRUE(PassUntilFix(fix));
  EXPECT_FALSE(std::filesystem::exists(Host("Program Files/NMEALOG")));

  std::filesystem::create_directories(Host("Program Files/NMEALOG"));
  OpenSource();
  pty.Send(kPortSourceTestGga + kPortSourceTestRmc);
  ASSERT_TRUE(PassUntilFix(fix));
  const uint8_t command[] = "$PFLAC,R,ID\r\n";
  EXPECT_TRUE(source->Write(command, sizeof command - 1));
  // The source is destroyed before the logs are read, so that nothing is still held open or
  // unwritten.
  source.reset();
  // Eight digits, a colon and a space before each line, up to its line feed; FullMatch leaves no
  // room for an unstamped line.
  const char* const stamped = "(\\d{8}: [^\\n]*\\n)+";
  const std::string in = ReadHostFile("Program Files/NMEALOG/NMEAIN.LOG");
  EXPECT_TRUE(mvtest::FullMatch(in, stamped)) << in;
  EXPECT_NE(in.find(": " + kPortSourceTestGga), std::string::npos);
  EXPECT_NE(in.find(": " + kPortSourceTestRmc), std::string::npos);
  const std::string out = ReadHostFile("Program Files/NMEALOG/NMEAOUT.LOG");
  EXPECT_TRUE(mvtest::FullMatch(out, stamped)) << out;
  EXPECT_NE(out.find(": $PFLAC,R,ID\r\n"), std::string::npos);
}

TEST_F(PortSource, RawLogsAreCappedAndRotated) {
  std::filesystem::create_directories(Host("Program Files/NMEALOG"));
  CRawNmeaLog::SetCap(1000);
  OpenSource();
  CGpsFix fix;
  for (int i = 0; i < 30; ++i) {
    pty.Send(kPortSourceTestGga + kPortSourceTestRmc);
    ASSERT_TRUE(PassUntilFix(fix));
    source->OnFixTaken();
  }
  source.reset();
  const auto log = std::filesystem::file_size(Host("Program Files/NMEALOG/NMEAIN.LOG"));
  const auto old = std::filesystem::file_size(Host("Program Files/NMEALOG/NMEAIN.OLD"));
  // A file may pass the cap by one stamped line, since lines are not split. Stamped, a GGA is 79
  // bytes and an RMC 74: six rounds and a GGA make 997, still under 1000, and the next RMC takes
  // it to 1071, within the limit of 1074.
  EXPECT_LE(log, 1000 + 10 + kPortSourceTestRmc.size());
  EXPECT_GE(old, 1000u);
  EXPECT_LE(old, 1000 + 10 + kPortSourceTestRmc.size());
}

TEST_F(PortSource, AfterFourSlowWritesNothingMoreIsWrittenUntilReopened) {
  OpenSource();
  CSerialPort::SetWriteTimeLimit(250, 0);  // the device never reads: writes stall
  const std::string block(4096, 'x');
  const auto* bytes = reinterpret_cast<const uint8_t*>(block.data());
  int failures = 0;
  // A write that succeeds sets the count back to 0, so the four failures must follow one another.
  // The first blocks may still fit into the line's buffer.
  for (int i = 0; i < 100 && failures < 4; ++i)
    failures = source->Write(bytes, static_cast<int>(block.size())) ? 0 : failures + 1;
  ASSERT_EQ(failures, 4);
  CSerialPort::SetWriteTimeLimit(1000, 10);
  // Draining the line gives it room again, so the refusal below comes from the source and not from
  // a full buffer.
  pty.Receive([](const std::string& got) { return got.size() >= 16 * 4096; });  // the device wakes up
  EXPECT_FALSE(source->Write(bytes, 1)) << "given up on this line";
  source->Open(false);
  EXPECT_TRUE(source->Write(bytes, 1));
}

namespace {
// The ids of this process's threads named "Serial".
std::set<std::string> SerialThreads() {
  std::set<std::string> ids;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    // Linux keeps a thread's name in its comm file. A thread that ended meanwhile gives no line
    // and is passed over.
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (std::getline(comm, name) && name == "Serial") ids.insert(task.path().filename().string());
  }
  return ids;
}
}  // namespace

// The Reader reopens a silent port every few seconds: its reading thread
// goes on serving it, and what comes after the reopen is read.
TEST_F(PortSource, AReopenedPortKeepsItsSerialThread) {
  OpenSource();
  // The thread names itself once it runs.
  ASSERT_TRUE(WaitFor([] { return SerialThreads().size() == 1; }));
  const std::set<std::string> first = SerialThreads();
  source->Open(false);  // the device opens again 1000 ms after its close
  ASSERT_TRUE(source->IsOpened());
  // Comparing ids, not just their number, also catches a thread that was ended and replaced.
  EXPECT_EQ(SerialThreads(), first);
  pty.Send(kPortSourceTestRmc);
  CGpsFix fix;
  EXPECT_TRUE(PassUntilFix(fix));
  source.reset();
  EXPECT_TRUE(WaitFor([] { return SerialThreads().empty(); })) << "the thread ends with its source";
}
