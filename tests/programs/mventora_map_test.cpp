// The real mventora showing the sample flight on its moving map: pictures
// written every minute of flight time at three screen sizes, checked at the
// glider, the task line and the warned airspace at take-off, in a thermal, on
// the leg past the sample's restricted area and at the finish; and, fed one
// fix a second, a picture for every fix.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/ui/gfx/png_file.h"
#include "platform/ui/gfx/surface.h"
#include "tests/programs/support/program_run.h"
#include "tests/programs/support/sample_flight.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_pattern.h"
#include "tools/vtmgen/VtmWriter.h"

namespace {

namespace fs = std::filesystem;

int Seconds(const std::string& hhmmss) {
  return std::stoi(hhmmss.substr(0, 2)) * 3600 + std::stoi(hhmmss.substr(2, 2)) * 60 + std::stoi(hhmmss.substr(4, 2));
}

// The pictures of a folder by the second of the day they show.
std::map<int, fs::path> Pictures(const fs::path& folder) {
  std::map<int, fs::path> pictures;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (mvtest::FullMatch(name, R"(\d{6}\.png)")) pictures[Seconds(name)] = entry.path();
  }
  return pictures;
}

// The picture nearest the second; empty when none lies within the tolerance.
fs::path MventoraMapTestNearest(const std::map<int, fs::path>& pictures, int second, int tolerance) {
  fs::path best;
  int distance = tolerance + 1;
  for (const auto& [at, path] : pictures) {
    if (std::abs(at - second) < distance) {
      distance = std::abs(at - second);
      best = path;
    }
  }
  return best;
}

int R(plat::COLORREF c) { return c & 0xFF; }
int G(plat::COLORREF c) { return (c >> 8) & 0xFF; }
int B(plat::COLORREF c) { return (c >> 16) & 0xFF; }
bool Grey(plat::COLORREF c) { return std::abs(R(c) - 128) < 12 && std::abs(G(c) - 128) < 12 && std::abs(B(c) - 128) < 12; }
bool Blue(plat::COLORREF c) { return B(c) > 180 && R(c) < 100 && G(c) < 100; }
bool Red(plat::COLORREF c) { return R(c) > 200 && G(c) < 90 && B(c) < 90; }
bool Orange(plat::COLORREF c) { return R(c) > 230 && G(c) > 160 && G(c) < 220 && B(c) > 90 && B(c) < 160; }
// The sample's plains in the sample profile's "Mountain" colours: greens between
// its 0 m and 800 m stops, darker or lighter with the hill shading.
bool Terrain(plat::COLORREF c) { return G(c) > R(c) + 8 && G(c) > B(c) + 15 && G(c) < 235; }

// Pixels of the kind within the radius of the point.
template <class Kind>
int CountNear(const plat::CSurface& picture, int cx, int cy, int radius, Kind kind) {
  int count = 0;
  for (int y = std::max(0, cy - radius); y <= std::min(picture.Height() - 1, cy + radius); ++y)
    for (int x = std::max(0, cx - radius); x <= std::min(picture.Width() - 1, cx + radius); ++x)
      count += kind(picture.GetPixel(x, y)) ? 1 : 0;
  return count;
}

// The view's centre, where the glider is: half way down the map view, which
// ends where the command bar begins (its height depends on the screen).
int CentreY(const plat::CSurface& picture) {
  // The bar's buttons are grey boxes with dark frames; above them the map, or a navbox over it.
  const plat::COLORREF bar = picture.GetPixel(1, picture.Height() - 1);
  for (int y = picture.Height() - 1; y > picture.Height() / 2; --y) {
    const plat::COLORREF c = picture.GetPixel(1, y);
    if (c != bar && !(R(c) < 70 && G(c) < 70 && B(c) < 70)) return (y + 1) / 2;
  }
  return picture.Height() / 2;
}

