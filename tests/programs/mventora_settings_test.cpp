// The settings sheet on the real mventora: reached from the menu through its
// page menu, a page's change takes effect in the running program (the data
// reloaded, the polar recalculated), the profile saved at the exit holds it
// and the next start reads it back; Cancel undoes every page; a bad entry
// keeps the page open and stores nothing of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "core/text/BinaryText.h"
#include "platform/ui/gfx/png_file.h"
#include "platform/ui/gfx/surface.h"
#include "tests/programs/support/program_run.h"
#include "tests/programs/support/sample_flight.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_pattern.h"
#include "tools/instrument-sim/sim/InstrumentSimulator.h"
#include "input/feeder/NmeaFeeder.h"

namespace {

namespace fs = std::filesystem;

size_t MventoraSettingsTestCount(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The output without the program's own lines ("mVentora: ..."), which its
// other threads may print in the middle of what the script prints.
std::string Printed(const std::string& output) {
  std::string out;
  size_t at = 0;
  while (at < output.size()) {
    size_t end = output.find('\n', at);
    end = end == std::string::npos ? output.size() : end + 1;
    if (output.compare(at, 10, "mVentora: ") != 0) out.append(output, at, end - at);
    at = end;
  }
  return out;
}

// The main menu's "Settings", then a page from the page menu.
std::string MventoraSettingsTestOpenPage(const std::string& page, bool printMenu = false) {
  return std::string("button 5\nwait-dialog menu\nchoose Settings\nwait-dialog menu\n") + (printMenu ? "print\n" : "") +
         "choose " + page + "\nwait-dialog settings\n";
}

// The bytes of the profile's base64 value <TAG ...>...</TAG>; none when it has none.
std::vector<uint8_t> ProfileBytes(const std::string& profile, const std::string& tag) {
  std::vector<uint8_t> bytes;
  const size_t at = profile.find("<" + tag);
  if (at == std::string::npos) return bytes;
  const size_t from = profile.find('>', at) + 1;
  if (!Base64Decode(std::string_view(profile).substr(from, profile.find('<', from) - from), bytes)) bytes.clear();
  return bytes;
}

using mvtest::kSaveAndExit;
using mvtest::Holds;
using mvtest::ReadWholeFile;

class MventoraSettings : public ::testing::Test {
 protected:
  void SetUp() override { m_root = mvtest::MakeTempDir("mventora-settings"); }
  void TearDown() override { fs::remove_all(m_root); }

  std::string Run(const std::string& script, int& status) {
    return RunWith({"--play-sample", "--speed", "5000"}, script, status);
  }
  // For a script that waits for the end of the sample: five minutes of it,
  // which a slow machine also plays within a script's wait.
  std::string RunAfterShortFlight(const std::string& script, int& status) {
    const int start = 1 * 3600 + 14 * 60 + 58;  // the sample's first fix
    const std::string sample = mvtest::WriteSteadySamplePart(m_root + "/short.nmea", start, start + 300);
    return RunWith({"--sample", sample, "--speed", "100"}, script, status);
  }
  std::string RunWith(const std::vector<std::string>& flight, const std::string& script, int& status) {
    const std::string path = m_root + "/script.txt";
    std::ofstream(path) << script;
    std::vector<std::string> args{"--root", m_root, "--headless"};
    args.insert(args.end(), flight.begin(), flight.end());
    args.insert(args.end(), {"--script", path});
    mvtest::CProgramRun run(args);
    status = run.Finish();
    return run.Output();
  }
  std::string Profile() const { return ReadWholeFile(fs::path(m_root) / "My Documents" / "mVentora" / "Default.xml"); }

  std::string m_root;
};

TEST_F(MventoraSettings, AChangedAirspaceFileReloadsTheDataAndTheNextStartKeepsIt) {
  int status = -1;
  std::string output = Run(MventoraSettingsTestOpenPage("Files", true) + "print\n"
                           "set 1156 \\My Documents\\mVentora\\Sample-restricted.txt\n"
                           "set 1160 \\SDMMC\\MyFlights\n"
                           "softkey 1\nwait-page 0\n" + kSaveAndExit,
                           status);
  ASSERT_EQ(status, 0) << output;
  // The page menu offers the pages, the map page's own among them.
  EXPECT_TRUE(Holds(output, "  IGC Logging\n")) << output;
  EXPECT_TRUE(Holds(output, "  Symbols\n")) << output;
  EXPECT_TRUE(Holds(Printed(output), "dialog settings\n  title Settings - Files\n  Terrain\n  \\My Documents\\mVentora\\Sample.vtm\n"))
      << output;
  // Every OK of the page, and the changed data file: all data loaded again with the one airspace file.
  const size_t applied = output.find("settings applied: changes 0x4020000\n");
  ASSERT_NE(applied, std::string::npos) << output;
  const size_t reload = output.find("reloading the data files\n", applied);
  ASSERT_NE(reload, std::string::npos) << output;
  EXPECT_NE(output.find("airspaces loaded: 1\n", reload), std::string::npos) << output;
  const std::string profile = Profile();
  EXPECT_TRUE(Holds(profile, "<FILEAIRSPACE>\\My Documents\\mVentora\\Sample-restricted.txt</FILEAIRSPACE>")) << profile;
  EXPECT_TRUE(Holds(profile, "<FOLDERFLIGHTS>\\SDMMC\\MyFlights\\</FOLDERFLIGHTS>")) << "the folder ends in a backslash";

  output = Run(MventoraSettingsTestOpenPage("Files") + "print\nsoftkey 2\nwait-page 0\n" + kSaveAndExit, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "airspaces loaded: 1\n")) << output;
  EXPECT_TRUE(Holds(Printed(output), "  Airspace\n  \\My Documents\\mVentora\\Sample-restricted.txt\n")) << output;
}

// "?" checks what is typed, not what is stored: one line a missing item.
TEST_F(MventoraSettings, TheFileCheckReportsWhatIsMissingOfWhatIsTyped) {
  int status = -1;
  const std::string output = Run(MventoraSettingsTestOpenPage("Files") +
                                     "set 1154 \"\\nowhere\\a.vtm\",\\My Documents\\mVentora\\Sample.vtm\n"
                                     "set 1160 \\NoFlights\npress ?\nwait-dialog file check\nwait-enabled OK\nprint\n"
                                     "press OK\nwait-dialog settings\nsoftkey 2\nwait-page 0\n" + kSaveAndExit,
                                 status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "dialog file check\n  Checking files Terrain: missing [a.vtm] NOTAM database not present "
                          "Flights folder: missing [\\NoFlights]\n"))
      << output;
  EXPECT_FALSE(Holds(Profile(), "NoFlights")) << "the check stores nothing";
}

TEST_F(MventoraSettings, CancelUndoesEveryPageAndOkWithoutAChangeReloadsNothing) {
  int status = -1;
  const std::string output = Run(MventoraSettingsTestOpenPage("Polar") +
                                     "set 1023 Changed glider\nset 1087 95\n"
                                     "softkey 32099\nwait-dialog menu\nchoose Files\nwait-dialog settings\n"
                                     "set 1156 \\nothing.txt\nsoftkey 2\nwait-page 0\n" +
                                     MventoraSettingsTestOpenPage("Files") + "print\nsoftkey 1\nwait-page 0\n" + MventoraSettingsTestOpenPage("Polar") +
                                     "print\nsoftkey 2\nwait-page 0\n" + kSaveAndExit,
                                 status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_EQ(MventoraSettingsTestCount(output, "settings applied"), 1u) << output;
  EXPECT_TRUE(Holds(output, "settings applied: changes 0x20000\n")) << output;
  EXPECT_FALSE(Holds(output, "reloading the data files")) << output;
  EXPECT_TRUE(Holds(Printed(output), "  Airspace\n  \"\\My Documents\\mVentora\\Sample-airspace.txt\",")) << output;
  EXPECT_FALSE(Holds(output, "Changed glider")) << output;
  EXPECT_FALSE(Holds(Profile(), "Changed glider"));
  EXPECT_FALSE(Holds(Profile(), "nothing.txt"));
}

TEST_F(MventoraSettings, APolarChangeIsUsedAtOnceAndKept) {
  int status = -1;
  std::string output = Run(MventoraSettingsTestOpenPage("Polar") + "set 1023 Club glider\nset 1087 95\nsoftkey 1\nwait-page 0\n" +
                               kSaveAndExit,
                           status);
  ASSERT_EQ(status, 0) << output;
  const size_t applied = output.find("settings applied: changes 0x1000\n");
  ASSERT_NE(applied, std::string::npos) << output;
  EXPECT_NE(output.find("polar: Club glider, pilot 95 kg, best glide at", applied), std::string::npos) << output;
  const std::string profile = Profile();
  EXPECT_TRUE(Holds(profile, "PilotWeight=\"95\"")) << profile;
  EXPECT_TRUE(Holds(profile, ">Club glider</POLARSETTINGS>")) << profile;
  output = Run(MventoraSettingsTestOpenPage("Polar") + "print\nsoftkey 2\nwait-page 0\n" + kSaveAndExit, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "  Club glider\n")) << output;
}

// A map-page page: titled with its map page; a type's edits survive switching
// types; the hide-above altitude is global; Defaults asks first.
TEST_F(MventoraSettings, TheAirspacePageEditsTheCurrentMapPageAndKeepsEachTypesEdits) {
  int status = -1;
  std::string output = Run(MventoraSettingsTestOpenPage("Airspace") +
                               "check 1075 off\nselect 1023 Class C\nselect 1025 50%\nselect 1023 Class D\n"
                               "select 1023 Class C\nprint\nselect 1275 2500 m\n"
                               "press Defaults\nanswer no\nsoftkey 1\nwait-page 0\n" +
                               kSaveAndExit,
                           status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "  title Settings - Airspace (Map 1)\n  [ ] Show airspace\n  Type\n  Class C\n")) << output;
  EXPECT_TRUE(Holds(Printed(output), "  Fill\n  50%\n")) << "Class C's fill survived the visit to Class D\n" << output;
  EXPECT_TRUE(Holds(output, "message: Are you sure?\n")) << output;
  EXPECT_TRUE(Holds(output, "settings applied: changes 0x20\n")) << output;
  const std::string profile = Profile();
  EXPECT_TRUE(Holds(profile, "<HIDEAIRSPACEABOVE>2500</HIDEAIRSPACEABOVE>")) << profile;
  EXPECT_TRUE(Holds(profile, "<SHOWAIRSPACE>0</SHOWAIRSPACE>")) << profile;
  EXPECT_TRUE(Holds(profile, "FillStyle=\"15\">ZoomColor</AIRSPACESETTINGS3>")) << profile;
  EXPECT_EQ(MventoraSettingsTestCount(profile, "<SHOWAIRSPACE>0</SHOWAIRSPACE>"), 1u) << "map page 2 is left alone";

  output = Run(MventoraSettingsTestOpenPage("Airspace") + "print\nsoftkey 2\nwait-page 0\n" + kSaveAndExit, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "  Hide airspace above\n  2500 m\n")) << output;
  EXPECT_TRUE(Holds(output, "  [ ] Show airspace\n")) << output;
}

