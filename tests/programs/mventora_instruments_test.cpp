// The pilot's changes reach the instrument on the port: each dialect of the
// instrument simulator receives the MacCready and bugs of the flight
// properties in its own sentence, the QNH as the instrument's altitude
// offset, and the MacCready of the frame's step command. The volume the pilot
// sets is the speaker's.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/programs/support/key_assignments.h"
#include "tests/programs/support/program_run.h"
#include "tests/support/test_paths.h"
#include "tools/instrument-sim/sim/InstrumentSimulator.h"

using mvtest::Holds;

namespace {

namespace fs = std::filesystem;

// Waits for the instrument, gives the pilot's steps, and exits once the test
// has seen what it waits for.
std::string PilotScript(const std::string& steps) {
  return "wait-notice connected!\n" + steps + "wait-file \\seen.txt\ncommand 57665\nwait-dialog close\npress Yes\n";
}

// The flight properties from the menu, fields changed, OK.
std::string InFlightProperties(const std::string& fields) {
  return "button 5\nwait-dialog menu\nchoose Mc & Alt.\nwait-dialog maccreadyaltitude\n" + fields + "softkey 1088\n";
}

class InstrumentRun {
 public:
  InstrumentRun() : m_root(mvtest::MakeTempDir("mventora-instruments")) {}
  ~InstrumentRun() { fs::remove_all(m_root); }

