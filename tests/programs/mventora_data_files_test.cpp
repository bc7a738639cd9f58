// A waypoint file the program cannot read, whole or in part, is named on the
// screen and the console with the reason in words (and the lines left out),
// at start-up and by the Files page's check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/programs/support/program_run.h"
#include "tests/programs/support/sample_flight.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

class MventoraDataFiles : public ::testing::Test {
 protected:
  void SetUp() override { m_root = mvtest::MakeTempDir("mventora-data"); }
  void TearDown() override { fs::remove_all(m_root); }
  std::string m_root;
};

TEST_F(MventoraDataFiles, AWaypointFileItCannotReadIsNamedWithTheReasonAndTheLinesLeftOut) {
  const struct {
    const char* file;
    const char* content;  // null: a shipped file
    const char* said;     // on the console, after "the waypoint file \My Documents\mVentora\"
    const char* notice;
    const char* check;  // what the Files page's check says
  } cases[] = {
      {"Sample-airspace.txt", nullptr, "Sample-airspace.txt cannot be loaded: \".txt\" is no waypoint format it reads",
       "Waypoint file not loaded Sample-airspace.txt: \".txt\" is no waypoint format it reads",
       "Waypoints: Sample-airspace.txt: \".txt\" is no waypoint format it reads"},
      {"flight.igc", "AXXX001\r\nHFDTE150126\r\nB1200003558983S14620784EA0013700137\r\n",
       "flight.igc cannot be loaded: \".igc\" is no waypoint format it reads",
       "Waypoint file not loaded flight.igc: \".igc\" is no", "Waypoints: flight.igc: \".igc\" is no"},
      // A Garmin PCX5 list: a ".wpt" of a kind it does not read.
      {"garmin.wpt",
       "H  SOFTWARE NAME & VERSION\r\nI  PCX5 2.09\r\n"
       "H  R DATUM                IDX DA            DF            DX            DY            DZ\r\n"
       "M  G WGS 84               121 +0.000000e+00 +0.000000e+00 +0.000000e+00 +0.000000e+00 +0.000000e+00\r\n"
       "H  COORDINATE SYSTEM\r\nU  LAT LON DEG\r\n"
       "H  IDNT   LATITUDE    LONGITUDE    DATE      TIME     ALT   DESCRIPTION\r\n"
       "W  COR14  S35.98305 E146.34640 28-OCT-10 00:00:00 137 COROWA\r\n",
       "garmin.wpt cannot be loaded: a .wpt file of a kind it does not read (its first line names none of GEO, UTM, "
       "OziExplorer or CompeGPS, the kinds it reads)",
       "Waypoint file not loaded garmin.wpt: a .wpt file of a kind it does not read",
       "Waypoints: garmin.wpt: a .wpt file of a kind it does not read"},
      {"Sample.cup",
       "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n"
       "\"COR 14\",\"COR14\",AU,3558.983S,14620.784E,137.0m,1,,,,\r\n"
       "\"BROKEN\",\"BRK\",AU,,,137.0m,1,,,,\r\n"
       "\"YERONG CREEK\",\"YERONG\",AU,3523.300S,14703.300E,,1,,,,\r\n"
       "\"HALF\",\"HLF\",AU,35xx.300S,14703.300E,,1,,,,\r\n",
       "Sample.cup: line 3, line 5: no position it can read",
       "Waypoint lines not read Sample.cup: line 3, line 5: no position it can read",
       "Waypoints: Sample.cup: line 3, line 5: no position it can read"},
  };
  for (const auto& c : cases) {
    const std::string root = m_root + "/" + c.file;
    const std::string data = mvtest::InstallSampleData(root);
    if (c.content) std::ofstream(data + "/" + c.file, std::ios::binary) << c.content;
    mvtest::UseWaypointFile(data, c.file);
    const std::string script = root + "/script.txt";
    std::ofstream(script) << "wait-notice " << c.notice
                          << "\nbutton 5\nwait-dialog menu\nchoose Settings\nwait-dialog menu\nchoose Files\n"
                             "wait-dialog settings\npress ?\nwait-text "
                          << c.check << "\nprint\nsoftkey 2\nsoftkey 2\n"
                          << mvtest::kSaveAndExit;
    mvtest::CProgramRun run(
        {"--root", root, "--headless", "--play-sample", "--speed", "50", "--script", script});
    EXPECT_EQ(run.Finish(), 0) << c.file << "\n" << run.Output();
    EXPECT_FALSE(mvtest::Holds(run.Output(), "script:")) << c.file << "\n" << run.Output();
    EXPECT_TRUE(mvtest::Holds(run.Output(), std::string("the waypoint file \\My Documents\\mVentora\\") + c.said))
        << c.file << "\n" << run.Output();
  }
}

// Files that are not what their names promise, each said once and as what it
// is: a folder named as the waypoint file is no regular file; an airspace file
// whose text a NUL byte ends early tells how much was left unread; a file of
// airspaces among junk lines counts its airspaces and tells the lines, never
// "cannot be loaded" for airspaces in use.
TEST_F(MventoraDataFiles, DataFilesThatAreNotWhatTheirNamesSayAreToldAsTheyAre) {
  const std::string data = mvtest::InstallSampleData(m_root);
  fs::create_directories(data + "/points.cup");
  mvtest::UseWaypointFile(data, "points.cup");
  const std::string restricted = mvtest::ReadWholeFile(data + "/Sample-restricted.txt");
  const std::string junk(2000, 'x');
  std::ofstream(data + "/Sample-restricted.txt", std::ios::binary) << junk << '\0' << restricted;
  std::ofstream(data + "/Sample-airspace.txt", std::ios::binary | std::ios::app) << "\nDP nonsense\nDP 99:99 Q\n";
  const std::string script = m_root + "/script.txt";
  std::ofstream(script) << mvtest::kSaveAndExit;
  mvtest::CProgramRun run({"--root", m_root, "--headless", "--simulator", "--script", script});
  EXPECT_EQ(run.Finish(), 0) << run.Output();
  const std::string& output = run.Output();
  const std::string folder = "\\My Documents\\mVentora\\";
  EXPECT_TRUE(mvtest::Holds(output, "the waypoint file " + folder + "points.cup cannot be loaded: not a regular file"))
      << output;
  EXPECT_TRUE(mvtest::Holds(output, "the airspace file " + folder + "Sample-restricted.txt ends its text with a NUL byte "
                                    "at byte 2000: the " + std::to_string(restricted.size() + 1) +
                                    " bytes from there on were not read"))
      << output;
  EXPECT_TRUE(mvtest::Holds(output, "the airspace file " + folder + "Sample-airspace.txt: 2 lines not read")) << output;
  EXPECT_FALSE(mvtest::Holds(output, "Sample-airspace.txt cannot be loaded")) << output;
  EXPECT_TRUE(mvtest::Holds(output, "airspaces: ")) << output;
}

}  // namespace
