// The real mventora with its main frame on the in-memory screen: the map
// view's frame on request, the frame's timer in place of the old one (notices come
// and go), and the launcher item in the user's data folder.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ui/gfx/png_file.h"
#include "platform/ui/gfx/surface.h"
#include "tests/programs/support/program_run.h"
#include "tests/support/test_paths.h"

using mvtest::Holds;
using mvtest::ReadWholeFile;

namespace {

namespace fs = std::filesystem;

bool IsWhite(plat::COLORREF c) { return c == plat::RGB(255, 255, 255); }
// The map before its first background (white), or the sample's plain in the
// sample profile's green terrain colours.
bool IsGreen(plat::COLORREF c) {
  const int r = plat::GetRValue(c), g = plat::GetGValue(c), b = plat::GetBValue(c);
  return g > r + 8 && g > b + 15;
}

bool IsMap(plat::COLORREF c) {
  const int r = plat::GetRValue(c), g = plat::GetGValue(c), b = plat::GetBValue(c);
  return (r > 240 && g > 240 && b > 240) || IsGreen(c);
}

class MventoraFrame : public ::testing::Test {
 protected:
  void SetUp() override { m_root = mvtest::MakeTempDir("mventora-frame"); }
  void TearDown() override { fs::remove_all(m_root); }
  std::string m_root;
};

TEST_F(MventoraFrame, TheFrameRunsHeadlessAndWritesItsPictureOnRequestAndAtTheEnd) {
  const std::string shot = m_root + "/frame.png";
  // Ten minutes of the real flight at a hundred times its pace.
  const std::string sample = m_root + "/ten-minutes.nmea";
  {
    std::ifstream in(mvtest::ProgramDataDir() + "/nmea/flight-0asljd01.nmea");
    std::ofstream out(sample);
    std::string line;
    for (int i = 0; i < 1800 && std::getline(in, line); ++i) out << line << '\n';
  }
  mvtest::CProgramRun run({"--root", m_root, "--headless", "--shot", shot, "--sample", sample, "--speed", "100"});
  ASSERT_TRUE(run.WaitFor("main frame on the in-memory screen", 60000)) << run.Output();
  ASSERT_TRUE(run.WaitFor(" UTC ", 60000)) << run.Output();  // a flight line: the receiver runs
  run.Signal(SIGUSR1);
  ASSERT_TRUE(run.WaitFor("frame written to " + shot, 20000)) << run.Output();
  EXPECT_EQ(run.Finish(), 0) << run.Output();
  const std::string output = run.Output();
  // Written again as the frame closes.
  size_t writes = 0;
  for (size_t at = output.find("frame written to"); at != std::string::npos; at = output.find("frame written to", at + 1))
    ++writes;
  EXPECT_EQ(writes, 2u) << output;

  auto picture = plat::LoadPng(shot);
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->Width(), 240);
  ASSERT_EQ(picture->Height(), 320);
  // The command bar's buttons along the bottom, the map view above them: the
  // sample's plain is white or green and the first page's number stands at its top left.
  int bar = 0;
  int pane = 0;
  for (int x = 0; x < 240; ++x) {
    bar += IsWhite(picture->GetPixel(x, 310)) ? 0 : 1;
    pane += IsMap(picture->GetPixel(x, 150)) ? 1 : 0;
  }
  EXPECT_GT(bar, 200) << "the command bar";
  EXPECT_GT(pane, 150) << "the map view's place";
  // A picture asked for has the map's terrain under the view, even with no window.
  int terrain = 0;
  for (int y = 60; y < 280; y += 20)
    for (int x = 0; x < 240; ++x) terrain += IsGreen(picture->GetPixel(x, y)) ? 1 : 0;
  EXPECT_GT(terrain, 500) << "the map's terrain";
  int ink = 0;
  for (int y = 2; y < 20; ++y)
    for (int x = 2; x < 14; ++x) ink += picture->GetPixel(x, y) == plat::RGB(0, 0, 0) ? 1 : 0;
  EXPECT_GT(ink, 5) << "the page number";
}

// The pilot's desktop entry: the build tree's program and any run on another
// device root leave it alone; an installed program on its own root writes it.
TEST_F(MventoraFrame, OnlyAnInstalledProgramOnItsOwnRootWritesTheLauncherItem) {
  const auto entryOf = [](const mvtest::CProgramRun& run) {
    return ReadWholeFile(fs::path(run.DataHome()) / "applications" / "mventora.desktop");
  };
  // The entry is written at the start: each run exits as soon as it is up.
  const std::string exit = m_root + "/exit.txt";
  std::ofstream(exit) << mvtest::kSaveAndExit;
  {
    mvtest::CProgramRun run({"--root", m_root, "--headless", "--play-sample", "--script", exit});
    EXPECT_EQ(run.Finish(), 0) << run.Output();
    EXPECT_EQ(entryOf(run), "") << run.Output();
  }
  const fs::path prefix = fs::path(m_root) / "host" / "prefix";
  fs::create_directories(prefix / "bin");
  fs::copy_file(mvtest::MventoraPath(), prefix / "bin" / "mventora");
  fs::create_directories(prefix / "share");
  fs::copy(fs::path(mvtest::MventoraPath()).parent_path() / "data", prefix / "share" / "mventora",
           fs::copy_options::recursive);
  const std::string installed = (prefix / "bin" / "mventora").string();
  {
    mvtest::CProgramRun run({"--root", m_root, "--headless", "--play-sample", "--script", exit}, installed);
    EXPECT_EQ(run.Finish(), 0) << run.Output();
    EXPECT_EQ(entryOf(run), "") << run.Output();
  }
  // Its own root: the default one in the user's data folder.
  mvtest::CProgramRun run({"--headless", "--play-sample", "--script", exit}, installed);
  EXPECT_EQ(run.Finish(), 0) << run.Output();
  const std::string entry = entryOf(run);
  EXPECT_TRUE(Holds(entry, "[Desktop Entry]")) << entry << run.Output();
  EXPECT_TRUE(Holds(entry, "Exec=\"" + fs::canonical(installed).string() + "\"")) << entry;
}

// "Bluetooth" in the menu starts the desktop's Bluetooth manager that the
// start found on PATH (here a stand-in that leaves a mark on the device root), without arguments.
TEST_F(MventoraFrame, TheMenusBluetoothItemStartsTheDesktopsBluetoothManager) {
  const std::string bin = m_root + "/bin", marker = m_root + "/started";
  fs::create_directories(bin);
  // Written whole, then named: the script's wait sees the finished mark.
  std::ofstream(bin + "/blueman-manager") << "#!/bin/sh\necho \"started $*\" > '" << marker << ".part' && mv '"
                                          << marker << ".part' '" << marker << "'\n";
  fs::permissions(bin + "/blueman-manager", fs::perms::owner_all);
  const std::string script = m_root + "/bluetooth.txt";
  std::ofstream(script) << "wait-navbox : OK/\nbutton 5\nwait-dialog menu\nchoose Bluetooth\nwait-file \\started\n"
                           "command 57665\nwait-dialog close\npress Yes\n";
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  setenv("PATH", (bin + ":" + path).c_str(), 1);
  mvtest::CProgramRun run({"--root", m_root, "--headless", "--play-sample", "--speed", "100", "--script", script});
  setenv("PATH", path.c_str(), 1);
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  EXPECT_FALSE(Holds(run.Output(), "script:")) << run.Output();
  EXPECT_TRUE(Holds(run.Output(), "bluetooth manager program: " + bin + "/blueman-manager\n")) << run.Output();
  EXPECT_EQ(ReadWholeFile(marker), "started \n") << run.Output();
}

}  // namespace