// What a page shows depends on its room: on a landscape screen the Files
// page leaves out the profile in use (its file check button stays), the
// Airspace page's box names disabled airspaces in full and the FANET set-up
// shows its radio and ground mode side by side; a portrait screen shows the
// profile, the short name and one group under the other.
TEST_F(MventoraSettings, TheFilesAirspaceAndFanetPagesShowWhatTheirRoomHolds) {
  struct SCase {
    const char* screen;
    bool profileShown;
    const char* hideBox;
    bool sideBySide;
  };
  constexpr int kBroadcast = 1071, kKestra = 1073, kGroundType = 1359;
  for (const SCase& c : {SCase{"480x272", false, "Hide disabled airspaces", true},
                         SCase{"800x480", false, "Hide disabled airspaces", true},
                         SCase{"240x320", true, "Hide inactive airspaces", false},
                         SCase{"480x800", true, "Hide disabled airspaces", false}}) {
    SCOPED_TRACE(c.screen);
    int status = -1;
    const std::string output = RunWith({"--screen", c.screen, "--play-sample", "--speed", "5000"},
                                       MventoraSettingsTestOpenPage("Files") + "print\nsoftkey 2\nwait-page 0\n" + MventoraSettingsTestOpenPage("Airspace") +
                                           "print\nsoftkey 2\nwait-page 0\n" + MventoraSettingsTestOpenPage("Radar") +
                                           "press Setup...\nwait-dialog fanet\nmeasure 1071\nmeasure 1073\nmeasure 1359\n"
                                           "softkey 2\nwait-dialog settings\nsoftkey 2\nwait-page 0\n" + kSaveAndExit,
                                       status);
    ASSERT_EQ(status, 0) << output;
    const std::string printed = Printed(output);
    EXPECT_EQ(Holds(printed, "  Profile\n"), c.profileShown) << output;
    EXPECT_TRUE(Holds(printed, "  ?\n")) << output;
    EXPECT_TRUE(Holds(printed, std::string("] ") + c.hideBox + "\n")) << output;
    // The ground mode beside the radio's checks, or under the last of them.
    mvtest::Groups broadcast, kestra, type;
    ASSERT_TRUE(mvtest::Search(output, "measure " + std::to_string(kBroadcast) + R"(: (-?\d+) (-?\d+) (-?\d+) (-?\d+))", &broadcast));
    ASSERT_TRUE(mvtest::Search(output, "measure " + std::to_string(kKestra) + R"(: (-?\d+) (-?\d+) (-?\d+) (-?\d+))", &kestra));
    ASSERT_TRUE(mvtest::Search(output, "measure " + std::to_string(kGroundType) + R"(: (-?\d+) (-?\d+) (-?\d+) (-?\d+))", &type));
    const bool beside = std::stoi(type[1]) >= std::stoi(broadcast[3]) && std::stoi(type[2]) < std::stoi(kestra[4]);
    const bool under = std::stoi(type[2]) >= std::stoi(kestra[4]);
    EXPECT_EQ(beside, c.sideBySide) << output;
    EXPECT_EQ(under, !c.sideBySide) << output;
  }
}

// The Input page while flying: another source rebuilds the GPS reader for it
// at once, and the profile keeps it with the reset time (at least 8 s).
TEST_F(MventoraSettings, AnotherInputSourceRebuildsTheReaderWhileFlying) {
  const std::string script = m_root + "/input.txt";
  std::ofstream(script) << "wait-file \\flying.txt\n" + MventoraSettingsTestOpenPage("Input") +
                               "print\nset 1054 3\npress Simulator\nprint\nsoftkey 1\nwait-page 0\n" + kSaveAndExit;
  mvtest::CProgramRun run({"--root", m_root, "--headless", "--script", script, "--sample",
                           mvtest::WriteSteadySamplePart(m_root + "/a.nmea", 0, 24 * 3600), "--speed", "300"});
  ASSERT_TRUE(run.WaitFor("mVentora: take-off\n", 240000)) << run.Output();
  std::ofstream(m_root + "/flying.txt") << "now\n";
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string output = run.Output();
  EXPECT_TRUE(Holds(Printed(output), "  title Settings - Input\n  (o) Serial\n")) << output;
  EXPECT_TRUE(Holds(Printed(output), "  ( ) Serial\n")) << "the simulator took the choice\n" << output;
  const size_t applied = output.find("settings applied: changes 0x100\n");
  ASSERT_NE(applied, std::string::npos) << output;
  EXPECT_NE(output.find("GPS reader: the simulator from ", applied), std::string::npos) << output;
  const std::string profile = Profile();
  EXPECT_TRUE(Holds(profile, "<READER>2</READER>")) << profile;
  EXPECT_TRUE(Holds(profile, "<LASTFIXRESETSEC>8</LASTFIXRESETSEC>")) << "3 s is raised to 8 s\n" << profile;
}

TEST_F(MventoraSettings, TheTrackPageRefusesABadLengthThenKeepsTheTraceSettings) {
  int status = -1;
  const std::string output = Run(MventoraSettingsTestOpenPage("Track & Target") +
                                     "print\nset 1121 2 days\nsoftkey 1\nanswer ok\nwait-dialog settings\n"
                                     "set 1121 10\ncheck 1079 on\nselect 1071 vario\nsoftkey 1\nwait-page 0\n" +
                                     kSaveAndExit,
                                 status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "  title Settings - Flight (Map 1)\n  Flight trace\n")) << output;
  EXPECT_TRUE(Holds(output, "message: Invalid entry on page [Track & Target]! Length: whole minutes from 0 to 1440\n"))
      << output;
  EXPECT_EQ(MventoraSettingsTestCount(output, "settings applied"), 1u) << output;
  EXPECT_TRUE(Holds(output, "settings applied: changes 0x40\n")) << output;
  const std::string profile = Profile();
  EXPECT_TRUE(Holds(profile, "<FLTLEN>600</FLTLEN>")) << profile;
  EXPECT_TRUE(Holds(profile, "<FLTCOLORKIND>2</FLTCOLORKIND>")) << profile;
  EXPECT_TRUE(Holds(profile, "<SHOWDISTCIRC>-1</SHOWDISTCIRC>")) << profile;
}

// The instrument chosen on the Hardware page is spoken from OK on and kept.
TEST_F(MventoraSettings, TheHardwarePageChoosesTheInstrument) {
  int status = -1;
  std::string output = Run(MventoraSettingsTestOpenPage("Hardware") + "print\nselect 1023 Borgelt B50/B500\ncheck 1070 off\nsoftkey 1\n"
                               "wait-page 0\n" + MventoraSettingsTestOpenPage("Hardware") + "print\nsoftkey 2\nwait-page 0\n" + kSaveAndExit,
                           status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "  title Settings - Hardware\n  Device\n  Auto\n")) << output;
  EXPECT_TRUE(Holds(Printed(output), "  Current device\n  No device\n")) << output;
  EXPECT_TRUE(Holds(Printed(output), "  Device\n  Borgelt B50/B500\n  [x] Receive from device\n  [ ] Send to device\n")) << output;
  const std::string profile = Profile();
  EXPECT_TRUE(Holds(profile, "<POCKETTODEVICE>0</POCKETTODEVICE>")) << profile;
  EXPECT_FALSE(Holds(profile, "<HWINDEX>-1</HWINDEX>")) << profile;
}

// A script failing while a dialog is open over the sheet ends the run: the
// close waits until the frame's command (the sheet) has returned, so the
// frame is not freed under it.
TEST_F(MventoraSettings, AScriptThatFailsInADialogOverTheSheetEndsTheRunWhole) {
  int status = -1;
  const std::string output =
      Run(MventoraSettingsTestOpenPage("Hardware") + "press Port Settings...\nwait-dialog comoptions\nselect 1024 12345\n", status);
  EXPECT_EQ(status, 3) << output;
  EXPECT_TRUE(Holds(output, "the list has no such item")) << output;
  EXPECT_FALSE(Holds(output, "AddressSanitizer")) << output;
  EXPECT_TRUE(Holds(output, "profile saved to")) << output;
}

// "Bluetooth..." on the Input page opens the set-up; on a machine without a
// Bluetooth adapter its status line says so at once, and a Pair without a
// device asks for one. The GPS reader made anew on the port (the sample has
// ended) gives no fix: the question for another input is answered No.
TEST_F(MventoraSettings, TheBluetoothSetupSaysAtOnceWhenThereIsNoAdapter) {
  int status = -1;
  const std::string output = RunAfterShortFlight("wait-notice No GPS data!\n" + MventoraSettingsTestOpenPage("Input") +
                                 "press Bluetooth...\nwait-dialog bluetooth\nprint\n"
                                 "press Pair...\nanswer ok\nsoftkey 2\nwait-dialog settings\nsoftkey 1\n"
                                 "wait-page 0\n" +
                                     kSaveAndExit,
                                 status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "dialog bluetooth\n  Available devices\n")) << output;
  EXPECT_TRUE(Holds(Printed(output), "  No Bluetooth: ")) << output;
  EXPECT_TRUE(Holds(output, "message: Select a device first!")) << output;
  EXPECT_FALSE(Holds(output, "recreating the GPS reader")) << "OK on the untouched page keeps the reader\n" << output;
}

// "Port Settings..." edits the GPS input's port: the profile keeps what OK
// took (the name cut at its blank); the dialog's Cancel keeps the old one.
TEST_F(MventoraSettings, ThePortSettingsOfTheHardwarePageAreKept) {
  int status = -1;
  const std::string output =
      Run(MventoraSettingsTestOpenPage("Hardware") + "press Port Settings...\nwait-dialog comoptions\nprint\nselect 1024 9600\n"
              "softkey 2\nwait-dialog settings\npress Port Settings...\nwait-dialog comoptions\nprint\n"
              "set 1023 COM7 (cable)\nselect 1024 38400\nselect 1025 Even\ncheck 1071 off\nprint\nsoftkey 1\n"
              "wait-dialog settings\nsoftkey 1\nwait-page 0\n" + kSaveAndExit,
          status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "dialog comoptions\n  Port\n")) << output;
  EXPECT_TRUE(Holds(Printed(output), "  Speed\n  38400\n  Parity\n  Even\n  Bits\n  8\n  Stop bit\n  1\n"
                                   "  [ ] Set DTR\n  [x] Set RTS\n"))
      << output;
  EXPECT_EQ(MventoraSettingsTestCount(Printed(output), "  Speed\n  4800\n"), 2u) << "Cancel kept the speed\n" << output;
  // The sample's Reader is no serial source: no rebuild is asked.
  EXPECT_TRUE(Holds(output, "settings applied: changes 0x0\n")) << output;
  const std::string profile = Profile();
  EXPECT_TRUE(Holds(profile, ">COM7:38400,E,8,1,-R-<")) << profile;
}

