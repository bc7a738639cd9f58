// The state files of the last unexpected ends, kept in five generations.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/io/StrmHeap.h"
#include "core/io/ZipArchive.h"
#include "flight/computer/FlightComputer.h"
#include "programs/mventora/recovery/FlightRecovery.h"
#include "programs/mventora/recovery/RecoveryArchives.h"
#include "tests/support/temp_device_root.h"

namespace {

// The same folder is seen from two sides: kFolder is the device path given to the code under test,
// while the helpers look at the host files under the temporary root.
class RecoveryArchives : public mvtest::TempDeviceRoot {
 protected:
  const std::wstring kFolder = L"\\Recovery\\";
  std::string Generation(int n) const { return ReadHostFile("Recovery/Recovery" + std::to_string(n) + ".zip"); }
  bool Exists(int n) const { return std::filesystem::exists(Host("Recovery/Recovery" + std::to_string(n) + ".zip")); }
};

TEST_F(RecoveryArchives, TheNewArchiveTakesTheFirstFreeGenerationOrTheOldestGoes) {
  const struct {
    const char* name;
    std::vector<int> existing;
    int written;
    // Only the listed generations are checked; the one just written is left out, since it holds a
    // zip and not a digit. With 1 to 4 present the new archive becomes 5 and the others still move
    // down: the content "1" goes, "2" to "4" land in 1 to 3, and 4 is left empty.
    std::map<int, std::string> after;  // generation -> its old content ("" : missing)
  } cases[] = {
      {"none", {}, 1, {{2, ""}}},
      {"two", {1, 2}, 3, {{1, "1"}, {2, "2"}, {4, ""}}},
      {"one to four", {1, 2, 3, 4}, 5, {{1, "2"}, {2, "3"}, {3, "4"}, {4, ""}}},
      {"all five", {1, 2, 3, 4, 5}, 5, {{1, "2"}, {2, "3"}, {3, "4"}, {4, "5"}}},
      {"a gap", {1, 3}, 2, {{1, "1"}, {3, "3"}}},
  };
  for (const auto& c : cases) {
    // The cases share one device root, so a leftover archive would fill a gap the next case counts
    // on.
    std::filesystem::remove_all(Host("Recovery"));
    // Each old archive holds its own number as plain text, so a move to another generation shows
    // in its content.
    for (int n : c.existing) MakeHostFile("Recovery/Recovery" + std::to_string(n) + ".zip", std::to_string(n));
    // Just one state file exists, so the archive must hold this member and report mqv_task.rcv as
    // missing.
    MakeHostFile("Recovery/mqv_wind.rcv", "wind state");
    int written = 0;
    ASSERT_TRUE(ArchiveRecoveryFiles(kFolder, &written)) << c.name;
    EXPECT_EQ(written, c.written) << c.name;
    for (const auto& [n, content] : c.after) {
      if (content.empty())
        EXPECT_FALSE(Exists(n)) << c.name << " " << n;
      else
        EXPECT_EQ(Generation(n), content) << c.name << " " << n;
    }
    // The new generation is an archive of the state files that exist.
    ZipHandle zip = ZipOpenRead(RecoveryArchivePath(kFolder, written));
    ASSERT_NE(zip, nullptr) << c.name;
    CStrmHeap wind;
    EXPECT_EQ(UnzipMember(zip, "mqv_wind.rcv", &wind), kUnzipDone) << c.name;
    CStrmHeap task;
    EXPECT_EQ(UnzipMember(zip, "mqv_task.rcv", &task), kUnzipMissing) << c.name;
    ZipCloseRead(zip);
    uint8_t* data = nullptr;
    uint32_t size = 0;
    wind.GetBuffer(&data, &size);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), "wind state") << c.name;
  }
}

}  // namespace

// What the pilot is told after a recovery names what came back and what did
// not: a run killed before the first save has no state to take up.
TEST(RecoveryReport, NamesWhatCameBackAndWhatDidNot) {
  const struct {
    SRecoveredState state;
    // The task is told apart from the saved state: true puts it last among what came back, false
    // adds a closing clause instead.
    bool task;
    const wchar_t* text;
  } cases[] = {
      {{true, true, true, true, true}, true, L"flight state recovered: trace, wind, thermals, statistics and task"},
      {{true, true, true, true, true}, false,
       L"flight state recovered: trace, wind, thermals, statistics; the task starts again at its first point"},
      {{true, false, true, false, false}, true,
       L"flight state recovered: trace, thermals and task; not recovered (no state saved, or unreadable; they start "
       L"afresh): wind and statistics"},
      {{}, false,
       L"flight state not recovered (no state saved, or unreadable; they start afresh): trace, wind, thermals and "
       L"statistics; the task starts again at its first point"},
  };
  for (const auto& c : cases) EXPECT_EQ(RecoveryReport(c.state, c.task), c.text);
}
