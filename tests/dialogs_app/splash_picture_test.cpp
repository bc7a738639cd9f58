// The splash window's background picture: a template of a resource package
// names it, the device model picks its variant, it is stretched over the
// window with the texts drawn over it, and the owner is hidden meanwhile.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/ui/dialogs/TemplateAdditions.h"
#include "dialogs/app/FrameDialogs.h"
#include "dialogs/app/splash/SplashPicture.h"
#include "dialogs/app/splash/SplashWindow.h"
#include "platform/os/fs/device_root.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/png_file.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"
#include "tests/app_ui/support/ui_screen.h"
#include "tests/support/test_paths.h"

using namespace plat;

namespace {

namespace fs = std::filesystem;

constexpr COLORREF kRed = RGB(220, 30, 30), kGreen = RGB(30, 200, 60), kBlue = RGB(40, 60, 220),
                   kYellow = RGB(240, 220, 40), kGrey = RGB(128, 128, 128);

bool Near(COLORREF a, COLORREF b) {
  auto close = [](int x, int y) { return x - y < 24 && y - x < 24; };
  return close(GetRValue(a), GetRValue(b)) && close(GetGValue(a), GetGValue(b)) && close(GetBValue(a), GetBValue(b));
}

class SplashPicture : public mvtest::UiScreenTest {
 protected:
  void SetUp() override {
    UiScreenTest::SetUp();
    m_root = fs::canonical(mvtest::MakeTempDir("splash-root")).string();
    ASSERT_EQ(SetDeviceRoot(m_root), 0);
    SetProgramFile(L"\\Program Files\\mVentora\\mventora");
    fs::create_directories(Host("Program Files/mVentora"));
    fs::create_directories(Host("ResidentFlash2/Skarvel"));
    RegisterAppDialogTemplates();
  }
  void TearDown() override {
    RegisterAppDialogTemplates();  // the templates as the program has them
    fs::remove_all(m_root);
    UiScreenTest::TearDown();
  }
  std::string Host(const std::string& relative) const { return m_root + "/" + relative; }
  void Touch(const std::string& relative) const { std::ofstream(Host(relative)) << "x"; }
  // Four quadrants of colour, as a picture file of the program folder.
  void WritePicture(const std::string& name, COLORREF topLeft) const {
    auto surface = CSurface::Create(40, 30);
    surface->Fill(RECT{0, 0, 20, 15}, topLeft);
    surface->Fill(RECT{20, 0, 40, 15}, kGreen);
    surface->Fill(RECT{0, 15, 20, 30}, kBlue);
    surface->Fill(RECT{20, 15, 40, 30}, kYellow);
    ASSERT_EQ(SavePng(*surface, Host("Program Files/mVentora/" + name)), 0);
  }
  std::string m_root;
};

// The device-model suffix goes before the extension; the first marker from
// Trovan5 down decides; without the model's file the plain one is taken, and a
// name that leaves the program folder is not read.
TEST_F(SplashPicture, TheDeviceModelChoosesThePictureFile) {
  const std::wstring folder = L"\\Program Files\\mVentora";
  Touch("Program Files/mVentora/splash.png");
  Touch("Program Files/mVentora/splash_t1.png");
  Touch("Program Files/mVentora/splash_t3.png");
  struct Case {
    const char* marker;  // added to those before
    const wchar_t* suffix;
    const wchar_t* name;
    const wchar_t* path;
  };
  const Case cases[] = {
      {nullptr, L"_t1", L"splash.png", L"\\Program Files\\mVentora\\splash_t1.png"},
      {"Trovan2.txt", L"_t2", L"splash.png", L"\\Program Files\\mVentora\\splash.png"},
      {"Trovan3.txt", L"_t3", L"splash.png", L"\\Program Files\\mVentora\\splash_t3.png"},
      {"Trovan5.txt", L"_t5", L"splash.png", L"\\Program Files\\mVentora\\splash.png"},
      {nullptr, L"_t5", L"other.png", L""},
      {nullptr, L"_t5", L"..\\mVentora\\splash.png", L""},
      {nullptr, L"_t5", L"/etc/passwd", L""},
  };
  for (const Case& c : cases) {
    if (c.marker) Touch(std::string("ResidentFlash2/Skarvel/") + c.marker);
    EXPECT_EQ(DeviceModelSuffix(), c.suffix);
    EXPECT_EQ(SplashPicturePath(folder, c.name), c.path) << c.name;
  }
}

// Lines of a resource package's template file change the registered
// templates; lines it cannot apply change nothing and are counted.
TEST_F(SplashPicture, ATemplatesFileAddsControlsAndSizes) {
  std::ofstream(Host("Program Files/mVentora/t.txt"))
      << "# the splash of a package\n"
         "size 131 160 210\n"
         "control 131 1288 STATIC 0 0 10 10 big picture.png\n"
         "control 131 1288 STATIC 0 0 10 10 picture.png\n"
         "control 4242 1288 STATIC 0 0 10 10 x.png\n"
         "size 131 -5 20\n"
         "control 131 77 STATIC a b c d\n"
         "paint 131\n"
         "\n";
  const STemplateAdditions added = ApplyTemplateAdditions(L"\\Program Files\\mVentora\\t.txt");
  EXPECT_TRUE(added.found);
  EXPECT_EQ(added.applied, 3);
  EXPECT_EQ(added.refused, 4);
  auto splash = FindDialogTemplate(131);
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->cx, 160);
  EXPECT_EQ(splash->cy, 210);
  int named = 0;
  for (const DialogItemTemplate& item : splash->items)
    if (item.id == kSplashPictureId) {
      ++named;
      EXPECT_EQ(item.text, L"picture.png") << "the later line replaces the control";
    }
  EXPECT_EQ(named, 1);
  EXPECT_FALSE(ApplyTemplateAdditions(L"\\Program Files\\mVentora\\none.txt").found);
}