// A font edited live: the size and weight go into the map page's font, the
// map is told (0x80), and Cancel of another visit leaves them.
TEST_F(MventoraSettings, AFontChangeIsKeptAndCancelLeavesIt) {
  int status = -1;
  const std::string output = Run(MventoraSettingsTestOpenPage("Fonts") + "select 1056 14\ncheck 1058 on\nsoftkey 1\nwait-page 0\n" +
                                     MventoraSettingsTestOpenPage("Fonts") + "select 1056 20\nsoftkey 2\nwait-page 0\n" + kSaveAndExit,
                                 status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "settings applied: changes 0x80\n")) << output;
  const std::string profile = Profile();
  // 14 points at the screen's 96 dots per inch.
  EXPECT_TRUE(Holds(profile, "<MAP cs=\"1\" pf=\"32\" hgt=\"-19\" wgt=\"700\"")) << profile;
}

// The logger's page: a bad interval is refused with its message and keeps the
// page; the good values go into the profile and the next flight file's header.
TEST_F(MventoraSettings, TheLoggerPageRefusesABadIntervalAndTheNextFlightFileNamesThePilot) {
  int status = -1;
  std::string output = Run(MventoraSettingsTestOpenPage("IGC Logging") +
                               "set 1070 Anna Pilot\nset 1086 30\nprint\nset 1086 two\nsoftkey 1\nanswer ok\n"
                               "wait-dialog settings\n"
                               "set 1086 2\nset 1087 180 lbs\nselect 1024 Engine\nsoftkey 1\nwait-page 0\n" +
                               kSaveAndExit,
                           status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "  Interval (s)\n  10\n")) << "30 pulled back into the spin's range\n" << output;
  EXPECT_TRUE(Holds(output, "message: Invalid entry on page [IGC Logging]! Interval: a whole number of seconds from 1 to 10\n"))
      << output;
  EXPECT_EQ(MventoraSettingsTestCount(output, "settings applied"), 1u) << "the refusal kept the sheet open\n" << output;
  EXPECT_TRUE(Holds(output, "polar: Default, pilot 82 kg")) << "180 lbs loads the wing at once\n" << output;
  const std::string profile = Profile();
  EXPECT_TRUE(Holds(profile, "<PILOT>Anna Pilot</PILOT>")) << profile;
  EXPECT_TRUE(Holds(profile, "<LOGGINGINTERVAL>2</LOGGINGINTERVAL>")) << profile;
  EXPECT_TRUE(Holds(profile, "<STARTTYPE>3</STARTTYPE>")) << profile;
  EXPECT_TRUE(Holds(profile, "<CCL></CCL>")) << "an empty class stays empty\n" << profile;
  EXPECT_TRUE(Holds(profile, "PilotWeight=\"81.6")) << profile;

  // The next start flies the sample: its flight file names the pilot; the page shows the list.
  // The exit waits for the take-off, so that a flight file is open.
  const std::string script = m_root + "/second.txt";
  std::ofstream(script) << MventoraSettingsTestOpenPage("IGC Logging") + "print\nsoftkey 2\nwait-page 0\nwait-file \\flying.txt\n" +
                               kSaveAndExit;
  mvtest::CProgramRun run({"--root", m_root, "--headless", "--play-sample", "--speed", "500", "--script", script});
  ASSERT_TRUE(run.WaitFor("mVentora: take-off\n", 240000)) << run.Output();
  std::ofstream(m_root + "/flying.txt") << "now\n";
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  output = run.Output();
  EXPECT_TRUE(Holds(Printed(output), "  Pilot\n  Anna Pilot\n")) << output;
  const std::vector<std::string> logged = mvtest::LinesAfter(output, "mVentora: flight logged in ");
  ASSERT_EQ(logged.size(), 1u) << output;
  std::string relative = logged[0];
  for (char& c : relative)
    if (c == '\\') c = '/';
  EXPECT_TRUE(Holds(ReadWholeFile(m_root + relative), "HFPLTPILOTINCHARGE:Anna Pilot\r\n")) << relative;
}

// A key of the pilot's own: added with its action, a second row with the same
// key refused and dropped; after OK the key runs its command at once, and the
// next start reads the assignment back.
TEST_F(MventoraSettings, AnAddedKeyRunsItsCommandAtOnceAndAfterTheNextStart) {
  const std::string addX = "press Add...\nwait-dialog action\nselect 1061 Statistics page\nset 1072 x\nsoftkey 1\n";
  int status = -1;
  std::string output = Run(MventoraSettingsTestOpenPage("Commands") + "print\n" + addX + "wait-dialog settings\n" +
                               "press Add...\nwait-dialog action\nselect 1061 Wind\nset 1072 X\nsoftkey 1\n"
                               "answer ok\nwait-dialog settings\nprint\nsoftkey 1\nwait-page 0\nkey 0x58\nwait-page -1\n" +
                               kSaveAndExit,
                           status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "  title Settings - Commands\n  > Up | ")) << "the first row is selected\n" << output;
  EXPECT_TRUE(Holds(output, "  > Key: X | Statistics page\n")) << "the added row is selected\n" << output;
  EXPECT_TRUE(Holds(output, "message: Duplicate key assignment!\n")) << output;
  EXPECT_EQ(MventoraSettingsTestCount(output, "Key: X |"), 1u) << "the refused row is gone\n" << output;
  EXPECT_TRUE(Holds(output, "settings applied: changes 0x10000\n")) << output;
  EXPECT_TRUE(Holds(Profile(), ">WAA=</KBDMAP>")) << "88, the X\n" << Profile();

  output = Run("key 0x58\nwait-page -1\n" + MventoraSettingsTestOpenPage("Commands") + "print\nsoftkey 2\nwait-page -1\n" + kSaveAndExit,
               status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "  | Key: X | Statistics page\n")) << output;
}

// Buddies change the alias database at once: Cancel of the sheet keeps a
// deletion; the file written at the exit is read at the next start.
TEST_F(MventoraSettings, ABuddyIsKeptInTheAliasFileAndADeletionSurvivesCancel) {
  int status = -1;
  std::string output = Run(MventoraSettingsTestOpenPage("Buddies") + "press Add...\nwait-dialog rpedit\nwait-enabled OK\nsoftkey 1\n"
                               "answer ok\nset 1298 FLR4B1234\nset 1074 Anna Pilot\nset 1078 AP\nsoftkey 1\n"
                               "wait-dialog settings\nprint\nsoftkey 1\nwait-page 0\n" + kSaveAndExit,
                           status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "message: Buddy code empty. Press 'Cancel' to close.\n")) << output;
  EXPECT_TRUE(Holds(output, "  | FLR4B1234 | AP | | Anna Pilot\n")) << output;
  EXPECT_TRUE(Holds(output, "settings applied: changes 0x40000000\n")) << output;

  output = Run(MventoraSettingsTestOpenPage("Buddies") + "print\nselect 1061 FLR4B1234\npress Delete\nanswer yes\nprint\nsoftkey 2\n"
                   "wait-page 0\n" + MventoraSettingsTestOpenPage("Buddies") + "print\nsoftkey 2\nwait-page 0\n" + kSaveAndExit,
               status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "  | FLR4B1234 | AP | | Anna Pilot\n")) << "read back at the start\n" << output;
  EXPECT_EQ(MventoraSettingsTestCount(output, "Anna Pilot"), 1u) << "deleted, and Cancel did not bring it back\n" << output;
}

// The traffic page: a bad time is refused; the display settings and the
// FANET set-up are kept; without a traffic device its modes cannot be changed.
TEST_F(MventoraSettings, TheRadarPageRefusesABadTimeAndKeepsTheTrafficSettings) {
  int status = -1;
  std::string output = Run(MventoraSettingsTestOpenPage("Radar") + "print\nset 1269 0\nset 1123 5000\nprint\nset 1269 x\nsoftkey 1\nanswer ok\n"
                               "wait-dialog settings\n"
                               "set 1269 60\nset 1123 120\ncheck 1070 on\nselect 1072 50%\npress Setup...\n"
                               "wait-dialog fanet\nprint\ncheck 1071 off\ncheck 1070 on\npress Change...\n"
                               "wait-dialog menu\nchoose Need a ride\nwait-dialog fanet\nprint\n"
                               "softkey 1\nwait-dialog settings\nsoftkey 1\nwait-page 0\n" + kSaveAndExit,
                           status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "  title Settings - Radar\n")) << output;
  EXPECT_TRUE(Holds(output, "  Inside 100m\n")) << output;
  EXPECT_TRUE(Holds(output, "  [ ] Stealth mode (off)\n")) << "no device reported its modes\n" << output;
  EXPECT_TRUE(Holds(Printed(output), "  Lost device for [s]\n  1\n")) << "0 pulled up to the spin's 1\n" << output;
  EXPECT_TRUE(Holds(Printed(output), "  Track length [s]\n  1000\n")) << output;
  EXPECT_TRUE(Holds(output, "message: Invalid entry on page [Radar]! Lost device for: whole seconds from 1 to 1000\n"))
      << output;
  EXPECT_TRUE(Holds(Printed(output), "dialog fanet\n  Radio\n  [x] Broadcast my name\n")) << output;
  EXPECT_TRUE(Holds(output, "  Walking\n")) << "no type stored: walking\n" << output;
  EXPECT_TRUE(Holds(Printed(output), "  Need a ride\n  Change...\n")) << "the mode chosen on the menu\n" << output;
  EXPECT_EQ(MventoraSettingsTestCount(output, "settings applied"), 1u) << output;
  EXPECT_TRUE(Holds(output, "settings applied: changes 0x2000000\n")) << output;
  const std::string profile = Profile();
  EXPECT_TRUE(Holds(profile, "<TARGETLOSTSECS>60</TARGETLOSTSECS>")) << profile;
  EXPECT_TRUE(Holds(profile, "<TRACKSECS>120</TRACKSECS>")) << profile;
  EXPECT_TRUE(Holds(profile, "<BROADCASTNAME>0</BROADCASTNAME>")) << profile;
  EXPECT_TRUE(Holds(profile, "<GROUNDTYPE>8</GROUNDTYPE>")) << profile;
  EXPECT_TRUE(Holds(profile, "<FANETSHOWWEATHER>-1</FANETSHOWWEATHER>")) << profile;

  output = Run(MventoraSettingsTestOpenPage("Radar") + "print\nsoftkey 2\nwait-page 0\n" + kSaveAndExit, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "  Lost device for [s]\n  60\n")) << output;
  EXPECT_TRUE(Holds(output, "  Fill\n  50%\n")) << output;
  EXPECT_TRUE(Holds(output, "  [x] Show tracks\n")) << output;
}

