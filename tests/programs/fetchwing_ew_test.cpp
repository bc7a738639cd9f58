// The recorder wizard with the EW libraries against the recorder simulator
// in their modes, each serving the real flight as a trace.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/os/registry/registry.h"
#include "tests/programs/support/wizard_declaration.h"
#include "tests/programs/support/wizard_run.h"
#include "wizard/settings/WizardSettings.h"
#include "tests/support/test_paths.h"
#include "tools/recorder-sim/flights/IgcFlight.h"

namespace mvtest {
namespace {

namespace fs = std::filesystem;

class FetchwingEw : public WizardRun {
 protected:
  void SetUp() override {
    WizardRun::SetUp();
    // A listing logs a line per sample: no waiting for the disk.
    plat::RegKey debug;
    ASSERT_EQ(debug.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Debug"), 0);
    ASSERT_EQ(debug.SetDword(L"LogWriteFlags", 0), 0);
  }
};

// The real flight, whose gaps are 4 s but for a few of 1 and one of 5 s. The
// barograph's listing gives each fix its time; the D recorder's fixes carry
// none: it samples every 4 s, so a fix comes back at the nearest sample
// (within 2 s) and the flight has no gap to fill with fixes without a
// position. Both keep the source's pilot and glider (the D recorder in fields
// of 12, 8 and 8 characters).
TEST_F(FetchwingEw, ListsAndDownloadsTheTraceAsTheSourceFlight) {
  const struct {
    const char *mode, *library, *device, *settings;
    const char *date, *takeoff, *landing;  // recorder clock, an hour ahead of the source's UTC
    int altitudeStep;                      // metres the recorder keeps
    int timeStep;                          // seconds a fix may move to the recorder's sample
    const char *pilot, *gliderType, *gliderId;
  } cases[] = {
      // The barograph writes its pilot block only with NewHeader.
      {"brixa", "brixa/libBrixa.so", "EW Avionics A,B,C Flight Recorder",
       "<LIBBRIXA><DEVICE><NEWHEADER>1</NEWHEADER></DEVICE></LIBBRIXA>", "28.10.10", "02:14:58", "06:39:55", 1, 0,
       "Hans-Chr Christensen", "ASG 29E", "PH-1422"},
      {"dolvin", "dolvin/libDolvin.so", "EW Avionics D Flight Recorder", "", "28.10.10", "02:14:58", "06:39:55", 5, 2,
       "Hans-Chr Chr", "ASG 29E", "PH-1422"},
  };
  const std::string source = TestDataDir() + "/igc/0asljd01.igc";
  CSourceFlight want;
  std::string error;
  ASSERT_TRUE(ReadSourceFlight(source, want, error)) << error;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    const std::string library = fs::path(c.library).filename().string();
    fs::copy_file(BinaryDir() + "/drivers/" + c.library, Host("Program Files/mVentora/" + library),
                  fs::copy_options::overwrite_existing);
    MakeHostFile("Program Files/mVentora/DLLCFG.XML",
                 std::string("<?xml version=\"1.0\"?>\n<DLLCFG>") + c.settings + "</DLLCFG>\n");
    fs::remove_all(Host("My Documents/Flights"));
    CProgramRun sim({c.mode, "--root", m_root, "--port", "COM5", source},
                    BinaryDir() + "/tools/recorder-sim/recorder-sim");
    ASSERT_TRUE(sim.WaitFor("/dev/pts/", 20000)) << sim.Output();
    std::vector<std::string> steps = {std::string("device ") + c.device, "interface COM5:", "wait-next",
                                      "actions 1", "tap-key next", "wait-page Downloadflight", "wait-next", "print",
                                      "folder \\My Documents\\Flights", "select 0", "tap-key next", "answer yes",
                                      "wait-status Flights downloaded.", "tap-key exit"};
    ASSERT_EQ(Run(steps), 0) << m_output;
    EXPECT_NE(m_output.find(c.date), std::string::npos) << m_output;
    EXPECT_NE(m_output.find(c.takeoff), std::string::npos) << m_output;
    EXPECT_NE(m_output.find(c.landing), std::string::npos) << m_output;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(Host("My Documents/Flights"))) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u) << m_output;
    CSourceFlight back;
    ASSERT_TRUE(ReadSourceFlight(files[0].string(), back, error)) << error;
    EXPECT_EQ(back.pilot, c.pilot);
    EXPECT_EQ(back.gliderType, c.gliderType);
    EXPECT_EQ(back.gliderId, c.gliderId);
    // Both recorders keep hundredths of a minute.
    const auto hundredths = [](int32_t v) { return (v < 0 ? -1 : 1) * ((std::abs(v) + 5) / 10 * 10); };
    const auto metres = [&](int v) { return static_cast<int>(std::lround(double(v) / c.altitudeStep)) * c.altitudeStep; };
    const auto same = [&](const CSourceFix& got, const CSourceFix& source) {
      return std::abs(got.time - source.time) <= c.timeStep && got.latitude == hundredths(source.latitude) &&
             got.longitude == hundredths(source.longitude) &&
             got.pressureAltitude == metres(source.pressureAltitude) && got.gnssAltitude == metres(source.gnssAltitude);
    };
    // Every fix is a source fix, in order; every source fix has one near it.
    size_t next = 0;
    for (size_t i = 0; i < back.fixes.size(); ++i) {
      ASSERT_TRUE(back.fixes[i].valid) << i << " at " << back.fixes[i].time;
      while (next < want.fixes.size() && !same(back.fixes[i], want.fixes[next])) ++next;
      ASSERT_LT(next, want.fixes.size()) << "fix " << i << " at " << back.fixes[i].time << " is no source fix";
    }
    size_t near = 0;
    for (const CSourceFix& source : want.fixes) {
      while (near + 1 < back.fixes.size() && back.fixes[near].time + c.timeStep < source.time) ++near;
      ASSERT_LE(std::abs(back.fixes[near].time - source.time), c.timeStep) << "no fix near " << source.time;
    }
    if (c.timeStep == 0) EXPECT_EQ(back.fixes.size(), want.fixes.size());
  }
}

