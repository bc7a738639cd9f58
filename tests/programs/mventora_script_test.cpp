// The pilot's script on the real mventora: the command bar's buttons and
// every item of the main menu lead to a dialog, a page or a notice naming
// what will serve them; the keyboard types a name; each exit kind asks its
// question; what the pilot chose is saved; a flight kept at the exit is
// continued by the next start.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/programs/support/key_assignments.h"
#include "tests/programs/support/program_run.h"
#include "tests/programs/support/sample_flight.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_pattern.h"

using mvtest::Holds;
using mvtest::ReadWholeFile;

namespace {

namespace fs = std::filesystem;

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class MventoraScript : public ::testing::Test {
 protected:
  void SetUp() override { m_root = mvtest::MakeTempDir("mventora-script"); }
  void TearDown() override { fs::remove_all(m_root); }

  // Runs the sample flight with the script; the exit status into status.
  std::string Run(const std::string& script, int& status, std::vector<std::string> more = {}) {
    const std::string path = m_root + "/script.txt";
    std::ofstream(path) << script;
    std::vector<std::string> arguments = {"--root", m_root, "--headless", "--play-sample", "--speed", "5000",
                                          "--script", path};
    arguments.insert(arguments.end(), more.begin(), more.end());
    mvtest::CProgramRun run(arguments);
    status = run.Finish();
    return run.Output();
  }

  std::string m_root;
};

// What each of the main menu's items leads to, and how the script gets back.
struct MenuItemCase {
  const char* item;
  const char* then;
};

const MenuItemCase kMenuItems[] = {
    {"Settings", "wait-dialog menu\npress ESC"},
    {"Display options", "wait-dialog menu\nprint\npress ESC"},
    {"Map orient.", "wait-dialog menu\nprint\npress ESC"},
    {"Zoom", "wait-dialog menu\nprint\npress ESC"},
    {"Wind", "wait-dialog wind\nsoftkey 2"},
    {"Mc & Alt.", "wait-dialog maccreadyaltitude\nsoftkey 2"},
    {"Goto", "wait-dialog goto\nsoftkey 2"},
    {"Task", "wait-dialog task\nprint\nsoftkey 2"},
    {"Next map", "wait-page 1"},
    {"NOTAMs", "wait-dialog notams\nsoftkey 2"},
    {"Statistics page", "wait-page -1"},
    {"About", "wait-dialog about\nprint\npress OK"},
    {"Exit", "wait-dialog close\npress No"},
    {"Save settings", "wait-dialog close\npress Yes"},
    {"Team", "wait-dialog team\nsoftkey 2"},
    {"Thermal assistant", "wait-view thermal"},
    {"Radar points", "wait-dialog cursorinfo\nsoftkey 2"},
    {"Switch profile", "wait-dialog close\npress No"},
    {"Logbook", "wait-dialog selectfiles\nsoftkey 2"},
    {"Add waypoint", "wait-notice to add waypoint"},
    {"Info page", "wait-page -2"},
};

// "choose" finds an item on an earlier page of the menu too: it pages back
// from the last page.
TEST_F(MventoraScript, ChooseFindsAnItemOnAnEarlierPage) {
  int status = -1;
  const std::string output =
      Run("button 5\nwait-dialog menu\npress Next>\nchoose Settings\nwait-dialog menu\nchoose Nav boxes\n"
          "wait-dialog settings\nsoftkey 2\ncommand 57665\nwait-dialog close\npress Yes\n",
          status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_FALSE(Holds(output, "script:")) << output;
}

TEST_F(MventoraScript, TheButtonsAndEveryMenuItemLeadSomewhereAndTheKeyboardTypesAName) {
  std::string script;
  for (const MenuItemCase& c : kMenuItems)
    script += std::string("button 5\nwait-dialog menu\nchoose ") + c.item + "\n" + c.then + "\n";
  // The command bar: zoom, display options, go-to, next page, menu.
  script +=
      "command 30325\nwait-page 0\n"
      "button 1\nwait-dialog menu\nprint\npress ESC\n"
      "button 2\nwait-dialog menu\nprint\npress ESC\n"
      "button 3\nwait-dialog goto\nsoftkey 2\n"
      "button 4\nwait-page 1\n"
      "button 5\nwait-dialog menu\nprint\npress ESC\n";
  // A name on the keyboard (the go-to list's "Keyb"): capitals, small letters
  // after "Page", a backspace.
  script +=
      "button 3\nwait-dialog goto\nsoftkey 32091\nwait-dialog Keyboard\npress M\npress A\npress X\nsoftkey 1327\n"
      "press e\npress r\npress <\npress r\npress x\nprint\nshot " + m_root + "/keyboard.png\nsoftkey 1\n"
      "wait-dialog goto\nsoftkey 2\n"
      "command 57665\nwait-dialog close\nprint\npress Yes\n";
  int status = -1;
  const std::string output = Run(script, status);
  ASSERT_EQ(status, 0) << output;
  // The zoom chooser, the display options and the menu from the buttons. The
  // chooser opens on the page of the map's zoom, which the thermal view and the
  // fast flight may have changed.
  EXPECT_TRUE(mvtest::Search(output, "dialog menu\n  ESC\n  <Prev( \\(off\\))?\n  Next>( \\(off\\))?\n  [0-9.]+k?m\n"))
      << output;
  EXPECT_TRUE(Holds(output, "  Air- space\n")) << output;
  EXPECT_TRUE(Holds(output, "  Circling north\n  North up\n  Pan mode\n")) << output;
  EXPECT_TRUE(Holds(output, "dialog about\n  Ventora Voviva (Ver PDA 9.45.001)\n")) << output;
  EXPECT_TRUE(Holds(output, "dialog Keyboard\n  MAXerx\n")) << output;
  // "Exit" and "Switch profile" answered No; "Save settings" saved at once and the exit saved again.
  EXPECT_EQ(Count(output, "exit dialog: no"), 2u) << output;
  EXPECT_EQ(Count(output, "profile saved to"), 2u) << output;
  EXPECT_FALSE(Holds(output, "script:")) << output;
}

// "Side view" from the display options shows the page's side view; a tap on
// it hides it again.
TEST_F(MventoraScript, TheSideViewCommandShowsAndHidesTheSideView) {
  int status = -1;
  const std::string output =
      Run("wait-map\nbutton 2\nwait-dialog menu\nchoose Side view\nsoftkey 1\nwait-symbol SideSym\nprint\n"
          "tap-symbol SideSym\nprint\n" +
              std::string(mvtest::kSaveAndExit),
          status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_FALSE(Holds(output, "script:")) << output;
  const size_t first = output.find("  symbols "), second = output.find("  symbols ", first + 1);
  ASSERT_NE(second, std::string::npos) << output;
  EXPECT_TRUE(Holds(output.substr(first, output.find('\n', first) - first), " SideSym")) << output;
  EXPECT_FALSE(Holds(output.substr(second, output.find('\n', second) - second), " SideSym")) << output;
}

// Task editing on the map (the task editor's "Map"): the command bar offers
// task editing's buttons, its "Tools" menu leaves the point moves to the map,
// and Cancel after a change asks whether to go on editing; No drops the edit.
TEST_F(MventoraScript, TheMapEditsTheTaskUntilThePilotCancels) {
  int status = -1;
  const std::string output = Run(
      "button 5\nwait-dialog menu\nchoose Task\nwait-dialog task\nsoftkey 32011\nwait-command-bar shown\nprint\n"
      "button 4\nwait-dialog menu\nprint\nchoose Clear task\n"
      "button 3\nanswer yes\nbutton 3\nanswer no\nprint\n"
      "command 57665\nwait-dialog close\npress Yes\n",
      status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_FALSE(Holds(output, "script:")) << output;
  EXPECT_TRUE(Holds(output, "dialog menu\n  ESC\n  <Prev (off)\n  Next>\n  Edit point\n  Delete point (off)\n")) << output;
  EXPECT_EQ(Count(output, "Press YES to continue with task editing, press NO to discard changes."), 2u) << output;
}

// Editing the task on the map by touch (the map stands still, the sample
// has ended): a long press on empty map appends a point there after asking,
// a tap on a point opens its dialog, a long press on a point deletes it after
// asking; OK flies the task, which the profile keeps.
TEST_F(MventoraScript, ThePilotEditsTheTaskOnTheMapByTouch) {
  int status = -1;
  const std::string output = Run(
      "wait-notice No GPS data!\n"
      "button 5\nwait-dialog menu\nchoose Task\nwait-dialog task\nsoftkey 32011\nwait-command-bar shown\n"
      "button 4\nwait-dialog menu\nchoose Clear task\n"
      "hold 60 60\nanswer yes\nhold 180 200\nanswer yes\nhold 60 200\nanswer yes\n"
      "tap 180 200\nwait-dialog taskpoint\nprint\nsoftkey 2\n"
      "hold 60 200\nanswer no\nhold 60 200\nanswer yes\n"
      "button 2\nprint\n"
      "command 57665\nwait-dialog close\npress Yes\n",
      status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_FALSE(Holds(output, "script:")) << output;
  EXPECT_EQ(Count(output, "message: Append point?"), 3u) << output;
  EXPECT_TRUE(Holds(output, "dialog taskpoint\n")) << output;
  EXPECT_TRUE(Holds(output, "Point_2")) << "the second point's dialog\n" << output;
  EXPECT_EQ(Count(output, "message: Delete point?"), 2u) << output;
  const std::string profile = ReadWholeFile(fs::path(m_root) / "My Documents" / "mVentora" / "Default.xml");
  EXPECT_TRUE(Holds(profile, "Point_1")) << profile;
  EXPECT_TRUE(Holds(profile, "Point_2")) << profile;
  EXPECT_FALSE(Holds(profile, "Point_3")) << "the third point was deleted\n" << profile;
}

// A closed task edited on the map: a stroke moving its finish asks "Keep
// start/finish same?"; yes moves the start along (the task stays closed, so
// the next such stroke asks again), no leaves it (the task is open, and a
// third stroke asks nothing). A stroke off the points moves the editor's view:
// the second point is then under the stylus 40 pixels further left.
TEST_F(MventoraScript, StrokesKeepAClosedTaskClosedWhenAskedAndPanTheEditor) {
  int status = -1;
  const std::string output = Run(
      "wait-notice No GPS data!\n"
      "button 5\nwait-dialog menu\nchoose Task\nwait-dialog task\nsoftkey 32011\nwait-command-bar shown\n"
      "button 4\nwait-dialog menu\nchoose Clear task\n"
      "hold 60 60\nanswer yes\nhold 180 200\nanswer yes\nhold 60 60\nanswer yes\n"
      "stroke 60 60 100 60\nanswer yes\nstroke 100 60 140 60\nanswer no\nstroke 140 60 150 70\n"
      "stroke 200 240 160 240\nhold 140 200\nanswer no\n"
      "button 2\ncommand 57665\nwait-dialog close\npress Yes\n",
      status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_FALSE(Holds(output, "script:")) << output;
  EXPECT_EQ(Count(output, "message: Append point?"), 3u) << output;
  EXPECT_EQ(Count(output, "message: Keep start/finish same?"), 2u) << output;
  EXPECT_EQ(Count(output, "message: Delete point?"), 1u) << "the panned view's second point\n" << output;
}

// A printed FAI outline ("  fai small LAT,LON ..."), degrees.
std::vector<mvtest::SPlace> PrintedOutline(const std::string& output, const std::string& name) {
  std::vector<mvtest::SPlace> corners;
  mvtest::Groups line;
  if (!mvtest::Search(output, "  fai " + name + "([^\\n]*)\\n", &line)) return corners;
  for (const mvtest::Groups& m : mvtest::FindAll(line[1], R"( (-?[\d.]+),(-?[\d.]+))"))
    corners.push_back({"", std::stod(m[1]), std::stod(m[2])});
  return corners;
}

// Even-odd over the edges of both outlines.
bool InsideOutlines(const std::vector<std::vector<mvtest::SPlace>>& outlines, const mvtest::SPlace& p) {
  bool inside = false;
  for (const std::vector<mvtest::SPlace>& corners : outlines)
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
      const mvtest::SPlace &a = corners[i], &b = corners[j];
      if ((a.lat > p.lat) != (b.lat > p.lat) && p.lon < (b.lon - a.lon) * (p.lat - a.lat) / (b.lat - a.lat) + a.lon)
        inside = !inside;
    }
  return inside;
}

// A near-equilateral triangle of about 25 km built on the map: while its third
// corner is dragged, the map shows the FAI area over the opposite leg, and an
// FAI triangle's corner lies in it, its mirror image across that leg not.
TEST_F(MventoraScript, DraggingATriangleCornerShowsTheFaiAreaOverTheOppositeLeg) {
  int status = -1;
  const std::string output = Run(
      "wait-notice No GPS data!\nbutton 1\nwait-dialog menu\nchoose 50km\n"
      "button 5\nwait-dialog menu\nchoose Task\nwait-dialog task\nsoftkey 32011\nwait-command-bar shown\n"
      "button 4\nwait-dialog menu\nchoose Clear task\n"
      "hold 60 80\nanswer yes\nhold 180 80\nanswer yes\nhold 120 184\nanswer yes\nhold 60 80\nanswer yes\n"
      "stroke 120 184 120 200\nprint\n"
      "button 2\ncommand 57665\nwait-dialog close\npress Yes\n",
      status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_FALSE(Holds(output, "script:")) << output;
  const std::string profile = ReadWholeFile(fs::path(m_root) / "My Documents" / "mVentora" / "Default.xml");
  std::vector<mvtest::SPlace> corners;
  for (const mvtest::Groups& m :
       mvtest::FindAll(profile, R"(<POINT\d>[^<]*Lat=(\d+\.\d+[NS]),Lon=(\d+\.\d+[EW]))"))
    corners.push_back({"", mvtest::CupAngle(m[1], 2), mvtest::CupAngle(m[2], 3)});
  ASSERT_EQ(corners.size(), 4u) << profile;
  const std::vector<std::vector<mvtest::SPlace>> outlines = {PrintedOutline(output, "small"),
                                                             PrintedOutline(output, "large")};
  ASSERT_GE(outlines[0].size() + outlines[1].size(), 3u) << output;
  const mvtest::SPlace& third = corners[2];
  const mvtest::SPlace mirror{"", corners[0].lat + corners[1].lat - third.lat, corners[0].lon + corners[1].lon - third.lon};
  EXPECT_TRUE(InsideOutlines(outlines, third)) << output;
  EXPECT_FALSE(InsideOutlines(outlines, mirror)) << output;
}

// A buddy added on the settings' page changes the traffic aliases: the exit
// dialog offers to save them, and unticked they are not written.
TEST_F(MventoraScript, TrafficAliasesAreSavedOnlyWhenTicked) {
  const std::string buddy =
      "button 5\nwait-dialog menu\nchoose Settings\nwait-dialog menu\nchoose Buddies\nwait-dialog settings\n"
      "press Add...\nwait-dialog rpedit\nset 1298 FLR4B1234\nset 1074 Anna Pilot\nset 1078 AP\nsoftkey 1\n"
      "wait-dialog settings\nsoftkey 1\nwait-page 0\nbutton 5\nwait-dialog menu\nchoose Exit\nwait-dialog close\nprint\n";
  int status = -1;
  std::string output = Run(buddy + "press Save Radar aliases\nprint\npress Yes\n", status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "  [x] Save Radar aliases\n")) << output;
  EXPECT_TRUE(Holds(output, "  [ ] Save Radar aliases\n")) << output;
  EXPECT_FALSE(Holds(output, "traffic aliases saved")) << output;
  for (const auto& entry : fs::recursive_directory_iterator(m_root))
    if (entry.is_regular_file() && entry.path().filename() != "script.txt") EXPECT_FALSE(Holds(ReadWholeFile(entry.path()), "FLR4B1234")) << entry.path();
  // Nothing changed since: the box is off, and the choice stays stored.
  output = Run("button 5\nwait-dialog menu\nchoose Exit\nwait-dialog close\nprint\npress Yes\n", status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "  [ ] Save Radar aliases (off)\n")) << output;
  EXPECT_TRUE(Holds(ReadWholeFile(fs::path(m_root) / "Program Files" / "mVentora" / "MQVGLOB.XML"), "<RADAR>0</RADAR>"));
  // It opens with the last choice; ticked, the buddy is written.
  output = Run(buddy + "press Save Radar aliases\npress Yes\n", status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "  [ ] Save Radar aliases\n")) << output;
  EXPECT_TRUE(Holds(output, "traffic aliases saved")) << output;
}

TEST_F(MventoraScript, EachExitKindAsksItsQuestion) {
  struct Case {
    const char* open;
    const char* question;
  };
  // Exit and Switch profile from the menu; the firmware update and the device
  // check come from tools of settings pages that need a device there: posted.
  const Case cases[] = {
      {"button 5\nwait-dialog menu\nchoose Exit", "Do you really want to close Ventora Voviva?"},
      {"button 5\nwait-dialog menu\nchoose Switch profile", "Do you really want to switch profile?"},
      {"command 32109", "Do you really want to exit and start NORVIK firmware update?"},
      {"command 32118", "Do you really want to exit and start device check?"},
  };
  for (const Case& c : cases) {
    int status = -1;
    const std::string output = Run(std::string(c.open) + "\nwait-dialog close\nprint\npress Yes\n", status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_TRUE(Holds(output, std::string("dialog close\n  ") + c.question + "\n")) << c.open << output;
    EXPECT_TRUE(Holds(output, "exit dialog: yes")) << output;
  }
}

// The splash window carries the start-up step by step until the frame takes
// the screen, and comes back over the map for each save.
TEST_F(MventoraScript, TheSplashShowsTheStartUpAndEachSaveStepByStep) {
  int status = -1;
  const std::string output =
      Run("button 5\nwait-dialog menu\nchoose Save settings\nwait-dialog close\npress Yes\nbutton 5\nwait-dialog menu\nchoose Exit\nwait-dialog close\npress Yes\n", status);
  ASSERT_EQ(status, 0) << output;
  size_t at = 0;
  for (const char* line : {"splash: Loading settings... (17%)", "splash: Enumerating ports... (33%)",
                           "splash: Loading terrain... (50%)", "splash: Loading waypoints... (67%)",
                           "splash: Loading airspace... (83%)", "splash: Loading devices... (100%)",
                           "main frame on the in-memory screen", "splash: Saving airspace... (25%)",
                           "splash: Saving Radar aliases... (50%)", "splash: Saving waypoints... (75%)",
                           "splash: Saving settings... (100%)", "profile saved to"}) {
    at = output.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << output;
  }
  EXPECT_EQ(Count(output, "splash: Saving settings... (100%)"), 2u) << "saving settings, then the exit\n" << output;
}

TEST_F(MventoraScript, TheProfileIsSavedOnlyWhenThePilotAsksAndTheChoiceIsKept) {
  int status = -1;
  // Saving settings keeps the program running; the exit then leaves the profile unsaved.
  std::string output = Run(
      "button 5\nwait-dialog menu\nchoose Save settings\nwait-dialog close\nprint\npress Yes\n"
      "button 5\nwait-dialog menu\nchoose Exit\nwait-dialog close\npress Save profile\nprint\npress Yes\n",
      status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "dialog close\n  Do you really want to save settings?\n")) << output;
  EXPECT_TRUE(Holds(output, "  [ ] Finish flight (off)\n")) << "saving settings never ends the flight\n" << output;
  EXPECT_EQ(Count(output, "profile saved to"), 1u) << output;
  EXPECT_TRUE(Holds(output, "  [ ] Save profile\n")) << output;
  // The next exit dialog starts from the pilot's last choice.
  output = Run("button 5\nwait-dialog menu\nchoose Exit\nwait-dialog close\nprint\npress No\nbutton 5\nwait-dialog menu\nchoose Exit\nwait-dialog close\npress Yes\n", status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "  [ ] Save profile\n")) << output;
  EXPECT_EQ(Count(output, "profile saved to"), 0u) << output;
  EXPECT_TRUE(Holds(ReadWholeFile(fs::path(m_root) / "Program Files" / "mVentora" / "MQVGLOB.XML"), "<PROFILE>0</PROFILE>"));
}

TEST_F(MventoraScript, AStepItCannotDoOrABoxItDidNotExpectEndsTheRunWithStatus3) {
  int status = -1;
  const std::string output = Run("button 5\nwait-dialog menu\nfly-upside-down\n", status);
  EXPECT_EQ(status, 3) << output;
  EXPECT_TRUE(Holds(output, "script: line \"fly-upside-down\": unknown step")) << output;
}

// A signal while a dialog is open cancels the dialog and ends the run; the UI
// thread does not stay in the dialog's loop with the run waiting for it.
TEST_F(MventoraScript, ASignalEndsTheRunWhileADialogIsOpen) {
  const std::string script = m_root + "/open.txt";
  std::ofstream(script) << "button 5\nwait-dialog menu\nprint\nwait-file \\never.txt\n";
  mvtest::CProgramRun run({"--root", m_root, "--headless", "--play-sample", "--speed", "5000", "--script", script});
  ASSERT_TRUE(run.WaitFor("dialog menu\n", 120000)) << run.Output();
  run.Terminate();
  EXPECT_TRUE(run.WaitFor("fixes received", 60000)) << run.Output();
  EXPECT_EQ(run.Finish(), 0) << run.Output();
}

TEST_F(MventoraScript, AFlightKeptAtTheExitIsContinuedByTheNextStart) {
  fs::create_directories(fs::path(m_root) / "SDMMC");
  const std::string script = m_root + "/keep.txt";
  std::ofstream(script) << "wait-file \\flying.txt\nbutton 5\nwait-dialog menu\nchoose Exit\nwait-dialog close\nprint\npress Finish flight\n"
                           "print\npress Yes\n";
  const int cut = 2 * 3600 + 30 * 60;
  {
    mvtest::CProgramRun first({"--root", m_root, "--headless", "--script", script, "--sample",
                               mvtest::WriteSteadySamplePart(m_root + "/a.nmea", 0, cut), "--speed", "300"});
    ASSERT_TRUE(first.WaitFor("mVentora: take-off\n", 240000)) << first.Output();
    std::ofstream(m_root + "/flying.txt") << "now\n";
    ASSERT_EQ(first.Finish(), 0) << first.Output();
    const std::string output = first.Output();
    EXPECT_TRUE(Holds(output, "  [x] Finish flight\n")) << "offered while logging\n" << output;
    EXPECT_TRUE(Holds(output, "  [ ] Finish flight\n")) << output;
    EXPECT_TRUE(Holds(output, "the flight is kept: the next start continues it")) << output;
    EXPECT_FALSE(Holds(output, "flight logged in")) << output;
  }
  mvtest::CProgramRun second({"--root", m_root, "--headless", "--recover", "yes", "--sample",
                              mvtest::WriteSteadySamplePart(m_root + "/b.nmea", cut, 24 * 3600), "--speed", "300"});
  ASSERT_EQ(second.Finish(), 0) << second.Output();
  EXPECT_TRUE(Holds(second.Output(), "Would you like to attempt a recovery?")) << second.Output();
  EXPECT_TRUE(Holds(second.Output(), "flight logger continues the flight")) << second.Output();
}

// Nobody taps the task button: reaching the first turnpoint moves the task
// on; the pilot's finish from the warning box's row reaches the flight file.
TEST_F(MventoraScript, TheTaskMovesOnByItselfAndThePilotsFinishIsLogged) {
  int status = -1;
  const std::string output = Run(
      "wait-notice Task started\ncommand 1326\nwait-notice Task changing to\ncommand 57665\nwait-dialog close\n"
      "press Yes\n",
      status, {"--speed", "300"});
  ASSERT_EQ(status, 0) << output;
  std::string flights;
  const fs::path folder = fs::path(m_root) / "Sample" / "Flights";
  if (fs::exists(folder))
    for (const auto& entry : fs::directory_iterator(folder)) flights += ReadWholeFile(entry.path());
  EXPECT_TRUE(Holds(flights, "USERFINISH\r\n")) << output;
}

// The flight's engine time of the printed Engine navbox (M'SS"), -1 when not printed.
// The navbox shows minutes'seconds" below an hour, then hours:minutes and the
// seconds apart ("1:00 29"), which a slow machine's switch can reach.
int EngineSeconds(const std::string& printed) {
  const size_t at = printed.find("navbox Engine: ");
  if (at == std::string::npos) return -1;
  const char* value = printed.c_str() + at + 15;
  int hours = 0, minutes = 0, seconds = 0;
  if (std::sscanf(value, " %d:%d %d", &hours, &minutes, &seconds) == 3) return (hours * 60 + minutes) * 60 + seconds;
  if (std::sscanf(value, " %d'%d\"", &minutes, &seconds) != 2) return -1;
  return minutes * 60 + seconds;
}

// With the logger's start type "engine" the engine switch is on from the
// take-off: the flight's engine time grows and the pilot is asked whether the
// engine still runs. "Engine running" (the notice's tap, the navbox, a key)
// switches it off: the engine time stops for the rest of the flight (up to
// the second turnpoint, hours after any switch a slow script could make). "Mc"
// sets MacCready from the airspeed of the moment (0 before one is known), and
// the profile keeps it.
TEST_F(MventoraScript, TheEngineSwitchStopsTheEngineTimeAndMcFromTheAirspeedIsKept) {
  const fs::path folder = mvtest::InstallSampleData(m_root);
  std::string profile = ReadWholeFile(folder / "Default.xml");
  const size_t system = profile.find("</SYSTEM>");
  ASSERT_NE(system, std::string::npos);
  profile.insert(system + 9, "<LOGER><STARTTYPE>3</STARTTYPE></LOGER>");
  profile.insert(system, "<POLARSETTINGS Mc=\"1.5\">Default</POLARSETTINGS>");
  // The pilot's two free hardware buttons: "Mc" and "Engine running".
  std::ofstream(folder / "Default.xml") << mvtest::WithKeyAssignments(profile, {{0xC5, 30356}, {0xC6, 30345}});

  const std::string script = m_root + "/engine.txt";
  std::ofstream(script) << "wait-navbox : OK/\nbutton 5\nwait-dialog menu\nchoose Settings\nwait-dialog menu\n"
                           "choose Nav boxes\nwait-dialog settings\ncheck 1061 on Engine running (Engine)\nsoftkey 1\n"
                           "wait-page 0\nkey 0xC5\nwait-notice Mc: \n"
                           "wait-notice Engine running?\nkey 0xC6\nwait-no-notice Engine running?\n"
                           "print-clock\nprint\nwait-notice Task changing to COR 14\nprint-clock\nprint\n"
                           "command 57665\nwait-dialog close\npress Yes\n";
  mvtest::CProgramRun run({"--root", m_root, "--headless", "--play-sample", "--speed", "500", "--script", script});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string output = run.Output();
  EXPECT_FALSE(Holds(output, "script:")) << output;
  const size_t first = output.find("\nclock "), second = output.find("\nclock ", first + 1);
  ASSERT_NE(second, std::string::npos) << output;
  const long long switched = std::atoll(output.c_str() + first + 7), later = std::atoll(output.c_str() + second + 7);
  const long long flown = later - switched;
  ASSERT_GT(flown, 3000) << "the flight between the readings\n" << output;
  const int atSwitch = EngineSeconds(output.substr(first, second - first)), atEnd = EngineSeconds(output.substr(second));
  // The engine ran from the take-off to the switch: its time at the end is
  // that stretch, not the flight after it. The navbox read at the switch is
  // as last drawn, which may be before the switch (empty while the first
  // stretch runs) or trail it by a frame, minutes of this flight on a loaded
  // machine; the stretch is therefore also taken from the take-off's time.
  mvtest::Groups takeOff;
  ASSERT_TRUE(mvtest::Search(output, "take-off ([0-9]{2}):([0-9]{2}):([0-9]{2}) UTC", &takeOff)) << output;
  const long long takeOffSecond = std::stoll(takeOff[1]) * 3600 + std::stoll(takeOff[2]) * 60 + std::stoll(takeOff[3]);
  const long long beforeSwitch = switched % 86400 - takeOffSecond;
  EXPECT_GT(atEnd, 0) << output;
  // A switch left on would add all the flight between the readings.
  EXPECT_LT(atEnd, beforeSwitch + flown / 10) << output;
  if (atSwitch >= 0) EXPECT_LT(atEnd - atSwitch, flown / 10) << output;
  // The value shown is the one kept (the profile's 1.5 before).
  const size_t shown = output.find("notice: Mc: ");
  ASSERT_NE(shown, std::string::npos) << output;
  const double mc = std::atof(output.c_str() + shown + 12);
  const std::string saved = ReadWholeFile(folder / "Default.xml");
  const size_t kept = saved.find(" Mc=\"");
  ASSERT_NE(kept, std::string::npos) << saved;
  const double keptMc = std::atof(saved.c_str() + kept + 5);
  EXPECT_NEAR(keptMc, mc, 0.05) << saved;
  // The polar's sink at that airspeed, kept whole: the notice rounds it to a
  // tenth and may well read 1.5 at some airspeeds.
  EXPECT_NE(keptMc, 1.5) << output;
}

// "Vol +" shows the speaker volume, a second press while it shows raises it by
// the step; the profile keeps it (a system that cannot say its own output
// volume leaves it alone) and the next start shows it.
TEST_F(MventoraScript, TheVolumeStepIsKeptInTheProfile) {
  // The pilot's hardware buttons for "Vol +" and "Vol -".
  mvtest::WriteKeysOnlyProfile(m_root, {{0xC5, 30321}, {0xC6, 30322}});
  int status = -1;
  std::string output = Run("wait-navbox : OK/\nkey 0xC5\nwait-notice Vol: 60%\nkey 0xC5\n"
                           "wait-notice Vol: 65%\ncommand 57665\nwait-dialog close\npress Yes\n",
                           status);
  ASSERT_EQ(status, 0) << output;
  const std::string profile = ReadWholeFile(fs::path(m_root) / "My Documents" / "mVentora" / "Default.xml");
  EXPECT_TRUE(Holds(profile, "<SPEAKERVOLUME>65</SPEAKERVOLUME>")) << profile;
  output = Run("wait-navbox : OK/\nkey 0xC6\nwait-notice Vol: 65%\ncommand 57665\nwait-dialog close\npress Yes\n",
               status);
  EXPECT_EQ(status, 0) << output;
}

}  // namespace