class MventoraMap : public ::testing::Test {
 protected:
  void SetUp() override { m_root = mvtest::MakeTempDir("mventora-map"); }
  void TearDown() override { fs::remove_all(m_root); }
  std::string m_root;
};

// The output's first flight line (printed each minute) that shows circling
// after the given second of the day.
int FirstCirclingAfter(const std::string& output, int after) {
  for (const mvtest::Groups& m : mvtest::FindAll(output, R"((\d\d):(\d\d):(\d\d) UTC [^\n]*circling)")) {
    const int second = std::stoi(m[1]) * 3600 + std::stoi(m[2]) * 60 + std::stoi(m[3]);
    if (second > after) return second;
  }
  return -1;
}

// Windows of the sample flight, each flown by a program of its own: the
// take-off, a thermal, the leg through the restricted area of the sample's
// airspace files and the finish.
struct SWindow {
  const char* name;
  int from, to;    // seconds of the day
  int moment;      // the picture looked at; -1: the first circling of the window
  bool taskLine;   // the course line passes the glider
  bool warned;     // the glider is inside the restricted area
};

struct MventoraMapTestSSize {
  int width, height;
  std::string Text() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// The fill of the warned airspace (over white, or over the terrain's green), or its red frame.
bool Warm(plat::COLORREF c) {
  return (R(c) > 200 && R(c) - B(c) > 60 && G(c) < 210) || (R(c) > 150 && R(c) - G(c) > 50 && R(c) - B(c) > 100);
}


bool Dark(plat::COLORREF c) { return R(c) < 70 && G(c) < 70 && B(c) < 70; }
bool GliderInk(plat::COLORREF c) { return Dark(c) || Grey(c); }

// Where a notice's box lies: the top row, or lower where it stands clear of
// the wind's text (the first row of the upper third in a warning's colour
// across the screen's middle half).
bool WarningColour(plat::COLORREF c);
plat::COLORREF NoticePixel(const plat::CSurface& picture) {
  const int width = picture.Width();
  for (int y = 0; y < picture.Height() / 3; ++y) {
    bool across = true;
    for (int k = 1; k <= 5 && across; ++k) across = WarningColour(picture.GetPixel(width / 4 + k * width / 12, y));
    if (across) return picture.GetPixel(width / 2, y);
  }
  return picture.GetPixel(width / 2, 3);
}
bool WarningColour(plat::COLORREF c) { return Red(c) || Orange(c); }

void CheckPicture(const plat::CSurface& picture, const SWindow& w, const std::string& where) {
  const int width = picture.Width();
  // The map file's terrain under everything: most of the screen is land.
  const int land = CountNear(picture, width / 2, picture.Height() / 2, std::max(width, picture.Height()), Terrain);
  EXPECT_GT(land, width * picture.Height() / 4) << "the terrain in " << where;
  // The glider stands at the view's centre: half way down the map view, or
  // where the screen's middle puts the aircraft symbol.
  const int cx = width / 2, cy = (CentreY(picture) + picture.Height() / 2) / 2;
  const plat::COLORREF box = NoticePixel(picture);
  if (w.warned) {
    // The notification box along the top in the warning's colour; the glider
    // inside the warned airspace, drawn over its trace.
    EXPECT_TRUE(WarningColour(box)) << "the notice in " << where << std::hex << " " << box;
    EXPECT_GT(CountNear(picture, cx, cy, 12, Warm), 100) << "the warned airspace at the glider in " << where;
    return;
  }
  // A red road of the map may cross the top row; the box would fill it.
  int redTop = 0;
  for (int x = 0; x < width; ++x) redTop += Red(picture.GetPixel(x, 3));
  EXPECT_LT(redTop, width / 2) << "no warning in " << where << std::hex << " " << box;
  // The glider: its symbol, or the end of its trace.
  EXPECT_GT(CountNear(picture, cx, cy, 12, GliderInk), 4) << "the glider in " << where;
  // The course line through the start and finish, near the glider; the
  // screen's width spans the same distance at every size.
  if (w.taskLine) {
    EXPECT_GT(CountNear(picture, cx, cy, width / 10, Blue), 4) << "the task line in " << where;
  }
}

// The first picture from that second on whose top row shows a warning's
// notice; the last one when none does (its check then says what is missing).
fs::path FirstWarned(const std::map<int, fs::path>& pictures, int from) {
  fs::path last;
  for (auto it = pictures.lower_bound(from); it != pictures.end(); ++it) {
    last = it->second;
    const auto picture = plat::LoadPng(last.string());
    if (picture && WarningColour(NoticePixel(*picture))) return last;
  }
  return last;
}

TEST_F(MventoraMap, TheSampleFlightOnTheMovingMapAtThreeScreenSizes) {
  const std::vector<mvtest::SRecorderFix> fixes = mvtest::RecorderFixes();
  const int takeOff = mvtest::RecorderTakeOff(fixes).seconds;
  const int touchdown = mvtest::RecorderTouchdown(fixes).seconds;
  // Each window begins some ten minutes before its picture: the "Map"
  // thread's first buffer took over ten seconds (seven minutes of flight) on
  // a machine at load 30, and until it is there the map is blank.
  const SWindow windows[] = {
      {"takeoff", takeOff - 600, takeOff + 180, takeOff + 120, true, false},
      {"thermal", Seconds("050730"), Seconds("052130"), -1, false, false},
      // The glider enters the area at about 03:21:55: from there on, the first
      // picture showing the warning's notice (it shows ten seconds of the wall
      // clock, which a slow build may post late or pictures' holds outlast).
      {"leg", Seconds("031000"), Seconds("032400"), Seconds("032200"), false, true},
      {"finish", touchdown - 720, touchdown + 30, touchdown, true, false},
  };
  const MventoraMapTestSSize sizes[] = {{240, 320}, {480, 272}, {800, 480}};
  const std::string frames = mvtest::BinaryDir() + "/mventora-frames";
  fs::create_directories(frames);
  for (const SWindow& w : windows) {
    const std::string sample =
        mvtest::WriteSteadySamplePart(m_root + "/" + w.name + ".nmea", w.from, w.to);
    // The three sizes fly at once, each on a device root of its own.
    std::vector<std::unique_ptr<mvtest::CProgramRun>> runs;
    for (const MventoraMapTestSSize& size : sizes) {
      const std::string tag = std::string(w.name) + "-" + size.Text();
      runs.push_back(std::make_unique<mvtest::CProgramRun>(std::vector<std::string>{
          "--root", m_root + "/root-" + tag, "--headless", "--screen", size.Text(), "--screenshot-every", "30",
          m_root + "/frames-" + tag, "--sample", sample, "--speed", "40"}));
    }
    for (size_t k = 0; k < runs.size(); ++k) {
      const std::string tag = std::string(w.name) + "-" + sizes[k].Text();
      ASSERT_EQ(runs[k]->Finish(), 0) << runs[k]->Output();
      const int second = w.moment >= 0 ? w.moment : FirstCirclingAfter(runs[k]->Output(), w.from + 540);
      ASSERT_GT(second, 0) << tag << " " << runs[k]->Output();
      const fs::path path = w.warned ? FirstWarned(Pictures(m_root + "/frames-" + tag), second)
                                     : MventoraMapTestNearest(Pictures(m_root + "/frames-" + tag), second, 30);
      ASSERT_FALSE(path.empty()) << tag;
      fs::copy_file(path, fs::path(frames) / (tag + ".png"), fs::copy_options::overwrite_existing);
      const auto picture = plat::LoadPng(path.string());
      ASSERT_NE(picture, nullptr);
      ASSERT_EQ(picture->Width(), sizes[k].width);
      ASSERT_EQ(picture->Height(), sizes[k].height);
      CheckPicture(*picture, w, tag + " (" + path.filename().string() + ")");
    }
  }
}

// The climb's colours run from red through orange to yellow with its strength.
bool ClimbColour(plat::COLORREF c) { return R(c) > 200 && B(c) < 90; }

// The zoom the script's print gave after "view NAME"; -1 when not printed.
long PrintedZoom(const std::string& output, const std::string& view, size_t from = 0) {
  const size_t at = output.find("view " + view + ", zoom ", from);
  return at == std::string::npos ? -1 : std::stol(output.substr(at + view.size() + 12));
}

// A thermal of the sample: a third of a circle opens the thermal view by
// itself (the thermal assistant's zoom of 1000 m, the glider at the view's
// centre, the climb in its colours); gliding away from the thermal closes it
// and the pilot's zoom comes back.
TEST_F(MventoraMap, TheThermalViewOpensInAThermalAndClosesWhenTheGliderLeaves) {
  // Two thermals (05:08 to 05:10, 05:19 to 05:21), each followed by a glide.
  const int from = Seconds("050730"), to = Seconds("052800");
  const std::string sample = mvtest::WriteSteadySamplePart(m_root + "/thermal.nmea", from, to);
  const std::string script = m_root + "/thermal.script";
  std::ofstream(script) << "wait-view thermal\nprint\nwait-view map\nprint\n";
  const MventoraMapTestSSize sizes[] = {{240, 320}, {480, 272}, {800, 480}};
  std::vector<std::unique_ptr<mvtest::CProgramRun>> runs;
  for (const MventoraMapTestSSize& size : sizes) {
    runs.push_back(std::make_unique<mvtest::CProgramRun>(std::vector<std::string>{
        "--root", m_root + "/root-" + size.Text(), "--headless", "--screen", size.Text(), "--screenshot-every", "30",
        m_root + "/frames-" + size.Text(), "--sample", sample, "--speed", "40", "--script", script}));
  }
  for (size_t k = 0; k < runs.size(); ++k) {
    const std::string tag = "thermal view " + sizes[k].Text();
    // The script keeps the program running: it ends once the second glide began.
    EXPECT_TRUE(runs[k]->WaitFor("\n05:23:00 UTC", 300000)) << tag;
    runs[k]->Signal(SIGINT);
    runs[k]->Finish();
    const std::string output = runs[k]->Output();
    EXPECT_EQ(PrintedZoom(output, "thermal"), 1000) << tag << output;
    const long after = PrintedZoom(output, "map", output.find("view thermal"));
    EXPECT_GT(after, 1000) << tag << ": the pilot's zoom again\n" << output;
    const int second = FirstCirclingAfter(output, from + 540);
    ASSERT_GT(second, 0) << tag << output;
    const fs::path path = MventoraMapTestNearest(Pictures(m_root + "/frames-" + sizes[k].Text()), second, 30);
    ASSERT_FALSE(path.empty()) << tag;
    const auto picture = plat::LoadPng(path.string());
    ASSERT_NE(picture, nullptr);
    const int cx = picture->Width() / 2, cy = CentreY(*picture);
    EXPECT_GT(CountNear(*picture, cx, cy, 10, GliderInk), 4) << tag << ": the glider at the view's centre";
    EXPECT_GT(CountNear(*picture, cx, cy, picture->Width() / 4, ClimbColour), 10) << tag << ": the climb in its colours";
  }
}

TEST_F(MventoraMap, FedAFixASecondTheViewDrawsEveryFix) {
  const std::string sample =
      mvtest::WriteSteadySamplePart(m_root + "/part.nmea", Seconds("030000"), Seconds("030120"));
  const fs::path folder = fs::path(m_root) / "frames";
  // The sample gives a fix every 4 s: four times its pace is a fix a second.
  mvtest::CProgramRun run({"--root", m_root + "/root", "--headless", "--screenshot-every", "1", folder.string(),
                           "--sample", sample, "--speed", "4"});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  mvtest::Groups received;
  const std::string output = run.Output();
  ASSERT_TRUE(mvtest::Search(output, R"((\d+) fixes received)", &received)) << output;
  const size_t fixes = std::stoul(received[1]);
  EXPECT_GE(fixes, 15u) << output;
  // The receiver's first cycle ends only when the next begins (its order is
  // not known yet), so the first two fixes come together: one picture.
  std::string taken;
  for (const auto& [second, path] : Pictures(folder)) taken += path.filename().string() + " ";
  EXPECT_GE(Pictures(folder).size() + 1, fixes) << taken << "\n" << output;
  EXPECT_LE(Pictures(folder).size(), fixes) << taken << "\n" << output;
}

// The receiver falls silent in flight: the aircraft blinks and the GPS
// navbox says "<ND>" for as long as no data come, the console and the log say
// when the fix was lost and when it came back, and then all is as before.
TEST_F(MventoraMap, AReceiverThatFallsSilentIsShownAsLostUntilItSpeaksAgain) {
  // A fix every 4 s of the log played at four times its pace: a fix a
  // second, then 20 s of silence (80 s of the log are missing), then more.
  const std::string before = mvtest::WriteSteadySamplePart(m_root + "/a.nmea", Seconds("030000"), Seconds("030040"));
  const std::string after = mvtest::WriteSteadySamplePart(m_root + "/b.nmea", Seconds("030200"), Seconds("030300"));
  const std::string sample = m_root + "/gap.nmea";
  {
    std::ofstream out(sample);
    out << std::ifstream(before).rdbuf() << std::ifstream(after).rdbuf();
  }
  const std::string script = m_root + "/loss.script";
  std::ofstream(script) << "wait-navbox : <ND>\nprint\nwait-navbox : OK/\nprint\n";
  const fs::path folder = fs::path(m_root) / "frames";
  mvtest::CProgramRun run({"--root", m_root + "/root", "--headless", "--screenshot-every", "1", folder.string(),
                           "--sample", sample, "--speed", "4", "--script", script});
  // The sample's end is a loss too: then every picture of the return is there.
  ASSERT_TRUE(run.WaitFor("no fix since 03:02", 240000)) << run.Output();
  run.Signal(SIGINT);
  run.Finish();
  const std::string output = run.Output();
  // Printed while the fix was lost, then after it came back.
  const size_t lost = output.find(": <ND> primary");
  ASSERT_NE(lost, std::string::npos) << output;
  EXPECT_NE(output.find(": OK/", lost), std::string::npos) << output;
  const int lostAt = mvtest::ClockSecondsAfter(output, "no fix since");
  const int backAt = mvtest::ClockSecondsAfter(output, "the fix is back at");
  EXPECT_GE(lostAt, Seconds("030030")) << output;
  EXPECT_LT(lostAt, Seconds("030040")) << output;
  EXPECT_GE(backAt, Seconds("030200")) << output;
  const char* const said = R"(no fix since \d\d:\d\d:\d\d UTC: no GPS data)";
  EXPECT_TRUE(mvtest::Search(output, said)) << output;
  const std::string log = mvtest::ProgramLog(output);
  EXPECT_TRUE(mvtest::Search(log, said)) << log;
  EXPECT_NE(log.find("the fix is back at"), std::string::npos) << log;

  int lostShown = 0, lostHidden = 0, backHidden = 0, back = 0;
  std::string counts;
  for (const auto& [second, path] : Pictures(folder)) {
    const auto picture = plat::LoadPng(path.string());
    ASSERT_NE(picture, nullptr);
    // The glider's dark outline at the view's centre; without it only the
    // end of its trace is there.
    const int ink = CountNear(*picture, picture->Width() / 2, CentreY(*picture), 6, Dark);
    const bool aircraft = ink > 12;
    counts += path.filename().string() + " " + std::to_string(ink) + "\n";
    if (second > lostAt + 6 && second < backAt) (aircraft ? lostShown : lostHidden)++;
    // The first frame after the loss still blinks once; the sample ends at 03:03.
    if (second > backAt + 4 && second < Seconds("030300")) {
      ++back;
      if (!aircraft) ++backHidden;
    }
  }
  EXPECT_GT(lostHidden, 2) << "the aircraft blinks while the fix is lost\n" << counts;
  EXPECT_GT(lostShown, 2) << "the aircraft blinks while the fix is lost\n" << counts;
  EXPECT_GT(back, 5) << counts;
  EXPECT_EQ(backHidden, 0) << "the aircraft stays once fixes come again\n" << counts;
}

// The first fix of an NMEA log, in degrees.
bool FirstPosition(const std::string& log, double* lon, double* lat) {
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    mvtest::Groups m;
    if (!mvtest::Search(line, R"(^\$GPRMC,[^,]*,A,(\d\d)(\d\d\.\d+),([NS]),(\d\d\d)(\d\d\.\d+),([EW]))", &m)) continue;
    *lat = (std::stod(m[1]) + std::stod(m[2]) / 60) * (m[3] == "S" ? -1 : 1);
    *lon = (std::stod(m[4]) + std::stod(m[5]) / 60) * (m[6] == "W" ? -1 : 1);
    return true;
  }
  return false;
}

