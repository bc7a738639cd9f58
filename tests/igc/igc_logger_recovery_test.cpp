// Taking a flight up again after the program stopped during it.
#include <gtest/gtest.h>

#include <filesystem>

#include "igc/security/IgcSecurity.h"
#include "tests/igc/support/logger_fixture.h"

namespace {
class IgcLoggerRecovery : public mvtest::LoggerTest {
 protected:
  // Flying at second 100 when the program stops (files closed without G).
  void StopInFlight() {
    Feed(0, 19, 0);
    Feed(20, 100, 25);
    DropLogger();
    ASSERT_EQ(FlightFiles().size(), 1u);
    m_file = FlightFiles()[0];
  }
  bool Restart() {
    NewLogger();
    return Logger().RestoreState();
  }
  void FinishFlight() {
    Feed(101, 200, 25);
    Feed(201, 400, 0);
  }
  std::vector<std::string> FileLines() { return Lines(ReadHostFile(m_file)); }
  std::string m_file;
};

int Count(const std::vector<std::string>& lines, const std::string& prefix) {
  int n = 0;
  for (const std::string& line : lines) n += line.compare(0, prefix.size(), prefix) == 0;
  return n;
}
}  // namespace

TEST_F(IgcLoggerRecovery, ContinuesTheSameFile) {
  StopInFlight();
  ASSERT_TRUE(Restart());
  EXPECT_EQ(Logger().GetState(), 2);
  FinishFlight();
  ASSERT_EQ(FlightFiles(), std::vector<std::string>{m_file});
  const std::string file = ReadHostFile(m_file);
  EXPECT_TRUE(VerifyIgcSecurityRecord(file));
  const std::vector<std::string> lines = Lines(file);
  EXPECT_EQ(Count(lines, "AXQW"), 1);
  EXPECT_EQ(Count(lines, "B"), 352);  // 0 .. 351, each once
  const auto poweron = std::find(lines.begin(), lines.end(), "LXQWPOWERON");
  ASSERT_NE(poweron, lines.end());
  EXPECT_EQ(poweron[-1].substr(0, 7), "B100140");
  EXPECT_EQ(poweron[1].substr(0, 7), "B100141");
}

TEST_F(IgcLoggerRecovery, FileChangedWhileOffIsLeftAsItIs) {
  StopInFlight();
  std::string changed = ReadHostFile(m_file);
  changed[changed.rfind("\r\nB") + 10] ^= 1;
  MakeHostFile(m_file, changed);
  EXPECT_FALSE(Restart());
  EXPECT_EQ(Logger().GetState(), 0);
  FinishFlight();
  EXPECT_EQ(ReadHostFile(m_file), changed);
  // The next flight takes the next name.
  EXPECT_EQ(FlightFiles().size(), 2u);
}

TEST_F(IgcLoggerRecovery, MissingMirrorResumesWithANote) {
  StopInFlight();
  std::filesystem::remove(Host("Recover/mqv_log.rcv"));
  ASSERT_TRUE(Restart());
  FinishFlight();
  const std::vector<std::string> lines = FileLines();
  EXPECT_EQ(Count(lines, "LXQWNOVERIFY:MIRROR MISSING"), 1);
  EXPECT_TRUE(VerifyIgcSecurityRecord(ReadHostFile(m_file)));
}

TEST_F(IgcLoggerRecovery, ClosedFileIsNotContinued) {
  Feed(0, 19, 0);
  Feed(20, 100, 25);
  const std::string state = ReadHostFile("Recover/mqv_loger.rcv");
  Feed(101, 400, 0);  // landed and closed
  DropLogger();
  const std::string closed = ReadHostFile(FlightFiles()[0]);
  MakeHostFile("Recover/mqv_loger.rcv", state);
  EXPECT_TRUE(Restart());
  EXPECT_EQ(Logger().GetState(), 0);
  EXPECT_EQ(ReadHostFile(FlightFiles()[0]), closed);
}

// The file holds its lines as code page 1252 bytes; they are digested again
// as those bytes, not as text read back.
TEST_F(IgcLoggerRecovery, PilotNameOutsideAsciiStillResumes) {
  host.settings.pilot = L"Zo\u00eb \u00c5ngstr\u00f6m";
  StopInFlight();
  EXPECT_NE(ReadHostFile(m_file).find("HFPLTPILOTINCHARGE:Zo\xeb \xc5ngstr\xf6m\r\n"), std::string::npos);
  ASSERT_TRUE(Restart());
  FinishFlight();
  EXPECT_TRUE(VerifyIgcSecurityRecord(ReadHostFile(m_file)));
}

TEST_F(IgcLoggerRecovery, StateFromAnotherVersionStartsIdle) {
  StopInFlight();
  std::string state = ReadHostFile("Recover/mqv_loger.rcv");
  state.replace(state.find('9'), 1, "8");
  MakeHostFile("Recover/mqv_loger.rcv", state);
  EXPECT_FALSE(Restart());
  EXPECT_EQ(Logger().GetState(), 0);
}

// A last fix whose time is no digits, with the mirror gone so nothing else
// tells the damage: the file is left as it is and the program goes on.
TEST_F(IgcLoggerRecovery, FixWithoutATimeIsNotContinued) {
  StopInFlight();
  std::filesystem::remove(Host("Recover/mqv_log.rcv"));
  std::string damaged = ReadHostFile(m_file);
  damaged[damaged.rfind("\r\nB") + 4] = 'x';
  MakeHostFile(m_file, damaged);
  EXPECT_FALSE(Restart());
  EXPECT_EQ(Logger().GetState(), 0);
  FinishFlight();
  EXPECT_EQ(ReadHostFile(m_file), damaged);
  EXPECT_EQ(FlightFiles().size(), 2u);
}
