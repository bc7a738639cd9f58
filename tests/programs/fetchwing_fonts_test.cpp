// The wizard's dialog and page fonts: the sizes the settings file names, or,
// without them, the sizes that fit the pages to the screen; the real program
// measured through its script.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>

#include "tests/programs/support/wizard_run.h"
#include "wizard/settings/WizardSettings.h"

namespace mvtest {
namespace {

constexpr int kVarioBox = 1012;     // the connection page's check box (10 dialog units high)
constexpr int kSerialLine = 1007;   // the connection page's lowest line
constexpr int kSheetCursors = 1231; // the UI option page's check box
constexpr int kRegional = 1036;     // the UI option page's lowest field

struct SRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// The rectangles the "measure" steps printed, by control id (the last one of each).
std::map<int, SRect> Measured(const std::string& output) {
  std::map<int, SRect> out;
  for (size_t at = output.find("measure "); at != std::string::npos; at = output.find("measure ", at + 1)) {
    int id = 0;
    SRect r;
    if (std::sscanf(output.c_str() + at, "measure %d: %d %d %d %d", &id, &r.left, &r.top, &r.right, &r.bottom) == 5)
      out[id] = r;
  }
  return out;
}

const std::vector<std::string> kMeasureSteps = {
    "measure 1012", "measure 1007",   "tap-key options", "wait-dialog settings", "sheet-page 3", "measure 1231",
    "measure 1036", "softkey 2",      "wait-page Establishingconnection",      "tap-key exit"};

class FetchwingFonts : public WizardRun {};

// A dialog font of 12 points makes the pages' controls half as large again as
// the 8 points of their templates; a page font of 6 points makes the option
// pages' a quarter smaller. The settings file keeps what it named, and a
// fitted size is never written into it.
TEST_F(FetchwingFonts, TheSettingsFontsSizeThePagesAndStayInTheFile) {
  ASSERT_EQ(Run(kMeasureSteps), 0) << m_output;
  std::map<int, SRect> own = Measured(m_output);
  std::string file = ReadHostFile("Program Files/mVentora/FWCGLOB.XML");
  EXPECT_EQ(file.find("DLGFONT"), std::string::npos) << file;
  EXPECT_EQ(file.find("PAGEFONT"), std::string::npos) << file;

  PresetSettings([](CWizardSettings& s) {
    s.dlgFont = L"Tahoma";
    s.dlgFontSize = 12;
    s.pageFont = L"Tahoma";
    s.pageFontSize = 6;
  });
  ASSERT_EQ(Run(kMeasureSteps), 0) << m_output;
  std::map<int, SRect> set = Measured(m_output);
  for (int id : {kVarioBox, kSheetCursors}) {
    ASSERT_TRUE(own.count(id) && set.count(id)) << id << "\n" << m_output;
    ASSERT_GT(own[id].Height(), 0) << id;
  }
  const double pageRatio = double(set[kVarioBox].Height()) / own[kVarioBox].Height();
  EXPECT_GE(pageRatio, 1.3) << m_output;
  EXPECT_LE(pageRatio, 1.7) << m_output;
  EXPECT_GE(set[kVarioBox].Width(), own[kVarioBox].Width()) << m_output;
  const double optionRatio = double(set[kSheetCursors].Height()) / own[kSheetCursors].Height();
  EXPECT_GE(optionRatio, 0.6) << m_output;
  EXPECT_LE(optionRatio, 0.9) << m_output;

  file = ReadHostFile("Program Files/mVentora/FWCGLOB.XML");
  for (const char* key : {"<DLGFONT>Tahoma</DLGFONT>", "<DLGFONTSIZE>12</DLGFONTSIZE>", "<PAGEFONT>Tahoma</PAGEFONT>",
                          "<PAGEFONTSIZE>6</PAGEFONTSIZE>"})
    EXPECT_NE(file.find(key), std::string::npos) << key << "\n" << file;
}

// A screen lower than the pages' templates: without fonts in the settings the
// pages get a font that fits them above the soft keys, down to their lowest
// line, and still fill most of the height.
TEST_F(FetchwingFonts, PagesTooTallForTheScreenAreFittedAboveTheSoftKeys) {
  ASSERT_EQ(Run(kMeasureSteps, {"--size", "320x240"}), 0) << m_output;
  std::map<int, SRect> at = Measured(m_output);
  ASSERT_TRUE(at.count(kSerialLine) && at.count(kRegional)) << m_output;
  const int softKeys = 240 - 26;  // the soft keys' bar is 26 pixels high on this screen
  EXPECT_LE(at[kSerialLine].bottom, softKeys) << m_output;
  EXPECT_GE(at[kSerialLine].bottom, 240 * 6 / 10) << m_output;
  EXPECT_LE(at[kRegional].bottom, softKeys) << m_output;
  EXPECT_LE(at[kSerialLine].right, 320) << m_output;
}

}  // namespace
}  // namespace mvtest