// A data folder like the shipped one whose sample map is the given one.
std::string DataWithMap(const std::string& folder, const VtmGrid& map) {
  const fs::path data = fs::path(folder) / "data";
  fs::create_directories(data / "sample");
  for (const auto& entry : fs::directory_iterator(mvtest::ProgramDataDir()))
    if (entry.path().filename() != "sample") fs::create_directory_symlink(entry.path(), data / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(fs::path(mvtest::ProgramDataDir()) / "sample"))
    if (entry.path().filename() != "Sample.vtm") fs::create_symlink(entry.path(), data / "sample" / entry.path().filename());
  EXPECT_TRUE(WriteVtm(map, (data / "sample" / "Sample.vtm").string()));
  return data.string();
}

// The sample profile's sea: the page's "BackgroundColor" (55, 131, 181).
bool Sea(plat::COLORREF c) { return std::abs(R(c) - 55) < 8 && std::abs(G(c) - 131) < 8 && std::abs(B(c) - 181) < 8; }

// A coast 1 km west of the glider: the sea beyond it keeps the sea's colour,
// the land at the coast is not drawn as sea, nor the sea as low land.
TEST_F(MventoraMap, TheSeaBeyondTheCoastIsColouredAsSea) {
  const std::string sample = mvtest::WriteSteadySamplePart(m_root + "/part.nmea", Seconds("030000"), Seconds("030020"));
  double lon0 = 0, lat0 = 0;
  ASSERT_TRUE(FirstPosition(sample, &lon0, &lat0));
  VtmGrid map;  // the sample map's tiles
  map.tileWidth = map.tileHeight = 0.01;
  map.firstColumn = 253;
  map.firstRow = -66;
  map.tilesX = 4;
  map.tilesY = 6;
  map.samplesPerTile = 64;
  map.withBands = true;
  const double coast = (lon0 - 0.01) * M_PI / 180;
  map.elevation = [&map, coast](int m, int n) -> int16_t {
    if (map.SampleLon(m) < coast) return -5;
    return static_cast<int16_t>(20 + 40 * std::sin(m * 0.3) * std::cos(n * 0.2) + 40);
  };
  const std::string data = DataWithMap(m_root, map);
  const fs::path folder = fs::path(m_root) / "frames";
  mvtest::CProgramRun run({"--root", m_root + "/root", "--data", data, "--headless", "--screen", "480x272",
                           "--screenshot-every", "1", folder.string(), "--sample", sample, "--speed", "4"});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const auto pictures = Pictures(folder);
  ASSERT_FALSE(pictures.empty()) << run.Output();
  const auto picture = plat::LoadPng(pictures.rbegin()->second.string());
  ASSERT_NE(picture, nullptr);
  const int all = picture->Width() * picture->Height(), side = std::max(picture->Width(), picture->Height());
  const int sea = CountNear(*picture, 0, 0, side, Sea), land = CountNear(*picture, 0, 0, side, Terrain);
  EXPECT_GT(sea, all / 10) << "sea " << sea << " land " << land << " in " << pictures.rbegin()->second;
  EXPECT_GT(land, all / 10) << "sea " << sea << " land " << land << " in " << pictures.rbegin()->second;
}

