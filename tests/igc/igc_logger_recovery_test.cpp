// Taking a flight up again after the program stopped during it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>

#include "igc/logger/WaitingLines.h"
#include "igc/security/IgcSecurity.h"
#include "tests/igc/support/logger_fixture.h"
#include "tests/support/child_process.h"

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

namespace {
// A card that took the flight up to second 60 and then nothing more: stopped
// at second 70 with the lines of 61 .. 70 waiting; the stop keeps them.
// Run in a child (the file-size limit, on every file, stands for the full card).
class IgcLoggerWaitingLines : public IgcLoggerRecovery {
 protected:
  bool StopWithWaitingLines(int& kept) {
    signal(SIGXFSZ, SIG_IGN);
    Feed(0, 19, 0);
    Feed(20, 60, 25);
    m_file = FlightFiles()[0];
    const auto size = std::filesystem::file_size(Host(m_file));
    rlimit limit{rlim_t(size), RLIM_INFINITY};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    Feed(61, 70, 25);
    kept = Logger().KeepWaitingLines();
    DropLogger();
    limit.rlim_cur = RLIM_INFINITY;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0 && ReadHostFile(m_file).size() == size;
  }
  void FinishFlight() {
    Feed(71, 200, 25);
    Feed(201, 400, 0);
  }
  // Every second from 0 to 351 once, in order, and the G record verifies.
  bool WholeFlight() {
    const std::string file = ReadHostFile(m_file);
    int expected = 0;
    for (const std::string& line : Lines(file))
      if (line[0] == 'B' && std::stoi(line.substr(5, 2)) + 60 * std::stoi(line.substr(3, 2)) != expected++) return false;
    std::fprintf(stderr, "fixes %d verified %d\n", expected, VerifyIgcSecurityRecord(file));
    return expected == 352 && VerifyIgcSecurityRecord(file);
  }
};
}  // namespace

TEST_F(IgcLoggerWaitingLines, AreWrittenFirstWhenTheFlightIsTakenUp) {
  EXPECT_TRUE(mvtest::RunInChild([&] {
    int kept = 0;
    if (!StopWithWaitingLines(kept) || kept < 10 || !Restart()) return false;
    const bool takenUp = Logger().GetWaitingTakenUp() == kept && Logger().GetWaitingRefused() == 0;
    const bool gone = !std::filesystem::exists(Host("Recover/mqv_logwait.rcv"));
    FinishFlight();
    std::fprintf(stderr, "kept %d taken up %d gone %d\n", kept, takenUp, gone);
    return takenUp && gone && WholeFlight();
  }));
}

// A run that took them up was stopped again after writing a part of them,
// the last cut in its middle: the next start writes the rest, nothing twice.
TEST_F(IgcLoggerWaitingLines, PartlyWrittenByAStoppedRunAreCompleted) {
  EXPECT_TRUE(mvtest::RunInChild([&] {
    int kept = 0;
    if (!StopWithWaitingLines(kept)) return false;
    SWaitingLines waiting;
    if (!DecodeWaitingLines(ReadHostFile("Recover/mqv_logwait.rcv"), waiting)) return false;
    std::string file = ReadHostFile(m_file);
    std::string mirrorAfter;
    {
      // What a killed run wrote: five lines and a part of the sixth, the
      // digest's mirror after the fifth.
      CIgcDigest digest;
      for (const std::string& line : Lines(file)) {
        const std::string bytes = line + "\r\n";
        if (IsIgcDigestLine(bytes)) digest.Update(bytes);
      }
      for (size_t i = 0; i < 5; ++i) {
        file += waiting.lines[i].bytes;
        digest.Update(waiting.lines[i].digested);
      }
      file += waiting.lines[5].bytes.substr(0, 9);
      uint8_t d[kIgcDigestSize], m[kIgcMirrorSize];
      digest.Current(d);
      MakeIgcMirror(d, m);
      mirrorAfter.assign(reinterpret_cast<const char*>(m), kIgcMirrorSize);
    }
    MakeHostFile(m_file, file);
    MakeHostFile("Recover/mqv_log.rcv", mirrorAfter);
    if (!Restart()) return false;
    const bool rest = Logger().GetWaitingTakenUp() == kept - 5;
    FinishFlight();
    std::fprintf(stderr, "kept %d rest %d\n", kept, rest);
    return rest && WholeFlight();
  }));
}

// The kept lines changed while the program was off (a fix's position, in
// the line alone or also in what the digest takes of it): not written (the
// pilot is told), the flight goes on in its file, which still verifies.
TEST_F(IgcLoggerWaitingLines, ChangedWhileOffAreRefused) {
  for (const bool both : {false, true}) {
    EXPECT_TRUE(mvtest::RunInChild([&] {
      int kept = 0;
      if (!StopWithWaitingLines(kept)) return false;
      std::string record = ReadHostFile("Recover/mqv_logwait.rcv");
      for (size_t fix = record.find("B100105"); fix != std::string::npos; fix = both ? record.find("B100105", fix + 1)
                                                                                     : std::string::npos)
        record[fix + 9] ^= 1;  // second 65
      MakeHostFile("Recover/mqv_logwait.rcv", record);
      if (!Restart()) return false;
      const bool refused = Logger().GetWaitingRefused() != 0 && Logger().GetWaitingTakenUp() == 0;
      FinishFlight();
      const std::string file = ReadHostFile(m_file);
      std::fprintf(stderr, "refused %d\n", refused);
      return refused && VerifyIgcSecurityRecord(file) && file.find("B100105") == std::string::npos;
    })) << both;
  }
}

TEST(WaitingLines, DropWrittenLinesTakesOnlyTheirOwnStart) {
  using Line = CIgcLineWriter::SWaitingLine;
  const std::vector<Line> lines{{"B1\r\n", "B1\r\n", 0}, {"LMQV\r\n", "", 0}, {"B2\r\n", "B2\r\n", 0}};
  const struct {
    const char* written;
    bool matches;
    size_t left, partOfFirst;
  } cases[] = {
      {"", true, 3, 0}, {"B1\r\n", true, 2, 0}, {"B1\r\nLM", true, 2, 2},
      {"B1\r\nLMQV\r\nB2\r\n", true, 0, 0}, {"B1\r\nLX", false, 0, 0}, {"B1\r\nLMQV\r\nB2\r\nB3\r\n", false, 0, 0},
  };
  for (const auto& c : cases) {
    std::vector<Line> left = lines;
    EXPECT_EQ(DropWrittenLines(c.written, left), c.matches) << c.written;
    if (!c.matches) continue;
    EXPECT_EQ(left.size(), c.left) << c.written;
    if (!left.empty()) {
      EXPECT_EQ(left[0].written, c.partOfFirst) << c.written;
    }
  }
}
