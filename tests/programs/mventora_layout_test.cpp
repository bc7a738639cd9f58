// Dialogs of the real mventora, opened as a pilot opens them, at the six
// screen sizes: each enabled control lies inside the dialog's visible area
// and clear of the soft-key bar, no two controls lie on each other, and every
// label's and button's text fits its place in its font. A fault names the
// dialog (a sheet with its shown page), the control id and the screen size.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/gfx/png_file.h"
#include "platform/ui/gfx/surface.h"
#include "tests/programs/support/menu_steps.h"
#include "tests/programs/support/program_run.h"
#include "tests/programs/support/sample_flight.h"
#include "tests/programs/support/sample_notams.h"
#include "tests/support/idle_clock.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_pattern.h"

namespace {

namespace fs = std::filesystem;

const char* const kSizes[] = {"240x320", "320x240", "480x272", "800x480", "480x800", "1280x720"};

// A dialog: the steps that open it from where the one before it left the
// pilot, its name, and the steps that go back.
struct SDialogVisit {
  std::string open;
  std::string name;
  std::string close;
};

// The settings sheet opened at a page from the menu, as the pilot chooses it.
std::string SettingsAt(const std::string& page) {
  return "button 5\nwait-dialog menu\nchoose Settings\nwait-dialog menu\nchoose " + page + "\nwait-dialog settings\n";
}
const SDialogVisit kSettingsClosed{"wait-dialog settings\nsoftkey 2\nwait-page 0", "", ""};

const std::vector<SDialogVisit> kDialogs = {
    {mvtest::MenuChoiceSteps("About"), "about", "softkey 1"},
    {"button 5", "menu", "softkey 2"},
    {"wait-drivers\n" + mvtest::MenuChoiceSteps("Task"), "task", ""},
    {"softkey 32012", "taskstarts", "softkey 2"},
    {"wait-dialog task\nsoftkey 32028", "taskcopy", "softkey 2"},
    {"wait-dialog task\npress Upload", "device transfer", "softkey 2"},
    {"wait-dialog task\nsoftkey 32030", "taskoptions", ""},
    {"press Start settings", "startsettings", "softkey 2"},
    {"wait-dialog taskoptions\nsoftkey 2", "", ""},
    {"wait-dialog task\npress Edit", "taskpoint", "softkey 2"},
    {"wait-dialog task\nsoftkey 2", "", ""},
    // Two targets chosen, so that go-to shows a recent one.
    {mvtest::MenuChoiceSteps("Goto") + "wait-dialog goto\ncolumn 0\ntype Y\nsoftkey 1\nwait-page 0\n" + mvtest::MenuChoiceSteps("Goto") +
         "wait-dialog goto\ntype J\nsoftkey 1\nwait-page 0",
     "", ""},
    {mvtest::MenuChoiceSteps("Goto"), "goto", ""},
    {"type J\nsoftkey 30298", "wpdetail", "softkey 2"},
    {"wait-dialog goto", "", ""},
    {"softkey 32089", "wpfilter", ""},
    {"press Types", "wpfilter", ""},
    {"press Files", "wpfilter", "softkey 2"},
    {"wait-dialog goto\nsoftkey 2", "", ""},
    {mvtest::MenuChoiceSteps("Team"), "team", ""},
    {"softkey 32082", "teamsetup", "softkey 2"},
    {"wait-dialog team\nsoftkey 2", "", ""},
    {mvtest::MenuChoiceSteps("Radar points"), "cursorinfo", "softkey 2"},
    {mvtest::MenuChoiceSteps("Save settings"), "close", "softkey 2"},
    {mvtest::MenuChoiceSteps("Wind"), "wind", "softkey 2"},
    {"command 30130", "wpedit", ""},
    {"press-id 1083", "utm", "softkey 2"},
    {"wait-dialog wpedit\nsoftkey 2", "", ""},
    {mvtest::MenuChoiceSteps("Mc & Alt.") + "wait-dialog maccreadyaltitude\npress ETE", "ete", "softkey 2"},
    {"wait-dialog maccreadyaltitude\nsoftkey 2", "", ""},
    {mvtest::MenuChoiceSteps("Logbook"), "selectfiles", "softkey 2"},
    {"command 32091", "Keyboard", "softkey 2"},
    {SettingsAt("Input") + "press Bluetooth...", "bluetooth", "softkey 2"},
    kSettingsClosed,
    {SettingsAt("Hardware") + "press Terminal...\nanswer yes", "terminal", "softkey 2"},
    {"wait-dialog settings\npress Port Settings...", "comoptions", "softkey 2"},
    kSettingsClosed,
    {SettingsAt("Map") + "press Properties...", "schemeprop", "softkey 2"},
    kSettingsClosed,
    {SettingsAt("Commands") + "press Add...", "action", "softkey 2"},
    kSettingsClosed,
    {SettingsAt("Buddies") + "press Add...", "rpedit", "softkey 2"},
    kSettingsClosed,
    // The settings pages' own dialogs, the navbox's, the profiles' and the logbook's.
    {SettingsAt("Polar") + "press List...", "selectpolar", "softkey 2"},
    {"wait-dialog settings\npress Calculate...", "calcpolar", "softkey 2"},
    kSettingsClosed,
    {SettingsAt("Map") + "press Properties...\nwait-dialog schemeprop\npress Copy from scheme...", "copyscheme",
     "softkey 2"},
    {"wait-dialog schemeprop\nsoftkey 2", "", ""},
    kSettingsClosed,
    {SettingsAt("Radar") + "press Setup...", "fanet", "softkey 2"},
    kSettingsClosed,
    {SettingsAt("Files") + "press ?", "file check", "wait-enabled OK\npress OK"},
    {"wait-dialog settings\npress-id 1161", "fileopen", "softkey 2"},
    kSettingsClosed,
    {SettingsAt("Hardware") + "key 39\nwait-text Manage profiles...\npress Manage profiles...", "selectprofile", ""},
    {"pick 1206 Default\npress Copy...", "saveas", "softkey 2"},
    {"wait-dialog selectprofile\nsoftkey 2", "", ""},
    kSettingsClosed,
    {"wait-navbox Dis\nhold-navbox Dis", "nbproperties", "softkey 2"},
    {"wait-page 0\n" + mvtest::MenuChoiceSteps("Logbook") + "wait-dialog selectfiles\nwait-text 0asljd01\npick 1265 0asljd01\nsoftkey 30999\n"
     "wait-dialog menu\nchoose Statistics", "filedetails", "softkey 2"},
    {"wait-dialog selectfiles\nsoftkey 2\nwait-page 0", "", ""},
    // The flight properties; the NOTAM list of the sample's NOTAMs, the far
    // one's details (its distance long wherever the glider is) and the
    // filter, each by its drawn row or button.
    {mvtest::MenuChoiceSteps("Mc & Alt."), "maccreadyaltitude", "softkey 2"},
    {mvtest::MenuChoiceSteps("NOTAMs"), "notams", ""},
    {"wait-text C0420/10\ntap-row 1061 C0420/10\npress Details...", "asview", "print\nsoftkey 1"},
    {"wait-dialog notams\npress Filter...", "notamfilter", "softkey 2"},
    {"wait-dialog notams\nsoftkey 2", "", ""},
};

// The settings sheet from its first page, each page after it by the right
// arrow key, every page the program offers (the profile shows the devices' pages too).
std::string SettingsPages() {
  constexpr int kPages = 26;
  std::string steps = "button 5\nwait-dialog menu\nchoose Settings\nwait-dialog menu\nchoose IGC Logging\n";
  for (int page = 0; page < kPages; ++page) steps += std::string(page ? "key 39\n" : "") + "wait-dialog settings\ncheck-layout\n";
  return steps + "softkey 2\n";
}

std::string Script() {
  std::string script;
  for (const SDialogVisit& visit : kDialogs) {
    script += visit.open + "\n";
    if (!visit.name.empty()) script += "wait-dialog " + visit.name + "\ncheck-layout\n";
    if (!visit.close.empty()) script += visit.close + "\n";
  }
  script += SettingsPages() + "wait-page 0\n";
  return script + mvtest::kSaveAndExit;
}

class MventoraLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = mvtest::MakeTempDir("mventora-layout");
    const fs::path sample = fs::path(mvtest::ProgramDataDir()) / "sample";
    std::string profile = mvtest::ReadWholeFile((sample / "Default.xml").string());
    const std::string system = "<SYSTEM>";
    profile.replace(profile.find(system), system.size(), system + "<ALWAYSSHOWDEVICESETTINGS>1</ALWAYSSHOWDEVICESETTINGS>");
    for (const char* size : kSizes) {
      const fs::path folder = fs::path(m_root) / ("root-" + std::string(size)) / "My Documents" / "mVentora";
      fs::create_directories(folder);
      std::ofstream(folder / "Default.xml") << mvtest::WithSampleNotams(profile);
      mvtest::WriteSampleNotams(fs::path(m_root) / ("root-" + std::string(size)));
      for (const char* name : {"Sample.cup", "Sample-airspace.txt", "Sample-restricted.txt"})
        fs::copy_file(sample / name, folder / name);
      const fs::path flights = fs::path(m_root) / ("root-" + std::string(size)) / "SDMMC" / "Flights";
      fs::create_directories(flights);
      fs::copy_file(mvtest::FixturesDir() + "/real/igc/0asljd01.igc", flights / "0asljd01.igc");
    }
  }
  void TearDown() override { fs::remove_all(m_root); }
  std::string m_root;

  // Runs the script at each size at once; each run's output, in the sizes' order.
  std::vector<std::string> RunAt(const std::vector<std::string>& sizes, const std::string& steps,
                                 const std::vector<std::string>& source = {"--play-sample", "--speed", "5000"}) {
    const std::string script = m_root + "/script.txt";
    std::ofstream(script) << steps;
    std::vector<std::unique_ptr<mvtest::CProgramRun>> runs;
    for (const std::string& size : sizes) {
      std::vector<std::string> args = {"--root", m_root + "/root-" + size, "--headless", "--screen", size, "--script", script};
      args.insert(args.end(), source.begin(), source.end());
      runs.push_back(std::make_unique<mvtest::CProgramRun>(args));
    }
    std::vector<std::string> outputs;
    for (size_t k = 0; k < runs.size(); ++k) {
      const int status = runs[k]->Finish();
      EXPECT_EQ(status, 0) << sizes[k] << "\n" << runs[k]->Output();
      EXPECT_FALSE(mvtest::Holds(runs[k]->Output(), "script:")) << sizes[k] << "\n" << runs[k]->Output();
      outputs.push_back(runs[k]->Output());
    }
    return outputs;
  }
};