// A damaged map file the profile names: the pilot is told on the screen,
// once, which file and what is wrong with it, and the flight goes on with
// what did load.
// A map with a good head and a body cut short (or partly overwritten) is
// told as well, not shown as a flat map without land.
TEST_F(MventoraMap, DataFilesThatDoNotLoadAreToldOnTheScreenOnce) {
  const std::string map = mvtest::ReadWholeFile(fs::path(mvtest::MventoraPath()).parent_path() / "data" / "sample" / "Sample.vtm");
  ASSERT_GT(map.size(), 20000u);
  std::string scrambled = map.substr(0, map.size() * 2 / 3);
  for (size_t i = 0; i < 4096; ++i) scrambled[map.size() / 3 + i] = static_cast<char>(i * 131 + 7);
  const struct {
    const char* what;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"text", "this is no map, only some text\n", "damaged, not a map file"},
      {"cut", map.substr(0, map.size() * 2 / 3), "damaged: cut short or overwritten"},
      {"cut and scrambled", scrambled, "damaged: cut short or overwritten"},
  };
  const std::string sample = mvtest::WriteSteadySamplePart(m_root + "/part.nmea", Seconds("030000"), Seconds("030040"));
  const std::string script = m_root + "/damaged.script";
  std::ofstream(script) << "wait-navbox : OK/\nprint\ncommand 57665\nwait-dialog close\npress Yes\n";
  for (const auto& c : cases) {
    const std::string root = m_root + "/" + c.what;
    const fs::path folder = mvtest::InstallSampleData(root);
    std::ofstream(folder / "Sample.vtm", std::ios::binary) << c.bytes;
    mvtest::CProgramRun run({"--root", root, "--headless", "--sample", sample, "--speed", "4", "--script", script});
    ASSERT_EQ(run.Finish(), 0) << c.what << "\n" << run.Output();
    const std::string output = run.Output();
    EXPECT_FALSE(output.find("script:") != std::string::npos) << c.what << "\n" << output;
    const std::string said = std::string("Map file not loaded: Sample.vtm: ") + c.why;
    EXPECT_NE(output.find("  notice box " + said + "\n"), std::string::npos) << c.what << "\n" << output;
    EXPECT_EQ(mvtest::FindAll(output, "notice: Map file not loaded").size(), 1u) << c.what << "\n" << output;
    EXPECT_NE(output.find("waypoints: 3 from"), std::string::npos) << "the rest loads\n" << output;
  }
}