bool Sent(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& line : lines)
    if (Holds(line, part)) return true;
  return false;
}

// The Input page's "Port Settings..." on the serial source: OK rebuilds the
// Reader (0x100) on the new description, which the profile keeps. Nothing
// answers on that port: after its wait for a first fix the map view asks for
// another input, and Yes opens the Input page again.
TEST_F(MventoraSettings, TheInputPagesPortSettingsRebuildTheReader) {
  int status = -1;
  // The sample has ended before the port is set anew.
  const std::string output = RunAfterShortFlight("wait-notice No GPS data!\n" + MventoraSettingsTestOpenPage("Input") + "press Port Settings...\nwait-dialog comoptions\n"
                                                      "select 1024 9600\nsoftkey 1\nwait-dialog settings\nsoftkey 1\n"
                                                      "answer yes\nwait-dialog settings\nprint\nsoftkey 2\n"
                                                      "wait-page 0\n" + kSaveAndExit,
                                 status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "settings applied: changes 0x100\n")) << output;
  EXPECT_TRUE(Holds(output, "message: No data from GPS device. Do you want to select new input?")) << output;
  EXPECT_TRUE(Holds(Printed(output), "  title Settings - Input\n")) << output;
  EXPECT_TRUE(Holds(Profile(), ":9600,N,8,1,DR-<")) << Profile();
}

// "Terminal..." on the Hardware page shows what the instrument on the chosen
// port sends, and sends the typed text with the checksum the "*" button
// completed (by hand: PFLX0,HELLO gives 5C). The simulator flies: no Reader
// port to borrow.
TEST_F(MventoraSettings, TheTerminalShowsTheInstrumentAndSendsWhatIsTyped) {
  CInstrumentSimulator vario(SimDialect::kLx160x);
  ASSERT_TRUE(vario.Open());
  vario.Start(100);
  const std::string script = m_root + "/terminal.txt";
  std::ofstream(script) << MventoraSettingsTestOpenPage("Hardware") + "press Port Settings...\nwait-dialog comoptions\nset 1023 " +
                               vario.GetDevicePath() +
                               "\nsoftkey 1\nwait-dialog settings\npress Terminal...\nwait-dialog terminal\n"
                               "wait-text $LXWP0,Y\nset 1023 $PFLX0,HELLO\npress *\npress *\nprint\npress Send\n"
                               "press Save...\nwait-dialog fileopen\nprint\nset 1003 vario\nsoftkey 1\n"
                               "wait-file \\My Documents\\vario.txt\nwait-dialog terminal\n"
                               "softkey 1\nwait-dialog settings\nsoftkey 2\nwait-page 0\n" + kSaveAndExit;
  mvtest::CProgramRun run({"--root", m_root, "--headless", "--simulator", "--script", script});
  const int status = run.Finish();
  const std::string output = run.Output();
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "dialog terminal\n  $PFLX0,HELLO*5C\n")) << "one checksum after two presses\n"
                                                                          << output;
  std::vector<std::string> sent;
  for (int i = 0; i < 400 && !Sent(sent, "$PFLX0,HELLO*5C"); ++i) {
    for (std::string& line : vario.TakeReceived()) sent.push_back(std::move(line));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(Sent(sent, "$PFLX0,HELLO*5C"));
  // "Save..." offers TERMLOG.TXT in My Documents; a name without a dot gets ".txt".
  EXPECT_TRUE(Holds(Printed(output), "\n  \\My Documents\n  ..\n  \\\n  TERMLOG.TXT\n")) << output;
  const std::string log = ReadWholeFile(fs::path(m_root) / "My Documents" / "vario.txt");
  EXPECT_EQ(log.rfind("Binary date: ", 0), 0u) << log.substr(0, 500);
  EXPECT_TRUE(Holds(log, "\r\nSerial: ")) << log.substr(0, 500);
  EXPECT_TRUE(Holds(log, "$LXWP0,Y")) << "what the terminal showed\n" << log.substr(0, 2000);
}

// "Update V7..." on the Hardware page, shown while the V7 is the instrument:
// the program chosen in "Select files" closes the sheet, the exit question
// follows, and after the Yes the chosen program runs.
TEST_F(MventoraSettings, UpdateV7RunsTheChosenProgramAfterTheExit) {
  CInstrumentSimulator vario(SimDialect::kNorvikV7);
  ASSERT_TRUE(vario.Open());
  vario.Start(100);
  fs::create_directories(fs::path(m_root) / "SDMMC");
  const fs::path updater = fs::path(m_root) / "SDMMC" / "NVKUpdate.exe";
  std::ofstream(updater) << "#!/bin/sh\necho updated > \"" + m_root + "/updated.txt\"\n";
  fs::permissions(updater, fs::perms::owner_all);
  const std::string script = m_root + "/v7.txt";
  std::ofstream(script) << "wait-notice connected!\n" + MventoraSettingsTestOpenPage("Hardware") +
                               "print\npress Update V7...\nwait-dialog selectfiles\nwait-text NVKUpdate.exe\n"
                               "tap-row 1265 NVKUpdate.exe\nsoftkey 1\nwait-dialog close\nprint\npress Yes\n";
  mvtest::CProgramRun run({"--root", m_root, "--headless", "--port", vario.GetDevicePath(), "--script", script});
  const int status = run.Finish();
  const std::string output = run.Output();
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "\n  Update V7...\n")) << output;
  EXPECT_TRUE(Holds(output, "changes 0x8000000")) << "the firmware bit\n" << output;
  EXPECT_TRUE(Holds(output, "firmware update")) << output;
  EXPECT_TRUE(Holds(output, "started " + updater.string())) << output;
  bool ran = false;
  for (int i = 0; i < 400 && !ran; ++i) {
    ran = fs::exists(fs::path(m_root) / "updated.txt");
    if (!ran) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(ran) << output;
}

