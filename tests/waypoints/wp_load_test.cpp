/*
 * Checks how a waypoint file's format is recognised and what loading it does to the container: the
 * points added, the list of loaded files, the refused lines and the modified flags. The fixture
 * gives each test a temporary device root; files are written below it through host paths and
 * opened through device paths with backslashes. LoadFile is the way in for all tests but the
 * first, which asks the format detection directly. Its bool result, its count and the loaded-file
 * list each tell something different, so the tests check them separately.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/io/StrmUtil.h"
#include "core/thread/LogFile.h"
#include "tests/support/zip_builder.h"
#include "tests/support/temp_device_root.h"
#include "tests/support/test_paths.h"
#include "tests/waypoints/support/binary_images.h"
#include "tests/waypoints/support/wp_fixture.h"
#include "waypoints/binary/WpBinaryImage.h"
#include "waypoints/cupx/Cupx.h"
#include "waypoints/load/WpFormat.h"
#include "waypoints/point/WpItem.h"

using wptest::CImageBuilder;

namespace {

class WpLoad : public mvtest::TempDeviceRoot {
 protected:
  // Copies a sample from the test data to a place below the device root. The folders are created
  // first because copy_file does not make them.
  void CopyReal(const std::string& name, const std::string& relative) {
    std::filesystem::create_directories(std::filesystem::path(Host(relative)).parent_path());
    std::filesystem::copy_file(mvtest::TestDataDir() + "/waypoints/" + name, Host(relative));
  }
  // Opens the file as well as passing its path, since some formats are told by the file size.
  int32_t Detect(const std::wstring& path) {
    std::unique_ptr<CStrmFile> stream = OpenFileStream(path);
    return DetectWaypointFormat(stream.get(), path);
  }
};

// Zero-filled content of a given length, for cases where the size alone decides.
std::string Bytes(size_t size) { return std::string(size, '\0'); }

}  // namespace

TEST_F(WpLoad, FormatByExtensionAndSize) {
  // A .da4 file must have exactly 25500 bytes, and an .att file one of three sizes; one byte off
  // gives no format. The last row makes sure that a dot in a folder name is not taken for an
  // extension.
  const struct {
    const char* file;
    std::string content;
    const wchar_t* path;
    int32_t format;
  } cases[] = {
      {"a/p.DA4", Bytes(25500), L"\\a\\p.DA4", kWpFormatDa4},
      {"a/q.da4", Bytes(25501), L"\\a\\q.da4", kWpFormatNone},
      {"a/r.att", Bytes(12000), L"\\a\\r.att", kWpFormatAtt12000},
      {"a/s.Att", Bytes(12300), L"\\a\\s.Att", kWpFormatAtt12300},
      {"a/t.att", Bytes(12400), L"\\a\\t.att", kWpFormatAtt12400},
      {"a/u.att", Bytes(12399), L"\\a\\u.att", kWpFormatNone},
      {"a/v.cup", "x", L"\\a\\v.cup", kWpFormatCup},
      {"a/w.CUPX", "x", L"\\a\\w.CUPX", kWpFormatCupx},
      {"a/x.dat", "x", L"\\a\\x.dat", kWpFormatCommaDat},
      {"b/x.dat", "x", L"\\b\\x.dat", kWpFormatWinPilot},
      {"a/y.wpz", "x", L"\\a\\y.wpz", kWpFormatWpz},
      {"a/y.dbt", "x", L"\\a\\y.dbt", kWpFormatDbt},
      {"a/y.ndb", "x", L"\\a\\y.ndb", kWpFormatNdb},
      {"a/y.cdb", "x", L"\\a\\y.cdb", kWpFormatCdb},
      {"a/y.wht", "x", L"\\a\\y.wht", kWpFormatWht},
      {"a/y.grw", "x", L"\\a\\y.grw", kWpFormatGrw},
      {"a/y.wpt", "x", L"\\a\\y.wpt", kWpFormatWpt},
      {"a/y.gpx", "x", L"\\a\\y.gpx", kWpFormatGpx},
      {"a/y.txt", "x", L"\\a\\y.txt", kWpFormatNone},
      {"c.cup/noext", "x", L"\\c.cup\\noext", kWpFormatNone},
  };
  // The two x.dat files have the same content. This neighbour in folder b is what turns one into
  // WinPilot format, so it has to exist before detection runs.
  MakeHostFile("b/WinPilot.TSK", "");
  for (const auto& test : cases) MakeHostFile(test.file, test.content);
  for (const auto& test : cases) EXPECT_EQ(Detect(test.path), test.format) << test.file;
  // Without an open file a binary image cannot be told by its size.
  EXPECT_EQ(DetectWaypointFormat(nullptr, L"\\a\\p.da4"), kWpFormatNone);
  // For a text format the name is enough, even without a stream.
  EXPECT_EQ(DetectWaypointFormat(nullptr, L"\\a\\v.cup"), kWpFormatCup);
  EXPECT_EQ(WpFileExtension(L"\\dir.x\\name"), L"");
  // The extension comes back in lower case with its dot.
  EXPECT_EQ(WpFileExtension(L"C:name.Cup"), L".cup");
}

TEST_F(WpLoad, LoadsEachFileOnceAndRecordsIt) {
  CopyReal("test.da4", "wp/test.da4");
  CopyReal("waypoints.cup", "wp/waypoints.cup");
  CWpContainerBase c;
  int32_t count = 0;
  EXPECT_FALSE(c.LoadFile(L"\\wp\\missing.cup", count, true));
  // A file that can't be found gives -1 and is not recorded.
  EXPECT_EQ(count, -1);
  EXPECT_EQ(c.GetLoadedFileCount(), 0);
  EXPECT_FALSE(c.LoadFile(L"\\wp", count, true));  // a folder is no file

  ASSERT_TRUE(c.LoadFile(L"\\wp\\test.da4", count, true));
  // The load succeeded, yet count is -2. It is neither the number of points nor a failure sign by
  // itself; the bool result decides.
  EXPECT_EQ(count, -2);
  ASSERT_TRUE(c.LoadFile(L"\\WP\\waypoints.CUP", count, true));
  EXPECT_EQ(count, 0);
  // 90 points from the .da4 file plus 5 from the .cup file.
  EXPECT_EQ(c.GetCount(), 95);
  // Loading a known file again reports success but adds neither points nor a second record.
  ASSERT_TRUE(c.LoadFile(L"\\wp\\TEST.DA4", count, true));  // the same file in other letters
  EXPECT_EQ(c.GetCount(), 95);
  EXPECT_EQ(c.GetLoadedFileCount(), 2);
  EXPECT_EQ(c.FindLoadedFile(L"\\WP\\WAYPOINTS.cup"), 1);

  // Taken without a lock, so there is only a reference to give back. Index 94 is the last of the
  // five .cup points, hence file index 1.
  auto* last = static_cast<CWpItem*>(c.GetAt(94, ITF_LOCK_NONE, 0));
  EXPECT_EQ(last->fileIndex, 1);
  last->Release();
  // Points read from files are not edits and leave nothing to save.
  EXPECT_FALSE(c.IsModified());

  // Without append the container starts again.
  ASSERT_TRUE(c.LoadFile(L"\\wp\\waypoints.cup", count, false));
  // This file was already in the list, but the list is emptied along with the points, so it is
  // read again rather than skipped.
  EXPECT_EQ(c.GetCount(), 5);
  EXPECT_EQ(c.GetLoadedFileCount(), 1);
}

// A pilot learns of the lines not read: the file's record and the log name them.
TEST_F(WpLoad, RefusedCupLinesAreReportedForCupAndCupxFiles) {
  std::filesystem::create_directories(Host("TMP"));
  InitLogFilePath(L"\\TMP\\VTXLOG.TXT");
  const std::string text =
      "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics\r\n"
      "\"Alpha\",A,CH,4700.000N,00800.000E,500.0m,1,,,,,,,\r\n"
      "\"NoPlace\",B,CH,,00800.000E,500.0m,1,,,,,,,\r\n"
      "\"Beta\",C,CH,4701.000N,00801.000E,500.0m,1,,,,,,,\r\n"
      "\"Garbled\",D,CH,47x,y,500.0m,1,,,,,,,\r\n";
  MakeHostFile("wp/a.cup", text);
  MakeHostFile("wp/b.cupx", "");
  // The same text inside an archive must give the same line numbers, reported under the archive's
  // path.
  mvtest::AppendZip(Host("wp/b.cupx"), {{"POINTS.CUP", text}});
  CWpContainerBase c;
  int32_t count = 0;
  ASSERT_TRUE(c.LoadFile(L"\\wp\\a.cup", count, true));
  ASSERT_TRUE(c.LoadFile(L"\\wp\\b.cupx", count, true));
  // Two good points from each file; a refused line does not stop the lines after it.
  EXPECT_EQ(c.GetCount(), 4);
  for (int32_t file : {0, 1}) {
    CWpLoadedFile record;
    ASSERT_TRUE(c.GetLoadedFile(file, record));
    EXPECT_EQ(record.refusedLines, (std::vector<int32_t>{3, 5})) << file;
  }
  std::string log;
  // Reads whatever files are in the folder, so the check does not depend on the log's exact name.
  for (const auto& item : std::filesystem::directory_iterator(Host("TMP"))) {
    std::ifstream in(item.path(), std::ios::binary);
    log += std::string(std::istreambuf_iterator<char>(in), {});
  }
  for (const char* line : {"line 3 of \\wp\\a.cup", "line 5 of \\wp\\a.cup", "line 3 of \\wp\\b.cupx",
                           "line 5 of \\wp\\b.cupx"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
}

// Unlike a missing file, one that exists but can't be read as waypoints is recorded. The .da4 file
// is one byte short of its required size.
TEST_F(WpLoad, UnknownOrUnsupportedFilesLoadNothingButStayRecorded) {
  MakeHostFile("wp/points.txt", "name\n");
  MakeHostFile("wp/short.da4", Bytes(25499));
  CWpContainerBase c;
  int32_t count = 0;
  for (const wchar_t* path : {L"\\wp\\points.txt", L"\\wp\\short.da4"}) {
    EXPECT_FALSE(c.LoadFile(path, count, true));
    EXPECT_EQ(count, -2);
  }
  EXPECT_EQ(c.GetCount(), 0);
  EXPECT_EQ(c.GetLoadedFileCount(), 2);
}

TEST_F(WpLoad, LoadingKeepsEarlierEditsMarkedForSaving) {
  CImageBuilder image(kAtt12000Size);
  // Only the first slot is filled, and the empty ones must not become points.
  image.AttTurnpoint(0, "ONE", 1.0f, 2.0f);
  MakeHostFile("wp/a.att", image.Str());
  CopyReal("waypoints.cup", "wp/b.cup");
  CWpContainerBase c;
  CRteContainerBase routes(&c);
  int32_t count = 0;
  ASSERT_TRUE(c.LoadFile(L"\\wp\\b.cup", count, false));
  EXPECT_FALSE(c.IsModified());
  EXPECT_FALSE(routes.IsModified());
  wptest::AddWp(c, wptest::MakeWp(L"edited", 1, 2));  // an edit waiting to be saved
  // Set by hand so that the routes, too, have a pending change before the next load.
  routes.SetModified(true);
  ASSERT_TRUE(c.LoadFile(L"\\wp\\a.att", count, true));
  // Five from the .cup file, the edited one and one from the .att file.
  EXPECT_EQ(c.GetCount(), 7);
  // A load must neither set these flags on its own nor clear them when they were already set, or
  // the pending edits would never be saved.
  EXPECT_TRUE(c.IsModified());
  EXPECT_TRUE(routes.IsModified());
}

// Every real sample file loads through its kind's reader; the text samples
// all hold the same five places.
TEST_F(WpLoad, EveryRealSampleFileLoads) {
  const struct {
    const char* file;
    int32_t points;
    const wchar_t* firstName;  // null: the five places
  } cases[] = {
      {"waypoints.cup", 5, nullptr},          {"waypoints2.cup", 5, nullptr},
      {"waypoints3.cup", 5, nullptr},         {"waypoints.dat", 5, nullptr},
      {"waypoints.wpz", 5, nullptr},          {"waypoints_geo.wpt", 5, nullptr},
      {"waypoints_utm.wpt", 5, nullptr},      {"waypoints_ozi.wpt", 5, nullptr},
      {"waypoints_compe_geo.wpt", 5, nullptr}, {"waypoints_compe_utm.wpt", 5, nullptr},
      {"test.cupx", 2, L"Test Airfield"},     {"test_datadesc.cupx", 2, L"Test Airfield"},
      {"test.da4", 90, L"ALTEH"},
  };
  // Latitude and longitude in degrees, south and west negative, in the order in which the points
  // stand in the files.
  const double places[][2] = {
      {-(32 + 39.2 / 60), -(70 + 0.7 / 60)},  {51 + 3.117 / 60, 7 + 42.367 / 60},
      {37 + 49.05 / 60, -(122 + 28.7 / 60)},  {55 + 45.25 / 60, 37 + 37.2 / 60},
      {-(33 + 51.417 / 60), 151 + 12.916 / 60},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.file);
    CopyReal(test.file, std::string("r/") + test.file);
    // A new container for each sample, so its points start at index 0 and its file is index 0 too.
    CWpContainerBase c;
    CRteContainerBase routes(&c);
    int32_t count;
    const std::string name = test.file;
    // Widening character by character works because the sample names are plain ASCII.
    ASSERT_TRUE(c.LoadFile(L"\\r\\" + std::wstring(name.begin(), name.end()), count, true));
    ASSERT_EQ(c.GetCount(), test.points);
    for (int32_t i = 0; i < c.GetCount(); ++i) {
      auto* wp = static_cast<CWpItem*>(c.GetAt(i, ITF_LOCK_NONE, 0));
      EXPECT_EQ(wp->fileIndex, 0);
      if (test.firstName && i == 0) EXPECT_EQ(wp->GetName(), test.firstName);
      // Within 0.002 degrees: the coarsest of the formats' precisions.
      if (!test.firstName) {
        EXPECT_NEAR(wp->latitude, places[i][0] * geo::kDegToRad, 0.002 * geo::kDegToRad) << i;
        EXPECT_NEAR(wp->longitude, places[i][1] * geo::kDegToRad, 0.002 * geo::kDegToRad) << i;
      }
      wp->Release();
    }
  }
}