// The picture of the model (not the plain one) fills the window, stretched;
// the status text is painted over it and follows a new status; the owner is
// hidden while the picture shows and comes back after.
TEST_F(SplashPicture, ThePictureFillsTheWindowUnderItsTextsAndHidesTheOwner) {
  WritePicture("splash.png", kGrey);
  WritePicture("splash_t1.png", kRed);
  std::ofstream(Host("Program Files/mVentora/t.txt")) << "control 131 1288 STATIC 0 0 10 10 splash.png\n";
  ASSERT_EQ(ApplyTemplateAdditions(L"\\Program Files\\mVentora\\t.txt").applied, 1);
  HWND owner = CreateWindowEx(0, L"UiTestFrame", L"bar", WS_POPUP | WS_VISIBLE, 0, 290, 240, 30, nullptr, 0);
  {
    CSplashWindow splash(L"Loading settings", m_frame, 0, owner);
    splash.Show(4);
    HWND window = splash.GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(splash.HasPicture());
    EXPECT_FALSE(IsWindowVisible(owner));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, kSplashPictureId)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, CSplashWindow::kStatusId)));
    splash.SetStatusText(L"Loading settings...");
    PaintAllNow();
    CSurface& screen = *GetScreenSurface();
    RECT client;
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const int w = client.Width(), h = client.Height();
    const COLORREF corners[] = {kRed, kGreen, kBlue, kYellow};
    const POINT at[] = {{w / 10, h / 10}, {w - w / 10, h / 10}, {w / 10, h - h / 10}, {w - w / 10, h - h / 10}};
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(Near(screen.GetPixel(origin.x + at[i].x, origin.y + at[i].y), corners[i])) << i;
    // The status line's place: text pixels over the picture.
    RECT status;
    GetWindowRect(GetDlgItem(window, CSplashWindow::kStatusId), &status);
    auto textPixels = [&] {
      int dark = 0;
      for (int y = status.top; y < status.bottom; ++y)
        for (int x = status.left; x < status.right; ++x) {
          const COLORREF c = screen.GetPixel(x, y);
          if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 150) ++dark;
        }
      return dark;
    };
    const int loading = textPixels();
    EXPECT_GT(loading, 20);
    splash.SetStatusText(L"Loading waypoints and airspace...");
    PaintAllNow();
    EXPECT_GT(textPixels(), loading) << "the longer status is painted over the picture";
    splash.Close();
    EXPECT_FALSE(IsWindow(window));
  }
  EXPECT_TRUE(IsWindowVisible(owner));
  DestroyWindow(owner);
}

// Without a picture (none named, or its file missing) the splash is as
// before: its own texts, and the owner stays.
TEST_F(SplashPicture, WithoutItsFileTheSplashKeepsItsOwnTexts) {
  std::ofstream(Host("Program Files/mVentora/t.txt")) << "control 131 1288 STATIC 0 0 10 10 missing.png\n";
  ApplyTemplateAdditions(L"\\Program Files\\mVentora\\t.txt");
  HWND owner = CreateWindowEx(0, L"UiTestFrame", L"bar", WS_POPUP | WS_VISIBLE, 0, 290, 240, 30, nullptr, 0);
  CSplashWindow splash(L"Loading settings", m_frame, 0, owner);
  splash.Show(4);
  EXPECT_FALSE(splash.HasPicture());
  EXPECT_TRUE(IsWindowVisible(owner));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(splash.GetWindow(), CSplashWindow::kStatusId)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(splash.GetWindow(), kSplashPictureId)));
  splash.Close();
  DestroyWindow(owner);
}

}  // namespace