// The LX160x on its port: its pages are offered once it is the instrument;
// "Autozero" goes at once; after OK the vario and audio settings go to the
// vario (and "EEPROM" when asked), which reports them back; the profile keeps
// them for the next start. A bad field keeps the page.
TEST_F(MventoraSettings, TheLxPagesSendTheirSettingsToTheVario) {
  CInstrumentSimulator vario(SimDialect::kLx160x);
  ASSERT_TRUE(vario.Open());
  vario.Start(100);
  const std::string script = m_root + "/lx.txt";
  std::ofstream(script) << "wait-notice connected!\n" + MventoraSettingsTestOpenPage("LX160x") +
                               "print\npress Autozero\nset 1072 300\nset 1162 5\nprint\nset 1162 500\nprint\nset 1162 100\n"
                               "set 1072 x\nsoftkey 1\nanswer ok\nwait-dialog settings\n"
                               "set 1072 30\nselect 1156 1\ncheck 1071 on\n"
                               "softkey 32099\nwait-dialog menu\nchoose LX160x(2)\nwait-dialog settings\nprint\n"
                               "set 1074 400\nselect 1030 Netto\nsoftkey 1\nwait-page 0\nwait-file \\sent.txt\n" +
                               kSaveAndExit;
  mvtest::CProgramRun run({"--root", m_root, "--headless", "--port", vario.GetDevicePath(), "--script", script});
  ASSERT_TRUE(run.WaitFor("mVentora: settings applied", 240000)) << run.Output();
  std::vector<std::string> sent;
  for (int i = 0; i < 2400 && !Sent(sent, "PFLX5,1,2,1,400,"); ++i) {
    for (std::string& line : vario.TakeReceived()) sent.push_back(std::move(line));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Reported back by the vario before the exit saves the profile.
  for (uint64_t seen = vario.GetBursts(), i = 0; vario.GetBursts() < seen + 3 && i < 2400; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::ofstream(m_root + "/sent.txt") << "now\n";
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  for (std::string& line : vario.TakeReceived()) sent.push_back(std::move(line));
  const std::string output = run.Output();
  EXPECT_TRUE(Holds(Printed(output), "  title Settings - LX160x\n  Filter\n  3\n  Range [m/s]\n  5\n  Avg.[s]\n  25\n"))
      << output;
  EXPECT_TRUE(Holds(output, "  Spd.[km/h]\n  100\n")) << output;
  EXPECT_TRUE(Holds(Printed(output), "  Avg.[s]\n  255\n")) << "300 pulled back into the spin's range\n" << output;
  // The speed to fly in km/h: 5 to 60 m/s is 18 to 216.
  EXPECT_TRUE(Holds(Printed(output), "  Spd.[km/h]\n  18\n")) << output;
  EXPECT_TRUE(Holds(Printed(output), "  Spd.[km/h]\n  216\n")) << output;
  EXPECT_TRUE(Holds(output, "message: Invalid entry on page [LX160x]! Avg.: whole seconds from 1 to 255\n")) << output;
  EXPECT_TRUE(Holds(output, "settings applied: changes 0x240000\n")) << output;
  EXPECT_TRUE(Sent(sent, "$PFLX0,AUTOZERO*")) << "at once, before OK";
  EXPECT_TRUE(Sent(sent, ",0,1.0,4.0,0,30,5.0,1.0,0,100,0.0,,")) << "filter 1, averaging 30 s";
  EXPECT_TRUE(Sent(sent, "PFLX5,1,2,1,400,500,1000,")) << "the lowest tone 400 Hz";
  EXPECT_TRUE(Sent(sent, ",2*")) << "the needle shows netto: LCD word 2";
  EXPECT_TRUE(Sent(sent, "$PFLX0,EEPROM*")) << "stored permanently";

  // The record in the profile, as the vario reported it back and the next start reads it.
  const std::string profile = Profile();
  const std::vector<uint8_t> record = ProfileBytes(profile, "LX1600SETTING");
  ASSERT_EQ(record.size(), 120u) << profile;
  const auto int32At = [&](size_t at) {
    int32_t value = 0;
    std::memcpy(&value, &record[at], 4);
    return value;
  };
  double filter = 0;
  std::memcpy(&filter, &record[80], 8);
  EXPECT_EQ(int32At(0), 1) << "stored by the pages";
  EXPECT_EQ(int32At(40), 30) << "averaging";
  EXPECT_EQ(int32At(24), 400) << "lowest tone";
  EXPECT_EQ(int32At(44), 2) << "LCD word";
  EXPECT_EQ(filter, 1.0);

  // The next start shows them: without the vario, the pages offered by the
  // profile's "always show device settings", in the V7's form.
  std::string edited = profile;
  const std::string always = "<ALWAYSSHOWDEVICESETTINGS>0<";
  const size_t at = edited.find(always);
  ASSERT_NE(at, std::string::npos) << profile;
  edited.replace(at, always.size(), "<ALWAYSSHOWDEVICESETTINGS>-1<");
  std::ofstream(fs::path(m_root) / "My Documents" / "mVentora" / "Default.xml", std::ios::binary) << edited;
  std::ofstream(script) << MventoraSettingsTestOpenPage("LX160x") + "print\nsoftkey 2\nwait-page 0\n" + kSaveAndExit;
  mvtest::CProgramRun next({"--root", m_root, "--headless", "--script", script});
  ASSERT_EQ(next.Finish(), 0) << next.Output();
  EXPECT_TRUE(Holds(Printed(next.Output()), "  title Settings - NORVIK V7\n")) << next.Output();
  EXPECT_TRUE(Holds(Printed(next.Output()), "  Filter\n  1\n")) << next.Output();
  EXPECT_TRUE(Holds(next.Output(), "  Avg.[s]\n  30\n")) << next.Output();
}

}  // namespace

namespace {

// The navboxes the frame printed, one "TITLE: LINES" each.
std::vector<std::string> NavBoxLines(const std::string& output, size_t from, size_t to) {
  std::vector<std::string> lines;
  const std::string mark = "  navbox ";
  for (size_t at = output.find(mark, from); at < to && at != std::string::npos; at = output.find(mark, at + 1))
    lines.push_back(output.substr(at + mark.size(), output.find('\n', at) - at - mark.size()));
  return lines;
}

bool HasWord(const std::string& line, const std::string& word) {
  for (size_t at = line.find(word); at != std::string::npos; at = line.find(word, at + 1)) {
    const bool before = at == 0 || !std::isalpha(static_cast<unsigned char>(line[at - 1]));
    const size_t end = at + word.size();
    const bool after = end == line.size() || !std::isalpha(static_cast<unsigned char>(line[end]));
    if (before && after) return true;
  }
  return false;
}

// The text between "<TAG " and "</TAG>" of the first item named so.
std::string ItemXml(const std::string& profile, const std::string& tag, const std::string& name) {
  const size_t end = profile.find(">" + name + "</" + tag + ">");
  if (end == std::string::npos) return "";
  const size_t start = profile.rfind("<" + tag + " ", end);
  return start == std::string::npos ? "" : profile.substr(start, end - start);
}

// Navboxes hidden, shown and restyled on the page are on the map at once,
// kept in the profile and shown so at the next start.
TEST_F(MventoraSettings, TheNavboxesPageShowsHidesAndRestylesNavboxesAtOnce) {
  int status = -1;
  std::string output = Run("wait-navbox Dis\nprint\n" + MventoraSettingsTestOpenPage("Nav boxes") +
                               "select 1061 Speed over ground (GS)\npress Edit...\nwait-dialog nbproperties\n"
                               "select 1023 Huge\npress OK\nwait-dialog settings\nprint\n"
                               "check 1061 off Distance to target (Dis)\ncheck 1061 on Speed over ground (GS)\n"
                               "softkey 1\nwait-page 0\nprint\n" +
                               kSaveAndExit,
                           status);
  ASSERT_EQ(status, 0) << output;
  const std::string printed = Printed(output);
  const size_t before = printed.find("  navbox Dis: ");
  ASSERT_NE(before, std::string::npos) << output;
  EXPECT_GT(printed.find("  navbox GS: "), printed.find("dialog settings")) << "hidden at first\n" << output;
  EXPECT_TRUE(Holds(printed, "  > Speed over ground (GS) | 3 | <no action> | 70% | X | 1\n")) << output;
  const size_t applied = output.find("settings applied: changes 0x800\n");
  ASSERT_NE(applied, std::string::npos) << output;
  const size_t after = printed.find("frame page 0\n", printed.find("dialog settings"));
  ASSERT_NE(after, std::string::npos) << output;
  EXPECT_NE(printed.find("  navbox GS: ", after), std::string::npos) << output;
  EXPECT_EQ(printed.find("  navbox Dis: ", after), std::string::npos) << output;
  const std::string profile = Profile();
  EXPECT_TRUE(Holds(ItemXml(profile, "MAPSYM034", "Dis"), "Visible=\"0\"")) << profile;
  EXPECT_TRUE(Holds(ItemXml(profile, "MAPSYM027", "GS"), "Visible=\"1\"")) << profile;
  EXPECT_TRUE(Holds(ItemXml(profile, "MAPSYM027", "GS"), "FontIdx=\"2\"")) << profile;

  output = Run("wait-navbox GS\nprint\n" + std::string(kSaveAndExit), status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_FALSE(Holds(Printed(output), "  navbox Dis: ")) << output;
}

// The map page (reached from its neighbour with the arrow key): the scheme and
// the shading reach the Map thread at once and are kept.
TEST_F(MventoraSettings, TheMapPagesSchemeAndShadingAreDrawnAtOnceAndKept) {
  int status = -1;
  std::string output = Run(MventoraSettingsTestOpenPage("Fonts") + "key 39\nprint\nselect 1023 Open Street Maps\ncheck 1071 off\n"
                                               "softkey 1\nwait-page 0\n" + kSaveAndExit,
                           status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "  title Settings - Map (Map 1)\n")) << output;
  const size_t applied = output.find("settings applied: changes 0x280\n");  // the fonts page too
  ASSERT_NE(applied, std::string::npos) << output;
  EXPECT_NE(output.find("map paint: scheme 11, terrain detail 2, shading off\n", applied), std::string::npos) << output;
  const std::string profile = Profile();
  EXPECT_TRUE(Holds(profile, "<CURRENTSCHEME>11</CURRENTSCHEME>")) << profile;
  EXPECT_TRUE(Holds(profile, "<SHADOWDIR>-1</SHADOWDIR>")) << profile;

  output = Run(MventoraSettingsTestOpenPage("Fonts") + "key 39\nprint\nsoftkey 2\nwait-page 0\n" + kSaveAndExit, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "  Open Street Maps\n  Properties...\n  Background color\n  [ ] Shade map\n")) << output;
}

// The user interface page: the command bar goes at once, the drag limit is
// kept, and the next start begins without the bar.
TEST_F(MventoraSettings, TheUserInterfacePageHidesTheCommandBarAtOnceAndForTheNextStart) {
  int status = -1;
  std::string output = Run(MventoraSettingsTestOpenPage("User interface") + "check 1071 off\nset 1054 30\nsoftkey 1\nwait-page 0\nprint\n" +
                               kSaveAndExit,
                           status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "settings applied: changes 0x400\n")) << output;
  EXPECT_TRUE(Holds(Printed(output), "frame page 0\n  command bar hidden\n")) << output;
  const std::string profile = Profile();
  EXPECT_TRUE(Holds(profile, "<SHOWCOMMANDBAR>0</SHOWCOMMANDBAR>")) << profile;
  EXPECT_TRUE(Holds(profile, "<DRAGLIMIT>30</DRAGLIMIT>")) << profile;

  output = Run("wait-command-bar hidden\nprint\n" + std::string(kSaveAndExit), status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "frame page 0\n  command bar hidden\n")) << output;
}

// The menu page (beside the commands page): an entry moved down is where the
// main menu shows it at once and after the next start.
TEST_F(MventoraSettings, TheMenuPageReordersTheMainMenuAtOnceAndForTheNextStart) {
  const std::string mainMenu = "button 5\nwait-dialog menu\nprint\npress ESC\n";
  int status = -1;
  std::string output = Run(MventoraSettingsTestOpenPage("Commands") + "key 37\nprint\nselect 1061 Settings\npress Down\nsoftkey 1\n"
                                                  "wait-page 0\n" + mainMenu + kSaveAndExit,
                           status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "  title Settings - Menu\n  > Settings\n  | Display options\n")) << output;
  EXPECT_TRUE(Holds(output, "settings applied: changes 0x410000\n")) << output;
  EXPECT_TRUE(Holds(Printed(output), "dialog menu\n  ESC\n  <Prev (off)\n  Next>\n  Display options\n  Settings\n")) << output;

  output = Run(mainMenu + kSaveAndExit, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "  Next>\n  Display options\n  Settings\n")) << output;
}

}  // namespace

// Metric to imperial on the Units page: every navbox that showed a metric
// unit shows the imperial one at once, the screen changes, the profile keeps
// the units and the next start shows them.
TEST_F(MventoraSettings, ImperialUnitsShowInEveryNavboxAtOnceAndAreKept) {
  int status = -1;
  const std::string before = m_root + "/metric.png", after = m_root + "/imperial.png";
  std::string output = Run("wait-navbox Agl: \nprint\nshot " + before + "\n" + MventoraSettingsTestOpenPage("Units") +
                               "print\npress Imperial\nselect 1032 UTC+5:45\nsoftkey 1\nwait-page 0\n"
                               "wait-navbox ft\nprint\nshot " + after + "\n" + kSaveAndExit,
                           status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "  title Settings - Units\n")) << output;
  const size_t applied = output.find("settings applied: changes 0x4000\n");
  ASSERT_NE(applied, std::string::npos) << output;
  EXPECT_NE(output.find("units: distance mi, altitude ft, speed mph, vario kts, wind kts", applied), std::string::npos)
      << output;
  const size_t sheet = output.find("dialog settings");
  const std::vector<std::string> metric = NavBoxLines(output, 0, sheet);
  const std::vector<std::string> imperial = NavBoxLines(output, applied, output.size());
  ASSERT_FALSE(metric.empty()) << output;
  ASSERT_EQ(metric.size(), imperial.size()) << output;
  struct Pair {
    const char* metric;
    const char* imperial;
  };
  const Pair pairs[] = {{"km/h", "mph"}, {"km", "mi"}, {"m", "ft"}, {"m/s", "kts"}};
  int changed = 0;
  for (size_t i = 0; i < metric.size(); ++i) {
    for (const Pair& p : pairs) {
      if (!HasWord(metric[i], p.metric)) continue;
      EXPECT_FALSE(HasWord(imperial[i], p.metric)) << metric[i] << " -> " << imperial[i];
      ++changed;
    }
  }
  EXPECT_GE(changed, 3) << output;
  const auto metricShot = plat::LoadPng(before), imperialShot = plat::LoadPng(after);
  ASSERT_TRUE(metricShot && imperialShot) << output;
  int differ = 0;
  for (int y = 0; y < metricShot->Height(); ++y)
    for (int x = 0; x < metricShot->Width(); ++x) differ += metricShot->GetPixel(x, y) != imperialShot->GetPixel(x, y);
  EXPECT_GT(differ, 50) << "the navboxes were drawn again";
  const std::string profile = Profile();
  EXPECT_TRUE(Holds(profile, "<DISTANCE>mi</DISTANCE>")) << profile;
  EXPECT_TRUE(Holds(profile, "<ALTITUDE>ft</ALTITUDE>")) << profile;
  EXPECT_TRUE(Holds(profile, "<UTCOFFSET>5.75</UTCOFFSET>")) << profile;

  output = Run(MventoraSettingsTestOpenPage("Units") + "print\nsoftkey 2\nwait-page 0\n" + kSaveAndExit, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "  Distance\n  mi\n  Altitude\n  ft\n")) << output;
  EXPECT_TRUE(Holds(output, "  UTC+5:45\n")) << output;
}

