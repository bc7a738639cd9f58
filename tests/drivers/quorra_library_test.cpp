// The Quorra library through the host's road against the NT Easy recorder
// simulator: identified, its tracks listed and downloaded line by line as the
// source file, and recorders that misbehave.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "core/text/DayNumber.h"
#include "drivers/quorra/text/NtSentence.h"
#include "platform/os/registry/registry.h"
#include "platform/os/thread/sync.h"
#include "tests/drivers/support/driver_library.h"
#include "tests/drivers/support/pty_pair.h"
#include "tests/drivers/support/source_flight.h"
#include "tests/support/test_paths.h"
#include "tools/recorder-sim/quorra/QuorraSimulator.h"

namespace mvtest {
namespace {

// Loads the library the way the host does and connects it to a simulated recorder holding two
// tracks made from one real flight. Connect builds the whole chain anew, Download and the log
// helpers work on it, and m_file is what a downloaded track must equal byte for byte.
class QuorraLibrary : public DriverLibraryTest {
 protected:
  void SetUp() override {
    DriverLibraryTest::SetUp();
    std::filesystem::create_directories(Host("SDMMC/Flights"));
    plat::RegKey debug;
    ASSERT_EQ(debug.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Debug"), 0);
    ASSERT_EQ(debug.SetDword(L"LogWriteFlags", 0), 0);
    std::ifstream in(TestDataDir() + "/igc/0asljd01.igc", std::ios::binary);
    m_file.assign(std::istreambuf_iterator<char>(in), {});
  }
  void TearDown() override {
    // The library lets go of the line before the simulator at its other end is stopped.
    m_driver.reset();
    if (m_sim) m_sim->Stop();
    DriverLibraryTest::TearDown();
  }
  // Returns the result of Open, or -999, -998 or -997 when the line, the tracks or the loading
  // failed before it. ASSERT cannot be used in a function that returns a value, and these codes
  // keep a broken setup apart from the library's own errors.
  int Connect(const CQuorraSimulator::Options& options = {}) {
    // The hostile cases connect repeatedly, so the previous library and simulator must be off the
    // old line before it is replaced.
    m_driver.reset();
    if (m_sim) m_sim->Stop();
    m_line = std::make_unique<PtyPair>();
    if (!m_line->MapAs(L"COM5")) return -999;
    m_sim = std::make_unique<CQuorraSimulator>(options);
    // The tracks have the same fixes; pilot and aircraft differ so that the list shows which is
    // which.
    if (!m_sim->AddTrack(m_file, "HANS", "ASG 29E") || !m_sim->AddTrack(m_file, "ANA", "LS 8")) return -998;
    m_sim->Start(m_line->Master());
    // Without this the PtyPair's own hold on the master end would keep the line up when the
    // simulator pulls it.
    if (options.hangupAfterLines >= 0) m_line->ReleaseMaster();
    m_driver = std::make_unique<LoadedDriver>(Install(BinaryDir() + "/drivers/quorra/libQuorra.so", "Quorra.dll"));
    if (!m_driver->IsLoaded()) return -997;
    return m_driver->Open("intf=COM5:;param=57600bps");
  }
  int Download(int flid, const std::string& file) {
    std::string answer;
    int needed = 0;
    return m_driver->ReadFlight("flid=" + std::to_string(flid) + ";file=\\SDMMC\\Flights\\" + file, 256, answer,
                                needed);
  }
  // The start and the end of the log.
  std::string Log() const {
    const std::string log = ReadHostFile("TMP/DUDUZU.LOG");
    return log.size() < 8000 ? log : log.substr(0, 4000) + "\n...\n" + log.substr(log.size() - 4000);
  }
  // Searches the whole log, including the middle that Log leaves out.
  bool Logged(const std::string& text) const {
    return ReadHostFile("TMP/DUDUZU.LOG").find(text) != std::string::npos;
  }
  size_t FlightFiles() const {
    return std::distance(std::filesystem::directory_iterator(Host("SDMMC/Flights")), {});
  }

  std::string m_file;
  std::unique_ptr<PtyPair> m_line;
  std::unique_ptr<CQuorraSimulator> m_sim;
  std::unique_ptr<LoadedDriver> m_driver;
};

TEST(QuorraTime, MonthsOf31DaysAndYearsOf372) {
  // A day has 86400 seconds, a month 31 days or 2678400 and a year twelve such months or 32140800.
  // In the last case 72 years, 11 months, 30 days and 3661 seconds are 31 December, 01:01:01, and
  // year 72 is 1972 while 0 and 1 are 2000 and 2001. That sum is past the signed 32-bit range,
  // hence the unsigned constants.
  const struct {
    uint32_t seconds;
    int year, month, day, h, m, s;
  } cases[] = {{32140800, 2001, 1, 1, 0, 0, 0},
               {2678400, 2000, 2, 1, 0, 0, 0},
               {86399, 2000, 1, 1, 23, 59, 59},
               {72u * 32140800u + 11 * 2678400u + 30 * 86400u + 3661, 1972, 12, 31, 1, 1, 1}};
  for (const auto& c : cases) {
    const quorra::SNtTime t = quorra::DecodeNtTime(c.seconds);
    EXPECT_EQ(t.year, c.year) << c.seconds;
    EXPECT_EQ(t.month, c.month) << c.seconds;
    EXPECT_EQ(t.day, c.day) << c.seconds;
    EXPECT_EQ(t.hours * 3600 + t.minutes * 60 + t.seconds, c.h * 3600 + c.m * 60 + c.s) << c.seconds;
    // Encoding has to undo decoding exactly, for the years before 2000 too.
    EXPECT_EQ(quorra::EncodeNtTime(t), c.seconds);
  }
  // One month and 30 days decode to 31 February, which this count can express but the calendar
  // lacks; 0 stands for no date.
  EXPECT_EQ(quorra::NtTimeToDays(2678400u + 30 * 86400u), 0) << "no 31st of February";
}

TEST(QuorraSentence, ReadByteByByte) {
  // Feeds bytes until Take reports the end of a sentence. Bytes that run out before that are a
  // case of their own, and text and checksum are read the same way then.
  const auto read = [](const std::string& bytes, bool& ok) {
    quorra::CNtSentenceReader reader(64);
    for (char c : bytes)
      if (reader.Take(c)) break;
    ok = reader.ChecksumOk();
    return reader.Text();
  };
  bool ok = false;
  // The checksum is the XOR of the characters between '$' and '*': for NT805,5 it is 3E. What came
  // before the last '$' must not count in it.
  EXPECT_EQ(read("xx$GARBAGE$NT805,5*3E\r\n", ok), "$NT805,5");
  EXPECT_TRUE(ok) << "a new '$' starts the sentence anew";
  EXPECT_EQ(read("$NT805,5*3A\r\n", ok), "$NT805,5");
  EXPECT_FALSE(ok);
  EXPECT_EQ(read("$NT805,5*3e\r\n", ok), "$NT805,5");
  EXPECT_FALSE(ok) << "upper-case digits only";
  // A flight line's own '*' is data: the checksum is the last one.
  EXPECT_EQ(read("$NT052,9,C3558983S14620784E*COR 14*23\r\n", ok), "$NT052,9,C3558983S14620784E*COR 14");
  EXPECT_TRUE(ok);
  // With no '$' the text is empty and the checksum still counts as good, so ChecksumOk alone does
  // not prove that a sentence came; the text has to be looked at as well.
  EXPECT_EQ(read("no dollar\r\n", ok), "");
  EXPECT_TRUE(ok);
  EXPECT_EQ(read("", ok), "");
  EXPECT_TRUE(ok) << "nothing came";
  // 109 characters go into a buffer of 64: the text stops at 63, and since no checksum arrived it
  // is not good.
  EXPECT_EQ(read("$NT052,1," + std::string(100, 'B'), ok).size(), 63u) << "the buffer's size less one";
  EXPECT_FALSE(ok);
}

TEST_F(QuorraLibrary, ListsAndDownloadsTheTracksAsTheSourceFile) {
  ASSERT_EQ(Connect(), 0) << Log();
  std::string info;
  EXPECT_EQ(m_driver->Answer("DevInfo", info), 0);
  EXPECT_EQ(info, "dev=NT Easy Flight Recorder  HW:1.2, SW:3.04\r\nsn=1234");
  // In the short name 0ASN0YA1 the 0 is the year 2010, A the month 10, S the day 28, and 0YA the
  // serial number in base 36: 34 * 36 + 10 = 1234.
  std::string list;
  ASSERT_EQ(m_driver->Answer("DevReadFlightList", list), 0) << Log();
  // Two tracks of one day: the IGC short names count the day's flights.
  EXPECT_EQ(list,
            "flid,file,date,tkf,lnd,plt,aircraft\r\n"
            "01,0ASN0YA1.igc,28.10.10,01:14:58,05:39:55,HANS,ASG 29E\r\n"
            "02,0ASN0YA2.igc,28.10.10,01:14:58,05:39:55,ANA,LS 8\r\n");
  // The list writes the number as 02; a request with a plain 2 must find the same track.
  ASSERT_EQ(Download(2, "T.IGC"), 0) << Log();
  const std::string igc = ReadHostFile("SDMMC/Flights/T.IGC");
  EXPECT_EQ(igc, m_file) << "line by line as the recorder keeps it";
  CSourceFlight want, back;
  std::string error;
  ASSERT_TRUE(ParseSourceFlight(m_file, want, error)) << error;
  ASSERT_TRUE(ParseSourceFlight(igc, back, error)) << error;
  ExpectSameFixes(back, want, true);
  EXPECT_EQ(m_sim->Acknowledged(), 4185) << "every line acknowledged";
  EXPECT_GT(ProgressLog::calls.size(), 40u);
  EXPECT_EQ(m_driver->Get<int (*)(int)>("DevGetCaps")(2000), 0);
  EXPECT_EQ(m_driver->Get<int (*)(int)>("DevGetCaps")(3000), -1);
  EXPECT_FALSE(m_driver->Has("DevReadDecl"));
  EXPECT_FALSE(m_driver->Has("DevReadWaypoints"));
}

TEST_F(QuorraLibrary, HostileAnswersEndInErrorsWithoutAFile) {
  struct Case {
    const char* name;
    void (*set)(CQuorraSimulator::Options&);
    int open, list, download;
    const char* log;
  };
  const Case cases[] = {
      {"silent", [](auto& o) { o.silent = true; }, -20, -9, -9, "error receiving answer from COM device"},
      {"wrong checksums", [](auto& o) { o.badChecksums = true; }, -20, -9, -9, "INVALID Checksum"},
      {"identification without its texts", [](auto& o) { o.shortIdentification = true; }, -1000, -9, -9,
       "error receiving answer"},
      {"never ready", [](auto& o) { o.noReadyStatus = true; }, -20, -9, -9, "error receiving answer"},
      {"a line out of sequence", [](auto& o) { o.outOfSequenceLine = 12; }, 0, 0, -14,
       "Received seq=3 Expected seq=2"},
      {"the first line out of sequence", [](auto& o) { o.outOfSequenceLine = 0; }, 0, 0, -20,
       "Received seq=1 Expected seq=0"},
      {"a track list without end", [](auto& o) { o.endlessList = true; }, 0, -14, -14,
       "more tracks than a recorder keeps"},
      {"line pulled mid-track", [](auto& o) { o.hangupAfterLines = 500; }, 0, 0, -14,
       "error receiving answer from COM device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQuorraSimulator::Options options;
    c.set(options);
    ASSERT_EQ(Connect(options), c.open) << Log();
    std::string list;
    EXPECT_EQ(m_driver->Answer("DevReadFlightList", list), c.list) << Log();
    if (c.list == 0) {
      EXPECT_EQ(Download(1, "H.IGC"), c.download) << Log();
    }
    EXPECT_TRUE(Logged(c.log)) << Log();
    // No case ends in a good download, so the folder stays empty throughout and needs no clearing
    // between the cases.
    EXPECT_EQ(FlightFiles(), 0u);
  }
}

TEST_F(QuorraLibrary, ACancelTellsTheRecorder) {
  ASSERT_EQ(Connect(), 0) << Log();
  ProgressLog::cancelCode = 0;
  // Cancels at 30 percent, when the recorder is in the middle of sending, so that lines already
  // received have to be thrown away.
  ProgressLog::cancelPercent = 30;
  EXPECT_EQ(Download(1, "C.IGC"), -11) << Log();
  EXPECT_EQ(FlightFiles(), 0u);
  // The message may still be on its way when Download returns, so the simulator is given up to 5
  // seconds to see it.
  for (int i = 0; i < 500 && !m_sim->Cancelled(); ++i) plat::Sleep(10);
  EXPECT_TRUE(m_sim->Cancelled()) << "$NT804,0 went out";
  // Without the reset the callback would cancel the next download too. That one runs on the same
  // connection, which shows that nothing of the broken-off transfer is left in its way.
  ProgressLog::Reset();
  EXPECT_EQ(Download(1, "D.IGC"), 0) << "the link works on";
}

}  // namespace
}  // namespace mvtest