// The faults the run's layout checks found, a line each.
std::string Faults(const std::string& output) {
  std::string faults;
  for (const std::string& line : mvtest::LinesAfter(output, "layout "))
    if (!line.ends_with(": whole")) faults += line + "\n";
  return faults;
}

TEST_F(MventoraLayout, TheListedDialogsAreWithinReachAtEveryScreenSize) {
  const std::vector<std::string> sizes(std::begin(kSizes), std::end(kSizes));
  const std::vector<std::string> outputs = RunAt(sizes, Script());
  for (size_t k = 0; k < outputs.size(); ++k) {
    SCOPED_TRACE(sizes[k]);
    const std::string& output = outputs[k];
    EXPECT_EQ(Faults(output), "") << sizes[k];
    // The arrow key led to the last page, a device's; the filter's page buttons to its pages.
    EXPECT_TRUE(mvtest::Holds(output, "layout settings (Settings - NORVIK V7(2)) ")) << output;
    EXPECT_TRUE(mvtest::Holds(output, "layout wpfilter (Waypoint filter - By type) ")) << output;
    EXPECT_TRUE(mvtest::Holds(output, "layout wpfilter (Waypoint filter - By file) ")) << output;
    EXPECT_TRUE(mvtest::Holds(output, "layout maccreadyaltitude (Flight properties) ")) << output;
    EXPECT_TRUE(mvtest::Holds(output, "layout asview (NOTAM details) ")) << output;
    // The details' distances show whole, a line each where they do not fit beside each other.
    const size_t details = output.find("dialog asview\n");
    ASSERT_NE(details, std::string::npos) << output;
    const std::string shown = output.substr(details, output.find("\ndialog ", details + 1) - details);
    EXPECT_TRUE(mvtest::Holds(shown, "C0420/10")) << shown;
    EXPECT_TRUE(mvtest::Search(shown, R"(Dist: [0-9.]+k?m Vert\.dist: (Unknown|-?[0-9]+m) Active: )")) << shown;
  }
}

