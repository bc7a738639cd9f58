/*
 * Checks file and folder queries and folder creation on device paths. The fixture maps the
 * device's root to a temporary host folder, so tests prepare files on the host side, call the
 * functions with backslash paths and look at the result on the host.
 */
#include "core/io/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/os/fs/device_root.h"
#include "tests/support/temp_device_root.h"

namespace {

using FileSystemTest = mvtest::TempDeviceRoot;

TEST_F(FileSystemTest, ExistenceTellsFilesFromFolders) {
  MakeHostFile("Data/a.txt", "x");
  // Names match without regard to case: the host has Data/a.txt.
  EXPECT_TRUE(FileExists(L"\\data\\A.txt"));
  EXPECT_FALSE(FileExists(L"\\data"));
  EXPECT_FALSE(FileExists(L""));
  EXPECT_TRUE(FolderExists(L"\\Data\\"));
  EXPECT_FALSE(FolderExists(L"\\data\\a.txt"));
  EXPECT_FALSE(FolderExists(L"\\..\\"));
}

TEST_F(FileSystemTest, CreatesEveryMissingFolderButNeverTheStorageCard) {
  EXPECT_TRUE(CreateFolderPath(L"\\My Documents\\Tasks\\2024\\"));
  EXPECT_TRUE(std::filesystem::is_directory(Host("My Documents/Tasks/2024")));
  EXPECT_TRUE(CreateFolderPath(L"\\my documents\\TASKS"));
  // An empty path or a bare drive has nothing to create and counts as success.
  EXPECT_TRUE(CreateFolderPath(L""));
  EXPECT_TRUE(CreateFolderPath(L"C:"));
  // A missing card folder means that no card is present; creating it would put the data elsewhere.
  // Once it exists, folders below it are made as usual.
  EXPECT_FALSE(CreateFolderPath(L"\\SDMMC\\Flights"));
  EXPECT_FALSE(CreateFolderPath(L"\\sdmmc"));
  EXPECT_FALSE(std::filesystem::exists(Host("SDMMC")));
  std::filesystem::create_directories(Host("SDMMC"));
  EXPECT_TRUE(CreateFolderPath(L"\\SDMMC\\Flights"));
  MakeHostFile("blocker", "");
  EXPECT_FALSE(CreateFolderPath(L"\\blocker\\sub"));
  EXPECT_FALSE(CreateFolderPath(L"\\..\\escape"));
}

TEST_F(FileSystemTest, SiblingFolderIsBesideTheProgramFolder) {
  plat::SetProgramFile(L"\\Program Files\\mVentora\\mVentora.exe");
  std::filesystem::create_directories(Host("Program Files/Settings"));
  std::wstring folder = L"untouched";
  EXPECT_FALSE(GetSiblingFolder(L"Missing", folder));
  EXPECT_EQ(folder, L"untouched");
  EXPECT_TRUE(GetSiblingFolder(L"Settings", folder));
  EXPECT_EQ(folder, L"\\Program Files\\Settings\\");
  // An empty name gives the parent of the program's folder, with its closing backslash.
  EXPECT_TRUE(GetSiblingFolder(L"", folder));
  EXPECT_EQ(folder, L"\\Program Files\\");
  GetWindowsFolder(folder);
  EXPECT_EQ(folder, L"\\Windows");
}

}  // namespace
