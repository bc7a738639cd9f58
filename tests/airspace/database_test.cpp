/*
 * Exercises CAirspaceContainer as a collection of files: loading, refusing duplicates, unloading,
 * and sorting service downloads into their folder by version number. Input files are created
 * beneath the fixture's host folder, and the results are read from the container and from the
 * folders on disk. Paths exist in two forms, host paths with forward slashes for creating and
 * listing, and device paths with backslashes for the calls under test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "airspace/binary/BinaryAirspaceWriter.h"
#include "airspace/database/AirspaceFolders.h"
#include "core/lists/StrList.h"
#include "tests/airspace/support/airspace_fixture.h"

namespace {

using namespace airspace;

// Two airspaces: Alpha is a triangle given point by point, Bravo a circle of 3 nautical miles
// around the point set by V X. Bravo's frequency is deliberately out of range.
const char kSmallOpenAir[] =
    "AC R\nAN Alpha\nAL SFC\nAH 3000 ft\n"
    "DP 50:00:00 N 010:00:00 E\nDP 50:00:00 N 010:10:00 E\nDP 50:10:00 N 010:10:00 E\n"
    "AC D\nAN Bravo\nAF 140.000\nAL 1000 ft\nAH FL 65\n"
    "V X=50:20:00 N 010:20:00 E\nDC 3\n";

class AirspaceDatabase : public mvtest::AirspaceRoot {
 protected:
  // Names of the binary files in a host folder.
  std::set<std::string> Files(const std::string& folder) const {
    std::set<std::string> names;
    // A missing folder counts as empty, so a test can ask for one that may not have been created.
    if (!std::filesystem::exists(Host(folder))) return names;
    // Lists one level and leaves out directories. That is why the flash root can be compared
    // exactly although it contains the cloud folder.
    for (const auto& e : std::filesystem::directory_iterator(Host(folder)))
      if (e.is_regular_file()) names.insert(e.path().filename().string());
    return names;
  }

  // A small binary file of one airspace named after the file.
  void MakeBinary(const std::string& relative) {
    auto* item = new CAirspaceItem();
    const CGeoPoint ring[] = {{0.1, 0.8}, {0.1002, 0.8}, {0.1002, 0.8002}};
    item->SetPoints(ring, 3);
    item->type = kTypeDanger;
    // The name carries the whole relative path, so items from different folders stay
    // distinguishable.
    item->name = std::wstring(relative.begin(), relative.end());
    std::filesystem::create_directories(std::filesystem::path(Host(relative)).parent_path());
    std::wstring path = L"\\";
    for (char c : relative) path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    // A failed ASSERT leaves this helper but not the calling test, which continues with the
    // failure recorded.
    ASSERT_EQ(WriteBinaryAirspaceFile(path, &item, 1, {}), 0);
    item->Release();
  }
};

// A file is known by its path regardless of case. Loading it again succeeds but sets error to -1
// and adds nothing, so a caller has to look at error to tell the two cases apart.
TEST_F(AirspaceDatabase, FilesLoadOnceAndAnyExtensionIsOpenAir) {
  const std::wstring air = Write("Airspace/small.air", kSmallOpenAir);
  int error = 0;
  ASSERT_TRUE(db->LoadFile(air, error, true, true, true));
  EXPECT_EQ(error, 0);
  ASSERT_EQ(db->GetCount(), 2);
  EXPECT_EQ(Named(L"Bravo")->frequency, -16384) << "140 MHz is outside the air band";
  EXPECT_EQ(Named(L"Bravo")->Source().frequency, -16384);
  EXPECT_TRUE(db->LoadFile(L"\\AIRSPACE\\SMALL.AIR", error, true, true, true));
  EXPECT_EQ(error, -1) << "already loaded";
  EXPECT_EQ(db->GetCount(), 2);
  EXPECT_EQ(db->GetFileCount(), 1);
  EXPECT_EQ(GetAirspaceFileKind(L"\\a\\b.QVB"), 1);
  EXPECT_EQ(GetAirspaceFileKind(L"\\a\\b.lxa"), 2);
  // The dot belongs to the folder, so the file has no extension and falls to kind 3, OpenAir, as
  // does any ending other than qvb or lxa.
  EXPECT_EQ(GetAirspaceFileKind(L"\\a.b\\c"), 3);
  EXPECT_FALSE(db->LoadFile(L"\\Airspace\\missing.txt", error, true, true, true));
  EXPECT_EQ(db->GetFileCount(), 1) << "a missing file is not listed";
}

// Items refer to their file by position in the file list. When a file leaves, the later positions
// move down and the items must follow, or they would point at the wrong file. Here Charlie goes
// from 2 to 1 while Alpha stays at 0.
TEST_F(AirspaceDatabase, UnloadFileRenumbersTheLaterFiles) {
  int error;
  ASSERT_TRUE(db->LoadFile(Write("a.txt", kSmallOpenAir), error, true, true, true));
  MakeBinary("b.qvb");
  ASSERT_TRUE(db->LoadFile(L"\\b.qvb", error, true, true, true));
  ASSERT_TRUE(db->LoadFile(Write("c.txt", "AC A\nAN Charlie\nV X=1:00:00 N 1:00:00 E\nDC 1\n"), error, true, true, true));
  ASSERT_EQ(db->GetCount(), 4);
  db->UnloadFile(1);
  ASSERT_EQ(db->GetCount(), 3);
  EXPECT_EQ(db->GetFileCount(), 2);
  EXPECT_EQ(Named(L"Charlie")->fileIndex, 1);
  EXPECT_EQ(Named(L"Alpha")->fileIndex, 0);
  db->CountNotams();
  EXPECT_EQ(db->GetNotamCount(), 0);
  // The third argument false replaces the contents. The same file loads again because unloading
  // removed it from the list.
  ASSERT_TRUE(db->LoadFile(L"\\b.qvb", error, false, true, true));
  EXPECT_EQ(db->GetCount(), 1) << "not appended: cleared first";
}

// Among files that share a base name and end in a number, the highest number stays and older ones
// move to Superseded. EU_2501 gives way to EU_2502, while the unnumbered Lumafile_EU.qvb is no
// version of them and stays. New downloads are collected from the flash root and the card before
// anything loads.
TEST_F(AirspaceDatabase, OnlyNumberedVersionsReplaceEachOther) {
  const std::string folder = "ResidentFlash/Ventora Cloud/Lumafile/";
  for (const char* name : {"Lumafile_EU_2501.qvb", "Lumafile_EU_2502.qvb", "Lumafile_DE_2501.qvb",
                           "Lumafile_DE.qvb", "Lumafile_EU.qvb", "Lumafile.qvb", "BELLUX_2501.qvb"})
    MakeBinary(folder + name);
  MakeBinary("ResidentFlash/Lumafile_AT_2503.qvb");   // a new download on the flash root
  MakeBinary("SDMMC/Lumafile_CH_2503.qvb");           // and one on the card
  MakeBinary("ResidentFlash/Other_2501.qvb");         // not a service file
  MakeBinary("ResidentFlash/Ventora Cloud/Lumafile_EU_2400.qvb");  // outside the folder

  std::wstring failed;
  int error = 99;
  ASSERT_TRUE(db->LoadServiceFolder(failed, error));
  EXPECT_EQ(error, 0);
  EXPECT_EQ(Files(folder), (std::set<std::string>{"Lumafile_EU_2502.qvb", "Lumafile_DE_2501.qvb", "Lumafile_DE.qvb",
                                                  "Lumafile_EU.qvb", "Lumafile.qvb", "BELLUX_2501.qvb",
                                                  "Lumafile_AT_2503.qvb", "Lumafile_CH_2503.qvb"}));
  EXPECT_EQ(Files(folder + "Superseded"), (std::set<std::string>{"Lumafile_EU_2501.qvb"})) << "kept, not deleted";
  EXPECT_EQ(Files("ResidentFlash"), (std::set<std::string>{"Other_2501.qvb"}));
  EXPECT_EQ(Files("SDMMC"), (std::set<std::string>{}));
  EXPECT_EQ(Files("ResidentFlash/Ventora Cloud"), (std::set<std::string>{"Lumafile_EU_2400.qvb"}));
  std::set<std::wstring> loaded;
  // The folder prefix "\ResidentFlash\Ventora Cloud\Lumafile\" is 38 characters long, so the bare
  // file name remains.
  for (int i = 0; i < db->GetFileCount(); ++i) loaded.insert(db->GetFilePath(i).substr(38));
  EXPECT_EQ(loaded, (std::set<std::wstring>{L"Lumafile_EU_2502.qvb", L"Lumafile_DE_2501.qvb", L"Lumafile_DE.qvb",
                                            L"Lumafile_EU.qvb", L"Lumafile.qvb", L"Lumafile_AT_2503.qvb",
                                            L"Lumafile_CH_2503.qvb"}));
  // Eight files lie in the folder and seven load, with one airspace each: BELLUX_2501.qvb stays in
  // place but is not taken as a service file.
  EXPECT_EQ(db->GetCount(), 7);

  // A newer version arrives and both switches are off: it is taken in, nothing loads.
  MakeBinary("ResidentFlash/Lumafile_EU_2503.qvb");
  // Tidying the folder does not depend on the load switches. With both off the call returns false,
  // yet 2503 has moved in and 2502 has joined the superseded files.
  settings.serviceAirspace = settings.serviceNotams = false;
  auto* other = new CAirspaceContainer();
  EXPECT_FALSE(other->LoadServiceFolder(failed, error));
  EXPECT_EQ(other->GetCount(), 0);
  other->Release();
  EXPECT_TRUE(Files(folder).count("Lumafile_EU_2503.qvb"));
  EXPECT_FALSE(Files(folder).count("Lumafile_EU_2502.qvb"));
  EXPECT_EQ(Files(folder + "Superseded"), (std::set<std::string>{"Lumafile_EU_2501.qvb", "Lumafile_EU_2502.qvb"}));
}

// A version needs a non-empty base, an underscore and at least one digit with nothing else before
// the extension. The base comes back in upper case, so names differing in case fall into one
// group.
TEST_F(AirspaceDatabase, VersionSuffixesAreDigitsOnly) {
  const struct {
    const wchar_t* name;
    bool versioned;
    const wchar_t* base;
  } cases[] = {{L"Lumafile_EU_2501.qvb", true, L"LUMAFILE_EU"}, {L"Lumafile_EU.qvb", false, L""},
               {L"EU_0001.qvb", true, L"EU"},                    {L"_2501.qvb", false, L""},
               {L"Lumafile_25a1.qvb", false, L""},               {L"Lumafile_.qvb", false, L""}};
  for (const auto& c : cases) {
    std::wstring base, digits;
    EXPECT_EQ(SplitVersionedName(c.name, base, digits), c.versioned) << std::string(c.name, c.name + wcslen(c.name));
    if (c.versioned) EXPECT_EQ(base, c.base);
  }
}

// A stored file name may refer to a version that is gone. It is resolved to the highest number
// with the same base, here 2510 rather than 2502, and EUX_2600 is ignored because its base
// differs.
TEST_F(AirspaceDatabase, CloudFileNameFollowsTheNewestVersion) {
  const std::string cloud = "ResidentFlash/Airfields and Airspace/Ventora Cloud/";
  MakeBinary(cloud + "EU_2502.qvb");
  MakeBinary(cloud + "EU_2510.qvb");
  MakeBinary(cloud + "EUX_2600.qvb");
  std::wstring path = GetCloudAirspaceFolder() + L"EU_2501.qvb";
  EXPECT_TRUE(ResolveCloudFileName(path));
  EXPECT_EQ(path, GetCloudAirspaceFolder() + L"EU_2510.qvb");
  // The path is rewritten in place, so it is set afresh for each call. No DE file exists, and in
  // the next case the folder is not the cloud folder; both give false.
  path = GetCloudAirspaceFolder() + L"DE_2501.qvb";
  EXPECT_FALSE(ResolveCloudFileName(path));
  path = L"\\Elsewhere\\EU_2501.qvb";
  EXPECT_FALSE(ResolveCloudFileName(path));
  EXPECT_TRUE(HasCloudAirspaceFiles());
  EXPECT_FALSE(HasServiceAirspaceFiles());
}

}  // namespace