// The pilot's typed declaration through the wizard's pages to the D recorder
// (names of six letters, hundredths of a minute) and the microRecorder's user
// text, and back.
TEST_F(FetchwingEw, SendsThePilotsTypedDeclarationAndReadsItBack) {
  const struct {
    const char *mode, *library, *device, *log;
    size_t nameLength;
    double minutes;
  } cases[] = {
      {"dolvin", "dolvin/libDolvin.so", "EW Avionics D Flight Recorder", "TMP/DOLVIN.LOG", 6, 0.005},
      {"marlo", "marlo/libMarlo.so", "EW Avionics microRecorder", "TMP/MARLO.LOG", 99, 0.001},
  };
  MakeHostFile("My Documents/turn.cup", kTypedDeclarationWaypoints);
  PresetSettings([](CWizardSettings& s) {
    s.fileWaypoints = L"\\My Documents\\turn.cup";
    s.fileDecl = L"\\My Documents\\Task.dcl";
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    const std::string library = fs::path(c.library).filename().string();
    fs::copy_file(BinaryDir() + "/drivers/" + c.library, Host("Program Files/mVentora/" + library),
                  fs::copy_options::overwrite_existing);
    fs::remove(Host("My Documents/Task.dcl"));
    CProgramRun sim({c.mode, "--root", m_root, "--port", "COM5"}, BinaryDir() + "/tools/recorder-sim/recorder-sim");
    ASSERT_TRUE(sim.WaitFor("/dev/pts/", 20000)) << sim.Output();
    std::vector<std::string> steps = {std::string("device ") + c.device, "interface COM5:", "wait-next"};
    for (const std::string& step : TypedDeclarationSteps()) steps.push_back(step);
    ASSERT_EQ(Run(steps), 0) << m_output << ReadHostFile(c.log).substr(0, 6000);
    ExpectTypedDeclaration(ReadHostFile("My Documents/Task.dcl"), c.nameLength, c.minutes, false);
  }
}

}  // namespace
}  // namespace mvtest