// The pages of the warnings, the thermal assistant, the waypoints, the
// contest display and the task in one visit each: applied at once with their bits, kept in
// the profile, shown again by the next start.
TEST_F(MventoraSettings, WarningsThermalWaypointAndContestSettingsAreKept) {
  int status = -1;
  std::string output = Run(MventoraSettingsTestOpenPage("Warnings") + "check 1070 on\nset 1078 1200 m\ncheck 1061 on Class E\n"
                               "check 1061 off Radio mandatory zone\nsoftkey 32099\nwait-dialog menu\n"
                               "choose Thermal Assistant\nwait-dialog settings\nset 1071 never\n"
                               "softkey 32099\nwait-dialog menu\nchoose Waypoints\nwait-dialog settings\n"
                               "set 1085 40\ncheck 1076 on\n"
                               "softkey 32099\nwait-dialog menu\nchoose OLC & FAI area\nwait-dialog settings\n"
                               "set 1123 2\npress Rotate\n"
                               "softkey 32099\nwait-dialog menu\nchoose Task\nwait-dialog settings\n"
                               "set 1172 3km\nsoftkey 1\nwait-page 0\n" + kSaveAndExit,
                           status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "settings applied: changes 0x1988200\n")) << output;
  const std::string profile = Profile();
  EXPECT_TRUE(Holds(profile, "<ALTWARNMEALT>1200</ALTWARNMEALT>")) << profile;
  // The warn flags: Class E (4) switched on, "Radio mandatory zone" (15) off.
  const std::vector<uint8_t> warn = ProfileBytes(profile, "ASWARNINGS");
  ASSERT_GE(warn.size(), 17u) << profile;
  EXPECT_EQ(warn[4], 1);
  EXPECT_EQ(warn[15], 0);
  EXPECT_EQ(warn[14], 1) << "Other, below it in the list, keeps its flag";
  EXPECT_TRUE(Holds(profile, "<VARIOSOUND>10000</VARIOSOUND>")) << profile;
  EXPECT_TRUE(Holds(profile, "<WPBYCODE>-1</WPBYCODE>")) << profile;
  EXPECT_TRUE(Holds(profile, "<OPTLEGS>2</OPTLEGS>")) << profile;
  EXPECT_TRUE(Holds(profile, "<FAIAREAINDEX1>1</FAIAREAINDEX1>")) << profile;

  output = Run(MventoraSettingsTestOpenPage("Warnings") + "print\nsoftkey 32099\nwait-dialog menu\nchoose Thermal Assistant\n"
                   "wait-dialog settings\nprint\nsoftkey 32099\nwait-dialog menu\nchoose Waypoints\n"
                   "wait-dialog settings\nprint\nsoftkey 32099\nwait-dialog menu\nchoose OLC & FAI area\n"
                   "wait-dialog settings\nprint\nsoftkey 32099\nwait-dialog menu\nchoose Task\n"
                   "wait-dialog settings\nprint\nsoftkey 2\nwait-page 0\n" + kSaveAndExit,
               status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "  Radius1\n  3.00km\n")) << "the start zone of new tasks\n" << output;
  EXPECT_TRUE(Holds(output, "  [x] Altitude warning\n  Altitude\n  1200m\n")) << output;
  EXPECT_TRUE(Holds(output, "  Sound if variance >\n  never\n")) << output;
  EXPECT_TRUE(Holds(output, "  Max. visible symbols\n  40\n")) << output;
  EXPECT_TRUE(Holds(output, "  [x] Select wpt by code\n")) << output;
  EXPECT_TRUE(Holds(output, "  Nr.of points\n  2\n")) << output;
}

// The audio vario page, offered with the device settings: OK hands the
// tone to the Sound thread at once; the next start plays it again.
TEST_F(MventoraSettings, TheVarioPageChangesTheToneTheSoundThreadPlays) {
  int status = -1;
  // A first run writes the profile that offers the device pages.
  std::string output = Run(kSaveAndExit, status);
  ASSERT_EQ(status, 0) << output;
  std::string edited = Profile();
  const std::string always = "<ALWAYSSHOWDEVICESETTINGS>0<";
  const size_t at = edited.find(always);
  ASSERT_NE(at, std::string::npos) << edited;
  edited.replace(at, always.size(), "<ALWAYSSHOWDEVICESETTINGS>-1<");
  std::ofstream(fs::path(m_root) / "My Documents" / "mVentora" / "Default.xml", std::ios::binary) << edited;

  output = Run(MventoraSettingsTestOpenPage("Vario") + "print\nset 1305 800\nsoftkey 1\nanswer ok\nwait-dialog settings\n"
                   "set 1305 300\nset 1306 700\nset 1307 2500\nset 1309 2.5\nsoftkey 1\nwait-page 0\n" + kSaveAndExit,
               status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "  title Settings - Vario\n")) << output;
  EXPECT_TRUE(Holds(output, "message: Invalid entry on page [Vario]! Sound frequencies: the minimum below zero, zero "
                          "below the maximum\n"))
      << output;
  const size_t applied = output.find("settings applied: changes 0x10000000\n");
  ASSERT_NE(applied, std::string::npos) << output;
  EXPECT_NE(output.find("vario tone 300..700..2500 Hz, silent from -5.00 to 1.00 m/s", applied), std::string::npos)
      << output;
  const std::string profile = Profile();
  EXPECT_TRUE(Holds(profile, "<VARIOFREQMIN>300</VARIOFREQMIN>")) << profile;

  output = Run(kSaveAndExit, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "vario tone 300..700..2500 Hz")) << output;
}

namespace {

// "Restore all settings to default": the exit saves an empty template and
// the next start begins with the defaults (a changed drag limit is gone).
TEST_F(MventoraSettings, RestoringTheDefaultsOnTheMiscPageEmptiesTheProfileForTheNextStart) {
  int status = -1;
  std::string output = Run(MventoraSettingsTestOpenPage("User interface") + "set 1054 30\nsoftkey 1\nwait-page 0\n" + kSaveAndExit, status);
  ASSERT_EQ(status, 0) << output;
  ASSERT_TRUE(Holds(Profile(), "<DRAGLIMIT>30</DRAGLIMIT>")) << Profile();

  output = Run(MventoraSettingsTestOpenPage("Hardware") + "key 39\nprint\ncheck 1099 on\nsoftkey 1\nwait-page 0\n" + kSaveAndExit, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "  title Settings - Misc\n  [ ] Restore all settings to default\n")) << output;
  EXPECT_TRUE(Holds(output, "profile saved as an empty template")) << output;
  EXPECT_FALSE(Holds(Profile(), "DRAGLIMIT")) << Profile();

  // The defaults open the flight's statistics at the sample's landing, a
  // dialog this script does not expect: that one setting is put back.
  std::string empty = Profile();
  const size_t end = empty.rfind("</CONFIG>");
  ASSERT_NE(end, std::string::npos) << empty;
  empty.insert(end, "<HARDWARE><DISPLAYSTATONFLIGHTFINISH>0</DISPLAYSTATONFLIGHTFINISH></HARDWARE>\n");
  std::ofstream(fs::path(m_root) / "My Documents" / "mVentora" / "Default.xml", std::ios::binary) << empty;
  output = Run(MventoraSettingsTestOpenPage("User interface") + "print\nsoftkey 2\nwait-page 0\n" + kSaveAndExit, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "  Drag limit\n  12\n")) << output;
}

}  // namespace

namespace {

// The attributes of the screen item of that name in the profile ("" when none).
std::string ScreenItemXml(const std::string& profile, const std::string& name) {
  const size_t end = profile.find(">" + name + "</");
  if (end == std::string::npos) return "";
  const size_t start = profile.rfind('<', end);
  return start == std::string::npos ? "" : profile.substr(start, end - start);
}

// The Symbols page: the aircraft's outline changed at once, then the speed to
// fly switched on; after OK the map page shows the symbol, the profile keeps
// both and the next start shows them again.
TEST_F(MventoraSettings, TheSymbolsPageChangesTheAircraftAndSwitchesASymbolOn) {
  int status = -1;
  std::string output = Run("wait-navbox Agl: \nprint\n" + MventoraSettingsTestOpenPage("Symbols", true) +
                               "print\nselect 1024 Glider 2\nselect 1023 Speed to fly\nprint\ncheck 1037 on\n"
                               "softkey 1\nwait-page 0\nprint\n" + kSaveAndExit,
                           status);
  ASSERT_EQ(status, 0) << output;
  const std::string printed = Printed(output);
  EXPECT_TRUE(Holds(output, "  Symbols\n")) << "offered by the page menu\n" << output;
  EXPECT_TRUE(Holds(printed, "  title Settings - Symbols (Map 1)\n  Symbol\n  Aircraft\n  [x] Visible\n")) << output;
  EXPECT_TRUE(Holds(printed, "  Speed to fly\n  [ ] Visible\n")) << "the speed to fly's own boxes\n" << output;
  const size_t sheet = printed.find("dialog settings");
  const size_t before = printed.find("  symbols");
  ASSERT_LT(before, sheet) << output;
  EXPECT_FALSE(Holds(printed.substr(before, printed.find('\n', before) - before), "StfSym")) << output;
  const size_t applied = output.find("settings applied: changes 0x2000\n");
  ASSERT_NE(applied, std::string::npos) << output;
  const size_t after = printed.find("  symbols", printed.find("frame page 0", sheet));
  ASSERT_NE(after, std::string::npos) << output;
  EXPECT_TRUE(Holds(printed.substr(after, printed.find('\n', after) - after), "StfSym")) << output;
  const std::string profile = Profile();
  EXPECT_TRUE(Holds(profile, "<SYMAIRPLANE>Glider 2</SYMAIRPLANE>")) << profile;
  EXPECT_TRUE(Holds(ScreenItemXml(profile, "StfSym"), "Visible=\"1\"")) << profile;

  output = Run("wait-navbox Agl: \nprint\n" + MventoraSettingsTestOpenPage("Symbols") + "print\nsoftkey 2\nwait-page 0\n" + kSaveAndExit,
               status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "StfSym")) << output;
  EXPECT_TRUE(Holds(Printed(output), "  Type\n  Glider 2\n")) << output;
}

}  // namespace

