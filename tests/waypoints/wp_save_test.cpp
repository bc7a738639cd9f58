#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/io/StrmMem.h"
#include "tests/support/temp_device_root.h"
#include "tests/waypoints/support/wp_fixture.h"
#include "waypoints/formats/TextFormats.h"
#include "waypoints/save/WpSave.h"

namespace {

class WpSave : public mvtest::TempDeviceRoot {
 protected:
  // Reads a comma-separated point file from the device root as loaded file n.
  void LoadDat(CWpContainerBase& c, const std::string& relative, const std::string& text) {
    MakeHostFile(relative, text);
    std::wstring path = L"\\" + std::wstring(relative.begin(), relative.end());
    for (wchar_t& ch : path)
      if (ch == L'/') ch = L'\\';
    const int32_t index = c.AddLoadedFile(path);
    CStrmMem stream(text.data(), uint32_t(text.size()));
    int32_t count = 0;
    ASSERT_TRUE(ReadCommaDat(c, &stream, count, index));
  }

  // The names in a saved CUP file, read back.
  std::vector<std::wstring> NamesIn(const std::string& relative) {
    const std::string text = ReadHostFile(relative);
    CWpContainerBase c;
    CStrmMem stream(text.data(), uint32_t(text.size()));
    int32_t count = 0;
    EXPECT_TRUE(c.ReadCup(&stream, count, 0, nullptr)) << relative;
    std::vector<std::wstring> names;
    for (int32_t i = 0; i < c.GetCount(); ++i) {
      auto* wp = static_cast<CWpItem*>(c.GetAt(i, ITF_LOCK_NONE, 0));
      names.emplace_back(wp->GetName());
      wp->Release();
    }
    return names;
  }
};

TEST_F(WpSave, NothingChangedWritesNothing) {
  CWpContainerBase c;
  LoadDat(c, "Wp/alps.dat", "1,47:00:00N,008:00:00E,500M,T,Alpha,\r\n");
  c.SetModified(false);
  std::wstring out = L"x";
  EXPECT_TRUE(SaveWaypoints(c, out));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(std::filesystem::exists(Host("Wp/alps.cup")));
  CWpContainerBase none;
  none.SetModified(true);
  EXPECT_FALSE(SaveWaypoints(none, out));
}

// Every loaded file keeps its own edits: each goes into the ".cup" of its
// name, new points into the first one, and the records name the new files.
TEST_F(WpSave, EachFileIntoItsOwnCup) {
  CWpContainerBase c;
  LoadDat(c, "Wp/alps.dat", "1,47:00:00N,008:00:00E,500M,T,Alpha,\r\n");
  LoadDat(c, "Wp/jura.dat", "1,47:10:00N,007:00:00E,900M,T,Beta,\r\n2,47:11:00N,007:01:00E,950M,T,Gamma,\r\n");
  wptest::AddWp(c, wptest::MakeWp(L"New", 46.5, 7.5));
  c.SetModified(true);
  std::wstring out;
  ASSERT_TRUE(SaveWaypoints(c, out));
  EXPECT_EQ(out, L"\\Wp\\alps.dat");
  EXPECT_EQ(NamesIn("Wp/alps.cup"), (std::vector<std::wstring>{L"Alpha", L"New"}));
  EXPECT_EQ(NamesIn("Wp/jura.cup"), (std::vector<std::wstring>{L"Beta", L"Gamma"}));
  CWpLoadedFile file;
  ASSERT_TRUE(c.GetLoadedFile(1, file));
  EXPECT_EQ(file.path, L"\\Wp\\jura.cup");
  EXPECT_FALSE(c.IsModified());
}

// Two files whose ".cup" names are the same share that one file.
TEST_F(WpSave, FilesOfOneNameShareTheirCup) {
  CWpContainerBase c;
  LoadDat(c, "Wp/a.dat", "1,47:00:00N,008:00:00E,500M,T,Alpha,\r\n");
  LoadDat(c, "Wp/A.DAT.dat", "1,47:10:00N,007:00:00E,900M,T,Other,\r\n");
  LoadDat(c, "Wp/A.wpt", "1,47:20:00N,007:00:00E,900M,T,Beta,\r\n");
  c.SetModified(true);
  std::wstring out;
  ASSERT_TRUE(SaveWaypoints(c, out));
  EXPECT_EQ(NamesIn("Wp/a.cup"), (std::vector<std::wstring>{L"Alpha", L"Beta"}));
  EXPECT_EQ(NamesIn("Wp/A.DAT.cup"), (std::vector<std::wstring>{L"Other"}));
}

// A file that cannot be written keeps the flags set, so the save is tried again;
// the other files are still saved.
TEST_F(WpSave, FailureKeepsTheFlags) {
  CWpContainerBase c;
  LoadDat(c, "Wp/alps.dat", "1,47:00:00N,008:00:00E,500M,T,Alpha,\r\n");
  LoadDat(c, "Wp/jura.dat", "1,47:10:00N,007:00:00E,900M,T,Beta,\r\n");
  std::filesystem::create_directories(Host("Wp/jura.cup"));  // a folder in the way
  c.SetModified(true);
  std::wstring out;
  EXPECT_FALSE(SaveWaypoints(c, out));
  EXPECT_TRUE(c.IsModified());
  EXPECT_EQ(NamesIn("Wp/alps.cup"), (std::vector<std::wstring>{L"Alpha"}));
  // A picture package that is not there cannot get its new points either.
  CWpContainerBase archive;
  archive.AddLoadedFile(L"\\Wp\\pics.cupx");
  archive.SetModified(true);
  EXPECT_FALSE(SaveWaypoints(archive, out));
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(archive.IsModified());
}

// Loaded by kind: the ".dat" goes into its ".cup", the picture package gets
// its new points archive, and both read back with the edits.
TEST_F(WpSave, LoadedFilesOfEveryKindSaveBack) {
  MakeHostFile("Wp/alps.dat", "1,47:00:00N,008:00:00E,500M,T,Alpha,\r\n");
  std::filesystem::copy_file(mvtest::TestDataDir() + "/waypoints/test.cupx", Host("Wp/pics.cupx"));
  CWpContainerBase c;
  int32_t count = 0;
  ASSERT_TRUE(c.LoadFile(L"\\Wp\\alps.dat", count, true));
  ASSERT_TRUE(c.LoadFile(L"\\Wp\\pics.cupx", count, true));
  const int32_t loaded = c.GetCount();
  auto* moved = static_cast<CWpItem*>(c.GetAt(loaded - 1, ITF_LOCK_NONE, 0));
  moved->latitude += 0.001;  // an edit in the second file
  moved->Release();
  wptest::AddWp(c, wptest::MakeWp(L"New", 46.5, 7.5));
  c.SetModified(true);
  std::wstring out;
  ASSERT_TRUE(SaveWaypoints(c, out));
  EXPECT_EQ(out, L"\\Wp\\alps.dat");
  EXPECT_EQ(NamesIn("Wp/alps.cup"), (std::vector<std::wstring>{L"Alpha", L"New"}));
  CWpContainerBase again;
  ASSERT_TRUE(again.LoadFile(L"\\Wp\\pics.cupx", count, true));
  ASSERT_EQ(again.GetCount(), loaded - 1);
  auto* wp = static_cast<CWpItem*>(again.GetAt(loaded - 2, ITF_LOCK_NONE, 0));
  auto* before = static_cast<CWpItem*>(c.GetAt(loaded - 1, ITF_LOCK_NONE, 0));
  EXPECT_NEAR(wp->latitude, before->latitude, 1e-6);
  wp->Release();
  before->Release();
}

}  // namespace

