// The task editor on the real mventora: a pilot builds the sample flight's
// task from nothing (a line start, a sector, a cylinder finish), saves it
// among the stored tasks, loads it back and takes it into flight; the
// profile keeps it and the replayed flight starts, turns and finishes it.
// Every task and team dialog as pictures on the three screens.
#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/gfx/png_file.h"
#include "platform/ui/gfx/surface.h"
#include "tests/programs/support/key_assignments.h"
#include "tests/programs/support/program_run.h"
#include "tests/programs/support/sample_flight.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_pattern.h"

using mvtest::Holds;
using mvtest::ReadWholeFile;

namespace {

namespace fs = std::filesystem;

// The points the sample flight flew over (its turn points, read off its track);
// the flight went north first, then back over COR 14 to the south and home.
const char* const kWaypoints =
    "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n"
    "\"COR 14\",\"COR14\",AU,3558.983S,14620.784E,137.0m,1,,,,\r\n"
    "\"NORTH\",\"NORTH\",AU,3520.434S,14616.420E,150.0m,1,,,,\r\n"
    "\"SOUTH\",\"SOUTH\",AU,3645.930S,14554.566E,150.0m,1,,,,\r\n";

// One point appended through the editor's empty row and its point dialog.
std::string AddPoint(const std::string& name, const std::string& fields) {
  return "softkey 32005\nwait-dialog taskpoint\nset 1023 " + name + "\n" + fields + "softkey 1\nwait-dialog task\n";
}

class MventoraTask : public ::testing::Test {
 protected:
  void SetUp() override { m_root = mvtest::MakeTempDir("mventora-task"); }
  void TearDown() override { fs::remove_all(m_root); }

  std::string Root(const std::string& tag) const { return m_root + "/root-" + tag; }

  // A first run installs the sample files; the waypoint file is then replaced.
  void WriteWaypoints(const std::string& root) {
    int status = -1;
    const std::string output = Run(root, "command 57665\nwait-dialog close\npress Yes\n", {"--play-sample", "--speed", "5000"}, status);
    ASSERT_EQ(status, 0) << output;
    const fs::path folder = fs::path(root) / "My Documents" / "mVentora";
    fs::create_directories(folder);
    std::ofstream(folder / "Sample.cup", std::ios::binary) << kWaypoints;
  }

  std::string Run(const std::string& root, const std::string& script, std::vector<std::string> more, int& status) {
    const std::string path = root + "-script.txt";
    std::ofstream(path) << script;
    // Without a script the program ends with the replayed flight.
    std::vector<std::string> arguments = {"--root", root, "--headless"};
    if (!script.empty()) arguments.insert(arguments.end(), {"--script", path});
    arguments.insert(arguments.end(), more.begin(), more.end());
    mvtest::CProgramRun run(arguments);
    status = run.Finish();
    return run.Output();
  }

