// The programs and tools as a new user meets them: their messages, usage texts
// and exit status when something is wrong.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/gfx/png_file.h"
#include "platform/ui/gfx/surface.h"
#include "tests/programs/support/program_run.h"
#include "tests/programs/support/sample_flight.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_pattern.h"

namespace {

struct ShellRun {
  std::string output;  // standard output and error
  int status = -1;     // the exit status, -1 when the program did not exit
};

ShellRun Shell(const std::string& command) {
  ShellRun run;
  if (FILE* pipe = popen(("(" + command + ") 2>&1").c_str(), "r")) {
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return run;
}

std::string Tool(const std::string& path) { return mvtest::BinaryDir() + "/" + path; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class Mventora : public testing::Test {
 protected:
  void SetUp() override {
    m_root = mvtest::MakeTempDir("mventora-user");
    // The first minute of the real flight: the sample ends at once.
    std::ifstream in(mvtest::TestDataDir() + "/nmea/flight-0asljd01.nmea");
    std::ofstream out(m_root + "/short.nmea");
    std::string line;
    for (int i = 0; i < 45 && std::getline(in, line); ++i) out << line << '\n';
  }
  void TearDown() override { std::filesystem::remove_all(m_root); }
  std::string Command(const std::string& args) const {
    return Tool("programs/mventora/mventora") + " --root " + m_root + " " + args;
  }
  std::string Settings() const { return m_root + "/Program Files/mVentora/MQVGLOB.XML"; }

  std::string m_root;
};

TEST_F(Mventora, ADamagedSettingsFileIsKeptAsideAndSaid) {
  std::filesystem::create_directories(m_root + "/Program Files/mVentora");
  std::ofstream(Settings()) << "<GLOBAL><MVENTORA><FLAGS><RECOVER>1";
  const ShellRun run = Shell(Command("--sample " + m_root + "/short.nmea --speed 100"));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find(Settings() + " is damaged: kept as MQVGLOB.XML.damaged; the defaults are used"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(ReadFile(Settings() + ".damaged"), "<GLOBAL><MVENTORA><FLAGS><RECOVER>1");
  EXPECT_NE(ReadFile(Settings()).find("<MVENTORA"), std::string::npos) << "the defaults are saved in its place";
}

// A full storage card: no write succeeds.
TEST_F(Mventora, StorageThatCannotBeWrittenIsNamedAndTheExitStatusTellsIt) {
  const ShellRun run = Shell("trap '' XFSZ; ulimit -f 0; exec " + Command("--sample " + m_root + "/short.nmea --speed 100"));
  EXPECT_NE(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("cannot be written: File too large"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("mVentora: program log"), std::string::npos) << "no log is announced" << run.output;
  EXPECT_NE(run.output.find("cannot save " + Settings() + ": File too large"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("the settings could not be saved"), std::string::npos) << run.output;
}

// A card that fills in the air: the flight file keeps its whole lines, the
// run does not claim the flight was logged, and the status says it failed.
TEST_F(Mventora, ACardThatFillsInFlightLeavesWholeLinesAndNoLoggedClaim) {
  const std::string sample = mvtest::WriteSteadySamplePart(m_root + "/part.nmea", 0, 2 * 3600);
  const ShellRun run = Shell("trap '' XFSZ; ulimit -f 16; exec " + Command("--sample " + sample + " --speed 1000"));
  EXPECT_NE(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("is incomplete: lines could not be written (File too large)"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("flight logged in"), std::string::npos) << run.output;
  std::string file;
  for (const auto& entry : std::filesystem::directory_iterator(m_root + "/Sample/Flights"))
    file = ReadFile(entry.path().string());
  // The shell's limit is in blocks of 512 bytes (16 of them) or 1024.
  ASSERT_GE(file.size(), 7000u) << run.output;
  EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
  EXPECT_EQ(file.find("\r\nG"), std::string::npos);
}

TEST_F(Mventora, APortThatCannotBeOpenedIsToldWithinSeconds) {
  const std::string port = m_root + "/no-receiver";
  // Ended once the notice is out, however slow the start-up is on a busy machine.
  mvtest::CProgramRun run({"--root", m_root, "--port", port});
  EXPECT_TRUE(run.WaitFor("mVentora: notice: No GPS data! cannot open " + port + ": No such file or directory", 120000))
      << run.Output();
  run.Signal(SIGINT);
  run.Finish();
  EXPECT_NE(run.Output().find("mVentora: 0 fixes received"), std::string::npos) << run.Output();
}

// The sample flight is flown in Corowa, UTC+11 that day: the status page the
// pilot pages to tells its sunrise and sunset there, never "Check UTC offset!".
TEST(SampleFlight, TheStatusPageTellsTheSunTimesOfThePlace) {
  const std::string folder = mvtest::MakeTempDir("sample-sun");
  for (const char* size : {"240x320", "800x480"}) {
    const std::string root = folder + "/" + size;
    std::filesystem::create_directories(root);
    std::ofstream(root + "/script.txt") << "wait-map\nbutton 4\nwait-page 1\nbutton 4\nwait-page -2\nprint\n"
                                        << mvtest::kSaveAndExit;
    mvtest::CProgramRun run({"--root", root, "--headless", "--screen", size, "--play-sample", "--speed", "100",
                             "--script", root + "/script.txt"});
    ASSERT_EQ(run.Finish(), 0) << size << "\n" << run.Output();
    const std::string page = run.Output().substr(std::min(run.Output().find("frame page -2"), run.Output().size()));
    EXPECT_TRUE(mvtest::Search(page, "\n  text Sunrise & Sunset\n  text 06:1\\d:\\d\\d - 19:4\\d:\\d\\d\n"))
        << size << "\n" << run.Output();
    EXPECT_EQ(page.find("Check UTC offset!"), std::string::npos) << size << "\n" << run.Output();
  }
  std::filesystem::remove_all(folder);
}

// The share of a picture's upper two thirds (the map, above the navboxes)
// that is the sample map's green land.
double GreenShare(const std::string& path) {
  const auto picture = plat::LoadPng(path);
  if (!picture) return -1;
  int all = 0, green = 0;
  for (int y = 0; y < picture->Height() * 2 / 3; y += 2)
    for (int x = 0; x < picture->Width(); x += 2) {
      const plat::COLORREF c = picture->GetPixel(x, y);
      const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
      ++all;
      green += g > r + 15 && g > b + 15;
    }
  return all ? static_cast<double>(green) / all : 0;
}

// The first timed picture of the sample, and one the pilot's script takes
// the moment a dialog closes, show the map, never a white one still to be drawn.
// The sample waits for each fix's picture: two fixes after the map's first
// picture a timed one has been taken.
TEST(SampleFlight, TheFirstPicturesShowTheMap) {
  const std::string folder = mvtest::MakeTempDir("sample-first-pictures");
  const std::string shots = folder + "/shots";
  std::filesystem::create_directories(shots);
  std::ofstream(folder + "/script.txt") << "button 5\nwait-dialog menu\npress ESC\nshot " << folder
                                        << "/closed.png\nwait-map\nwait-fix\nwait-fix\n" << mvtest::kSaveAndExit;
  mvtest::CProgramRun run({"--root", folder + "/root", "--headless", "--screen", "240x320", "--play-sample", "--speed",
                           "60", "--screenshot-every", "60", shots, "--script", folder + "/script.txt"});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  std::string first;
  for (const auto& entry : std::filesystem::directory_iterator(shots))
    if (first.empty() || entry.path().string() < first) first = entry.path().string();
  ASSERT_FALSE(first.empty()) << run.Output();
  for (const std::string& picture : {first, folder + "/closed.png"})
    EXPECT_GT(GreenShare(picture), 0.5) << picture << "\n" << run.Output();
  std::filesystem::remove_all(folder);
}

// Before the receiver's first fix (a port that says nothing, held so that not
// even the fix the Reader makes after six silent seconds comes) the map
// stands where the glider was last seen, with its land and names, never a
// white page waiting for a position: a new profile at the terrain's centre
// (a town of the map), after a flight where that flight left the glider (its
// start point's waypoint).
TEST(SampleFlight, BeforeTheFirstFixTheMapShowsWhereTheGliderWasLastSeen) {
  const std::string folder = mvtest::MakeTempDir("before-first-fix");
  const int receiver = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(receiver, 0);
  ASSERT_EQ(grantpt(receiver), 0);
  ASSERT_EQ(unlockpt(receiver), 0);
  const std::filesystem::path data = mvtest::InstallSampleData(folder);
  std::filesystem::copy_file(
      std::filesystem::path(mvtest::MventoraPath()).parent_path() / "data" / "sample" / "Sample.vtm",
      data / "Sample.vtm", std::filesystem::copy_options::overwrite_existing);
  const auto silentStart = [&](const std::string& shot) {
    std::ofstream(folder + "/script.txt") << "hold-receiver\nshot " << shot << "\nprint labels\nprint-fix\n"
                                          << mvtest::kSaveAndExit;
    mvtest::CProgramRun run({"--root", folder, "--headless", "--screen", "240x320", "--port", ptsname(receiver),
                             "--script", folder + "/script.txt"});
    EXPECT_EQ(run.Finish(), 0) << run.Output();
    EXPECT_FALSE(mvtest::Holds(run.Output(), "script:")) << run.Output();
    EXPECT_TRUE(mvtest::Holds(run.Output(), "\nfix none\n")) << run.Output();
    EXPECT_GT(GreenShare(shot), 0.5) << shot << "\n" << run.Output();
    return run.Output();
  };
  const std::string fresh = silentStart(folder + "/new.png");
  EXPECT_TRUE(mvtest::Holds(fresh, "\n  place label Yarrawonga ")) << fresh;
  // In real time, so that a slow machine's run still leaves the glider at the start.
  std::ofstream(folder + "/flight.txt") << "wait-map\n" << mvtest::kSaveAndExit;
  mvtest::CProgramRun flight({"--root", folder, "--headless", "--screen", "240x320", "--play-sample", "--speed", "1",
                              "--script", folder + "/flight.txt"});
  ASSERT_EQ(flight.Finish(), 0) << flight.Output();
  const std::string again = silentStart(folder + "/again.png");
  EXPECT_TRUE(mvtest::Holds(again, "\n  place label COR 14 ")) << again;
  close(receiver);
  std::filesystem::remove_all(folder);
}

// A first start without the sample: the new profile names the demonstration
// map, points and airspace, and the shipped sample's are put there under
// those names, so the pilot sees land, points and airspace before any fix.
TEST(SampleFlight, AFirstStartShowsTheDemonstrationMapWithItsPointsAndAirspace) {
  const std::string folder = mvtest::MakeTempDir("first-start-demo");
  const int receiver = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(receiver, 0);
  ASSERT_EQ(grantpt(receiver), 0);
  ASSERT_EQ(unlockpt(receiver), 0);
  // The picture taken first: the labels are those the map drew.
  std::ofstream(folder + "/script.txt") << "hold-receiver\nshot " << folder << "/first.png\nprint labels\n"
                                        << mvtest::kSaveAndExit;
  mvtest::CProgramRun run({"--root", folder + "/root", "--headless", "--screen", "240x320", "--port",
                           ptsname(receiver), "--script", folder + "/script.txt"});
  EXPECT_EQ(run.Finish(), 0) << run.Output();
  const std::string& output = run.Output();
  EXPECT_FALSE(mvtest::Holds(output, "script:")) << output;
  EXPECT_TRUE(mvtest::Holds(output, "map file \\My Documents\\mVentora\\demo.vtm opened")) << output;
  EXPECT_TRUE(mvtest::Holds(output, "waypoints loaded: 3\n")) << output;
  EXPECT_TRUE(mvtest::Holds(output, "airspaces loaded: 663\n")) << output;
  // The map stands at the terrain's centre, with the towns of the map.
  EXPECT_TRUE(mvtest::Holds(output, "\n  place label Yarrawonga ")) << output;
  close(receiver);
  std::filesystem::remove_all(folder);
}

// What a command said and how it ended; notSaid must not be among its words.
struct SAnswer {
  std::string command;
  int status;
  std::string said;
  const char* notSaid = nullptr;
};

void ExpectAnswers(const std::string& folder, const std::vector<SAnswer>& answers) {
  for (const SAnswer& c : answers) {
    const ShellRun run = Shell("cd " + folder + " && " + c.command);
    EXPECT_EQ(run.status, c.status) << c.command << "\n" << run.output;
    EXPECT_NE(run.output.find(c.said), std::string::npos) << c.command << "\n" << run.output;
    if (c.notSaid) {
      EXPECT_EQ(run.output.find(c.notSaid), std::string::npos) << c.command << "\n" << run.output;
    }
  }
}

TEST(Tools, HelpPrintsUsageAndBadValuesAreRefused) {
  const std::string vtmgen = Tool("tools/vtmgen/vtmgen");
  const std::string sim = Tool("tools/norvik-sim/norvik-sim");
  const std::string tdbgen = Tool("tools/tdbgen/tdbgen");
  const std::string folder = mvtest::MakeTempDir("tools-cli");
  ExpectAnswers(folder, {
      {vtmgen + " --help", 0, "usage: vtmgen OUT.vtm"},
      {vtmgen + " -h", 0, "usage: vtmgen OUT.vtm"},
      {vtmgen, 2, "usage: vtmgen OUT.vtm"},
      {vtmgen + " " + folder + "/a.vtm 4 x 64", 2, "bad grid size x"},
      {vtmgen + " " + folder + "/a.vtm 4 4 0", 2, "bad grid size 0"},
      {vtmgen + " " + folder + "/a.vtm 4 4 64k", 2, "bad grid size 64k"},
      {vtmgen + " " + folder + "/a.vtm 4 -4 64", 2, "bad grid size -4"},
      {vtmgen + " " + folder + "/a.vtm 2 2 8", 0, ""},
      {tdbgen + " --help", 0, "usage: tdbgen OUT wind|bitmap"},
      {tdbgen, 2, "usage: tdbgen OUT wind|bitmap"},
      {tdbgen + " " + folder + "/a.tdb rain", 2, "unknown kind rain"},
      {tdbgen + " " + folder + "/a.tdb wind --version 3", 2, "bad --version 3"},
      {tdbgen + " " + folder + "/a.tdb wind --bounds 10,45,6,47", 2, "bad --bounds 10,45,6,47"},
      {tdbgen + " " + folder + "/a.tdb wind --zooms 8,6", 2, "bad --zooms 8,6"},
      {tdbgen + " " + folder + "/a.tdb bitmap --damage some", 2, "bad --damage some"},
      {tdbgen + " " + folder + "/a.tdb wind --zooms", 2, "no value for --zooms"},
      {tdbgen + " " + folder + "/a.tdb wind --zooms 4,6", 0, ""},
      {sim + " --help", 0, "usage: norvik-sim [--vario]"},
      {sim + " --pace fast", 2, "bad value fast"},
      {sim + " --pace -5", 2, "bad value -5"},
      {sim + " --serial 70000", 2, "bad value 70000"},
      {sim + " --pace", 2, "a value is missing after --pace"},
      {sim + " --colour", 2, "unknown option --colour"},
      {sim + " --port LPT1", 2, "bad value LPT1"},
  });
  EXPECT_FALSE(std::filesystem::exists(folder + "/--help")) << "no file is named after an option";
  EXPECT_FALSE(std::filesystem::exists(folder + "/-h"));
  EXPECT_GT(std::filesystem::file_size(folder + "/a.vtm"), 0u);
  EXPECT_GT(std::filesystem::file_size(folder + "/a.tdb"), 2064u);
  std::filesystem::remove_all(folder);
}

// --help tells where the device root is and where the flights go; a bad option
// is named with what it takes, without the whole usage again.
TEST(Programs, HelpSaysWhereFilesGoAndABadOptionWhatItTakes) {
  const std::string mventora = mvtest::MventoraPath();
  const std::string wizard = mvtest::BinaryDir() + "/programs/fetchwing/fetchwing";
  const std::string folder = mvtest::MakeTempDir("programs-cli");
  const std::string root = folder + "/device";
  const char* const kUsage = "usage:";
  std::ofstream(folder + "/afile") << "a file, not a folder";
  ExpectAnswers(folder, {
      {mventora + " --recover maybe", 2, "mVentora: --recover takes yes or no, not \"maybe\"\n", kUsage},
      {mventora + " --recover", 2, "--recover needs yes or no", kUsage},
      {mventora + " --colour red", 2, "unknown option --colour (mventora --help lists the options)", kUsage},
      {mventora + " --speed fast", 2, "--speed takes a number of times real time, 0 or more, not \"fast\"", kUsage},
      {mventora + " --screen 480x20", 2, "--screen takes WIDTHxHEIGHT in pixels, each 240 to 4096", kUsage},
      {mventora + " --screen 128x160", 2, "--screen takes WIDTHxHEIGHT in pixels, each 240 to 4096", kUsage},
      {mventora + " --screen 64x64", 2, "--screen takes WIDTHxHEIGHT in pixels, each 240 to 4096", kUsage},
      {mventora + " --screenshot-every 0 shots", 2, "--screenshot-every takes a whole number of seconds", kUsage},
      {mventora + " --root " + root + " --help", 0, "flight files (IGC): " + root + "/SDMMC/Flights/"},
      {mventora + " --root=" + root + " --help", 0, "the profile:        " + root + "/My Documents/mVentora/Default.xml"},
      {"MVENTORA_ROOT=" + folder + "/env " + mventora + " --help", 0, "usage: mventora"},
      {"MVENTORA_ROOT=" + folder + "/env " + mventora + " --help", 0, "here it is\n  " + folder + "/env\n"},
      {"MVENTORA_ROOT= XDG_DATA_HOME=" + folder + "/xdg " + mventora + " --help", 0, folder + "/xdg/mventora/device\n"},
      {mventora + " --root " + folder + "/afile", 1,
       "mVentora: the device root folder cannot be made: " + folder + "/afile: not a folder\n"},
      {mventora + " --root " + root + " --sample " + folder + "/none.nmea", 2,
       "mVentora: the sample flight " + folder + "/none.nmea cannot be played: No such file or directory\n"},
      {mventora + " --root /proc/mventora", 1,
       "mVentora: the device root folder cannot be made: /proc/mventora: No such file or directory\n"},
      {wizard + " --root " + folder + "/afile", 1,
       "fetchwing: the device root folder cannot be made: " + folder + "/afile: not a folder\n"},
      {wizard + " --root " + root + " --help", 0, "usage: fetchwing"},
      {wizard + " --root " + root + " --help", 0, "downloaded flights: " + root + "/My Documents/Flights/"},
      {wizard + " --size 100x50", 2, "--size takes WIDTHxHEIGHT in pixels, each 240 to 1024", kUsage},
      {wizard + " --script", 2, "--script needs a file of page actions", kUsage},
      {wizard + " --colour", 2, "unknown option --colour (fetchwing --help lists the options)", kUsage},
  });
  EXPECT_FALSE(std::filesystem::exists(folder + "/env")) << "mventora --help makes no device root";
  EXPECT_FALSE(std::filesystem::exists(folder + "/xdg"));
  std::filesystem::remove_all(folder);
}

// --help names the script's steps; a step it does not name fails the run.
TEST(Programs, HelpListsTheScriptStepsAndAScriptTakesNoOther) {
  const std::string wizard = mvtest::BinaryDir() + "/programs/fetchwing/fetchwing";
  const std::string folder = mvtest::MakeTempDir("script-steps");
  const ShellRun mventoraHelp = Shell(mvtest::MventoraPath() + " --help");
  for (const char* step : {"\n    tap-row ID TEXT ", "\n    wait-text TEXT ", "\n    tap-map LAT LON ", "\n    pick ID TEXT ",
                           "\n    hold X Y ", "\n    hold-navbox TITLE ", "\n    press-id ID ", "\n    column N ",
                           "\n    slide ID N ", "\n    wait-view NAME ", "\n    hold-map ", "\n    wait-target KIND NAME",
                           "\n    print ids "})
    EXPECT_NE(mventoraHelp.output.find(step), std::string::npos) << step << "\n" << mventoraHelp.output;
  const ShellRun wizardHelp = Shell(wizard + " --help");
  for (const char* step : {"\n    device NAME ", "\n    interface TEXT ", "\n    actions N,N,.. ", "\n    wait-next ",
                           "\n    wait-status TEXT ", "\n    frame-command ID ", "\n    sort COLUMN "})
    EXPECT_NE(wizardHelp.output.find(step), std::string::npos) << step << "\n" << wizardHelp.output;
  std::ofstream(folder + "/bad.txt") << "frobnicate 1\n";
  ExpectAnswers(folder, {
      {mvtest::MventoraPath() + " --root " + folder + "/m --headless --script bad.txt", 3,
       "script: line \"frobnicate 1\": unknown step (--help lists the steps)"},
      {wizard + " --root " + folder + "/w --headless --script bad.txt", 3,
       "script: line \"frobnicate 1\": unknown step (--help lists the steps)"},
  });
  std::filesystem::remove_all(folder);
}

// `make run-wizard` as the Makefile runs it, on a build folder of its own
// (the build's programs, tools and drivers), so its device root is fresh:
// every driver library is beside the wizard, not the Norvik one alone.
TEST(ReadmeCommands, RunWizardDownloadsAFlightOnAFreshDeviceRoot) {
  namespace fs = std::filesystem;
  const std::string build = mvtest::MakeTempDir("run-wizard");
  for (const char* folder : {"drivers", "programs", "tools"})
    fs::create_directory_symlink(mvtest::BinaryDir() + "/" + folder, build + "/" + folder);
  const std::string source = mvtest::FixturesDir() + "/../..";
  const ShellRun run = Shell("cd " + source + " && env -u DISPLAY -u WAYLAND_DISPLAY tools/run-wizard " + build +
                             " \"tools/run-wizard.script\"");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Flights downloaded."), std::string::npos) << run.output;
  const fs::path flights = build + "/wizard-root/My Documents/Flights";
  std::string igc;
  if (fs::is_directory(flights))
    for (const auto& entry : fs::directory_iterator(flights)) igc = ReadFile(entry.path().string());
  EXPECT_EQ(igc.substr(0, 1), "A") << "an IGC file begins with its A record\n" << run.output;
  EXPECT_NE(igc.find("\r\nB"), std::string::npos) << "and holds fixes";
  fs::remove_all(build);
}

// The make commands the README gives, as make would run them (a dry run):
// `make run` plays the sample unless ARGS says otherwise, and the sample's
// option is mventora's alone: the wizard's run gets only what ARGS gives.
TEST(ReadmeCommands, MakeGivesEachProgramItsOwnOptions) {
  const std::string source = mvtest::FixturesDir() + "/../..";
  const struct {
    const char* make;
    const char* line;  // the last command make would run
  } cases[] = {
      {"run", "build/release/programs/mventora/mventora --play-sample"},
      {"run ARGS=\"--play-sample --speed 1\"", "build/release/programs/mventora/mventora --play-sample --speed 1"},
      {"run ARGS=\"--help\"", "build/release/programs/mventora/mventora --help"},
      {"run-wizard", "tools/run-wizard build/release \"tools/run-wizard.script\""},
      {"run-today", "tools/run-today build/release"},
  };
  for (const auto& c : cases) {
    const ShellRun run = Shell("cd " + source + " && env -u MAKEFLAGS -u MAKELEVEL make --no-print-directory -n " + c.make + " | tail -n 1");
    EXPECT_EQ(run.status, 0) << c.make << "\n" << run.output;
    std::string last = run.output;
    while (!last.empty() && (last.back() == '\n' || last.back() == ' ')) last.pop_back();
    EXPECT_EQ(last, c.line) << "make " << c.make;
  }
}

}  // namespace
