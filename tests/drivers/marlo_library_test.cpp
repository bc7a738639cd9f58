// The Marlo library through the host's road, against the microRecorder
// simulator on a pty and against a user text in the storage-card folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/os/thread/sync.h"
#include "tests/drivers/support/driver_library.h"
#include "tests/drivers/support/pty_pair.h"
#include "tools/recorder-sim/marlo/MarloSimulator.h"

namespace mvtest {
namespace {

// Runs the library through declaration write and read-back over two routes that share one fixture
// and one set of records. On the serial route a simulator answers on the pty mapped as COM5, and
// its text is compared line by line. On the folder route the text is a host file, compared after
// the library has rewritten it. Both go through Load, whose result is the driver's own open code,
// so failing opens are checked by number.
const std::string kMarloLibraryDeclaration =
    "HFPLTPILOT:Jane Roe\r\nHFGTYGLIDERTYPE:ASW 28\r\nHFGIDGLIDERID:D-4711\r\nHFCIDCOMPETITIONID:JR\r\n"
    "C000000000000000000000001\r\nC4630000N00715000ETAKEOFF\r\n"
    "C4630000N00715000EHOME\r\nC4645500N00730250ETURN1::1000\r\nC4700000S01000000WFAR\r\n"
    "C4630000N00715000ELANDING\r\n";

// Members are destroyed in reverse order, so the pty declared first outlives the simulator and the
// driver that use it.
class MarloLibrary : public DriverLibraryTest {
 protected:
  // The driver goes first, while the simulator is still running on the line. The simulator is
  // stopped next, and may be absent because the folder test never starts one.
  void TearDown() override {
    m_driver.reset();
    if (m_sim) m_sim->Stop();
    DriverLibraryTest::TearDown();
  }
  // Gives -999 when the library did not load, which keeps that apart from the codes the driver
  // returns from Open.
  int Load(const std::string& request) {
    m_driver = std::make_unique<LoadedDriver>(Install(BinaryDir() + "/drivers/marlo/libMarlo.so", "Marlo.dll"));
    if (!m_driver->IsLoaded()) return -999;
    return m_driver->Open(request);
  }
  // The simulator must be running before Load, because the open itself needs an answer: a silent
  // recorder makes it fail with -3. A missing pty or a failed mapping gives -998.
  int ConnectSerial(CMarloSimulator::Options options = {}) {
    if (m_pty.Master() < 0 || !m_pty.MapAs(L"COM5")) return -998;
    m_sim = std::make_unique<CMarloSimulator>(options);
    m_sim->Start(m_pty.Master());
    return Load("intf=COM5:;param=38400bps");
  }
  std::string Log() const { return ReadHostFile("TMP/MARLO.LOG"); }
  // Keeps what follows the title line, without blanks and dashes. Nothing ends the collection at a
  // later heading, so the result is the declaration alone only while that is the last section of
  // the text.
  static std::vector<std::string> DeclarationLines(const std::vector<std::string>& text) {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& line : text) {
      if (line == "FLIGHT DECLARATION") in = true;
      else if (in && !line.empty() && line[0] != '-') out.push_back(line);
    }
    return out;
  }