// Texts in every script and a long description come back from the compact
// store byte for byte: a file loaded and saved unchanged is the same file.
TEST_F(WpSave, ACupOfTextsInEveryScriptSavesBackTheSameBytes) {
  const std::string description(400, 'x');
  const std::string cup =
      "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics\r\n"
      "\"Königsdorf Süd\",KÖN,DE,4749.800N,01128.200E,600.0m,2,90,800.0m,30.0m,\"123.500\",\"Gras, Straße\",,\r\n"
      "\"富士山滑翔場\",富士,JP,3521.600N,13843.700E,3776.0m,1,,,,,\"山頂 \"\"北\"\"\",\"データ\",\r\n"
      "\"Żar\",ŻAR,PL,4946.800N,01911.200E,890.0m,3,,,,,\"" + description + "\",,\r\n"
      ",,,4600.000N,00700.000E,0.0m,1,,,,,,,\r\n";
  MakeHostFile("Wp/texts.cup", cup);
  CWpContainerBase c;
  int32_t count = 0;
  ASSERT_TRUE(c.LoadFile(L"\\Wp\\texts.cup", count, true));
  ASSERT_EQ(c.GetCount(), 4);
  c.SetModified(true);
  std::wstring out;
  ASSERT_TRUE(SaveWaypoints(c, out));
  EXPECT_EQ(ReadHostFile("Wp/texts.cup"), cup);
}