namespace {

// A long press on a navbox of the map opens its properties; OK restyles that
// navbox alone, at once and in the profile.
TEST_F(MventoraSettings, ALongPressOnANavboxOpensItsProperties) {
  int status = -1;
  std::string output = Run("wait-navbox Dis\nhold-navbox Dis\nwait-dialog nbproperties\nprint\nselect 1023 Huge\n"
                           "press OK\nwait-page 0\n" + std::string(kSaveAndExit),
                           status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "dialog nbproperties\n")) << output;
  const std::string profile = Profile();
  const std::string held = ScreenItemXml(profile, "Dis");
  EXPECT_TRUE(Holds(held, "FontIdx=\"2\"")) << held;
  EXPECT_FALSE(Holds(ScreenItemXml(profile, "GS"), "FontIdx=\"2\"")) << "the navbox held alone\n" << profile;
}

}  // namespace

namespace {

// Where the console says the simulator begins after the settings were applied
// ("GPS reader: the simulator from LAT LON", degrees); NaN when it does not.
std::pair<double, double> SimulatorStart(const std::string& output) {
  const size_t applied = output.find("settings applied: changes 0x100\n");
  const std::string said = "GPS reader: the simulator from ";
  const size_t at = applied == std::string::npos ? applied : output.find(said, applied);
  if (at == std::string::npos) return {std::nan(""), std::nan("")};
  double lat = std::nan(""), lon = std::nan("");
  std::sscanf(output.c_str() + at + said.size(), "%lf %lf", &lat, &lon);
  return {lat, lon};
}

// The simulator's start position: "..." takes a point of the go-to list,
// "Center on map" the middle of the terrain map; either chooses the
// simulator and the Reader is rebuilt for it there. (The profile keeps the
// last known position at exit, which the flight has moved on by then.)
TEST_F(MventoraSettings, TheSimulatorStartsAtAChosenPointOrInTheMiddleOfTheMap) {
  int status = -1;
  // Opened once the receiver gives fixes: a change before the Reader is made is not this test's.
  std::string output = Run("wait-fix\n" + MventoraSettingsTestOpenPage("Input") + "press ...\nwait-dialog goto\ntype Y\nsoftkey 1\nwait-dialog settings\n"
                                               "print\nsoftkey 1\nwait-page 0\n" + kSaveAndExit,
                           status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "  (o) Simulator\n")) << output;
  // YERONG CREEK of the sample's waypoints: 35 deg 23.3 min S, 147 deg 3.3 min E.
  auto [lat, lon] = SimulatorStart(output);
  EXPECT_NEAR(lat, -(35 + 23.3 / 60), 1e-4) << output;
  EXPECT_NEAR(lon, 147 + 3.3 / 60, 1e-4) << output;
  EXPECT_TRUE(Holds(Profile(), "<READER>2</READER>")) << Profile();

  output = Run("wait-fix\n" + MventoraSettingsTestOpenPage("Input") + "press Center on map\nsoftkey 1\nwait-page 0\n" + kSaveAndExit, status);
  ASSERT_EQ(status, 0) << output;
  std::tie(lat, lon) = SimulatorStart(output);
  EXPECT_GT(std::fabs(lat + 35 + 23.3 / 60) + std::fabs(lon - 147 - 3.3 / 60), 1e-3) << "the map's centre\n" << output;
  EXPECT_TRUE(lat > -40 && lat < -30 && lon > 140 && lon < 150) << "the sample map lies around the flight\n" << output;
}

}  // namespace

namespace {

int DifferingPixels(const std::string& a, const std::string& b) {
  const auto first = plat::LoadPng(a), second = plat::LoadPng(b);
  if (!first || !second || first->Width() != second->Width() || first->Height() != second->Height()) return -1;
  int differ = 0;
  for (int y = 0; y < first->Height(); ++y)
    for (int x = 0; x < first->Width(); ++x) differ += first->GetPixel(x, y) != second->GetPixel(x, y);
  return differ;
}

// On a tall screen the navbox properties show a preview: a sample navbox
// redrawn with the size chosen, far more of the picture than the list's own text.
TEST_F(MventoraSettings, TheNavboxPropertiesPreviewTheChoiceOnATallScreen) {
  const std::string before = m_root + "/normal.png", after = m_root + "/huge.png", script = m_root + "/tall.txt";
  std::ofstream(script) << "wait-map\nwait-navbox Dis\nhold-navbox Dis\nwait-dialog nbproperties\nselect 1023 Normal\nshot " +
                               before + "\nselect 1023 Huge\nshot " + after + "\npress Cancel\nwait-page 0\n" +
                               kSaveAndExit;
  mvtest::CProgramRun run({"--root", m_root, "--headless", "--play-sample", "--speed", "60", "--screen", "480x800",
                           "--script", script});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const int differ = DifferingPixels(before, after);
  EXPECT_GT(differ, 1500) << run.Output();
  // The sample navboxes stand on the map the pilot sees: its low land is
  // green, if pale (in either picture: the map of the view may come after the first).
  // The dialog takes the whole width: the map reaches the screen's right third too.
  int green = 0, greenRight = 0;
  for (const std::string& shot : {before, after}) {
    const auto picture = plat::LoadPng(shot);
    ASSERT_TRUE(picture);
    int count = 0, right = 0;
    for (int y = 0; y < picture->Height(); ++y)
      for (int x = 0; x < picture->Width(); ++x) {
        const plat::COLORREF c = picture->GetPixel(x, y);
        const bool isGreen = plat::GetGValue(c) > plat::GetRValue(c) + 4 && plat::GetGValue(c) > plat::GetBValue(c) + 4;
        count += isGreen;
        right += isGreen && x >= picture->Width() * 2 / 3;
      }
    green = std::max(green, count);
    greenRight = std::max(greenRight, right);
  }
  EXPECT_GT(green, 5000) << run.Output();
  EXPECT_GT(greenRight, 5000) << run.Output();
  EXPECT_FALSE(Holds(ScreenItemXml(Profile(), "Dis"), "FontIdx=\"2\"")) << "Cancel keeps the navbox";
}

// The traffic symbols' size on the radar's slider: the preview draws two
// sample targets beside the radar at that size, the radar itself unchanged.
TEST_F(MventoraSettings, TheRadarsPreviewShowsSampleTrafficAtTheChosenSize) {
  const std::string small = m_root + "/small.png", large = m_root + "/large.png";
  int status = -1;
  const std::string output = Run(MventoraSettingsTestOpenPage("Symbols") + "select 1023 Radar\nset 1038 10\nshot " + small +
                                     "\nset 1038 40\nshot " + large + "\nsoftkey 2\nwait-page 0\n" + kSaveAndExit,
                                 status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_GT(DifferingPixels(small, large), 100) << output;
}

// A start on the sample's profile without a flight: the simulator at its
// fixed point, so two runs save the same profile.
class MventoraSettingsAtRest : public MventoraSettings {
 protected:
  void SetUp() override {
    MventoraSettings::SetUp();
    const fs::path folder = mvtest::InstallSampleData(m_root);
    std::string profile = ReadWholeFile(folder / "Default.xml");
    const size_t system = profile.find("</SYSTEM>");
    ASSERT_NE(system, std::string::npos);
    profile.insert(system, "<READER>2</READER><ALWAYSSHOWDEVICESETTINGS>1</ALWAYSSHOWDEVICESETTINGS>");
    std::ofstream(folder / "Default.xml", std::ios::binary) << profile;
  }
  std::string Declarations() const { return ReadWholeFile(fs::path(m_root) / "Program Files" / "mVentora" / "GLOBAL.XML"); }
};

// OK is refused on the last page: the pages before it stored nothing that
// Cancel could not take back and acted on nothing. The restore flag, the UTC
// offset, the key table, the main menu and the pilots' list stay as they were,
// and the profile saved at the exit is byte for byte the one before.
TEST_F(MventoraSettingsAtRest, CancelAfterARefusedOkLeavesTheProgramAndTheProfileAsBefore) {
  // Both runs end after the simulator's fix set the target, however slowly a
  // loaded machine starts: the profile keeps the target and the map's state.
  const std::string atRest = "wait-target 2 COR 14\n";
  const std::string mainMenu = "button 5\nwait-dialog menu\nprint\npress ESC\n";
  const std::string toPage = "softkey 32099\nwait-dialog menu\nchoose ";
  int status = -1;
  std::string output = RunWith({}, atRest + mainMenu + kSaveAndExit, status);
  ASSERT_EQ(status, 0) << output;
  const std::string profile = Profile(), declarations = Declarations();
  const size_t menuAt = Printed(output).find("dialog menu\n");
  ASSERT_NE(menuAt, std::string::npos) << output;
  const std::string menu = Printed(output).substr(menuAt, Printed(output).find("\n\n", menuAt) - menuAt);

  output = RunWith({}, atRest + MventoraSettingsTestOpenPage("IGC Logging") + "set 1070 Refused Pilot\n" + toPage +
                           "Units\nwait-dialog settings\nselect 1032 UTC+5:45\n" + toPage +
                           "Menu\nwait-dialog settings\nselect 1061 Settings\npress Down\n" + toPage +
                           "Commands\nwait-dialog settings\npress Add...\nwait-dialog action\n"
                           "select 1061 Statistics page\nset 1072 x\nsoftkey 1\nwait-dialog settings\n" + toPage +
                           "Misc\nwait-dialog settings\ncheck 1099 on\n" + toPage +
                           "LX160x\nwait-dialog settings\nset 1072 x\nsoftkey 1\nanswer ok\nwait-dialog settings\n"
                           "softkey 2\nwait-page 0\nkey 0x58\nprint\n" + mainMenu + kSaveAndExit,
                   status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "message: Invalid entry on page [LX160x]!")) << output;
  EXPECT_FALSE(Holds(output, "settings applied")) << output;
  EXPECT_TRUE(Holds(Printed(output), "frame page 0\n")) << "the added key runs nothing\n" << output;
  EXPECT_TRUE(Holds(Printed(output), menu)) << "the main menu in its old order\n" << output;
  EXPECT_FALSE(Holds(output, "empty template")) << output;
  EXPECT_EQ(Profile(), profile);
  EXPECT_EQ(Declarations(), declarations);
}

// "Copy map settings..." answered Yes closes the sheet as OK does: the
// airspace change on map page 1 is stored, then copied onto map page 2.
TEST_F(MventoraSettings, CopyingTheMapSettingsClosesTheSheetWithOk) {
  int status = -1;
  const std::string output = Run(MventoraSettingsTestOpenPage("Airspace") + "check 1075 off\nsoftkey 32099\nwait-dialog menu\nchoose Misc\n"
                                     "wait-dialog settings\npress Copy map settings...\nanswer yes\nwait-page 0\nprint\n" +
                                     kSaveAndExit,
                                 status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "message: Do you wish to copy settings from map page 1 to map page 2?")) << output;
  const size_t applied = output.find("settings applied: changes 0x420\n");
  ASSERT_NE(applied, std::string::npos) << output;
  EXPECT_TRUE(Holds(Printed(output.substr(applied)), "frame page 0\n")) << "the sheet is closed\n" << output;
  EXPECT_EQ(MventoraSettingsTestCount(Profile(), "<SHOWAIRSPACE>0</SHOWAIRSPACE>"), 2u) << Profile();
}