  PtyPair m_pty;
  std::unique_ptr<CMarloSimulator> m_sim;
  std::unique_ptr<LoadedDriver> m_driver;
};

TEST_F(MarloLibrary, SerialDeclarationIsWrittenAndReadBack) {
  ASSERT_EQ(ConnectSerial(), 0) << Log();
  std::string info;
  EXPECT_EQ(m_driver->Answer("DevInfo", info), 0);
  EXPECT_EQ(info, "dev=EW microRecorder\r\nsn=20513D0417, FV=1.05, HV=2.0");
  // The keep-awake byte goes out about two seconds after the open.
  for (int i = 0; i < 400 && m_sim->KeepAwakes() == 0; ++i) plat::Sleep(25);
  EXPECT_GT(m_sim->KeepAwakes(), 0);
  ASSERT_EQ(m_driver->Write("DevWriteDecl", kMarloLibraryDeclaration), 0) << Log();
  // The simulator counts the upload on its own side of the line, so the text is read only after
  // that count moves; 400 waits of 25 ms give it about ten seconds.
  for (int i = 0; i < 400 && m_sim->Uploads() == 0; ++i) plat::Sleep(25);
  const std::vector<std::string> written = DeclarationLines(m_sim->Text());
  // The five points after the first C record map by position: take-off, start, one turn point,
  // finish, landing. The elevation suffix ::1000 is kept in the recorder's text.
  std::vector<std::string> want = {"Description:      Declaration", "Take Off LatLong: 4630000N00715000E TAKEOFF",
                                   "Start LatLon:     4630000N00715000E HOME",
                                   "TP LatLon:        4645500N00730250E TURN1::1000"};
  // One real turn point and nine fillers make ten turn point lines, so unused slots are written
  // out as absent.
  for (int i = 0; i < 9; ++i) want.push_back("TP LatLon:        N/AN/A TURN POINT");
  want.push_back("Finish LatLon:    4700000S01000000W FAR");
  want.push_back("Land LatLon:      4630000N00715000E LANDING");
  EXPECT_EQ(written, want);
  EXPECT_NE(std::find(m_sim->Text().begin(), m_sim->Text().end(), "Pilot Name:     Jane Roe"), m_sim->Text().end());
  std::string back;
  ASSERT_EQ(m_driver->Answer("DevReadDecl", back), 0) << Log();
  EXPECT_NE(back.find("Jane Roe"), std::string::npos) << back;
  // FAR follows TURN1 directly: the nine filler slots produce no C records, and the ::1000 suffix
  // is not part of the name read back.
  EXPECT_NE(back.find("C4630000N00715000ETAKEOFF\r\nC4630000N00715000EHOME\r\nC4645500N00730250ETURN1\r\n"
                      "C4700000S01000000WFAR\r\nC4630000N00715000ELANDING\r\n"),
            std::string::npos)
      << back;
}

TEST_F(MarloLibrary, FolderTextAndItsErrors) {
  std::string text;
  // The model line is left out and the open must still succeed; the end of this test has the
  // reverse, a model without a serial number, which is refused.
  for (const std::string& line : CMarloSimulator::SampleText())
    if (line.rfind("Model Name", 0) != 0) text += line + "\r\n";
  // Twelve is two more than the ten turn point lines the serial test finds, so the count to keep
  // has to come from this file.
  for (int i = 0; i < 12; ++i) text = text + "TP LatLon : 4700000N00800000E TP" + std::to_string(i) + "\r\n";
  MakeHostFile("SDMMC/EW-USER.TXT", text);
  // The exported open takes a card folder as FILE whatever rate came with it.
  ASSERT_EQ(Load("intf=\\SDMMC;param=9600bps"), 0) << Log();
  std::string info;
  m_driver->Answer("DevInfo", info);
  EXPECT_EQ(info, "dev=EW microRecorder\r\nsn=20513D0417, FV=1.05, HV=2.0(F)");
  ASSERT_EQ(m_driver->Write("DevWriteDecl", kMarloLibraryDeclaration), 0) << Log();
  const std::string saved = ReadHostFile("SDMMC/EW-USER.TXT");
  size_t turns = 0;
  // The search restarts one character past each hit, so no line is counted twice. The text
  // searched for has no colon and therefore matches both the spaced spelling put in above and the
  // one the library writes.
  for (size_t at = saved.find("TP LatLon"); at != std::string::npos; at = saved.find("TP LatLon", at + 1)) ++turns;
  EXPECT_EQ(turns, 12u) << "the twelve turn point lines stay twelve";
  EXPECT_NE(saved.find("TP LatLon:        4645500N00730250E TURN1"), std::string::npos) << saved;
  // A text without a serial number is no recorder.
  m_driver.reset();
  MakeHostFile("SDMMC/EW-USER.TXT", "EW FLIGHT RECORDER\r\n----------\r\nModel Name : micro\r\n");
  EXPECT_EQ(Load("intf=\\SDMMC;param=FILE"), -20);
}

TEST_F(MarloLibrary, SilentRecorderAndATextCutByDc3) {
  CMarloSimulator::Options options;
  // Only the success of the read is required here; what it returned is not compared.
  options.stopMidLine = true;
  ASSERT_EQ(ConnectSerial(options), 0) << Log();
  std::string back;
  ASSERT_EQ(m_driver->Answer("DevReadDecl", back), 0);
  m_driver.reset();
  m_sim.reset();
  // Clears stopMidLine, so the second connection differs from a default one by its silence alone.
  options = {};
  options.silent = true;
  EXPECT_EQ(ConnectSerial(options), -3);
}

}  // namespace
}  // namespace mvtest