// Fix times of the sample, counted from its first (a fix every 1 to 4 s):
// still on the ground before the take-off roll; well inside the restricted area.
constexpr int kOnTheGround = 5;
constexpr int kInTheRestrictedArea = 1930;

// An airspace's details (not a NOTAM's) opened as the pilot opens them from
// the map: a tap beside the start, the cursor info's airspace page, a tap on
// the airspace's row and "View". The sample is held with the glider on the
// ground at the start; the tap waits for the warnings' first look at a fix,
// before which no airspace is active.
TEST_F(MventoraLayout, AnAirspacesDetailsFromTheMapAreWithinReachAtEveryScreenSize) {
  const fs::path sample = fs::path(mvtest::ProgramDataDir()) / "sample";
  const std::vector<mvtest::SPlace> points = mvtest::CupPoints((sample / "Sample.cup").string());
  ASSERT_FALSE(points.empty());
  const mvtest::SPlace& start = points[0];
  const std::string tap = "tap-map " + std::to_string(start.lat + 0.002) + " " + std::to_string(start.lon + 0.002);
  const std::vector<std::string> sizes(std::begin(kSizes), std::end(kSizes));
  const std::vector<std::string> outputs =
      RunAt(sizes,
            "pause-sample " + std::to_string(kOnTheGround) + "\nwait-navbox : OK/\nwait-airspaces\n" + tap +
                "\nwait-dialog cursorinfo\npress Airspace\ntap-row 1061 EAST COAST\nsoftkey 30295\nwait-dialog asview\n"
                "check-layout\nprint\nsoftkey 1\nwait-dialog cursorinfo\nsoftkey 2\n" +
                mvtest::kSaveAndExit,
            {"--play-sample", "--speed", "1"});
  for (size_t k = 0; k < outputs.size(); ++k) {
    SCOPED_TRACE(sizes[k]);
    EXPECT_TRUE(mvtest::Holds(outputs[k], "layout asview (Airspace details) ")) << outputs[k];
    EXPECT_EQ(Faults(outputs[k]), "") << sizes[k];
    EXPECT_TRUE(mvtest::Search(outputs[k], R"(  EAST COAST .*Dist: (Inside|[0-9.]+k?m) Vert\.dist: (Unknown|-?[0-9]+m)\n)"))
        << outputs[k];
  }
}

