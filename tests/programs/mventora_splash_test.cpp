// The start-up splash of the real mventora over the background picture a
// resource package brings: its template (from the package's templates file)
// names the picture, the device model's variant of it is taken, and the
// picture fills the splash while the start-up asks its first question.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ui/gfx/png_file.h"
#include "tests/programs/support/program_run.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

constexpr plat::COLORREF kRed = plat::RGB(220, 30, 30), kGreen = plat::RGB(30, 200, 60),
                         kBlue = plat::RGB(40, 60, 220), kYellow = plat::RGB(240, 220, 40),
                         kGrey = plat::RGB(128, 128, 128);

bool MventoraSplashTestNear(plat::COLORREF a, plat::COLORREF b) {
  auto close = [](int x, int y) { return x - y < 24 && y - x < 24; };
  return close(plat::GetRValue(a), plat::GetRValue(b)) && close(plat::GetGValue(a), plat::GetGValue(b)) &&
         close(plat::GetBValue(a), plat::GetBValue(b));
}

class MventoraSplash : public ::testing::Test {
 protected:
  void SetUp() override { m_root = mvtest::MakeTempDir("mventora-splash"); }
  void TearDown() override { fs::remove_all(m_root); }

  fs::path ProgramFolder() const { return fs::path(m_root) / "Program Files" / "mVentora"; }

  // Four quadrants of colour; topLeft tells the files apart.
  void WritePicture(const std::string& name, plat::COLORREF topLeft) const {
    auto surface = plat::CSurface::Create(40, 30);
    surface->Fill(plat::RECT{0, 0, 20, 15}, topLeft);
    surface->Fill(plat::RECT{20, 0, 40, 15}, kGreen);
    surface->Fill(plat::RECT{0, 15, 20, 30}, kBlue);
    surface->Fill(plat::RECT{20, 15, 40, 30}, kYellow);
    ASSERT_EQ(plat::SavePng(*surface, (ProgramFolder() / name).string()), 0);
  }

  std::string m_root;
};

// A start that failed last time asks first; meanwhile the splash shows the
// picture of the model ("_t1" without a model marker), stretched over the
// splash, which the package's template makes as large as the screen.
TEST_F(MventoraSplash, ThePackagesPictureFillsTheSplashWhileTheStartAsks) {
  fs::create_directories(ProgramFolder());
  WritePicture("splash.png", kGrey);
  WritePicture("splash_t1.png", kRed);
  std::ofstream(ProgramFolder() / "mVentoraTemplates.txt")
      << "# the splash of the package: the whole screen, with its picture\n"
         "size 131 160 190\n"
         "control 131 1288 STATIC 0 0 0 0 splash.png\n";
  // The mark of a start that ended while loading the profile.
  std::ofstream(ProgramFolder() / "MQVGLOB.XML")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<GLOBAL><MVENTORA><FLAGS>"
         "<MARKLOADINGPROFILE>\\My Documents\\mVentora\\Default.xml</MARKLOADINGPROFILE></FLAGS></MVENTORA></GLOBAL>\n";
  const std::string shot = m_root + "/splash-shot.png";
  const std::string script = m_root + "/script.txt";
  std::ofstream(script) << "wait-box\nshot " << shot << "\nanswer no\ncommand 57665\nwait-dialog close\npress Yes\n";
  mvtest::CProgramRun run({"--root", m_root, "--headless", "--screen", "240x320", "--script", script});
  const int status = run.Finish();
  const std::string output = run.Output();
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(mvtest::Holds(output, "templates: 2 changes from \\Program Files\\mVentora\\mVentoraTemplates.txt")) << output;
  EXPECT_TRUE(mvtest::Holds(output, "splash: over its background picture")) << output;
  EXPECT_TRUE(mvtest::Holds(output, "message: Previous start failed.")) << output;

  auto picture = plat::LoadPng(shot);
  ASSERT_NE(picture, nullptr) << output;
  // Where the picture's colours lie on the screen.
  int left = picture->Width(), top = picture->Height(), right = 0, bottom = 0;
  for (int y = 0; y < picture->Height(); ++y)
    for (int x = 0; x < picture->Width(); ++x) {
      const plat::COLORREF c = picture->GetPixel(x, y);
      if (!MventoraSplashTestNear(c, kRed) && !MventoraSplashTestNear(c, kGreen) && !MventoraSplashTestNear(c, kBlue) && !MventoraSplashTestNear(c, kYellow)) continue;
      left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
    }
  ASSERT_LT(left, right) << "no picture on the screen";
  const int w = right - left, h = bottom - top;
  EXPECT_GE(w, picture->Width() * 8 / 10) << "stretched over a splash as wide as the screen";
  EXPECT_GE(h, picture->Height() * 7 / 10);
  EXPECT_TRUE(MventoraSplashTestNear(picture->GetPixel(left + w / 10, top + h / 10), kRed)) << "the model's picture, not the plain one";
  EXPECT_TRUE(MventoraSplashTestNear(picture->GetPixel(right - w / 10, top + h / 10), kGreen));
  EXPECT_TRUE(MventoraSplashTestNear(picture->GetPixel(left + w / 10, bottom - h / 10), kBlue));
  EXPECT_TRUE(MventoraSplashTestNear(picture->GetPixel(right - w / 10, bottom - h / 10), kYellow));
}

}  // namespace
