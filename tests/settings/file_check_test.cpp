// The file check's walk on a device root: one line a missing item (the file's
// name, a folder's whole path), the NOTAM database looked for in the data
// service's folder, and the bars ending at 100.
#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <fstream>
#include <thread>

#include "platform/os/fs/device_root.h"
#include "settings/files/FileCheck.h"
#include "tests/support/test_paths.h"

namespace {

class FileCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = mvtest::MakeTempDir("file-check");
    ASSERT_EQ(plat::SetDeviceRoot(m_root), 0);
    Make("Maps/b.vtm");
    std::filesystem::create_directories(m_root + "/Flights");
  }
  void TearDown() override { std::filesystem::remove_all(m_root); }
  void Make(const std::string& relative) {
    std::filesystem::create_directories(std::filesystem::path(m_root + "/" + relative).parent_path());
    std::ofstream(m_root + "/" + relative) << "x";
  }
  // Runs the walk to its end.
  std::wstring Walk(SFileCheckNames names, int* lowerBar = nullptr) {
    CFileCheckThread thread(std::move(names));
    thread.Start();
    for (int i = 0; i < 6000 && !thread.IsFinished(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(thread.IsFinished());
    if (lowerBar) *lowerBar = thread.LowerBar();
    return thread.Report();
  }
  std::string m_root;
};

TEST_F(FileCheckTest, ReportsEachMissingItem) {
  const std::wstring report = Walk(SFileCheckNames{L"\\Maps\\a.vtm,\\Maps\\b.vtm", L"\"\\Air space\\x.txt\"", L"",
                                                   L"\\Flights,\\No Flights", L"\\Nowhere\\", L"\\whatever.xml"});
  EXPECT_EQ(report,
            L"Checking files\r\n"
            L"  Terrain: missing [a.vtm]\r\n"
            L"  Airspace: missing [x.txt]\r\n"
            L"  NOTAM database not present\r\n"
            L"  Flights folder: missing [\\No Flights]\r\n"
            L"  Settings folder: missing [\\Nowhere\\]");
}

TEST_F(FileCheckTest, NothingMissingLeavesOneLine) {
  Make("ResidentFlash/Ventora Cloud/Lumafile/Europe.qvb");
  int lower = 0;
  EXPECT_EQ(Walk(SFileCheckNames{}, &lower), L"Checking files");
  EXPECT_EQ(lower, 100);
}

}  // namespace