// A recording of 2010 through the port, as a receiver of then sent it: its
// date is its own (1024 weeks on would lie after today). The Files page's OK
// on the untouched flight folder keeps it the default place, where the
// flight goes.
TEST_F(MventoraSettings, AnOldRecordingKeepsItsDateAndAnUntouchedFolderIsTheDefaultPlace) {
  mvtest::InstallSampleData(m_root);
  const int start = 1 * 3600 + 14 * 60 + 58;  // the sample's first fix
  CNmeaFeeder feeder;
  ASSERT_TRUE(feeder.Open());
  SFeederOptions options;
  options.speed = 20;
  options.waitForReader = true;
  ASSERT_TRUE(feeder.Start(CNmeaFeeder::ReadLog(mvtest::WriteSteadySamplePart(m_root + "/part.nmea", start, start + 900)),
                           options));
  int status = -1;
  const std::string output =
      RunWith({"--port", feeder.GetDevicePath()},
              MventoraSettingsTestOpenPage("Files") + "print\nsoftkey 1\nwait-page 0\nwait-notice Inside start zone\n" + kSaveAndExit, status);
  feeder.Stop();
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "  Flight folder\n  \\SDMMC\\Flights\\\n")) << output;
  EXPECT_TRUE(Holds(output, "settings applied: changes 0x20000\n")) << output;
  EXPECT_TRUE(Holds(Profile(), "<FOLDERFLIGHTS></FOLDERFLIGHTS>")) << Profile();
  std::vector<std::string> flights;
  for (const auto& entry : fs::recursive_directory_iterator(m_root))
    if (entry.path().extension() == ".igc" || entry.path().extension() == ".IGC")
      flights.push_back(fs::relative(entry.path(), m_root).string());
  ASSERT_EQ(flights.size(), 1u) << output;
  EXPECT_EQ(flights[0].rfind("SDMMC/Flights/2010-10-28-", 0), 0u) << flights[0];
}

// The UI page offers the languages shipped beside the program; the pilot
// opens the list with a tap and steps to German with the arrow key. German is
// in force from OK on (the close dialog answers "Ja"), and the next start's
// main menu speaks it: its picture is another than the English one.
TEST_F(MventoraSettings, GermanChosenOnTheUserInterfacePageStaysForTheNextStart) {
  const std::string english = m_root + "/english.png", german = m_root + "/german.png";
  const std::string exitInGerman = "command 57665\nwait-dialog close\npress Ja\n";
  int status = -1;
  std::string output = Run("button 5\nwait-dialog menu\nshot " + english + "\npress ESC\n" + MventoraSettingsTestOpenPage("User interface") +
                               "print\npress-id 1028\nkey 0x26\nkey 0x0D\nprint\nsoftkey 1\nwait-page 0\n" + exitInGerman,
                           status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "language files beside the program")) << output;
  EXPECT_TRUE(Holds(Printed(output), "  Language\n  English\n")) << output;
  EXPECT_TRUE(Holds(Printed(output), "  Language\n  Deutsch\n")) << output;

  output = Run("button 5\nwait-dialog menu\nprint\nshot " + german + "\npress ESC\n" + exitInGerman, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "language de_DE")) << output;
  EXPECT_TRUE(Holds(Printed(output), "  Einstellungen\n  Anzeigeoptionen\n")) << output;
  EXPECT_GT(DifferingPixels(english, german), 100) << output;
}

// A replay the command line started is the source the Input page shows; OK
// keeps it running, and a new rate reaches it where it is: no new reader, no
// start again from the beginning.
TEST_F(MventoraSettings, TheInputPageShowsACommandLineReplayAndHandsItANewRate) {
  int status = -1;
  const std::string output =
      RunWith({"--replay", mvtest::TestDataDir() + "/igc/0asljd01.igc", "--speed", "10"},
              "wait-notice File replay\n" + MventoraSettingsTestOpenPage("Input") + "print\nset 1052 40\nsoftkey 1\nwait-page 0\n" +
                  MventoraSettingsTestOpenPage("Input") + "print\nsoftkey 1\nwait-page 0\nwait-take-off\n" + kSaveAndExit,
              status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_EQ(MventoraSettingsTestCount(Printed(output), "  ( ) Serial\n"), 2u) << output;
  EXPECT_EQ(MventoraSettingsTestCount(Printed(output), "  (o) File\n"), 2u) << output;
  EXPECT_TRUE(Holds(output, "settings applied: changes 0x20000000\n")) << output;
  EXPECT_TRUE(Holds(output, "replay: 40 times real time\n")) << "the command line's replay is not repeated\n" << output;
  EXPECT_FALSE(Holds(output, "recreating the GPS reader")) << output;
  EXPECT_FALSE(Holds(output, "No GPS data!")) << output;
  EXPECT_EQ(MventoraSettingsTestCount(output, "mVentora: take-off\n"), 1u) << output;
  EXPECT_TRUE(Holds(Profile(), "<READER>0</READER>") || !Holds(Profile(), "<READER>")) << "the profile's own source stays";
}

// The display options' radar rows follow the traffic source: disabled on the
// sample flight, which has none; offered once a traffic device is connected.
TEST_F(MventoraSettings, TheDisplayOptionsOfferTheRadarOnlyWithATrafficSource) {
  const std::string options = "button 2\nwait-dialog menu\nprint\npress ESC\n";
  int status = -1;
  std::string output = Run(options + kSaveAndExit, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "  Radar (off)\n")) << output;

  output = RunWith({"--sample", mvtest::TestDataDir() + "/nmea/pflaf01.nmea", "--speed", "4"},
                   "wait-notice Radar connected\n" + options + kSaveAndExit, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "  Radar\n")) << output;
}

// The display options offer the map, terrain, airspace and waypoint rows only
// when there is something for them to show: all offered with the sample's
// map, airspace and waypoints; none with a profile whose files are missing (a
// new profile's demonstration files are put in place, so the files it names
// are renamed to ones that are not there).
TEST_F(MventoraSettings, TheDisplayOptionsOfferTheDataRowsOnlyWithTheirData) {
  const std::string options = "button 2\nwait-dialog menu\nprint\npress ESC\n";
  const char* rows[] = {"Map", "Air- space", "Way- points", "Terrain"};
  int status = -1;
  const std::string withData = Printed(Run(options + kSaveAndExit, status));
  ASSERT_EQ(status, 0) << withData;
  // The sample's profile and data gone: a new profile names files that are not there.
  fs::remove_all(fs::path(m_root) / "My Documents");
  const std::string fresh = RunWith({}, kSaveAndExit, status);
  ASSERT_EQ(status, 0) << fresh;
  const std::string profilePath = (fs::path(m_root) / "My Documents" / "mVentora" / "Default.xml").string();
  std::string profile = ReadWholeFile(profilePath);
  for (size_t at = profile.find("demo."); at != std::string::npos; at = profile.find("demo.", at)) {
    profile.replace(at, 5, "gone.");
  }
  std::ofstream(profilePath, std::ios::binary | std::ios::trunc) << profile;
  const std::string withoutData = Printed(RunWith({}, options + kSaveAndExit, status));
  ASSERT_EQ(status, 0) << withoutData;
  for (const char* row : rows) {
    EXPECT_TRUE(Holds(withData, "\n  " + std::string(row) + "\n")) << row << "\n" << withData;
    EXPECT_TRUE(Holds(withoutData, "\n  " + std::string(row) + " (off)\n")) << row << "\n" << withoutData;
  }
}

// Pan mode is refused while circling: the orientation chooser opens again
// afterwards (in pan mode the menu's item would only leave it).
TEST_F(MventoraSettings, PanModeIsRefusedWhileCircling) {
  const std::string orientation = "button 5\nwait-dialog menu\nchoose Map orient.\nwait-dialog menu\n";
  int status = -1;
  const std::string output =
      RunWith({"--replay", mvtest::TestDataDir() + "/igc/0asljd01.igc", "--speed", "10"},
              "wait-view thermal\n" + orientation + "choose Pan mode\n" + orientation + "print\npress ESC\n" + kSaveAndExit,
              status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "  Circling north\n  North up\n  Pan mode\n")) << output;
}

// Pan mode chosen in the main menu in flight: a map left alone goes back to
// its orientation ten seconds later (the flight logged), so the glider is not
// lost off the screen; the orientation chooser opens again afterwards.
TEST_F(MventoraSettings, PanModeFromTheMenuEndsByItselfInALoggedFlight) {
  const std::string orientation = "button 5\nwait-dialog menu\nchoose Map orient.\nwait-dialog menu\n";
  int status = -1;
  const std::string output =
      RunWith({"--replay", mvtest::TestDataDir() + "/igc/0asljd01.igc", "--speed", "10"},
              "wait-notice File replay\n" + orientation + "choose Pan mode\nwait-view panned\nwait-view map\n" +
                  orientation + "print\npress ESC\n" + kSaveAndExit,
              status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(Printed(output), "  Circling north\n  North up\n  Pan mode\n")) << output;
}

}  // namespace
