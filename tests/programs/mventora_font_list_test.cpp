// The Fonts page offers the families fontconfig knows, and a face made in
// fixed sizes (a bitmap font) only those sizes: the test puts a small bitmap
// family of its own in fontconfig's list and picks it as a pilot would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/programs/support/program_run.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

constexpr char kBitmapFamily[] = "Pebble Fixed";

// A bitmap face of the family at one pixel size: every printable letter a
// box, which is all the page's sample needs.
void WriteBitmapFace(const fs::path& file, int pixels) {
  const int width = pixels / 2 + 1, ascent = pixels - 2;
  std::ofstream out(file);
  out << "STARTFONT 2.1\nFONT -test-" << kBitmapFamily << "-Medium-R-Normal--" << pixels << "-" << pixels * 10
      << "-75-75-C-" << width * 10 << "-ISO10646-1\nSIZE " << pixels << " 75 75\nFONTBOUNDINGBOX " << width << " "
      << pixels << " 0 -2\nSTARTPROPERTIES 9\nFAMILY_NAME \"" << kBitmapFamily << "\"\nWEIGHT_NAME \"Medium\"\n"
      << "SLANT \"R\"\nSPACING \"C\"\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nPIXEL_SIZE " << pixels << "\nFONT_ASCENT " << ascent << "\nFONT_DESCENT 2\nENDPROPERTIES\n"
      << "CHARS 95\n";
  for (int code = 32; code < 127; ++code) {
    out << "STARTCHAR c" << code << "\nENCODING " << code << "\nSWIDTH 500 0\nDWIDTH " << width << " 0\nBBX " << width
        << " " << pixels << " 0 -2\nBITMAP\n";
    for (int row = 0; row < pixels; ++row) out << (code == 32 ? "00" : "F0") << "\n";
    out << "ENDCHAR\n";
  }
  out << "ENDFONT\n";
}

class MventoraFontList : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = mvtest::MakeTempDir("mventora-font-list");
    const fs::path fonts = fs::path(m_root) / "fonts";
    fs::create_directories(fonts);
    WriteBitmapFace(fonts / "pebble10.bdf", 10);
    WriteBitmapFace(fonts / "pebble16.bdf", 16);
    // The system's own fonts and the test's: bitmap faces are not refused here.
    const std::string config = m_root + "/fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                             "  <dir>/usr/share/fonts</dir>\n  <dir>" << fonts.string() << "</dir>\n"
                             "  <cachedir>" << m_root << "/font-cache</cachedir>\n</fontconfig>\n";
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("FONTCONFIG_FILE");
    fs::remove_all(m_root);
  }

  std::string Run(const std::string& script, int& status) {
    const std::string path = m_root + "/script.txt";
    std::ofstream(path) << script;
    mvtest::CProgramRun run({"--root", m_root + "/device", "--headless", "--script", path});
    status = run.Finish();
    return run.Output();
  }

  std::string m_root;
};

std::vector<std::string> Rows(const std::string& output, int id) {
  return mvtest::LinesAfter(output, "rows " + std::to_string(id) + ": ");
}

// The face list is fontconfig's: the bitmap family is there beside the
// system's; chosen, it offers its two sizes (10 and 16 pixels at the
// screen's 96 dots per inch), and the size picked goes into the profile.
TEST_F(MventoraFontList, TheFaceListIsTheInstalledFamiliesAndABitmapFaceOffersOnlyItsSizes) {
  int status = -1;
  const std::string output =
      Run(std::string("button 5\nwait-dialog menu\nchoose Settings\nwait-dialog menu\nchoose Fonts\nwait-dialog settings\n"
                      "rows 1055\nselect 1055 ") +
              kBitmapFamily + "\nrows 1056\nselect 1056 12\nsoftkey 1\nwait-page 0\n" + mvtest::kSaveAndExit,
          status);
  ASSERT_EQ(status, 0) << output;
  const std::vector<std::string> faces = Rows(output, 1055);
  EXPECT_NE(std::find(faces.begin(), faces.end(), kBitmapFamily), faces.end()) << output;
  EXPECT_NE(std::find(faces.begin(), faces.end(), "DejaVu Sans"), faces.end()) << output;
  EXPECT_EQ(Rows(output, 1056), (std::vector<std::string>{"8", "12"})) << output;
  const std::string profile =
      mvtest::ReadWholeFile((fs::path(m_root) / "device" / "My Documents" / "mVentora" / "Default.xml").string());
  EXPECT_NE(profile.find("hgt=\"-16\""), std::string::npos) << profile;
  EXPECT_NE(profile.find(kBitmapFamily), std::string::npos) << profile;
}

}  // namespace
