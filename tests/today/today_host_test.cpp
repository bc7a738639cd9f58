// The Today screen host with both item libraries: the pictures at the
// handheld's two screen sizes, a tap starting the item's program, the options
// dialog, and what the libraries take from the host.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/os/fs/device_root.h"
#include "platform/os/registry/registry.h"
#include "platform/ui/gfx/png_file.h"
#include "platform/ui/gfx/surface.h"
#include "tests/programs/support/program_run.h"
#include "tests/support/test_paths.h"
#include "app/ui/shell/TodayItem.h"
#include "tools/today-host/TodayScreen.h"

namespace fs = std::filesystem;

namespace {

std::string HostProgram() { return mvtest::BinaryDir() + "/tools/today-host/today-host"; }
std::string ItemLibrary(const std::string& name) { return mvtest::BinaryDir() + "/programs/today/lib" + name + ".so"; }

struct SInk {
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;  // right, bottom exclusive
  bool Empty() const { return right < 0; }
  void Add(int x, int y) {
    left = std::min(left, x), top = std::min(top, y);
    right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
  }
};

// The box of the area's pixels for which the test holds.
template <typename Test>
SInk InkIn(const plat::CSurface& s, int left, int top, int right, int bottom, Test test) {
  SInk ink;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (test(s.GetPixel(x, y))) ink.Add(x, y);
  return ink;
}

std::string Text(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class TodayHost : public ::testing::Test {
 protected:
  void SetUp() override { m_root = fs::canonical(mvtest::MakeTempDir("today")).string(); }
  void TearDown() override { fs::remove_all(m_root); }

  // Runs the host on the root with both items registered; its exit status.
  int Run(std::vector<std::string> arguments, std::string* output = nullptr) {
    std::vector<std::string> all{"--root", m_root, "--register", ItemLibrary("FetchwingToday"), "--register",
                                 ItemLibrary("VentoraToday")};
    all.insert(all.end(), arguments.begin(), arguments.end());
    mvtest::CProgramRun run(all, HostProgram());
    const int status = run.Finish();
    if (output) *output = run.Output();
    EXPECT_EQ(status, 0) << run.Output();
    return status;
  }

  std::string WriteScript(const std::string& text) {
    const std::string path = m_root + "/../" + fs::path(m_root).filename().string() + ".script";
    std::ofstream(path) << text;
    m_files.push_back(path);
    return path;
  }

  void InstallStandIn(const std::string& relative) {
    fs::create_directories(fs::path(m_root + "/" + relative).parent_path());
    fs::copy_file(mvtest::BinaryDir() + "/tests/libs/today_stand_in", m_root + "/" + relative);
  }

  // Waits (generously: the machine may be loaded) for the stand-in's note.
  std::string WaitForRun() {
    const std::string note = m_root + "/ran.txt";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(note) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return Text(note);
  }

  ~TodayHost() override {
    for (const std::string& f : m_files) fs::remove(f);
  }

  std::string m_root;
  std::vector<std::string> m_files;
};

// Figures worked out by hand: ScaleX(n) = n x (shorter side / 240) rounded; the
// item is ScaleX(20) high, its icon ScaleX(16) square at x ScaleX(2), centred
// in the item; the caption starts at ScaleX(28) over the screen's background,
// at ScaleX(30) when the screen draws none.
struct SScreenCase {
  const char* size;
  int width, height;
  int itemHeight, iconLeft, iconSize, captionLeft, plainCaptionLeft;
};
constexpr SScreenCase kScreens[] = {{"240x320", 240, 320, 20, 2, 16, 28, 30},
                                    {"480x640", 480, 640, 40, 4, 32, 56, 60}};

TEST_F(TodayHost, ItemsSitWhereTheScaleOfTheScreenPutsThem) {
  const plat::COLORREF navy = 0x800000;  // the icon's frame
  int captionHeight[2] = {};
  for (const SScreenCase& c : kScreens) {
    SCOPED_TRACE(c.size);
    const std::string shot = m_root + "/../today-" + c.size + ".png";
    m_files.push_back(shot);
    std::string output;
    Run({"--screen", c.size, "--shot", shot}, &output);
    EXPECT_NE(output.find("2 items"), std::string::npos) << output;
    auto picture = plat::LoadPng(shot);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width(), c.width);
    for (int item = 0; item < 2; ++item) {
      SCOPED_TRACE(item);
      const int top = item * c.itemHeight, bottom = top + c.itemHeight;
      const int iconTop = top + (c.itemHeight - c.iconSize) / 2;
      // Everything in the icon's column that is not the screen's background is the icon.
      const SInk icon = InkIn(*picture, 0, top, c.captionLeft, bottom, [](plat::COLORREF p) { return p != kTodayBackground; });
      EXPECT_EQ(icon.left, c.iconLeft);
      EXPECT_EQ(icon.top, iconTop);
      EXPECT_EQ(icon.right, c.iconLeft + c.iconSize);
      EXPECT_EQ(icon.bottom, iconTop + c.iconSize);
      EXPECT_EQ(picture->GetPixel(c.iconLeft, iconTop), navy);
      // The group's own image of that size: a frame of one pixel, not a 16-pixel one doubled.
      EXPECT_NE(picture->GetPixel(c.iconLeft + 1, iconTop + 1), navy);
      // The caption, in the screen's text colour, from its left edge, centred in the item.
      const SInk caption = InkIn(*picture, c.iconLeft + c.iconSize, top, c.width, bottom,
                                 [](plat::COLORREF p) { return p == kTodayText; });
      ASSERT_FALSE(caption.Empty());
      EXPECT_GE(caption.left, c.captionLeft);
      EXPECT_LE(caption.left, c.captionLeft + 2);
      EXPECT_NEAR((caption.top + caption.bottom) / 2.0, (top + bottom) / 2.0, c.itemHeight / 5.0);
      EXPECT_EQ(InkIn(*picture, c.captionLeft + 1, top, c.width, bottom, [](plat::COLORREF p) {
                  return p != kTodayText && p != kTodayBackground;
                }).Empty(), true) << "only caption and background right of the icon";
      if (item == 0) captionHeight[&c - kScreens] = caption.bottom - caption.top;
    }
    // Below the items: the screen itself.
    EXPECT_EQ(picture->GetPixel(c.width / 2, 2 * c.itemHeight + 2), kTodayBackground);
  }
  // The caption font is sized by the pixels per inch: twice as tall on the larger screen.
  EXPECT_NEAR(captionHeight[1], 2.0 * captionHeight[0], 0.25 * captionHeight[1]);
}

TEST_F(TodayHost, WithoutTheScreensBackgroundTheCaptionMovesRight) {
  for (const SScreenCase& c : kScreens) {
    SCOPED_TRACE(c.size);
    const std::string shot = m_root + "/../plain-" + c.size + ".png";
    m_files.push_back(shot);
    Run({"--screen", c.size, "--plain", "--shot", shot});
    auto picture = plat::LoadPng(shot);
    ASSERT_TRUE(picture);
    const plat::COLORREF itemBackground = picture->GetPixel(c.width - 1, c.itemHeight / 2);
    EXPECT_NE(itemBackground, kTodayBackground);
    const SInk caption = InkIn(*picture, c.iconLeft + c.iconSize, 0, c.width, c.itemHeight,
                               [](plat::COLORREF p) { return p == kTodayText; });
    ASSERT_FALSE(caption.Empty());
    EXPECT_GE(caption.left, c.plainCaptionLeft);
    EXPECT_LE(caption.left, c.plainCaptionLeft + 2);
  }
}

TEST_F(TodayHost, ATapStartsTheProgramTheItemsKeyNames) {
  struct Case {
    const char* what;
    int tapY;  // the first item (Fetchwing) or the second (mVentora) on 240x320
    const wchar_t* key;
    const wchar_t* folder;  // null: no key written
    const wchar_t* file;
    const char* installed;
  };
  const Case cases[] = {
      {"no key: the default place", 10, L"Fetchwing", nullptr, nullptr, "Program Files/mVentora/Fetchwing.exe"},
      {"the key's folder and file", 10, L"Fetchwing", L"\\Storage Card\\Apps", L"fw", "Storage Card/Apps/fw"},
      {"the second item's program", 30, L"mVentora", L"\\Program Files\\mVentora", L"mventora.exe",
       "Program Files/mVentora/mventora.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(m_root);
    fs::create_directories(m_root);
    InstallStandIn(c.installed);
    if (c.folder) {
      ASSERT_EQ(plat::SetDeviceRoot(m_root), 0);
      plat::RegKey key;
      ASSERT_EQ(key.Create(plat::RegHive::LocalMachine, std::wstring(L"SOFTWARE\\Skarvel\\") + c.key), 0);
      ASSERT_EQ(key.SetString(L"ProgramFolder", c.folder), 0);
      ASSERT_EQ(key.SetString(L"ProgramFile", c.file), 0);
    }
    Run({"--headless", "--script", WriteScript("tap 100 " + std::to_string(c.tapY) + "\n")});
    // Started with its own path alone, on the host's device root.
    EXPECT_EQ(WaitForRun(), "1 " + m_root + "/" + c.installed + "\n");
  }
}

TEST_F(TodayHost, TheOptionsDialogOpensOnlyForAnItemRegisteredWithOptions) {
  std::string output;
  mvtest::CProgramRun refused({"--root", m_root, "--register", ItemLibrary("FetchwingToday"), "--headless", "--script",
                               WriteScript("options FetchwingToday\n")},
                              HostProgram());
  EXPECT_EQ(refused.Finish(), 3) << refused.Output();
  EXPECT_NE(refused.Output().find("no item FetchwingToday with options"), std::string::npos) << refused.Output();

  ASSERT_EQ(plat::SetDeviceRoot(m_root), 0);
  ASSERT_TRUE(RegisterTodayItem(L"FetchwingToday", ItemLibrary("FetchwingToday"), true));
  for (const SScreenCase& c : kScreens) {
    SCOPED_TRACE(c.size);
    const std::string shot = m_root + "/../options-" + c.size + ".png";
    m_files.push_back(shot);
    mvtest::CProgramRun run({"--root", m_root, "--screen", c.size, "--headless", "--script",
                             WriteScript("options FetchwingToday\nwait-dialog Dialog\nshot " + shot +
                                         "\nsoftkey 2\noptions FetchwingToday\nwait-dialog Dialog\nsoftkey 1\n")},
                            HostProgram());
    ASSERT_EQ(run.Finish(), 0) << run.Output();
    const std::string& out = run.Output();
    const size_t cancelled = out.find("options of FetchwingToday ended: 2");
    ASSERT_NE(cancelled, std::string::npos) << out;
    EXPECT_NE(out.find("options of FetchwingToday ended: 1", cancelled), std::string::npos) << out;

    // Full screen, the title in dark blue from ScaleX(8) above a black line at ScaleY(23).
    auto picture = plat::LoadPng(shot);
    ASSERT_TRUE(picture);
    const int titleBar = c.itemHeight * 23 / 20;
    // (its right end lies under the OK button)
    for (int x : {0, c.width / 4, c.width / 2}) EXPECT_EQ(picture->GetPixel(x, titleBar), 0u) << x;
    EXPECT_NE(picture->GetPixel(c.width / 4, titleBar - 1), 0u);
    EXPECT_NE(picture->GetPixel(c.width / 4, titleBar + 1), 0u);
    const SInk title = InkIn(*picture, 0, 0, c.width, titleBar, [](plat::COLORREF p) { return p == 0x9C0000; });
    ASSERT_FALSE(title.Empty());
    EXPECT_GE(title.left, c.iconLeft * 4);
    EXPECT_LE(title.left, c.iconLeft * 4 + 3);
    EXPECT_GT(title.right - title.left, c.width / 3) << "\"Fetchwing Today Options\"";
  }
}

TEST_F(TodayHost, ATapAndHoldOnAnItemOpensItsOptionsInsteadOfItsProgram) {
  // The wizard's item offers options, the flight computer's none.
  const std::string shot = m_root + "/../held-240x320.png";
  m_files.push_back(shot);
  mvtest::CProgramRun run({"--root", m_root, "--register-options", ItemLibrary("FetchwingToday"), "--register",
                           ItemLibrary("VentoraToday"), "--headless", "--script",
                           WriteScript("hold 100 10\nrelease 100 10\nwait-dialog Dialog\nshot " + shot +
                                       "\nsoftkey 1\nhold 100 30\nrelease 100 30\n")},
                          HostProgram());
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string& out = run.Output();
  EXPECT_NE(out.find("options of FetchwingToday ended: 1"), std::string::npos) << out;
  EXPECT_NE(out.find("item VentoraToday offers no options"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(m_root + "/ran.txt"));

  // On the handheld's narrow screen both buttons lie whole inside it, right of the title's start.
  auto picture = plat::LoadPng(shot);
  ASSERT_TRUE(picture);
  // The buttons' black frames, above and below the title bar's line (row 23).
  const auto black = [](plat::COLORREF p) { return p == 0; };
  const SInk above = InkIn(*picture, 120, 0, 240, 23, black), below = InkIn(*picture, 120, 24, 240, 120, black);
  ASSERT_FALSE(above.Empty() || below.Empty());
  EXPECT_LE(std::max(above.right, below.right), 240 - 2) << "a button is cut off at the right edge";
  EXPECT_GE(std::min(above.left, below.left), 120);
}

std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char line[1024];
  while (fgets(line, sizeof line, pipe)) out += line;
  pclose(pipe);
  return out;
}

TEST(TodayLibraries, TakeTheWindowLayerFromTheHostAndExportOnlyTheirTables) {
  for (const char* name : {"FetchwingToday", "VentoraToday"}) {
    SCOPED_TRACE(name);
    const std::string library = ItemLibrary(name);
    const std::string needed = CommandOutput("ldd " + library);
    ASSERT_NE(needed.find("libc.so"), std::string::npos) << needed;
    for (const char* stack : {"libSDL2", "libpng", "libX11", "libfreetype"})
      EXPECT_EQ(needed.find(stack), std::string::npos) << stack;
    // No copy of the layer inside: its functions are all left to the host.
    const std::string defined = CommandOutput("nm -DC --defined-only " + library);
    EXPECT_EQ(defined.find("plat::"), std::string::npos) << defined;
    EXPECT_NE(defined.find("ModuleOrdinalTable"), std::string::npos) << defined;
    EXPECT_NE(defined.find("ModuleDialogTemplate"), std::string::npos) << defined;
    EXPECT_EQ(defined.find("InitializeCustomItem"), std::string::npos) << "exports by ordinal only";
    EXPECT_NE(CommandOutput("nm -DC --undefined-only " + library).find("plat::CreateWindowEx"), std::string::npos);
  }
  // The host lends the layer: it exports what the libraries leave open.
  EXPECT_NE(CommandOutput("nm -DC --defined-only " + HostProgram()).find("plat::CreateWindowEx"), std::string::npos);
}

}  // namespace