// Latitude and longitude: the middle of the sample's restricted area, and a
// little north-east of its take-off point.
constexpr char kRestrictedMiddle[] = "-36.179700 146.522200";
constexpr char kNearTakeOff[] = "-35.981050 146.348400";

// The dialogs of a flight under way: the cursor info of a tap near the
// take-off point (its waypoint and task pages) and on the airspace, the soaring begin behind the flight
// properties, the edit of the airspace tapped on the map (from its details),
// and the replay control of a flight the logbook's tools replay. The sample
// is held where each tap needs the glider (on the ground at the take-off,
// then inside the restricted area), however slowly a loaded machine runs the
// steps between; the flight properties open once the glider nears that area,
// long after the take-off their soaring time needs.
TEST_F(MventoraLayout, TheFlightsDialogsAreWithinReachAtEveryScreenSize) {
  const std::vector<std::string> sizes(std::begin(kSizes), std::end(kSizes));
  // The task's second point an assigned area, so that the cursor info has its task page.
  for (const std::string& size : sizes) {
    const fs::path file = fs::path(m_root) / ("root-" + size) / "My Documents" / "mVentora" / "Default.xml";
    std::string profile = mvtest::ReadWholeFile(file.string());
    const std::string plain = "<POINT1OZ>Style=1,R1=10000m,A1=180</POINT1OZ>";
    ASSERT_TRUE(mvtest::Holds(profile, plain));
    profile.replace(profile.find(plain), plain.size(), "<POINT1OZ>Style=1,R1=10000m,A1=180,AAT=1</POINT1OZ>");
    std::ofstream(file) << profile;
  }
  const std::vector<std::string> outputs = RunAt(
      sizes,
      "pause-sample " + std::to_string(kOnTheGround) + "\nwait-navbox : OK/\ntap-map " + std::string(kNearTakeOff) +
      "\nwait-dialog cursorinfo\ncheck-layout\npress Task\ncheck-layout\nprint\n"
      "softkey 2\nwait-page 0\npause-sample " + std::to_string(kInTheRestrictedArea) +
      "\nwait-notice R SAMPLE\ncommand 30105\nwait-dialog maccreadyaltitude\npress Soaring time\n"
      "wait-dialog soaringbegintime\ncheck-layout\nsoftkey 2\nwait-dialog maccreadyaltitude\nsoftkey 2\nwait-page 0\n"
      "tap-map " + std::string(kRestrictedMiddle) + "\nwait-dialog cursorinfo\npress Airspace\ncheck-layout\nsoftkey 30295\n"
      "wait-dialog asview\n"
      "softkey 30360\nwait-dialog asedit\ncheck-layout\nsoftkey 2\nwait-dialog asview\nsoftkey 1\n"
      "wait-dialog cursorinfo\nsoftkey 2\nwait-page 0\nresume-sample\n"
      "button 5\nwait-dialog menu\nchoose Logbook\nwait-dialog selectfiles\nwait-text 0asljd01\npick 1265 0asljd01\nsoftkey 30999\n"
      "wait-dialog menu\nchoose Replay flight\nwait-notice File replay\ntap-symbol FileSym\nwait-dialog filereader\n"
      "check-layout\nsoftkey 2\n" + std::string(mvtest::kSaveAndExit),
      {"--play-sample", "--speed", "300"});
  for (size_t k = 0; k < outputs.size(); ++k) {
    EXPECT_TRUE(mvtest::Holds(outputs[k], "layout soaringbegintime ")) << outputs[k];
    EXPECT_TRUE(mvtest::Holds(outputs[k], "layout cursorinfo (Cursor Info -  Waypoints ) ")) << outputs[k];
    EXPECT_TRUE(mvtest::Holds(outputs[k], "layout cursorinfo (Cursor Info -   Airspace  ) ")) << outputs[k];
    EXPECT_EQ(mvtest::LinesAfter(outputs[k], "layout cursorinfo (").size(), 3u) << "and the task page\n" << outputs[k];
    // The task page is titled by its area point.
    EXPECT_TRUE(mvtest::Holds(outputs[k], "\n  title Cursor Info - NORTH\n")) << outputs[k];
    EXPECT_TRUE(mvtest::Holds(outputs[k], "layout asedit ")) << outputs[k];
    EXPECT_TRUE(mvtest::Holds(outputs[k], "layout filereader ")) << outputs[k];
    EXPECT_EQ(Faults(outputs[k]), "") << sizes[k];
  }
}