  // Runs the script against the simulator's port; every line the instrument
  // received, gathered until each part arrived (or two minutes passed).
  std::string Received(CInstrumentSimulator& sim, const std::string& script, const std::vector<std::string>& parts) {
    const std::string path = m_root + "/script.txt";
    std::ofstream(path) << script;
    mvtest::CProgramRun run({"--root", m_root, "--headless", "--port", sim.GetDevicePath(), "--script", path});
    std::string received;
    const auto all = [&] {
      for (const std::string& part : parts)
        if (!Holds(received, part)) return false;
      return true;
    };
    for (int i = 0; i < 2400 && !all(); ++i) {
      for (const std::string& line : sim.TakeReceived()) received += line + "\n";
      if (!all()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ofstream(m_root + "/seen.txt") << "now\n";
    EXPECT_EQ(run.Finish(), 0) << run.Output();
    m_output = run.Output();
    return received;
  }
  const std::string& Output() const { return m_output; }

 private:
  std::string m_root;
  std::string m_output;
};

struct SForwardCase {
  const char* name;
  SimDialect dialect;
  std::vector<std::string> expected;
};
void PrintTo(const SForwardCase& c, std::ostream* os) { *os << c.name; }

// MacCready 3.0 m/s and bugs 20 %: 3.0 m/s is 58.3 tenths of knots; the
// Westerboer takes tenths of m/s.
const SForwardCase kForwardCases[] = {
    {"Lx160x", SimDialect::kLx160x, {"$PFLX2,3.00,", ",20,"}},
    {"NorvikV7", SimDialect::kNorvikV7, {"$PLXV0,MC,W,3.0000*", "$PLXV0,BUGS,W,20*"}},
    {"Cambridge302", SimDialect::kCambridge302, {"!g,m58"}},
    {"Westerboer", SimDialect::kWesterboer, {"$PWES4,,30,,"}},
};

class MventoraInstruments : public ::testing::TestWithParam<SForwardCase> {};

TEST_P(MventoraInstruments, FlightPropertiesReachTheInstrument) {
  const SForwardCase& c = GetParam();
  CInstrumentSimulator sim(c.dialect);
  ASSERT_TRUE(sim.Open());
  sim.Start(100);
  InstrumentRun run;
  const std::string received =
      run.Received(sim, PilotScript(InFlightProperties("set 1076 3.0\nset 1078 20\n")), c.expected);
  for (const std::string& part : c.expected) EXPECT_TRUE(Holds(received, part)) << part << "\n" << received << run.Output();
}

INSTANTIATE_TEST_SUITE_P(Dialects, MventoraInstruments, ::testing::ValuesIn(kForwardCases),
                         [](const ::testing::TestParamInfo<SForwardCase>& info) { return info.param.name; });

// What the pilot sets reaches the V7 (which reported MacCready 1.5 m/s):
// a QNH of 1023.25 hPa, 85 m above the standard 1013.25 (0.085 m a pascal),
// as its QNH correction; the frame's MacCready step (the first press shows
// the value, the second steps it).
struct SV7Case {
  const char* name;
  std::string script;
  const char* awaited;
  const char* sentence;
};

TEST(MventoraInstrumentValues, ThePilotsValuesReachTheV7) {
  const SV7Case cases[] = {
      {"QNH", PilotScript(InFlightProperties("check 1073 off\nset 1074 1023.25\n")), ",85.00*",
       "$PLXV0,ALTOFF,W,0.00,85.00*"},
      {"Mc step", PilotScript("key 0xC2\nwait-notice Mc:\nkey 0xC2\n"), "MC,W,", "$PLXV0,MC,W,1.6000*"},
  };
  for (const SV7Case& c : cases) {
    SCOPED_TRACE(c.name);
    CInstrumentSimulator sim(SimDialect::kNorvikV7);
    ASSERT_TRUE(sim.Open());
    sim.Start(100);
    InstrumentRun run;
    const std::string received = run.Received(sim, c.script, {c.awaited});
    EXPECT_TRUE(Holds(received, c.sentence)) << received << run.Output();
  }
}

// The volume set in the flight properties and stepped by "Vol -" is the
// speaker's: the exit keeps what the sound output plays at (60 % from the
// profile's default, 20 in the dialog, 15 after the step).
TEST(MventoraInstrumentValues, TheVolumeOfTheFlightPropertiesAndTheStepsIsTheSpeakers) {
  const std::string root = mvtest::MakeTempDir("mventora-volume");
  // "Vol -" on the pilot's first free hardware button.
  mvtest::WriteKeysOnlyProfile(root, {{0xC5, 30322}});
  const std::string script = root + "/volume.txt";
  std::ofstream(script) << InFlightProperties("set 1081 20\n") +
                               "key 0xC5\nwait-notice Vol: 20%\nkey 0xC5\nwait-notice Vol: 15%\n"
                               "command 57665\nwait-dialog close\npress Yes\n";
  mvtest::CProgramRun run({"--root", root, "--headless", "--script", script});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  std::ifstream in(root + "/My Documents/mVentora/Default.xml", std::ios::binary);
  const std::string profile((std::istreambuf_iterator<char>(in)), {});
  EXPECT_TRUE(Holds(profile, "<SPEAKERVOLUME>15</SPEAKERVOLUME>")) << profile.substr(0, 3000) << run.Output();
  EXPECT_FALSE(Holds(run.Output(), "script:")) << run.Output();
  fs::remove_all(root);
}

// On a tall screen the flight properties switch the vario: switched on
// with the speaker at 10 % it comes back at 30 %, switched off it stays.
TEST(MventoraInstrumentValues, SwitchingTheVarioOnMakesAQuietSpeakerAudible) {
  const std::string root = mvtest::MakeTempDir("mventora-vario-switch");
  const std::string script = root + "/switch.txt";
  std::ofstream(script) << InFlightProperties("check 1071 on\nset 1081 10\n") +
                               InFlightProperties("print\ncheck 1071 off\n") +
                               InFlightProperties("print\n") +
                               "command 57665\nwait-dialog close\npress Yes\n";
  mvtest::CProgramRun run({"--root", root, "--headless", "--screen", "480x800", "--script", script});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string output = run.Output();
  const size_t first = output.find("dialog maccreadyaltitude\n");
  const size_t second = output.find("dialog maccreadyaltitude\n", first + 1);
  ASSERT_NE(second, std::string::npos) << output;
  // The volume field alone: the boxes after it follow whether the Reader's
  // no-data fix (with its last altitude) has come yet.
  EXPECT_TRUE(Holds(output.substr(first, second - first), "\n  Volume\n  10\n")) << "muted at 10 %\n" << output;
  EXPECT_TRUE(Holds(output.substr(second), "\n  Volume\n  30\n")) << "switched on: 30 %\n" << output;
  std::ifstream in(root + "/My Documents/mVentora/Default.xml", std::ios::binary);
  const std::string profile((std::istreambuf_iterator<char>(in)), {});
  EXPECT_TRUE(Holds(profile, "<SPEAKERVOLUME>30</SPEAKERVOLUME>")) << profile.substr(0, 3000);
  EXPECT_TRUE(Holds(profile, "<VARIOMUTE>0</VARIOMUTE>")) << profile.substr(0, 3000);
  fs::remove_all(root);
}

}  // namespace
