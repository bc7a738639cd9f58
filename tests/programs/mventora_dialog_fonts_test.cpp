// The measured dialog and page fonts of the real mventora: on a large screen
// its dialogs and settings pages grow with the screen and show every text
// whole; a profile's own face and size are taken as they are and kept.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/programs/support/program_run.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

constexpr int kAboutVersion = 1196;  // one line of the about box
constexpr int kAboutOk = 1;
constexpr int kSaveProfile = 1071;   // the exit dialog's check boxes
constexpr int kSaveWaypoints = 1072;
constexpr int kExitYes = 6;
constexpr int kShowAirspace = 1075;  // the airspace page's first check box

struct SMeasure {
  int left = 0, top = 0, right = 0, bottom = 0, textWidth = 0, textHeight = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

struct SSize {
  int width, height;
  std::string Text() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// The last "measure" line of each control.
std::map<int, SMeasure> Measures(const std::string& output) {
  std::map<int, SMeasure> out;
  for (size_t at = output.find("measure "); at != std::string::npos; at = output.find("measure ", at + 1)) {
    int id = 0;
    SMeasure m;
    if (std::sscanf(output.c_str() + at, "measure %d: %d %d %d %d %d %d", &id, &m.left, &m.top, &m.right, &m.bottom,
                    &m.textWidth, &m.textHeight) == 7)
      out[id] = m;
  }
  return out;
}

class MventoraDialogFonts : public ::testing::Test {
 protected:
  void SetUp() override { m_root = mvtest::MakeTempDir("mventora-fonts"); }
  void TearDown() override { fs::remove_all(m_root); }

  fs::path ProfileFile(const std::string& root) const { return fs::path(root) / "My Documents" / "mVentora" / "Default.xml"; }

  // The about box, the exit dialog and the airspace page measured; the exit saves the profile.
  std::string Run(const std::string& root, const SSize& size, int& status) {
    const std::string script = root + "-script.txt";
    std::ofstream(script) << "button 5\nwait-dialog menu\nchoose About\nwait-dialog about\nmeasure 1196\nmeasure 1\npress OK\n"
                             "button 5\nwait-dialog menu\nchoose Settings\nwait-dialog menu\nchoose Airspace\n"
                             "wait-dialog settings\nmeasure 1075\nsoftkey 2\n"
                             "command 57665\nwait-dialog close\nmeasure 1071\nmeasure 1072\nmeasure 6\npress Yes\n";
    mvtest::CProgramRun run({"--root", root, "--headless", "--screen", size.Text(), "--script", script});
    status = run.Finish();
    return run.Output();
  }

