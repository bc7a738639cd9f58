// The real mventora's main menu shows the items' pictures on every screen,
// larger on the larger screen, and none when the global settings file's
// "DisableMenuIcons" says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/commands/MenuPictures.h"
#include "platform/ui/gfx/png_file.h"
#include "platform/ui/gfx/surface.h"
#include "tests/programs/support/program_run.h"
#include "tests/support/test_paths.h"

using mvtest::ReadWholeFile;

namespace {

namespace fs = std::filesystem;

constexpr int32_t kZoomKey = 29023;  // on the default menu's first page
constexpr int32_t kGotoKey = 29026;

bool Near(plat::COLORREF a, plat::COLORREF b) {
  return std::abs(plat::GetRValue(a) - plat::GetRValue(b)) <= 8 && std::abs(plat::GetGValue(a) - plat::GetGValue(b)) <= 8 &&
         std::abs(plat::GetBValue(a) - plat::GetBValue(b)) <= 8;
}

// Whether the screen shows every drawn pixel of the picture somewhere.
bool Shows(const plat::CSurface& screen, const plat::MaskedImage& picture) {
  struct Pixel {
    int x, y;
    plat::COLORREF colour;
  };
  std::vector<Pixel> drawn;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (picture.OpaqueAt(x, y)) drawn.push_back({x, y, picture.At(x, y)});
  if (drawn.empty()) return false;
  for (int top = 0; top + picture.height <= screen.Height(); ++top)
    for (int left = 0; left + picture.width <= screen.Width(); ++left) {
      bool all = true;
      for (const Pixel& p : drawn)
        if (!Near(screen.GetPixel(left + p.x, top + p.y), p.colour)) {
          all = false;
          break;
        }
      if (all) return true;
    }
  return false;
}

// The side (16 .. 64) at which the menu's shot shows the key's picture; 0 when at none.
int ShownSide(const plat::CSurface& screen, int32_t key) {
  for (int side = 16; side <= 64; side += 16)
    if (Shows(screen, DrawMenuPicture(key, side))) return side;
  return 0;
}

class MventoraMenuIcons : public ::testing::Test {
 protected:
  void SetUp() override { m_root = mvtest::MakeTempDir("mventora-menu-icons"); }
  void TearDown() override { fs::remove_all(m_root); }

  // The main menu's picture on a screen of that size, from the device root.
  std::unique_ptr<plat::CSurface> MenuShot(const std::string& root, const std::string& screen) {
    fs::create_directories(root);
    const std::string shot = root + "/menu-" + screen + ".png";
    const std::string script = root + "/menu.txt";
    std::ofstream(script) << "button 5\nwait-dialog menu\nshot " + shot +
                                 "\npress ESC\ncommand 57665\nwait-dialog close\npress Yes\n";
    mvtest::CProgramRun run({"--root", root, "--headless", "--screen", screen, "--script", script});
    EXPECT_EQ(run.Finish(), 0) << run.Output();
    EXPECT_EQ(run.Output().find("script:"), std::string::npos) << run.Output();
    return plat::LoadPng(shot);
  }

  std::string m_root;
};

TEST_F(MventoraMenuIcons, TheMainMenuShowsTheItemsPicturesScaledToTheScreen) {
  std::vector<int> sides;
  for (const char* screen : {"240x320", "480x272", "800x480"}) {
    const std::string root = m_root + "/" + screen;
    const auto shot = MenuShot(root, screen);
    ASSERT_NE(shot, nullptr) << screen;
    const int side = ShownSide(*shot, kZoomKey);
    EXPECT_GT(side, 0) << screen << ": the zoom item's magnifier is not on the menu";
    EXPECT_EQ(ShownSide(*shot, kGotoKey), side) << screen << ": the go-to item's target";
    sides.push_back(side);
  }
  EXPECT_GT(sides.back(), sides.front()) << "the large screen's icons are drawn larger";

  // The shell layer's option in the global settings file takes them away.
  const fs::path global = m_root + "/240x320/Program Files/mVentora/GLOBAL.XML";
  std::string options = ReadWholeFile(global);
  const size_t section = options.find("<CEMFC>");
  ASSERT_NE(section, std::string::npos) << "start-up wrote the options back: " << options;
  options.insert(section + 7, "<DISABLEMENUICONS>1</DISABLEMENUICONS>");
  std::ofstream(global, std::ios::binary | std::ios::trunc) << options;
  const auto plain = MenuShot(m_root + "/240x320", "240x320");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(ShownSide(*plain, kZoomKey), 0) << "icons shown against DisableMenuIcons";
}

}  // namespace
