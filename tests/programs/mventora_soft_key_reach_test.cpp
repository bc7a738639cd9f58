// The buttons at a dialog's bottom edge stand above the soft-key bar, so a
// pilot's tap on one, where it is drawn, does what it says (under the bar the
// tap hit a soft key): the recent-target buttons of go-to and of the
// cursor-info waypoint and traffic pages change the target, the details'
// "Edit" opens the point edit. On the small landscape screen the bar covered
// them whole, on the larger one the command bar and the soft-key bar half.
// The cursor-info pages with those buttons shown are checked at every size.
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

// Two gliders the traffic device reports around the standing glider, and
// their names the pilot gave them earlier (the target takes the name).
const std::vector<std::string> kTraffic = {mvtest::WithChecksum("PFLAU,2,1,2,1,0,,0,,"),
                                           mvtest::WithChecksum("PFLAA,0,2000,0,0,2,AB1234,0,,30,0.0,1"),
                                           mvtest::WithChecksum("PFLAA,0,0,3000,0,2,CD5678,90,,30,0.0,1")};
constexpr char kBuddies[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<RADAR>\n"
    "<BUDDY RadarID=\"FLRAB1234\"><NAME>Anna</NAME></BUDDY>\n"
    "<BUDDY RadarID=\"FLRCD5678\"><NAME>Bert</NAME></BUDDY>\n</RADAR>\n";

// The steps set up two earlier targets with the list and its soft key; the
// proof is each tap on a drawn control.
std::string Script(const mvtest::SPlace& start) {
  char tap[64];
  std::snprintf(tap, sizeof tap, "tap-map %.6f %.6f\n", start.lat + 0.002, start.lon + 0.002);
  return std::string("wait-navbox : OK/\n") +
         "button 3\nwait-dialog goto\ncolumn 0\ntype Y\nsoftkey 1\nwait-navbox Target: YERONG CREEK\n"
         "button 3\nwait-dialog goto\ntype J\nsoftkey 1\nwait-navbox Target: JERILDAD\n"
         // Go-to's recent target.
         "button 3\nwait-dialog goto\npress-id 1083\nwait-navbox Target: YERONG CREEK\n"
         // The details' Edit.
         "button 3\nwait-dialog goto\ntype J\nsoftkey 30298\nwait-dialog wpdetail\npress Edit\n"
         "wait-dialog wpedit\nsoftkey 2\nwait-dialog wpdetail\nsoftkey 2\nwait-dialog goto\nsoftkey 2\n" +
         // The waypoint page's recent target.
         tap + "wait-dialog cursorinfo\ncheck-layout\npress-id 1083\nwait-navbox Target: JERILDAD\n"
         // The traffic page's: two traffic targets, then the earlier one by its button.
         "wait-notice Radar connected\n"
         "button 5\nwait-dialog menu\nchoose Radar points\nwait-dialog cursorinfo\nwait-text Anna\ntap-row 1061 Anna\nsoftkey 1\nwait-navbox Target: Anna\n"
         "button 5\nwait-dialog menu\nchoose Radar points\nwait-dialog cursorinfo\nwait-text Bert\ntap-row 1061 Bert\nsoftkey 1\nwait-navbox Target: Bert\n"
         "button 5\nwait-dialog menu\nchoose Radar points\nwait-dialog cursorinfo\ncheck-layout\npress-id 1083\nwait-navbox Target: Anna\n" +
         mvtest::kSaveAndExit;
}

TEST(MventoraSoftKeyReach, TheBottomButtonsOfGotoDetailsAndCursorInfoAnswerATap) {
  const char* const sizes[] = {"240x320", "320x240", "480x272", "800x480", "480x800", "1280x720"};
  const std::string root = mvtest::MakeTempDir("mventora-reach");
  const std::string log = mvtest::WriteStandingGlider(root + "/standing.nmea", 120, kTraffic);
  const std::vector<mvtest::SPlace> points =
      mvtest::CupPoints((fs::path(mvtest::ProgramDataDir()) / "sample" / "Sample.cup").string());
  ASSERT_FALSE(points.empty());
  const std::string script = root + "/reach.txt";
  std::ofstream(script) << Script(points[0]);
  std::vector<std::unique_ptr<mvtest::CProgramRun>> runs;
  for (const char* size : sizes) {
    const std::string data = mvtest::InstallSampleData(root + "/root-" + size);
    std::ofstream(data + "/Radar.xml") << kBuddies;
    runs.push_back(std::make_unique<mvtest::CProgramRun>(
        std::vector<std::string>{"--root", root + "/root-" + size, "--headless", "--screen", size, "--sample", log,
                                 "--speed", "4", "--script", script}));
  }
  for (size_t k = 0; k < runs.size(); ++k) {
    SCOPED_TRACE(sizes[k]);
    ASSERT_EQ(runs[k]->Finish(), 0) << runs[k]->Output();
    EXPECT_FALSE(mvtest::Holds(runs[k]->Output(), "script:")) << runs[k]->Output();
    // The pages with their recent-target buttons shown lie whole above the bars.
    std::string faults;
    for (const std::string& line : mvtest::LinesAfter(runs[k]->Output(), "layout "))
      if (!line.ends_with(": whole")) faults += line + "\n";
    EXPECT_EQ(faults, "");
  }
  fs::remove_all(root);
}

}  // namespace