  std::string m_root;
};

// Each control on the screen, its text one line that fits (a check box's
// text beside its box, as wide as the box is high).
void ExpectWhole(const std::map<int, SMeasure>& measures, const SSize& size, const std::string& output) {
  for (const auto& [id, m] : measures) {
    SCOPED_TRACE(size.Text() + " control " + std::to_string(id));
    EXPECT_GE(m.left, 0) << output;
    EXPECT_GE(m.top, 0) << output;
    EXPECT_LE(m.right, size.width) << output;
    EXPECT_LE(m.bottom, size.height) << output;
    const bool checkBox = id == kSaveProfile || id == kSaveWaypoints || id == kShowAirspace;
    EXPECT_LE(m.textWidth + (checkBox ? m.Height() : 0), m.Width()) << output;
    EXPECT_LE(m.textHeight, m.Height()) << output;
  }
}

// The fitted fonts make the controls of a large screen taller than those of
// the small screen of the same layout (portrait or landscape), and nothing
// is cut; the fitted sizes never go into the profile.
TEST_F(MventoraDialogFonts, OnALargeScreenDialogsAndPagesGrowAndShowEveryTextWhole) {
  const SSize sizes[] = {{240, 320}, {480, 800}, {480, 272}, {800, 480}};
  std::map<std::string, std::map<int, SMeasure>> measured;
  for (const SSize& size : sizes) {
    SCOPED_TRACE(size.Text());
    const std::string root = m_root + "/root-" + size.Text();
    int status = -1;
    const std::string output = Run(root, size, status);
    ASSERT_EQ(status, 0) << output;
    measured[size.Text()] = Measures(output);
    for (int id : {kAboutVersion, kAboutOk, kSaveProfile, kSaveWaypoints, kExitYes, kShowAirspace})
      ASSERT_EQ(measured[size.Text()].count(id), 1u) << id << "\n" << output;
    ExpectWhole(measured[size.Text()], size, output);
    const std::string profile = mvtest::ReadWholeFile(ProfileFile(root).string());
    ASSERT_TRUE(mvtest::Holds(profile, "<SYSTEM>")) << profile;
    EXPECT_FALSE(mvtest::Holds(profile, "DLGFONT")) << profile;
    EXPECT_FALSE(mvtest::Holds(profile, "PAGEFONT")) << profile;
  }
  const struct {
    const char* small;
    const char* large;
    double least;
  } pairs[] = {{"240x320", "480x800", 1.5}, {"480x272", "800x480", 1.3}};
  for (const auto& p : pairs) {
    for (int id : {kAboutVersion, kAboutOk, kSaveProfile, kExitYes, kShowAirspace}) {
      const double ratio = double(measured[p.large][id].Height()) / measured[p.small][id].Height();
      EXPECT_GE(ratio, p.least) << p.large << " against " << p.small << ", control " << id;
    }
  }
}

// "DlgFont"/"DlgFontSize" and "PageFont"/"PageFontSize" of the profile are the
// fonts, whatever the screen, and stay in the profile.
TEST_F(MventoraDialogFonts, TheProfilesFontsAreTakenAsTheyAreAndKept) {
  const SSize size{480, 800};
  int status = -1;
  const std::string own = m_root + "/own";
  std::string output = Run(own, {240, 320}, status);
  ASSERT_EQ(status, 0) << output;
  const std::map<int, SMeasure> small = Measures(output);

  const std::string root = m_root + "/set";
  fs::create_directories(ProfileFile(root).parent_path());
  std::ofstream(ProfileFile(root)) << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<CONFIG>"
                                      "<VERSION><VERSION>9.45.001</VERSION></VERSION><SYSTEM><DLGFONT>Tahoma</DLGFONT>"
                                      "<DLGFONTSIZE>12</DLGFONTSIZE><PAGEFONT>Tahoma</PAGEFONT>"
                                      "<PAGEFONTSIZE>10</PAGEFONTSIZE></SYSTEM></CONFIG>\n";
  output = Run(root, size, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(mvtest::Holds(output, "dialog font: Tahoma 12 pt (profile)")) << output;
  EXPECT_TRUE(mvtest::Holds(output, "page font: Tahoma 10 pt (profile)")) << output;
  const std::map<int, SMeasure> set = Measures(output);
  ExpectWhole(set, size, output);
  for (int id : {kAboutVersion, kAboutOk, kExitYes}) {
    ASSERT_TRUE(small.count(id) && set.count(id)) << id << "\n" << output;
    const double ratio = double(set.at(id).Height()) / small.at(id).Height();
    EXPECT_GE(ratio, 1.3) << id;  // 12 points against the templates' 8
    EXPECT_LE(ratio, 1.7) << id;
  }
  const double pageRatio = double(set.at(kShowAirspace).Height()) / small.at(kShowAirspace).Height();
  EXPECT_GE(pageRatio, 1.1);  // 10 points against 8
  EXPECT_LE(pageRatio, 1.4);
  const std::string profile = mvtest::ReadWholeFile(ProfileFile(root).string());
  for (const char* key : {"<DLGFONT>Tahoma</DLGFONT>", "<DLGFONTSIZE>12</DLGFONTSIZE>", "<PAGEFONT>Tahoma</PAGEFONT>",
                          "<PAGEFONTSIZE>10</PAGEFONTSIZE>"})
    EXPECT_TRUE(mvtest::Holds(profile, key)) << key << "\n" << profile;
}


// The point edit's fonts, made from its code field's: the large steps the
// largest, the small steps, "Del" and every field one font between (on a
// landscape screen the dialog's own), each text whole in its control.
TEST_F(MventoraDialogFonts, ThePointEditsStepsAndFieldsTakeTheirOwnFonts) {
  constexpr int kNameLabel = 1232, kName = 1023, kCode = 1072, kElevation = 1073, kDel = 1148;
  constexpr int kLargeUp = 1146, kSmallUp = 1147, kSmallDown = 1149, kLargeDown = 1150;
  const struct {
    SSize size;
    bool fieldsLarger;  // than the dialog's own font
  } cases[] = {{{240, 320}, true}, {{480, 800}, true}, {{480, 272}, false}, {{800, 480}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size.Text());
    const std::string root = m_root + "/wpedit-" + c.size.Text();
    const std::string script = root + "-script.txt";
    std::ofstream(script) << "command 30130\nwait-dialog wpedit\nset 1072 CODE\nset 1073 250\n";
    for (int id : {kNameLabel, kName, kCode, kElevation, kDel, kLargeUp, kSmallUp, kSmallDown, kLargeDown})
      std::ofstream(script, std::ios::app) << "measure " << id << "\n";
    std::ofstream(script, std::ios::app) << "softkey 2\n" << mvtest::kSaveAndExit;
    mvtest::CProgramRun run({"--root", root, "--headless", "--screen", c.size.Text(), "--script", script});
    ASSERT_EQ(run.Finish(), 0) << run.Output();
    std::map<int, SMeasure> m = Measures(run.Output());
    ASSERT_EQ(m.size(), 9u) << run.Output();
    const int field = m[kCode].textHeight;
    for (int id : {kName, kElevation, kDel, kSmallUp, kSmallDown}) EXPECT_EQ(m[id].textHeight, field) << id;
    if (c.fieldsLarger) EXPECT_GT(field, m[kNameLabel].textHeight) << run.Output();
    else EXPECT_EQ(field, m[kNameLabel].textHeight) << run.Output();
    EXPECT_EQ(m[kLargeDown].textHeight, m[kLargeUp].textHeight);
    EXPECT_GT(m[kLargeUp].textHeight, field * 5 / 4) << run.Output();
    for (const auto& [id, measure] : m) EXPECT_LE(measure.textHeight, measure.Height()) << id << "\n" << run.Output();
  }
}

}  // namespace
