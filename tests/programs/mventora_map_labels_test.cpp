// The texts the map draws (names, task points, values) as the pilot sees them
// at each screen size, before the start, on the way to the turn point SOUTH
// and on the last leg of the sample's task: none over another, none under a
// screen item.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/programs/support/program_run.h"
#include "tests/programs/support/sample_flight.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_pattern.h"

namespace {

namespace fs = std::filesystem;

struct SBox {
  std::string kind;  // "label", "item", "item-text" (named "ITEM: TEXT") or "mark"
  std::string name;
  int left, top, right, bottom;
  std::string Text() const {
    return kind + " \"" + name + "\" " + std::to_string(left) + "," + std::to_string(top) + "-" +
           std::to_string(right) + "," + std::to_string(bottom);
  }
};

// The boxes of each "print labels", in the order printed (a print-clock line
// ends each).
std::vector<std::vector<SBox>> Frames(const std::string& output) {
  std::vector<std::vector<SBox>> frames(1);
  for (const mvtest::Groups& g :
       mvtest::FindAll(output, R"((?:\n  place (label|item|item-text|mark) (.*) (-?\d+) (-?\d+) (-?\d+) (-?\d+)(?=\n))|(?:\nclock ))")) {
    if (g[1].empty()) {
      frames.emplace_back();
      continue;
    }
    frames.back().push_back({g[1], g[2], std::stoi(g[3]), std::stoi(g[4]), std::stoi(g[5]), std::stoi(g[6])});
  }
  frames.pop_back();
  return frames;
}

bool Overlap(const SBox& a, const SBox& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool GlideText(const SBox& box) { return box.kind == "item-text" && box.name.rfind("FinalGlideSym: ", 0) == 0; }

// Each map text against every other text and every screen item; the final
// glide's texts (the screen item that may move them) against the thermals
// they would hide and the other screen items.
std::string Clashes(const std::vector<SBox>& frame) {
  std::string found;
  const auto clash = [&](const SBox& a, const SBox& b) {
    if (Overlap(a, b)) found += "  " + a.Text() + " over " + b.Text() + "\n";
  };
  for (size_t i = 0; i < frame.size(); ++i) {
    if (frame[i].kind == "label") {
      for (size_t j = 0; j < frame.size(); ++j)
        if (j != i && ((j > i && frame[j].kind == "label") || frame[j].kind == "item")) clash(frame[i], frame[j]);
    } else if (GlideText(frame[i])) {
      for (const SBox& other : frame)
        if (other.kind == "mark" || (other.kind == "item" && other.name != "FinalGlideSym")) clash(frame[i], other);
    }
  }
  return found;
}

int Count(const std::vector<SBox>& frame, const std::string& label) {
  int count = 0;
  for (const SBox& box : frame) count += box.kind == "label" && box.name == label;
  return count;
}

class MventoraMapLabels : public ::testing::Test {
 protected:
  void SetUp() override { m_root = mvtest::MakeTempDir("mventora-labels"); }
  void TearDown() override { fs::remove_all(m_root); }
  std::string m_root;
};

// "COR 14", start and finish at once, never shows twice; no text lies under
// the glider, the wind, the scale or a navbox.
TEST_F(MventoraMapLabels, NoTextCoversAnotherAtTheStartMidTaskAndTheFinish) {
  for (const std::string size : {"240x320", "480x272", "800x480", "1280x720"}) {
    const std::string root = m_root + "/" + size;
    fs::create_directories(root);
    const std::string script = root + "/script.txt";
    std::ofstream(script) << "wait-map\nprint labels\nprint-clock\n"
                             "wait-navbox Target: SOUTH\nprint labels\nprint-clock\n"
                             "wait-navbox Target: COR 14\nprint labels\nprint-clock\n"
                          << mvtest::kSaveAndExit;
    mvtest::CProgramRun run({"--root", root, "--headless", "--screen", size, "--play-sample", "--speed", "300",
                             "--script", script});
    ASSERT_EQ(run.Finish(), 0) << size << "\n" << run.Output();
    ASSERT_FALSE(mvtest::Holds(run.Output(), "script:")) << size << "\n" << run.Output();
    const std::vector<std::vector<SBox>> frames = Frames(run.Output());
    ASSERT_EQ(frames.size(), 3u) << size << "\n" << run.Output();
    for (size_t k = 0; k < frames.size(); ++k) {
      EXPECT_EQ(Clashes(frames[k]), "") << size << " picture " << k << "\n" << run.Output();
      EXPECT_LE(Count(frames[k], "COR 14"), 1) << size << " picture " << k << "\n" << run.Output();
    }
  }
}

const SBox* FindItem(const std::vector<SBox>& frame, const std::string& kind, const std::string& prefix) {
  for (const SBox& box : frame)
    if (box.kind == kind && box.name.rfind(prefix, 0) == 0) return &box;
  return nullptr;
}

// The notice box's own place (left, top) as the profile keeps it.
std::string SavedNoticePlace(const std::string& profile) {
  mvtest::Groups g;
  return mvtest::Search(profile, R"re(RL="(-?\d+)" RT="(-?\d+)"[^>]*>WarnSym<)re", &g) ? g[1] + "," + g[2] : "none";
}

// A notice ("Inside start zone") over the map leaves the wind's arrow and
// text in sight at every screen size; the box's own place, as the profile
// keeps it, stays the pilot's.
TEST_F(MventoraMapLabels, ANoticeLeavesTheWindInSightAndKeepsItsOwnPlace) {
  const std::vector<std::string> sizes = {"240x320", "480x272", "800x480", "480x800", "1280x720"};
  std::vector<std::unique_ptr<mvtest::CProgramRun>> runs;
  for (const std::string& size : sizes) {
    const std::string root = m_root + "/" + size;
    fs::create_directories(root);
    const std::string script = root + "/script.txt";
    // Held inside the start zone until the notice shows, however slowly the
    // machine runs; the box then keeps it while the profile is saved.
    std::ofstream(script) << "pause-sample 1930\nwait-notice-box Inside start zone\nhold-notice-box\nprint labels\n"
                             "print-clock\nresume-sample\n"
                          << mvtest::kSaveAndExit;
    runs.push_back(std::make_unique<mvtest::CProgramRun>(std::vector<std::string>{
        "--root", root, "--headless", "--screen", size, "--play-sample", "--speed", "300", "--script", script}));
  }
  for (size_t k = 0; k < runs.size(); ++k) {
    ASSERT_EQ(runs[k]->Finish(), 0) << sizes[k] << "\n" << runs[k]->Output();
    const std::string& output = runs[k]->Output();
    ASSERT_FALSE(mvtest::Holds(output, "script:")) << sizes[k] << "\n" << output;
    const std::vector<std::vector<SBox>> frames = Frames(output);
    ASSERT_EQ(frames.size(), 1u) << sizes[k] << "\n" << output;
    const SBox* notice = FindItem(frames[0], "item", "WarnSym");
    const SBox* wind = FindItem(frames[0], "item", "WindSym");
    const SBox* windText = FindItem(frames[0], "item-text", "WindSym: ");
    ASSERT_NE(notice, nullptr) << sizes[k] << "\n" << output;
    ASSERT_NE(wind, nullptr) << sizes[k] << "\n" << output;
    ASSERT_NE(windText, nullptr) << sizes[k] << "\n" << output;
    EXPECT_FALSE(Overlap(*notice, *wind)) << sizes[k] << ": " << notice->Text() << " over " << wind->Text();
    EXPECT_FALSE(Overlap(*notice, *windText)) << sizes[k] << ": " << notice->Text() << " over " << windText->Text();
    const std::string saved = mvtest::ReadWholeFile(m_root + "/" + sizes[k] + "/My Documents/mVentora/Default.xml");
    EXPECT_EQ(SavedNoticePlace(saved), "0,0") << sizes[k];
  }
}

// The sample flown until a thermal it found lies where the final glide's
// texts stand by default (the glider then stays there, no more data): the
// texts move beside the thermal's mark, onto no other screen item.
TEST_F(MventoraMapLabels, AThermalUnderTheFinalGlideTextsStaysInSight) {
  const std::string sample = mvtest::WriteSteadySamplePart(m_root + "/part.nmea", 0, 3 * 3600 + 6 * 60 + 40);
  const std::string script = m_root + "/script.txt";
  std::ofstream(script) << "wait-notice No GPS data!\nprint labels\nprint-clock\n" << mvtest::kSaveAndExit;
  mvtest::CProgramRun run({"--root", m_root, "--headless", "--screen", "240x320", "--sample", sample, "--speed", "300",
                           "--script", script});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  ASSERT_FALSE(mvtest::Holds(run.Output(), "script:")) << run.Output();
  const std::vector<std::vector<SBox>> frames = Frames(run.Output());
  ASSERT_EQ(frames.size(), 1u) << run.Output();
  // Where the texts stand by default: right of the marker, the item's middle lines.
  SBox place{"", "", 0, 0, 0, 0};
  for (const SBox& box : frames[0])
    if (box.kind == "item" && box.name == "FinalGlideSym") place = {"", "", box.left + 27, box.top + 26, box.right, box.top + 54};
  int under = 0;
  for (const SBox& box : frames[0]) under += box.kind == "mark" && Overlap(box, place);
  EXPECT_GT(under, 0) << "no thermal under the final glide's texts\n" << run.Output();
  EXPECT_EQ(Clashes(frames[0]), "") << run.Output();
}

// The pilot's own waypoint file: its point of no particular kind (a style
// the default labels up to 200 km across), where the glider standing at the
// start leaves room for its name (clear of the task's legs, the start's name
// and the screen items), is named on the map.
TEST_F(MventoraMapLabels, ThePilotsOwnWaypointIsNamed) {
  const struct {
    const char* size;
    const char* place;  // CUP latitude and longitude
  } cases[] = {
      {"240x320", "3553.000S,14624.000E"},  // 13 km north, 5 km east
      {"800x480", "3559.000S,14627.300E"},  // 2 km north, 10 km east
  };
  for (const auto& c : cases) {
    const std::string root = m_root + "/own-" + c.size;
    const std::string data = mvtest::InstallSampleData(root);
    std::ofstream(data + "/own.cup", std::ios::binary)
        << "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n"
        << "\"BOWNA HILL\",\"BOWNA\",AU," << c.place << ",180.0m,0,,,,\r\n";
    mvtest::UseWaypointFile(data, "own.cup");
    const std::string script = root + "/script.txt";
    std::ofstream(script) << "wait-map\nprint labels\nprint-clock\n" << mvtest::kSaveAndExit;
    mvtest::CProgramRun run({"--root", root, "--headless", "--screen", c.size, "--play-sample", "--speed", "60",
                             "--script", script});
    ASSERT_EQ(run.Finish(), 0) << c.size << "\n" << run.Output();
    ASSERT_FALSE(mvtest::Holds(run.Output(), "script:")) << c.size << "\n" << run.Output();
    EXPECT_TRUE(mvtest::Holds(run.Output(), "waypoints: 1 from \\My Documents\\mVentora\\own.cup")) << run.Output();
    const std::vector<std::vector<SBox>> frames = Frames(run.Output());
    ASSERT_EQ(frames.size(), 1u) << c.size << "\n" << run.Output();
    EXPECT_EQ(Count(frames[0], "BOWNA HILL"), 1) << c.size << "\n" << run.Output();
    EXPECT_EQ(Clashes(frames[0]), "") << c.size << "\n" << run.Output();
  }
}

}  // namespace