  std::string m_root;
};

TEST_F(MventoraTask, APilotBuildsTheSampleTaskAndTheReplayedFlightFliesIt) {
  const std::string root = Root("build");
  WriteWaypoints(root);
  const std::string script =
      "button 5\nwait-dialog menu\nchoose Task\nwait-dialog task\n"
      // From nothing: the profile's task goes first.
      "softkey 32033\nanswer yes\nprint\n" +
      AddPoint("COR 14", "check 1070 on\nset 1078 10km\nprint\n") +
      // A radius of 5 km and more makes an area; the pilot wants a sector.
      AddPoint("SOUTH", "select 1025 Symmetric\nset 1078 10km\nprint\ncheck 1071 off\ncheck 1073 on\n"
                        "select 1080 90\u00b0\nprint\n") +
      AddPoint("COR 14", "set 1078 3km\nselect 1080 180\u00b0\n") +
      "print\n"
      // Stored, cleared, loaded back.
      "softkey 32034\nanswer ok\n"
      "softkey 32033\nanswer yes\nprint\n"
      "softkey 32028\nwait-dialog taskcopy\nprint\nsoftkey 1\nwait-dialog task\nprint\n"
      // Its options: a name and a task time typed in minutes.
      "softkey 32030\nwait-dialog taskoptions\nprint\nset 1074 Sample\nset 1180 90\nsoftkey 1\nwait-dialog task\nprint\n"
      "softkey 1\n"
      "button 5\nwait-dialog menu\nchoose Save settings\nwait-dialog close\npress Yes\n"
      "command 57665\nwait-dialog close\npress Yes\n";
  int status = -1;
  std::string output = Run(root, script, {"--play-sample", "--speed", "5000"}, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_FALSE(Holds(output, "script:")) << output;
  // The cleared editor shows its one empty row.
  EXPECT_TRUE(Holds(output, "dialog task\n  >  | |\n")) << output;
  // The start as a 10 km line; the sector's fields as the pilot left them.
  EXPECT_TRUE(Holds(output, "  [x] Line only\n")) << output;
  EXPECT_TRUE(Holds(output, "  Symmetric\n")) << output;
  // 10 km made the sector an area; the pilot took that back.
  EXPECT_TRUE(Holds(output, "  [ ] Auto next\n  [x] Assigned Area\n")) << output;
  EXPECT_TRUE(Holds(output, "  Angle1\n  90\u00b0\n")) << output;
  // The three points with their labels, the zones and the legs.
  EXPECT_TRUE(Holds(output, "  | Start: COR 14 | line 10.0km |\n")) << output;
  EXPECT_TRUE(Holds(output, "  | 1. SOUTH | 10.0km | 95.4km\n")) << output;
  EXPECT_TRUE(Holds(output, "  | Finish: COR 14 | 3.00km | 95.4km\n")) << output;
  // The stored task, then the same task loaded back.
  const size_t stored = output.find("dialog taskcopy\n  > ");
  ASSERT_NE(stored, std::string::npos) << output;
  // Its row: kind, kind again for the nameless task, and its one inner point.
  const size_t rowStart = stored + std::string("dialog taskcopy\n").size();
  const std::string row = output.substr(rowStart, output.find('\n', rowStart) - rowStart);
  EXPECT_EQ(row.substr(row.size() - 8), " | SOUTH") << row;
  const size_t loaded = output.rfind("dialog task\n");
  ASSERT_NE(loaded, std::string::npos);
  EXPECT_TRUE(Holds(output.substr(loaded), "1. SOUTH")) << output;
  // Taken into flight: the profile holds it.
  const std::string profile = ReadWholeFile(fs::path(root) / "My Documents" / "mVentora" / "Default.xml");
  EXPECT_TRUE(Holds(profile, "<NUMPOINTS>3</NUMPOINTS>")) << profile;
  EXPECT_TRUE(Holds(profile, "Name=SOUTH")) << profile;
  EXPECT_TRUE(Holds(profile, "Line=1")) << profile;
  EXPECT_TRUE(Holds(profile, "TaskTime=5400s")) << profile;
  // The options dialog showed the options of a task that never had any set.
  EXPECT_TRUE(Holds(output, "dialog taskoptions\n  Description\n  Task time\n  00:00\n")) << output;
  EXPECT_TRUE(Holds(output, "  [x] Navigate to nearest point\n")) << output;

  // The replayed flight flies it: the start line crossed southwards on the
  // way back from the north (reaching the southern sector takes the last
  // start found, with or without the pilot's "next task point"), the
  // southern sector turned, the finish reached.
  output = Run(root, "wait-notice Task finished\ncommand 57665\nwait-dialog close\npress Yes\n",
               {"--play-sample", "--speed", "1000"}, status);
  // The script ends well only once the finish notice was queued; its console
  // line may come after the exit began.
  ASSERT_EQ(status, 0) << output;
  EXPECT_NE(output.find("notice: Task changing to COR 14"), std::string::npos) << output;
}

// Points chosen by keys: "Insert" on the empty row opens the keyboard as a
// waypoint picker (only keys that begin a name), each chosen point gets its
// dialog (whose "..." chooses in the go-to list) and the keyboard comes back
// for the next; a typed name appends the
// finish; an alternative start is added on the keyboard; the task goes to
// the map, where Tools and OK take it into flight.
TEST_F(MventoraTask, APilotChoosesPointsByKeysAndFinishesTheTaskOnTheMap) {
  const std::string root = Root("keys");
  WriteWaypoints(root);
  const std::string script =
      "button 5\nwait-dialog menu\nchoose Task\nwait-dialog task\nsoftkey 32033\nanswer yes\n"
      "softkey 32031\nwait-dialog Please select waypoint\nprint\npress C\nprint\nsoftkey 1\n"
      "wait-dialog taskpoint\npress ...\nwait-dialog goto\nprint\nkey 40\nsoftkey 1\nwait-dialog taskpoint\nprint\n"
      // "->": the centre's own coordinates keep the point on its waypoint (within 100 m).
      "press ->\nwait-dialog utm\nsoftkey 1\nwait-dialog taskpoint\n"
      "softkey 1\n"
      "wait-dialog Please select waypoint\npress S\nsoftkey 1\nwait-dialog taskpoint\nsoftkey 1\n"
      "wait-dialog Please select waypoint\nsoftkey 2\nwait-dialog task\n"
      "type cor\nprint\nwait-drivers\npress Upload\nwait-dialog device transfer\nsoftkey 2\nwait-dialog task\n"
      "softkey 32012\nwait-dialog taskstarts\npress Add\nwait-dialog Please select waypoint\npress N\nsoftkey 1\n"
      "wait-dialog taskstarts\nprint\nsoftkey 1\nwait-dialog task\n"
      "softkey 32011\nwait-command-bar shown\nprint\n"
      // The list's point commands are the task list's: on the map they change nothing.
      "command 32009\ncommand 32031\ncommand 32067\ncommand 32068\n"
      "button 4\nwait-dialog menu\nprint\nchoose Options\nwait-dialog taskoptions\nset 1180 30\nset 1259 2.5\n"
      // The start gate from the options' own button.
      "press Start settings\nwait-dialog startsettings\nset 1261 13:20\nsoftkey 1\nwait-dialog taskoptions\n"
      "print\nsoftkey 1\n"
      "button 2\nprint\n"
      "button 5\nwait-dialog menu\nchoose Save settings\nwait-dialog close\npress Yes\n"
      "command 57665\nwait-dialog close\npress Yes\n";
  int status = -1;
  const std::string output = Run(root, script, {"--play-sample", "--speed", "5000"}, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_FALSE(Holds(output, "script:")) << output;
  // Only C, N and S begin a name: every other key is off; C completes to COR 14.
  EXPECT_TRUE(Holds(output, "  B (off)\n  C\n  D (off)\n")) << output;
  EXPECT_TRUE(Holds(output, "dialog Please select waypoint\n  COR 14\n")) << output;
  // "..." chose the go-to list's next row instead: the start stands on NORTH.
  EXPECT_TRUE(Holds(output, "dialog goto\n  Last thermal (off)\n  Takeoff (off)\n  Soaring begin (off)\n  > COR 14 |"))
      << output;
  EXPECT_TRUE(Holds(output, "dialog taskpoint\n  Point\n  NORTH\n")) << output;
  EXPECT_TRUE(Holds(output, "  | Start: NORTH | ")) << output;
  EXPECT_TRUE(Holds(output, "  | 1. SOUTH | ")) << output;
  EXPECT_TRUE(Holds(output, "  > Finish: COR 14 | ")) << output;
  EXPECT_TRUE(Holds(output, "dialog taskstarts\n")) << output;
  EXPECT_TRUE(Holds(output, "  | NORTH\n  > \n")) << output;
  // The map edits the task: its buttons are task editing's OK, Cancel, Tools and List, then the map's again.
  EXPECT_TRUE(Holds(output, "  button 2 command 31000\n  button 3 command 31001\n  button 4 command 31002\n"
                          "  button 5 command 31003\n")) << output;
  EXPECT_TRUE(Holds(output, "  button 2 command 30323\n")) << output;
  // The map's task menu offers no point moves, and the frame takes them as none of its own.
  EXPECT_TRUE(Holds(output, "  Delete point (off)\n  Insert point (off)\n  Point up (off)\n  Point down (off)\n"))
      << output;
  EXPECT_FALSE(Holds(output, "Not yet available")) << output;
  const std::string profile = ReadWholeFile(fs::path(root) / "My Documents" / "mVentora" / "Default.xml");
  EXPECT_TRUE(Holds(profile, "<NUMPOINTS>3</NUMPOINTS>")) << profile;
  EXPECT_TRUE(Holds(profile, "<POINT0>Name=NORTH,")) << profile;
  EXPECT_TRUE(Holds(profile, "<NUMSTARTS>1</NUMSTARTS>\n        <START0>Name=NORTH,")) << profile;
  EXPECT_TRUE(Holds(profile, "TaskTime=1800s")) << profile;
  EXPECT_TRUE(Holds(profile, "GateTime=13:20")) << profile;
  // The MacCready typed in the task options is the glider's now.
  EXPECT_TRUE(Holds(output, "  Mc [m/s] - ")) << output;
  EXPECT_TRUE(Holds(profile, " Mc=\"2.5\" ")) << profile;
}

// The rectangles printed for a tag ("measure 1061: ", "input panel: "), in order;
// "input panel: down" gives an empty one.
std::vector<std::vector<int>> Rects(const std::string& output, const std::string& tag) {
  std::vector<std::vector<int>> rects;
  for (size_t at = output.find(tag); at != std::string::npos; at = output.find(tag, at + 1)) {
    std::istringstream line(output.substr(at + tag.size(), output.find('\n', at) - at - tag.size()));
    std::vector<int> r(4, 0);
    if (!(line >> r[0] >> r[1] >> r[2] >> r[3])) r.clear();
    rects.push_back(r);
  }
  return rects;
}

// "Keyb" docks the keyboard at the bottom as the input panel; the dialog's
// (or the sheet page's) list ends above it while it is up and gets its place back when it goes. In
// the editor the keyboard picks the point's waypoint, kept on OK; in the go-to
// list the typed text selects the first point it begins.
TEST_F(MventoraTask, TheListsMakeRoomForTheKeyboardDockedUnderThem) {
  const std::string root = Root("panel");
  WriteWaypoints(root);
  const std::string keyboardUp = "input-panel\nmeasure-under 1061\nmeasure 1068\n";
  const std::string keyboardGone = "input-panel\nmeasure 1061\n";
  const std::string script =
      "button 5\nwait-dialog menu\nchoose Task\nwait-dialog task\nsoftkey 32033\nanswer yes\nmeasure 1061\n"
      "softkey 32091\nwait-dialog Please select waypoint\n" + keyboardUp + "press S\nsoftkey 1\n"
      "wait-dialog taskpoint\nsoftkey 1\nwait-dialog Please select waypoint\nsoftkey 2\nwait-dialog task\n" +
      keyboardGone + "print\nsoftkey 1\n"
      "button 5\nwait-dialog menu\nchoose Goto\nwait-dialog goto\ntap-row 1061 COR 14\nprint\nmeasure 1061\nsoftkey 32091\nwait-dialog Keyboard\n" + keyboardUp +
      "press N\npress O\nsoftkey 1\nwait-dialog goto\n" + keyboardGone + "print\nsoftkey 2\n"
      "button 5\nwait-dialog menu\nchoose Radar points\nwait-dialog cursorinfo\nmeasure 1061\npress-id 1061\nsoftkey 32091\nwait-dialog Keyboard\n" + keyboardUp +
      "softkey 2\nwait-dialog cursorinfo\n" + keyboardGone + "softkey 2\n"
      "command 57665\nwait-dialog close\npress Yes\n";
  int status = -1;
  const std::string output = Run(root, script, {"--play-sample", "--speed", "5000"}, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_FALSE(Holds(output, "script:")) << output;
  const auto panels = Rects(output, "input panel: ");
  const auto lists = Rects(output, "measure 1061: ");
  ASSERT_EQ(panels.size(), 6u) << output;
  ASSERT_EQ(lists.size(), 9u) << output;
  const auto typedTexts = Rects(output, "measure 1068: ");
  ASSERT_EQ(typedTexts.size(), 3u) << output;
  const char* const dialogs[] = {"task editor", "go-to", "cursor info's traffic"};
  for (int dialog = 0; dialog < 3; ++dialog) {
    const auto& panel = panels[dialog * 2];
    const auto& before = lists[dialog * 3];
    const auto& above = lists[dialog * 3 + 1];
    const auto& after = lists[dialog * 3 + 2];
    SCOPED_TRACE(dialogs[dialog]);
    // Docked across the bottom of the 240x320 screen, below the list's top.
    ASSERT_EQ(panel.size(), 4u) << output;
    EXPECT_EQ(panel[0], 0);
    EXPECT_EQ(panel[2], 240);
    EXPECT_EQ(panel[3], 320);
    EXPECT_GT(panel[1], before[1]);
    EXPECT_LT(panel[1], before[3]) << "the list reaches under the keyboard";
    // The keyboard itself stands there: its text line inside the panel.
    EXPECT_GE(typedTexts[dialog][1], panel[1]) << output;
    // Above the keyboard: same left, top and width, ending where it begins.
    EXPECT_EQ(above[0], before[0]);
    EXPECT_EQ(above[1], before[1]);
    EXPECT_EQ(above[2], before[2]);
    EXPECT_LE(above[3], panel[1]);
    // The keyboard gone: the panel is down and the list whole again.
    EXPECT_TRUE(panels[dialog * 2 + 1].empty()) << output;
    EXPECT_EQ(after, before);
  }
  // The waypoint picked on the keyboard is the start, kept on OK.
  EXPECT_TRUE(Holds(output, "  > Start: SOUTH | ") || Holds(output, "  | Start: SOUTH | ")) << output;
  const std::string profile = ReadWholeFile(fs::path(root) / "My Documents" / "mVentora" / "Default.xml");
  EXPECT_TRUE(Holds(profile, "<POINT0>Name=SOUTH,")) << profile;
  // "NO" typed for the go-to list selected NORTH instead of the row the pilot tapped before.
  const size_t typed = output.find("input panel: down", output.find("dialog goto"));
  ASSERT_NE(typed, std::string::npos) << output;
  EXPECT_FALSE(Holds(output.substr(0, typed).substr(output.find("dialog goto")), "  > NORTH |")) << output;
  EXPECT_TRUE(Holds(output.substr(typed), "  > NORTH |")) << output;
}

// A point's row dragged onto another row moves the point there (the rows
// between shift up); a drop on the empty row moves nothing; OK keeps the order.
TEST_F(MventoraTask, APointDraggedToAnotherRowMovesThere) {
  const std::string root = Root("drag");
  WriteWaypoints(root);
  const std::string script = "button 5\nwait-dialog menu\nchoose Task\nwait-dialog task\nsoftkey 32033\nanswer yes\n" + AddPoint("COR 14", "") +
                             AddPoint("NORTH", "") + AddPoint("SOUTH", "") + "drag-row 1061 0 2\nprint\n"
                             "drag-row 1061 1 3\nprint\nsoftkey 1\n"
                             "command 57665\nwait-dialog close\npress Yes\n";
  int status = -1;
  const std::string output = Run(root, script, {"--play-sample", "--speed", "5000"}, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_FALSE(Holds(output, "script:")) << output;
  const size_t dragged = output.find("dialog task\n");
  ASSERT_NE(dragged, std::string::npos) << output;
  const std::string rows = output.substr(dragged);
  const size_t north = rows.find("Start: NORTH"), south = rows.find("1. SOUTH"), cor = rows.find("Finish: COR 14");
  EXPECT_NE(north, std::string::npos) << rows;
  EXPECT_LT(north, south) << rows;
  EXPECT_LT(south, cor) << rows;
  const std::string profile = ReadWholeFile(fs::path(root) / "My Documents" / "mVentora" / "Default.xml");
  EXPECT_TRUE(Holds(profile, "<POINT0>Name=NORTH,")) << profile;
  EXPECT_TRUE(Holds(profile, "<POINT2>Name=COR 14,")) << profile;
}

// The point dialog is titled with the task's description, as the editor is
// (not with the point, which its name field shows), and its step buttons carry
// signs larger than the fields' text.
TEST_F(MventoraTask, ThePointDialogShowsTheTaskAndLargeSteps) {
  const std::string root = Root("point");
  WriteWaypoints(root);
  const std::string script = "button 5\nwait-dialog menu\nchoose Task\nwait-dialog task\nsoftkey 32033\nanswer yes\n" +
                             AddPoint("COR 14", "") + AddPoint("SOUTH", "") + "caption\ntap-row 1061 Start: COR 14\n"
                             "softkey 32005\nwait-dialog taskpoint\ncaption\n"
                             "measure 1023\nmeasure 1127\nmeasure 1128\nsoftkey 2\nwait-dialog task\nsoftkey 1\n"
                             "command 57665\nwait-dialog close\npress Yes\n";
  int status = -1;
  const std::string output = Run(root, script, {"--play-sample", "--speed", "5000"}, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_FALSE(Holds(output, "script:")) << output;
  const size_t first = output.find("caption: ");
  ASSERT_NE(first, std::string::npos) << output;
  const std::string editor = output.substr(first, output.find('\n', first) - first);
  EXPECT_TRUE(Holds(editor, "km-")) << editor;
  const size_t second = output.find("caption: ", first + 1);
  ASSERT_NE(second, std::string::npos) << output;
  EXPECT_EQ(output.substr(second, output.find('\n', second) - second), editor);
  // measure: left top right bottom, then the text's width and height in the control's font.
  auto textHeight = [&](const std::string& id) {
    const size_t at = output.find("measure " + id + ": ");
    if (at == std::string::npos) return -1;
    std::istringstream line(output.substr(at + id.size() + 10));
    int v[6] = {};
    for (int& x : v) line >> x;
    return v[5];
  };
  const int name = textHeight("1023");
  ASSERT_GT(name, 0) << output;
  EXPECT_GE(textHeight("1127"), name * 2) << output;
  EXPECT_GT(textHeight("1128"), name * 3 / 2) << output;
}

// Share of the picture's pixels that are dark (text and frames).
double DarkShare(const plat::CSurface& picture) {
  int dark = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const auto c = picture.GetPixel(x, y);
      if ((c & 0xFF) < 90 && ((c >> 8) & 0xFF) < 90 && ((c >> 16) & 0xFF) < 90) ++dark;
    }
  return double(dark) / (picture.Width() * picture.Height());
}

TEST_F(MventoraTask, TheTaskDialogsOnTheThreeScreens) {
  const char* const sizes[] = {"240x320", "480x272", "800x480"};
  const char* const dialogs[] = {"task", "taskpoint", "taskcopy", "taskoptions", "taskstarts", "team", "teamsetup"};
  const std::string pictures = mvtest::BinaryDir() + "/mventora-task";
  fs::create_directories(pictures);
  std::vector<std::unique_ptr<mvtest::CProgramRun>> runs;
  for (const char* size : sizes) {
    const std::string root = Root(size);
    WriteWaypoints(root);
    const std::string shot = m_root + "/" + size + "-";
    const std::string script = "button 5\nwait-dialog menu\nchoose Task\nwait-dialog task\nshot " + shot + "task.png\n" +
                               "press Edit\nwait-dialog taskpoint\nshot " + shot + "taskpoint.png\nsoftkey 2\n" +
                               "wait-dialog task\nsoftkey 32034\nanswer ok\n"
                               "softkey 32028\nwait-dialog taskcopy\nshot " + shot + "taskcopy.png\nsoftkey 2\n"
                               "wait-dialog task\nsoftkey 32030\nwait-dialog taskoptions\nshot " + shot +
                               "taskoptions.png\nsoftkey 2\nwait-dialog task\nsoftkey 32012\nwait-dialog taskstarts\nshot " + shot +
                               "taskstarts.png\nsoftkey 2\nwait-dialog task\nsoftkey 2\n"
                               "button 5\nwait-dialog menu\nchoose Team\nwait-dialog team\nshot " + shot + "team.png\nsoftkey 32082\n"
                               "wait-dialog teamsetup\nshot " + shot + "teamsetup.png\nsoftkey 2\nwait-dialog team\n"
                               "softkey 2\ncommand 57665\nwait-dialog close\npress Yes\n";
    std::ofstream(root + "-script.txt") << script;
    ASSERT_FALSE(HasFailure());
    runs.push_back(std::make_unique<mvtest::CProgramRun>(std::vector<std::string>{
        "--root", root, "--headless", "--screen", size, "--script", root + "-script.txt", "--play-sample", "--speed",
        "5000"}));
  }
  for (size_t k = 0; k < runs.size(); ++k) {
    ASSERT_EQ(runs[k]->Finish(), 0) << runs[k]->Output();
    EXPECT_FALSE(Holds(runs[k]->Output(), "script:")) << runs[k]->Output();
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(sizes[k], "%dx%d", &width, &height), 2);
    for (const char* dialog : dialogs) {
      const std::string name = std::string(sizes[k]) + "-" + dialog + ".png";
      const std::string path = m_root + "/" + name;
      ASSERT_TRUE(fs::exists(path)) << path << runs[k]->Output();
      fs::copy_file(path, fs::path(pictures) / name, fs::copy_options::overwrite_existing);
      const auto picture = plat::LoadPng(path);
      ASSERT_NE(picture, nullptr) << name;
      EXPECT_EQ(picture->Width(), width) << name;
      EXPECT_EQ(picture->Height(), height) << name;
      // Texts and frames are drawn, on a light dialog.
      const double dark = DarkShare(*picture);
      EXPECT_GT(dark, 0.005) << name;
      EXPECT_LT(dark, 0.5) << name;
    }
  }
}

}  // namespace

namespace {

// Kilometres from where the sample flight's recorder had the glider at the
// clock (seconds of the day) to a place; -1 before its first fix.
double KmFromGliderAt(long long clock, double placeLat, double placeLon) {
  const std::vector<mvtest::SRecorderFix> fixes = mvtest::RecorderFixes();
  const mvtest::SRecorderFix* at = nullptr;
  for (const mvtest::SRecorderFix& f : fixes)
    if (f.seconds <= clock) at = &f;
  if (!at) return -1;
  const double lat = -(std::stoi(at->position.substr(0, 2)) + std::stoi(at->position.substr(2, 5)) / 60000.0);
  const double lon = std::stoi(at->position.substr(8, 3)) + std::stoi(at->position.substr(11, 5)) / 60000.0;
  const double k = M_PI / 180;
  const double a = std::pow(std::sin((placeLat - lat) * k / 2), 2) +
                   std::cos(lat * k) * std::cos(placeLat * k) * std::pow(std::sin((placeLon - lon) * k / 2), 2);
  return 2 * 6371.0 * std::asin(std::sqrt(a));
}

// The clock the script printed last before the first line matching the
// pattern, and the number the pattern takes from it; false when either is missing.
bool ClockAndNavbox(const std::string& output, const std::string& pattern, long long* clock, double* value) {
  std::istringstream lines(output);
  *clock = -1;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("clock ", 0) == 0) *clock = std::stoll(line.substr(6)) % 86400;
    mvtest::Groups m;
    if (!mvtest::Search(line, pattern, &m)) continue;
    *value = std::stod(m[1]);
    return *clock >= 0;
  }
  return false;
}

class MventoraTeam : public MventoraTask {};

// The reference point and key set up from the keypad's "Setup" (an empty
// latitude keeps the set-up open), a team-mate's code typed on the keypad and
// flown to; the profile keeps the set-up.
TEST_F(MventoraTeam, ASetUpCodeBecomesTheTargetAndTheSetUpIsSaved) {
  const std::string root = Root("team");
  const std::string script =
      "button 5\nwait-dialog menu\nchoose Team\nwait-dialog team\nsoftkey 32082\nwait-dialog teamsetup\n"
      "set 1235 E146\u00b020'47\"\nset 1236 \nset 1076 z0\nsoftkey 1\nwait-dialog teamsetup\n"
      "set 1236 S35\u00b058'59\"\nsoftkey 1\nwait-dialog team\n"
      "press 9\npress 0\npress sp\npress 2\npress Q\npress Q\npress <\nprint\nsoftkey 1\n"
      "wait-navbox Target: 902Q\nwait-target 3 902Q\nprint-clock\nprint\n"
      "button 5\nwait-dialog menu\nchoose Save settings\nwait-dialog close\npress Yes\n"
      "command 57665\nwait-dialog close\npress Yes\n";
  int status = -1;
  // Slow enough that the map still gets fixes when the target is set.
  const std::string output = Run(root, script, {"--play-sample", "--speed", "50"}, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_FALSE(Holds(output, "script:")) << output;
  EXPECT_TRUE(Holds(output, "dialog team\n  90 2Q\n")) << output;
  // The target 9.8 km east of the reference; the distance from where the glider
  // was at the printed clock (played at 50 times real time it moves about 1.5 km
  // in a second of the run, more on a loaded machine).
  long long clock = -1;
  double shown = -1;
  ASSERT_TRUE(ClockAndNavbox(output, R"(^  navbox Dis: ([0-9.]+) km)", &clock, &shown)) << output;
  const double refLat = -(35 + 58 / 60.0 + 59 / 3600.0), refLon = 146 + 20 / 60.0 + 47 / 3600.0;
  const double targetLon = refLon + 9.8 / (6371.0 * std::cos(refLat * M_PI / 180) * M_PI / 180);
  EXPECT_NEAR(shown, KmFromGliderAt(clock, refLat, targetLon), 2.0) << output;
  const std::string profile = ReadWholeFile(fs::path(root) / "My Documents" / "mVentora" / "Default.xml");
  // The key "Z0" is 35 x 36 = 1260.
  EXPECT_TRUE(Holds(profile, "<PWD>1260</PWD>")) << profile;
  EXPECT_TRUE(Holds(profile, "<ORIGLAT>")) << profile;
}

// The set-up's "Select" takes the reference from a waypoint of the go-to list.
TEST_F(MventoraTeam, TheSetUpTakesItsReferenceFromAWaypoint) {
  const std::string root = Root("team-select");
  WriteWaypoints(root);
  const std::string script =
      "button 5\nwait-dialog menu\nchoose Team\nwait-dialog team\nsoftkey 32082\nwait-dialog teamsetup\n"
      "press Select\nwait-dialog goto\nprint\nkey 40\nsoftkey 1\nwait-dialog teamsetup\nprint\nsoftkey 1\n"
      "wait-dialog team\nsoftkey 2\n"
      "button 5\nwait-dialog menu\nchoose Save settings\nwait-dialog close\npress Yes\n"
      "command 57665\nwait-dialog close\npress Yes\n";
  int status = -1;
  const std::string output = Run(root, script, {"--play-sample", "--speed", "5000"}, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_FALSE(Holds(output, "script:")) << output;
  // NORTH, the row after the nearest: S35°20'26" E146°16'25".
  EXPECT_TRUE(Holds(output, "dialog teamsetup\n  Reference\n  Latitude\n  S35\u00b020'26\"\n")) << output;
  const std::string profile = ReadWholeFile(fs::path(root) / "My Documents" / "mVentora" / "Default.xml");
  EXPECT_TRUE(Holds(profile, "<ORIGLAT>")) << profile;
}

// A task whose finish stands at 0 m (its waypoint gave no elevation) is
// taken into flight with the one-time notice that says so; ticked, it never
// comes again for the profile.
TEST_F(MventoraTask, AFinishAtZeroMetresIsNoticedOnce) {
  const std::string root = Root("zero");
  WriteWaypoints(root);
  std::ofstream(fs::path(root) / "My Documents" / "mVentora" / "Sample.cup", std::ios::app | std::ios::binary)
      << "\"ZERO\",\"ZERO\",AU,3600.000S,14620.000E,0m,1,,,,\r\n";
  const std::string build =
      "button 5\nwait-dialog menu\nchoose Task\nwait-dialog task\nsoftkey 32033\nanswer yes\ntype cor\nkey 40\ntype zero\nprint\nsoftkey 1\n";
  const std::string notice = "wait-text Task finish altitude is set to zero!\nprint\npress Do not show this again\nsoftkey 1\n";
  const std::string exit = "button 5\nwait-dialog menu\nchoose Save settings\nwait-dialog close\npress Yes\ncommand 57665\nwait-dialog close\npress Yes\n";
  int status = -1;
  std::string output = Run(root, build + notice + exit, {"--play-sample", "--speed", "5000"}, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_FALSE(Holds(output, "script:")) << output;
  EXPECT_TRUE(Holds(output, "  > Finish: ZERO |")) << output;
  // Ticked: the same task taken again asks nothing (the script would stop at the box).
  output = Run(root, build + "wait-page 0\n" + exit, {"--play-sample", "--speed", "5000"}, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_FALSE(Holds(output, "Task finish altitude is set to zero!")) << output;
}

// "Next task start" before the start: the task's alternative start becomes
// its start (the former start an alternative), the pilot hears so, the
// navigation aims at the new start, and the profile keeps the task so.
TEST_F(MventoraTask, NextTaskStartSwapsInTheAlternativeStartBeforeTheStart) {
  const std::string root = Root("next-start");
  const fs::path folder = mvtest::InstallSampleData(root);
  std::string profile = ReadWholeFile(folder / "Default.xml");
  const size_t end = profile.find("</TASK>");
  ASSERT_NE(end, std::string::npos);
  profile.insert(end, "<NUMSTARTS>1</NUMSTARTS><START0>Name=YERONG CREEK,Lat=3523.300S,Lon=14703.300E,Elev=150m</START0>");
  // The pilot's hardware button for it.
  std::ofstream(folder / "Default.xml") << mvtest::WithKeyAssignments(profile, {{0xC5, 30344}});
  int status = -1;
  const std::string output = Run(root,
                                 "wait-navbox : OK/\nkey 0xC5\nwait-notice Task changing to YERONG CREEK.\n"
                                 "wait-target 2 YERONG CREEK\ncommand 57665\nwait-dialog close\npress Yes\n",
                                 {"--play-sample", "--speed", "300"}, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_FALSE(Holds(output, "script:")) << output;
  EXPECT_FALSE(Holds(output, "Not yet available")) << output;
  const std::string saved = ReadWholeFile(folder / "Default.xml");
  EXPECT_TRUE(Holds(saved, "<POINT0>Name=YERONG CREEK,")) << saved;
  EXPECT_TRUE(Holds(saved, "<NUMSTARTS>1</NUMSTARTS>\n        <START0>Name=COR 14,")) << saved;
}

// The sample flight's own task (the profile's): before the start the Target
// navbox names the start and Dis gives the distance to it; once the program
// found the start (its notice), though nobody confirmed it, they name the
// first turnpoint and the distance to it. The distances are the recorder's
// own positions at the printed clock against the task's points.
TEST_F(MventoraTask, TheTargetIsTheStartBeforeTheStartAndTheFirstTurnpointAfterIt) {
  const std::string root = Root("target");
  const std::string script =
      "wait-navbox Target: COR 14\nprint-clock\nprint\n"
      "wait-navbox Target: NORTH\nwait-notice Task started at\nprint-clock\nprint\n"
      "command 57665\nwait-dialog close\npress Yes\n";
  int status = -1;
  const std::string output = Run(root, script, {"--play-sample", "--speed", "60"}, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_FALSE(Holds(output, "script:")) << output;
  // The start was found (its notice is up) and nobody confirmed it.
  ASSERT_NE(output.find("Task started at"), std::string::npos) << output;
  EXPECT_EQ(output.find("Use this start"), std::string::npos) << output;

  // The profile's start and first turnpoint.
  const mvtest::SPlace task[2] = {{"COR 14", mvtest::CupAngle("3558.983S", 2), mvtest::CupAngle("14620.784E", 3)},
                                  {"NORTH", mvtest::CupAngle("3520.434S", 2), mvtest::CupAngle("14616.420E", 3)}};
  std::istringstream lines(output);
  int shown = 0;
  long long clock = -1;
  for (std::string line; std::getline(lines, line) && shown < 2;) {
    if (line.rfind("clock ", 0) == 0) clock = std::stoll(line.substr(6)) % 86400;
    mvtest::Groups m;
    if (!mvtest::Search(line, R"(^  navbox Dis: ([0-9.]+) km)", &m)) continue;
    ASSERT_GE(clock, 0) << output;
    const double km = KmFromGliderAt(clock, task[shown].lat, task[shown].lon);
    ASSERT_GE(km, 0) << output;
    // Played at 60 times real time the glider moves about 2 km in a second of the run.
    EXPECT_NEAR(std::stod(m[1]), km, 2.0) << task[shown].name << " at clock " << clock << "\n" << output;
    ++shown;
  }
  EXPECT_EQ(shown, 2) << output;
}

}  // namespace
