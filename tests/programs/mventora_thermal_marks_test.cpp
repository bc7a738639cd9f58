// The thermals the glider circled in, marked on the map where they lie, as
// the pilot sees them in a picture of the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ui/gfx/png_file.h"
#include "tests/programs/support/program_run.h"
#include "tests/programs/support/sample_flight.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_pattern.h"

namespace {

namespace fs = std::filesystem;

struct SThermalMark {
  int x, y;
  plat::COLORREF colour;
};

std::vector<SThermalMark> PrintedThermals(const std::string& output) {
  std::vector<SThermalMark> marks;
  for (const mvtest::Groups& g : mvtest::FindAll(output, R"(\n  thermal \S+ \S+ (-?\d+) (-?\d+) 0x([0-9A-F]+))"))
    marks.push_back({std::stoi(g[1]), std::stoi(g[2]), static_cast<plat::COLORREF>(std::stoul(g[3], nullptr, 16))});
  return marks;
}

// Most pixels of a small square around the place are of the climb's colour
// (the target's line, drawn later, may cross a mark).
bool MarkedAt(const plat::CSurface& picture, const SThermalMark& mark) {
  int coloured = 0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) coloured += picture.GetPixel(mark.x + dx, mark.y + dy) == mark.colour;
  return coloured > 25 / 2;
}

class MventoraThermalMarks : public ::testing::Test {
 protected:
  void SetUp() override { m_root = mvtest::MakeTempDir("mventora-thermal-marks"); }
  void TearDown() override { fs::remove_all(m_root); }
  std::string m_root;
};

// The sample flown past its first thermals, then no more data: each thermal
// the map shows has a disc of its climb's colour where it lies.
TEST_F(MventoraThermalMarks, EachThermalIsADiscOfItsClimbColourWhereItLies) {
  const std::string sample = mvtest::WriteSteadySamplePart(m_root + "/part.nmea", 0, 3 * 3600 + 6 * 60 + 40);
  const std::string script = m_root + "/script.txt";
  const std::string shot = m_root + "/map.png";
  // The map settled first: a loaded machine's thread may still be drawing the last view.
  std::ofstream(script) << "wait-notice No GPS data!\nwait-map-settled\nprint thermals\nprint labels\nshot " << shot << "\n"
                        << mvtest::kSaveAndExit;
  mvtest::CProgramRun run({"--root", m_root, "--headless", "--screen", "480x272", "--sample", sample, "--speed", "300",
                           "--script", script});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  ASSERT_FALSE(mvtest::Holds(run.Output(), "script:")) << run.Output();
  const std::vector<SThermalMark> marks = PrintedThermals(run.Output());
  ASSERT_GE(marks.size(), 2u) << run.Output();
  const std::string kept = mvtest::BinaryDir() + "/mventora-thermal-marks";
  fs::create_directories(kept);
  fs::copy_file(shot, kept + "/map.png", fs::copy_options::overwrite_existing);
  const auto picture = plat::LoadPng(shot);
  ASSERT_NE(picture, nullptr);
  // The notice box ("No GPS data!") is drawn over the map: marks under it are hidden.
  mvtest::Groups box;
  const bool boxShown =
      mvtest::Search(run.Output(), R"(\n  place item WarnSym.* (-?\d+) (-?\d+) (-?\d+) (-?\d+)\n)", &box);
  int checked = 0;
  for (const SThermalMark& mark : marks) {
    if (boxShown && mark.x + 2 >= std::stoi(box[1]) && mark.x - 2 < std::stoi(box[3]) && mark.y + 2 >= std::stoi(box[2]) &&
        mark.y - 2 < std::stoi(box[4]))
      continue;
    ++checked;
    EXPECT_TRUE(MarkedAt(*picture, mark)) << mark.x << "," << mark.y << " 0x" << std::hex << mark.colour << " is 0x"
                                          << picture->GetPixel(mark.x, mark.y) << "\n" << run.Output();
  }
  EXPECT_GE(checked, 2) << run.Output();
}

}  // namespace
