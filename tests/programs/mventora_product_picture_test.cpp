// The program's own picture in the about box, the profile chooser and the
// start-up splash: a shot of the screen shows its sky and its sun in the
// control that holds it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ui/gfx/png_file.h"
#include "tests/programs/support/program_run.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

constexpr plat::COLORREF kPictureSkyColour = plat::RGB(120, 180, 235), kPictureSunColour = plat::RGB(250, 200, 30);

struct SPictureCase {
  const char* dialog;
  const char* script;  // up to the dialog, then "measure 1230" and the shot
  const char* after;   // from the shot to the exit
};

// Pixels of the colour inside the rectangle of the screen.
int CountColour(const plat::CSurface& shot, const plat::RECT& r, plat::COLORREF colour) {
  int n = 0;
  for (int y = std::max<int>(0, r.top); y < std::min<int>(shot.Height(), r.bottom); ++y)
    for (int x = std::max<int>(0, r.left); x < std::min<int>(shot.Width(), r.right); ++x)
      if (shot.GetPixel(x, y) == colour) ++n;
  return n;
}

class MventoraProductPicture : public ::testing::TestWithParam<SPictureCase> {
 protected:
  void SetUp() override { m_root = mvtest::MakeTempDir("mventora-picture"); }
  void TearDown() override { fs::remove_all(m_root); }
  std::string m_root;
};

TEST_P(MventoraProductPicture, ThePictureShowsInItsControl) {
  const SPictureCase& c = GetParam();
  // The mark of a start that failed: the start asks first, over its splash.
  const fs::path program = fs::path(m_root) / "Program Files" / "mVentora";
  fs::create_directories(program);
  std::ofstream(program / "MQVGLOB.XML")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<GLOBAL><MVENTORA><FLAGS>"
         "<MARKLOADINGPROFILE>\\My Documents\\mVentora\\Default.xml</MARKLOADINGPROFILE></FLAGS></MVENTORA></GLOBAL>\n";
  const std::string shot = m_root + "/shot.png";
  const std::string script = m_root + "/script.txt";
  std::ofstream(script) << c.script << "shot " << shot << "\n" << c.after << mvtest::kSaveAndExit;
  mvtest::CProgramRun run({"--root", m_root, "--headless", "--screen", "240x320", "--script", script});
  const int status = run.Finish();
  const std::string output = run.Output();
  ASSERT_EQ(status, 0) << output;
  auto picture = plat::LoadPng(shot);
  ASSERT_NE(picture, nullptr) << output;
  plat::RECT where{0, 0, picture->Width(), picture->Height()};
  int textWidth = 0, textHeight = 0;
  const size_t at = output.find("measure 1230: ");
  if (at != std::string::npos)
    ASSERT_EQ(std::sscanf(output.c_str() + at, "measure 1230: %d %d %d %d %d %d", &where.left, &where.top, &where.right,
                          &where.bottom, &textWidth, &textHeight),
              6)
        << output;
  EXPECT_GE(where.Height(), 32) << c.dialog << ": a picture one can make out\n" << output;
  EXPECT_GT(CountColour(*picture, where, kPictureSkyColour), 300) << c.dialog << "\n" << output;
  EXPECT_GT(CountColour(*picture, where, kPictureSunColour), 10) << c.dialog << "\n" << output;
}

const SPictureCase kPictureCases[] = {
    {"splash", "wait-box\n", "answer no\n"},
    {"about", "answer no\nbutton 5\nwait-dialog menu\nchoose About\nwait-dialog about\nmeasure 1230\n", "press OK\n"},
    {"selectprofile",
     "answer no\nbutton 5\nwait-dialog menu\nchoose Settings\nwait-dialog menu\nchoose Hardware\nwait-dialog settings\n"
     "key 39\nwait-text Manage profiles...\npress Manage profiles...\nwait-dialog selectprofile\nmeasure 1230\n",
     "softkey 1\nwait-dialog settings\nsoftkey 2\n"},
};

INSTANTIATE_TEST_SUITE_P(Dialogs, MventoraProductPicture, ::testing::ValuesIn(kPictureCases),
                         [](const ::testing::TestParamInfo<SPictureCase>& info) { return std::string(info.param.dialog); });

}  // namespace