// Random bytes under the names of the waypoint and airspace text files: each
// is said to be no text of its kind (on the console and the screen), not
// loaded as a file without points.
TEST_F(MventoraMap, RandomBytesUnderATextFilesNameAreToldAsNoText) {
  const std::string root = m_root + "/root";
  const fs::path folder = mvtest::InstallSampleData(root);
  std::mt19937 random(7);
  for (const char* name : {"Sample.cup", "Sample-airspace.txt"}) {
    std::string bytes(200000, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  const std::string sample = mvtest::WriteSteadySamplePart(m_root + "/part.nmea", Seconds("030000"), Seconds("030020"));
  mvtest::CProgramRun run({"--root", root, "--headless", "--sample", sample, "--speed", "4"});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string output = run.Output();
  for (const char* said : {"the waypoint file \\My Documents\\mVentora\\Sample.cup holds binary data, not the text "
                           "file its name says: not loaded",
                           "the airspace file \\My Documents\\mVentora\\Sample-airspace.txt holds binary data, "
                           "not the text file its name says: not loaded",
                           "notice: 2 data files not loaded: Sample.cup: binary data, not the text file its name says; "
                           "Sample-airspace.txt: binary data, not the text file its name says"})
    EXPECT_NE(output.find(said), std::string::npos) << said << "\n" << output;
  EXPECT_NE(output.find("airspaces: "), std::string::npos) << "the other airspace file loads\n" << output;
}

}  // namespace

// The first grid line of the side view, through the aircraft: (186, 47, 57).
bool SideLine(plat::COLORREF c) { return R(c) > 150 && G(c) < 90 && B(c) < 100; }

// "Side view" in the display options shows the band across the top of the
// map: a third of a landscape screen's height, a quarter of a portrait one,
// with its first grid line through the aircraft at x 25.
TEST_F(MventoraMap, TheDisplayOptionsShowTheSideViewAcrossTheTop) {
  // Long enough for a slow machine: the picture is taken two minutes after the
  // script has chosen the side view, whenever that is; it ends before the
  // restricted area, whose notices would cover the band.
  const int from = Seconds("024000"), to = Seconds("031800");
  const std::string sample = mvtest::WriteSteadySamplePart(m_root + "/side.nmea", from, to);
  const std::string script = m_root + "/side.script";
  std::ofstream(script) << "button 2\nwait-dialog menu\nchoose Side view\nsoftkey 1\nprint\n";
  const MventoraMapTestSSize sizes[] = {{240, 320}, {480, 272}, {800, 480}};
  std::vector<std::unique_ptr<mvtest::CProgramRun>> runs;
  for (const MventoraMapTestSSize& size : sizes) {
    runs.push_back(std::make_unique<mvtest::CProgramRun>(std::vector<std::string>{
        "--root", m_root + "/root-" + size.Text(), "--headless", "--screen", size.Text(), "--screenshot-every", "30",
        m_root + "/frames-" + size.Text(), "--sample", sample, "--speed", "40", "--script", script}));
  }
  for (size_t k = 0; k < runs.size(); ++k) {
    const std::string tag = "side view " + sizes[k].Text();
    ASSERT_TRUE(runs[k]->WaitFor("frame page", 300000)) << tag << runs[k]->Output();
    const std::vector<mvtest::Groups> clock = mvtest::FindAll(runs[k]->Output(), R"(\n(\d\d):(\d\d):\d\d UTC)");
    const int chosen = clock.empty() ? from : std::stoi(clock.back()[1]) * 3600 + std::stoi(clock.back()[2]) * 60;
    const int minute = chosen + 180;
    ASSERT_LT(minute, to) << tag << " the script ended late";
    char line[32];
    std::snprintf(line, sizeof line, "\n%02d:%02d:", minute / 3600, minute / 60 % 60);
    EXPECT_TRUE(runs[k]->WaitFor(line, 300000)) << tag;
    runs[k]->Signal(SIGINT);
    runs[k]->Finish();
    const fs::path path = MventoraMapTestNearest(Pictures(m_root + "/frames-" + sizes[k].Text()), minute - 60, 30);
    ASSERT_FALSE(path.empty()) << tag << runs[k]->Output();
    const auto picture = plat::LoadPng(path.string());
    ASSERT_NE(picture, nullptr);
    const int w = picture->Width(), h = picture->Height();
    const int band = h < w ? h / 3 : h / 4;
    int inBand = 0;
    for (int y = 2; y < band - 2; ++y) inBand += SideLine(picture->GetPixel(25, y)) ? 1 : 0;
    EXPECT_GT(inBand, (band - 4) / 4) << tag << " " << path;
    int below = 0;
    for (int y = band + 4; y < band + 24; ++y) below += SideLine(picture->GetPixel(25, y)) ? 1 : 0;
    EXPECT_LT(below, 10) << tag << " " << path;
  }
}
