/*
 * Checks the search for data files whose stored path no longer holds, and the copying of a program
 * file into the "\Windows" folder. Each test builds its own tree of host files under a temporary
 * device root, with the program in \Apps\mVentora. The searches must ignore case, stay inside the
 * root and pass over hidden names.
 */
#include "config/shared/DataFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/os/fs/device_root.h"
#include "tests/support/temp_device_root.h"

namespace {

class DataFiles : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    MakeHostFile("Apps/mVentora/mventora.exe", "");
    plat::SetProgramFile(L"\\Apps\\mVentora\\mventora.exe");
  }
};

TEST_F(DataFiles, FindsAMovedFileInTheProgramTreeOrBesideIt) {
  MakeHostFile("Apps/mVentora/Data/Alps/2026/ALPS.cup", "x");
  MakeHostFile("Apps/Airspace/europe.txt", "x");
  const struct {
    const wchar_t* stored;
    const wchar_t* found;
  } cases[] = {
      {L"\\SDMMC\\Waypoints\\alps.CUP", L"\\Apps\\mVentora\\Data\\Alps\\2026\\ALPS.cup"},  // two levels down
      {L"\\Old Card\\Airspace\\europe.txt", L"\\Apps\\Airspace\\europe.txt"},              // sibling folder
      {L"\\Nowhere\\missing.txt", L"\\Nowhere\\missing.txt"},                              // left alone
      {L"\\Apps\\mVentora\\mventora.exe", L"\\Apps\\mVentora\\mventora.exe"},              // exists
  };
  for (const auto& c : cases) {
    std::wstring path = c.stored;
    LocateDataFile(path);
    EXPECT_EQ(path, c.found) << std::filesystem::path(c.stored).string();
  }
}

TEST_F(DataFiles, HiddenNamesAndLinksAreNeverUsed) {
  MakeHostFile("Apps/mVentora/.cache/terrain.dem", "x");
  MakeHostFile("Apps/mVentora/Sub/.terrain.dem", "x");
  std::wstring path;
  // A hidden folder hides what is in it, and a hidden file is not found even when asked for by its
  // exact name.
  EXPECT_FALSE(FindFileInTree(L"\\Apps\\mVentora", L"terrain.dem", path));
  EXPECT_FALSE(FindFileInTree(L"\\Apps\\mVentora", L".terrain.dem", path));
  // A link out of the device root and a link back up (a loop) are skipped.
  const std::filesystem::path outside = std::filesystem::path(Host("")).parent_path() / "outside_of_root";
  std::filesystem::create_directories(outside);
  { std::ofstream(outside / "secret.dem") << "x"; }
  std::filesystem::create_directory_symlink(outside, Host("Apps/mVentora/Out"));
  std::filesystem::create_directory_symlink(Host("Apps"), Host("Apps/mVentora/Loop"));
  EXPECT_FALSE(FindFileInTree(L"\\Apps\\mVentora", L"secret.dem", path));
  // The search starts above the loop, and the path must come back without the link in it.
  EXPECT_TRUE(FindFileInTree(L"\\Apps", L"mventora.exe", path));
  EXPECT_EQ(path, L"\\Apps\\mVentora\\mventora.exe");
  std::filesystem::remove_all(outside);
}

// A file of the program's folder goes into the device root's "\Windows" only
// when that folder is there and holds no file of the name; a name that leads
// elsewhere is refused.
TEST_F(DataFiles, CopiesAProgramFileIntoTheWindowsFolderOnlyWhereItIsMissing) {
  MakeHostFile("Apps/mVentora/alarm.wav", "program's");
  MakeHostFile("Apps/mVentora/caution.wav", "program's");
  MakeHostFile("Apps/secret.txt", "beside");
  EXPECT_FALSE(CopyToWindowsFolder(L"alarm.wav")) << "no \\Windows folder yet";
  // The failed copy must not have created the folder either.
  EXPECT_FALSE(std::filesystem::exists(Host("Windows")));
  MakeHostFile("Windows/CAUTION.WAV", "system's");
  const struct {
    const wchar_t* name;
    bool copied;
    const char* hostFile;  // where the copy would land
  } cases[] = {
      {L"file:alarm.wav", true, "Windows/alarm.wav"},
      {L"caution.wav", false, "Windows/CAUTION.WAV"},  // there already, in another case
      {L"missing.wav", false, "Windows/missing.wav"},
      {L"FILE:..\\secret.txt", false, "Windows/secret.txt"},
      {L"..", false, "Windows/.."},
      {L"\\Apps\\secret.txt", false, "Windows/secret.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::filesystem::path(c.name).string());
    EXPECT_EQ(CopyToWindowsFolder(c.name), c.copied);
    if (c.copied) EXPECT_EQ(ReadHostFile(c.hostFile), "program's");
  }
  // The content tells the two files apart: had the copy gone ahead, "program's" would stand here.
  EXPECT_EQ(ReadHostFile("Windows/CAUTION.WAV"), "system's");
  EXPECT_FALSE(std::filesystem::exists(Host("Windows/secret.txt")));
  EXPECT_FALSE(std::filesystem::exists(Host("Windows/missing.wav")));
  // The first copy now counts as the file already there, so a second call does nothing and returns
  // false.
  EXPECT_FALSE(CopyToWindowsFolder(L"alarm.wav")) << "copied once";
}

}  // namespace
