/*
 * Checks how the program log picks its file, writes lines and reports its own state.
 * InitLogFilePath chooses a numbered name in the log folder and tidies up older logs; LogWrite and
 * DescribeProgramLog then work on that chosen path. The tests run in a temporary device root and
 * compare the files left on the host side.
 */
#include "core/thread/LogFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/os/fs/device_root.h"
#include "tests/support/temp_device_root.h"
#include "tests/support/text_pattern.h"

namespace {

class LogFile : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    // The log folder search starts from the program's location, so it has to be set before
    // InitLogFilePath.
    plat::SetProgramFile(L"\\Program Files\\mVentora\\mVentora.exe");
  }

  // Names in the folder and their contents.
  std::map<std::string, std::string> Listing(const std::string& folder) const {
    // A map sorts by name, so the order in which the directory is walked does not affect
    // comparisons.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(Host(folder)))
      files[entry.path().filename().string()] = ReadHostFile(folder + "/" + entry.path().filename().string());
    return files;
  }
};

}  // namespace

// Each content names the log's old number, which makes moves visible: 2 inside VTXLOG1.TXT is the
// former second log. The chosen file is missing from the expected listings because choosing a path
// does not create it. Moving down happens only when the choice would be number 5; a lower gap is
// simply used.
TEST_F(LogFile, ChoosesTheFirstFreeNumberAndShiftsOnceTheFifthIsReached) {
  using Files = std::map<std::string, std::string>;
  const struct {
    const char* what;
    Files before;
    Files after;
    const wchar_t* chosen;
  } cases[] = {
      {"empty folder", {}, {}, L"\\TMP\\VTXLOG1.TXT"},
      {"unnumbered log and its header go",
       {{"VTXLOG.TXT", "old"}, {"VTXLOG.HDR", "h"}, {"VTXLOG1.TXT", "1"}},
       {{"VTXLOG1.TXT", "1"}},
       L"\\TMP\\VTXLOG2.TXT"},
      {"logs 1 and 2: their headers go, 3 is chosen",
       {{"VTXLOG1.TXT", "1"}, {"VTXLOG1.HDR", "h1"}, {"VTXLOG2.TXT", "2"}, {"VTXLOG2.HDR", "h2"}},
       {{"VTXLOG1.TXT", "1"}, {"VTXLOG2.TXT", "2"}},
       L"\\TMP\\VTXLOG3.TXT"},
      {"logs 1 to 4: 2 to 4 move down, 4 is free, 5 is chosen",
       {{"VTXLOG1.TXT", "1"}, {"VTXLOG2.TXT", "2"}, {"VTXLOG3.TXT", "3"}, {"VTXLOG4.TXT", "4"}, {"VTXLOG4.HDR", "h4"}},
       {{"VTXLOG1.TXT", "2"}, {"VTXLOG2.TXT", "3"}, {"VTXLOG3.TXT", "4"}},
       L"\\TMP\\VTXLOG5.TXT"},
      {"logs 1 to 5: the oldest goes, the rest move down",
       {{"VTXLOG1.TXT", "1"}, {"VTXLOG2.TXT", "2"}, {"VTXLOG3.TXT", "3"}, {"VTXLOG4.TXT", "4"},
        {"VTXLOG5.TXT", "5"}, {"VTXLOG5.HDR", "h5"}},
       {{"VTXLOG1.TXT", "2"}, {"VTXLOG2.TXT", "3"}, {"VTXLOG3.TXT", "4"}, {"VTXLOG4.TXT", "5"}},
       L"\\TMP\\VTXLOG5.TXT"},
      {"a gap is filled", {{"VTXLOG1.TXT", "1"}, {"VTXLOG3.TXT", "3"}}, {{"VTXLOG1.TXT", "1"}, {"VTXLOG3.TXT", "3"}},
       L"\\TMP\\VTXLOG2.TXT"},
      {"names are found ignoring case",
       {{"vtxlog1.txt", "1"}, {"vtxlog1.hdr", "h"}},
       {{"vtxlog1.txt", "1"}},
       L"\\TMP\\VTXLOG2.TXT"},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty folder, or logs left by the previous one would change the
    // choice.
    std::filesystem::remove_all(Host("TMP"));
    std::filesystem::create_directories(Host("TMP"));
    for (const auto& [name, content] : c.before) MakeHostFile("TMP/" + name, content);
    InitLogFilePath(L"\\TMP\\VTXLOG.TXT");
    EXPECT_EQ(GetLogFilePath(), c.chosen) << c.what;
    EXPECT_EQ(Listing("TMP"), c.after) << c.what;
  }
}

// Only the folder is replaced: the base name VTXLOG still comes from the argument.
TEST_F(LogFile, TmpBesideTheProgramFolderIsPreferred) {
  std::filesystem::create_directories(Host("Program Files/Tmp"));
  InitLogFilePath(L"\\TMP\\VTXLOG.TXT");
  EXPECT_EQ(GetLogFilePath(), L"\\Program Files\\Tmp\\VTXLOG1.TXT");
}

TEST_F(LogFile, MissingDefaultFolderIsMade) {
  InitLogFilePath(L"\\TMP\\VTXLOG.TXT");
  LogWrite(L"started");
  EXPECT_FALSE(ReadHostFile("TMP/VTXLOG1.TXT").empty());
}

TEST_F(LogFile, LinesCarryTheTickAndNarrowedText) {
  InitLogFilePath(L"\\TMP\\VTXLOG.TXT");
  LogWrite(L"Serial \u00E9 \u20AC open");
  LogWrite(L"second");
  const std::string log = ReadHostFile("TMP/VTXLOG1.TXT");
  // One byte per character: é fits as E9, while the euro sign does not and becomes a question
  // mark. Each line starts with eight digits and ends in CR LF, and the second write appends.
  ASSERT_TRUE(mvtest::FullMatch(log, "(\\d{8}): Serial \xE9 \\? open\r\n(\\d{8}): second\r\n")) << log;
}

TEST_F(LogFile, StartUpSaysWhereTheLogIsOrWhyItCannotBeWritten) {
  InitLogFilePath(L"\\TMP\\VTXLOG.TXT");
  const std::string host = Host("TMP/VTXLOG1.TXT");
  EXPECT_EQ(DescribeProgramLog(), L"program log " + std::wstring(host.begin(), host.end()));
  std::filesystem::remove(host);
  // A directory under the log's own name makes opening it as a file fail.
  std::filesystem::create_directories(host);  // in the way of the log
  EXPECT_LT(LogWrite(L"lost"), 0);
  const std::wstring said = DescribeProgramLog();
  const std::wstring where = L"the program log " + std::wstring(host.begin(), host.end()) + L" cannot be written: ";
  // Only the fixed start is compared, since the reason's wording is left open; the next check just
  // demands that there is one.
  EXPECT_EQ(said.substr(0, where.size()), where);
  EXPECT_GT(said.size(), where.size()) << "with the reason";
}