struct SPlaced {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The place of each control a "measure" step gave.
std::map<int, SPlaced> Measured(const std::string& output) {
  std::map<int, SPlaced> out;
  for (size_t at = output.find("measure "); at != std::string::npos; at = output.find("measure ", at + 1)) {
    int id = 0;
    SPlaced p;
    if (std::sscanf(output.c_str() + at, "measure %d: %d %d %d %d", &id, &p.left, &p.top, &p.right, &p.bottom) == 5) out[id] = p;
  }
  return out;
}

// The colour most of the picture has: the dialog's face.
plat::COLORREF FaceColour(const plat::CSurface& picture) {
  std::map<plat::COLORREF, int> count;
  for (int y = 0; y < picture.Height(); y += 2)
    for (int x = 0; x < picture.Width(); x += 2) ++count[picture.GetPixel(x, y)];
  plat::COLORREF face = 0;
  for (const auto& [colour, n] : count)
    if (n > count[face]) face = colour;
  return face;
}

// A group's frame right of the field: a column less than the field's
// height right of it drawn, not face, all down the field's rows.
bool FramedOnTheRight(const plat::CSurface& picture, const SPlaced& field) {
  const plat::COLORREF face = FaceColour(picture);
  for (int x = field.right; x < std::min(field.right + field.bottom - field.top, picture.Width()); ++x) {
    bool drawn = true;
    for (int y = field.top; y < field.bottom && drawn; ++y) drawn = picture.GetPixel(x, y) != face;
    if (drawn) return true;
  }
  return false;
}

// The task options frame the start procedure's fields and those before the
// start, each group titled, at every screen size.
TEST_F(MventoraLayout, TheTaskOptionsFrameTheStartAndBeforeStartFields) {
  constexpr int kStartAltitude = 1262, kStartSpeed = 1182, kBelowAltitude = 1260, kBelowTime = 1181;
  std::vector<std::unique_ptr<mvtest::CProgramRun>> runs;
  for (const char* size : kSizes) {
    const std::string root = m_root + "/root-" + size;
    std::ofstream(root + "/options.txt") << "wait-drivers\ncommand 30111\nwait-dialog task\nsoftkey 32030\n"
                                            "wait-dialog taskoptions\nprint\nmeasure 1262\nmeasure 1182\n"
                                            "measure 1260\nmeasure 1181\nshot "
                                         << root << "/options.png\nsoftkey 2\nwait-dialog task\nsoftkey 2\nwait-page 0\n"
                                         << mvtest::kSaveAndExit;
    runs.push_back(std::make_unique<mvtest::CProgramRun>(std::vector<std::string>{
        "--root", root, "--headless", "--screen", size, "--script", root + "/options.txt"}));
  }
  for (size_t k = 0; k < runs.size(); ++k) {
    SCOPED_TRACE(kSizes[k]);
    ASSERT_EQ(runs[k]->Finish(), 0) << runs[k]->Output();
    const std::string& output = runs[k]->Output();
    EXPECT_TRUE(mvtest::Holds(output, "\n  Start procedure\n  Start alt.")) << output;
    EXPECT_TRUE(mvtest::Holds(output, "\n  Before start\n  Below alt.")) << output;
    std::map<int, SPlaced> placed = Measured(output);
    ASSERT_EQ(placed.size(), 4u) << output;
    const std::unique_ptr<plat::CSurface> picture = plat::LoadPng(m_root + "/root-" + kSizes[k] + "/options.png");
    ASSERT_NE(picture, nullptr) << output;
    for (int id : {kStartAltitude, kStartSpeed, kBelowAltitude, kBelowTime})
      EXPECT_TRUE(FramedOnTheRight(*picture, placed[id])) << "control " << id << " has no frame beside it\n" << output;
  }
}

// A first start on a device that carries region data: the set-up wizard's
// language and region choices.
TEST_F(MventoraLayout, TheFirstStartsChoicesAreWithinReachAtEveryScreenSize) {
  const std::vector<std::string> sizes(std::begin(kSizes), std::end(kSizes));
  for (const std::string& size : sizes) {
    const fs::path root = fs::path(m_root) / ("root-" + size);
    fs::remove(root / "My Documents" / "mVentora" / "Default.xml");
    const fs::path regions = root / "ResidentFlash" / "Airfields and Airspace";
    fs::create_directories(regions / "Europe");
    std::ofstream(regions / "Europe" / "North.CUP") << "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\n";
    std::ofstream(regions / "South.cup") << "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\n";
  }
  const std::vector<std::string> outputs =
      RunAt(sizes,
            "wait-dialog select\nwait-text Deutsch\ncheck-layout\ntap-row 1061 English\npress Select\n"
            "wait-text North\ncheck-layout\ntap-row 1061 North\npress Select\nwait-view map\n" +
                std::string(mvtest::kSaveAndExit),
            {});
  for (size_t k = 0; k < outputs.size(); ++k) {
    EXPECT_EQ(mvtest::LinesAfter(outputs[k], "layout select (Wizard) ").size(), 2u) << "language and region\n" << outputs[k];
    EXPECT_EQ(Faults(outputs[k]), "") << sizes[k];
  }
}

}  // namespace
