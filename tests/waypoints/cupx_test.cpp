/*
 * Builds two-part picture-and-points archives below a temporary device root, then loads them,
 * reads pictures from them and saves points back. The path through the code is LoadFile, then
 * GetLoadedFile, whose archiveOffset says where the points archive begins; ReadCupxPicture needs
 * that offset, so a load has to come first. Failure tests take a snapshot of the files below the
 * root before the call and compare it afterwards, which shows a stray or altered file as well as a
 * wrong return value. The fixture's helpers lay out the files, while results are checked through
 * the container and the bytes on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>

#include "core/io/StrmHeap.h"
#include "core/io/ZipArchive.h"
#include "tests/support/temp_device_root.h"
#include "tests/support/test_paths.h"
#include "tests/support/zip_builder.h"
#include "tests/waypoints/support/wp_fixture.h"
#include "waypoints/cupx/Cupx.h"
#include "waypoints/point/WpItem.h"

namespace {

namespace fs = std::filesystem;

const std::string kHeader = "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics\r\n";
// The six empty fields between the style 1 and "a.jpg" put the picture name into the fourteenth
// column, pics. The string is built from kHeader, which has to stay above it: globals of one
// source file are initialised in the order they are written.
const std::string kOnePoint = kHeader + "\"Alpha\",\"A\",CH,4700.000N,00800.000E,500.0m,1,,,,,,,\"a.jpg\"\r\n";

class Cupx : public mvtest::TempDeviceRoot {
 protected:
  void CopyReal(const std::string& name, const std::string& relative) {
    fs::create_directories(fs::path(Host(relative)).parent_path());
    // copy_file without an overwrite option fails when the target exists, so a test that copies a
    // second time has to remove the old file first.
    fs::copy_file(mvtest::TestDataDir() + "/waypoints/" + name, Host(relative));
  }
  // A picture archive with the given members, then a points archive.
  void MakeCupx(const std::string& relative, const std::vector<mvtest::ZipMember>& pictures,
                const std::vector<mvtest::ZipMember>& points) {
    // Starting from an empty file makes both appends begin at a known place: the pictures come
    // first, and the points archive starts where they end. Without pictures it starts at offset 0.
    MakeHostFile(relative, "");
    if (!pictures.empty()) mvtest::AppendZip(Host(relative), pictures);
    mvtest::AppendZip(Host(relative), points);
  }
  // Every file below the root with its content.
  std::map<std::string, std::string> Files() const {
    // The map sorts by path, so two snapshots compare with == whatever order the directory walk
    // takes. Directories are not recorded, only regular files.
    std::map<std::string, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(m_root))
      if (item.is_regular_file())
        files[fs::relative(item.path(), m_root).generic_string()] = ReadHostFile(fs::relative(item.path(), m_root));
    return files;
  }
  static std::string Content(CStrmHeap& stream) {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    stream.GetBuffer(&data, &size);
    // The length is passed along, so zero bytes inside a picture do not end the string early.
    return std::string(reinterpret_cast<const char*>(data), size);
  }
};

std::wstring NameAt(CWpContainerBase& c, int32_t i) {
  // GetAt hands over a reference that has to be released. The name is copied before that, and a
  // missing item becomes a text that fails the comparison instead of a null pointer being
  // followed.
  auto* wp = static_cast<CWpItem*>(c.GetAt(i, ITF_LOCK_NONE, 0));
  if (!wp) return L"(none)";
  std::wstring name(wp->GetName());
  wp->Release();
  return name;
}

}  // namespace

TEST_F(Cupx, RealFilesReadTheirPointsAndPictures) {
  const struct {
    const char* file;
    // Length of the picture part, which is also the offset where the points archive begins.
    uint32_t pictureBytes;
  } cases[] = {{"test.cupx", 722}, {"test_datadesc.cupx", 738}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.file);
    CopyReal(test.file, std::string("wp/") + test.file);
    // Widens the name character by character, which is enough for these plain ASCII names.
    const std::wstring path = L"\\wp\\" + std::wstring(test.file, test.file + std::strlen(test.file));
    CWpContainerBase c;
    // The odd start value proves that LoadFile writes count. It becomes 0 while two points are
    // loaded, so it is not the number of points.
    int32_t count = -2;
    ASSERT_TRUE(c.LoadFile(path, count, true));
    EXPECT_EQ(count, 0);
    ASSERT_EQ(c.GetCount(), 2);
    auto* airfield = static_cast<CWpItem*>(c.GetAt(0, ITF_LOCK_NONE, 0));
    EXPECT_EQ(airfield->GetName(), L"Test Airfield");
    EXPECT_EQ(airfield->GetCode(), L"TST");
    // Angles are kept in radians: 47 degrees 15 minutes is 47.25 degrees, about 0.8247.
    EXPECT_NEAR(airfield->latitude, (47 + 15.0 / 60) * geo::kDegToRad, 1e-9);
    EXPECT_NEAR(airfield->longitude, (11 + 30.0 / 60) * geo::kDegToRad, 1e-9);
    EXPECT_NEAR(airfield->elevation, 500.0, 1e-9);
    EXPECT_EQ(airfield->style, kStyleSolidAirfield);  // CUP style 5
    EXPECT_NEAR(airfield->GetRunwayLength(), 800.0, 1e-9);
    EXPECT_EQ(airfield->GetFrequency(), L"123.450");
    ASSERT_NE(airfield->GetPictures(), nullptr);
    airfield->Release();
    EXPECT_EQ(NameAt(c, 1), L"Test Mountain");

    CWpLoadedFile record;
    ASSERT_TRUE(c.GetLoadedFile(0, record));
    EXPECT_EQ(record.archiveOffset, test.pictureBytes);
    CStrmHeap picture;
    // The offset from the load record tells the reader where the picture part ends. A wrong one
    // would hide the member or let the search run into the points archive.
    ASSERT_EQ(ReadCupxPicture(path, record.archiveOffset, L"test_image.jpg", &picture), kUnzipDone);
    const std::string jpeg = Content(picture);
    ASSERT_GE(jpeg.size(), 2u);
    // A JPEG stream begins with the bytes FF D8, so this shows that the member came out unpacked.
    EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(ReadCupxPicture(path, record.archiveOffset, L"other.jpg", &picture), kUnzipMissing);
  }
}

TEST_F(Cupx, LowerCaseMemberNameIsRead) {
  MakeCupx("a.cupx", {{"PICS/a.jpg", "pic"}}, {{"points.cup", kOnePoint}});
  CWpContainerBase c;
  int32_t count;
  ASSERT_TRUE(c.LoadFile(L"\\a.cupx", count, true));
  EXPECT_EQ(NameAt(c, 0), L"Alpha");
}

// Archives that are broken or built to do harm load nothing, write nothing
// and leave the container as it was.
TEST_F(Cupx, HostileArchivesFailCleanly) {
  // About a thousand bytes more than the 10 that the matching case states as its size. Reading
  // must stop on the real amount and not rely on the stated one.
  const std::string huge = std::string(kOnePoint) + std::string(1000, ' ');
  const struct {
    const char* what;
    std::vector<mvtest::ZipMember> pictures;
    std::vector<mvtest::ZipMember> points;
    std::string cut;  // when not empty: the whole file instead
  } cases[] = {
      {"no points member", {{"PICS/a.jpg", "x"}}, {{"OTHER.CUP", kOnePoint}}, ""},
      {"points member leaving the folder", {}, {{"../POINTS.CUP", kOnePoint}}, ""},
      {"absolute points member", {}, {{"/POINTS.CUP", kOnePoint}}, ""},
      {"stated size beyond the limit", {}, {{"POINTS.CUP", kOnePoint, uint64_t(kCupxMostPointsBytes) + 1}}, ""},
      {"stated size beyond 4 GB", {}, {{"POINTS.CUP", kOnePoint, 5000000000ull}}, ""},
      {"gives more than it states", {}, {{"POINTS.CUP", huge, 10}}, ""},
      {"not a zip", {}, {}, "just some text"},
      {"empty file", {}, {}, std::string()},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    // Clears what the previous case left, so that it cannot show up in this case's snapshot.
    fs::remove_all(Host("x"));
    // The choice rests on the points list being empty, not on the text in cut.
    if (test.points.empty()) MakeHostFile("x/h.cupx", test.cut);
    else MakeCupx("x/h.cupx", test.pictures, test.points);
    const auto before = Files();
    CWpContainerBase c;
    // With one point already present, a load that clears the container before it fails would be
    // noticed.
    wptest::AddWp(c, wptest::MakeWp(L"kept", 1, 2));
    int32_t count;
    EXPECT_FALSE(c.LoadFile(L"\\x\\h.cupx", count, true));
    EXPECT_EQ(c.GetCount(), 1);
    EXPECT_EQ(NameAt(c, 0), L"kept");
    EXPECT_EQ(Files(), before);
  }
  // A file cut anywhere: never more than its points, never a crash.
  MakeCupx("y/full.cupx", {{"PICS/a.jpg", std::string(3000, 'p')}}, {{"POINTS.CUP", kOnePoint}});
  const std::string full = ReadHostFile("y/full.cupx");
  // Steps through strict prefixes of the file, 0, 97, 194 and so on; the whole file is never
  // reached. The result of LoadFile is ignored because a cut may or may not leave something
  // readable, but more than the one point would be wrong.
  for (size_t size = 0; size < full.size(); size += 97) {
    MakeHostFile("y/cut.cupx", full.substr(0, size));
    CWpContainerBase c;
    int32_t count;
    c.LoadFile(L"\\y\\cut.cupx", count, true);
    EXPECT_LE(c.GetCount(), 1);
  }
}

TEST_F(Cupx, PicturesAreReadOnlyFromThePictureFolder) {
  // The members are placed to tell the refusals apart: secret.txt lies beside the picture folder,
  // b.jpg below it, and c.jpg in the right folder but in the points archive. A name with a path or
  // drive in it gives kUnzipFailed; a plain name that is not there gives kUnzipMissing.
  MakeCupx("p.cupx", {{"PICS/a.jpg", "A"}, {"secret.txt", "S"}, {"PICS/sub/b.jpg", "B"}},
           {{"POINTS.CUP", kOnePoint}, {"PICS/c.jpg", "points archive"}});
  CWpContainerBase c;
  int32_t count;
  ASSERT_TRUE(c.LoadFile(L"\\p.cupx", count, true));
  CWpLoadedFile record;
  ASSERT_TRUE(c.GetLoadedFile(0, record));
  const auto before = Files();
  const struct {
    const wchar_t* picture;
    int result;
  } cases[] = {
      {L"a.jpg", kUnzipDone},          {L"A.JPG", kUnzipDone},
      {L"../secret.txt", kUnzipFailed}, {L"..\\secret.txt", kUnzipFailed},
      {L"/secret.txt", kUnzipFailed},   {L"sub/b.jpg", kUnzipFailed},
      {L"..", kUnzipFailed},            {L"", kUnzipFailed},
      {L"C:a.jpg", kUnzipFailed},       {L"c.jpg", kUnzipMissing},  // not in the picture part
  };
  for (const auto& test : cases) {
    CStrmHeap sink;
    EXPECT_EQ(ReadCupxPicture(L"\\p.cupx", record.archiveOffset, test.picture, &sink), test.result) << test.picture;
  }
  CStrmHeap sink;
  // An offset of 0 means a picture part of no length, so even a.jpg, which was found above, is
  // missing.
  EXPECT_EQ(ReadCupxPicture(L"\\p.cupx", 0, L"a.jpg", &sink), kUnzipMissing);
  EXPECT_EQ(Files(), before);
}

TEST_F(Cupx, SaveKeepsThePicturesAndReplacesThePoints) {
  CopyReal("test.cupx", "wp/t.cupx");
  const std::string original = ReadHostFile("wp/t.cupx");
  CWpContainerBase c;
  int32_t count;
  ASSERT_TRUE(c.LoadFile(L"\\wp\\t.cupx", count, true));
  wptest::AddWp(c, wptest::MakeWp(L"Added", 46.5, 7.5));  // a point without a file goes to file 0
  // The path differs in case from the one used for loading. The save must still match it to the
  // loaded file and must replace wp/t.cupx.
  ASSERT_TRUE(WriteCupxPoints(c, L"\\WP\\T.CUPX"));
  const std::string saved = ReadHostFile("wp/t.cupx");
  // The picture part is 722 bytes long and has to survive byte for byte, or the offsets and
  // pictures would no longer fit.
  EXPECT_EQ(saved.substr(0, 722), original.substr(0, 722));
  EXPECT_FALSE(fs::exists(Host("wp/t.cupx.TMP")));

  CWpContainerBase again;
  ASSERT_TRUE(again.LoadFile(L"\\wp\\t.cupx", count, true));
  // Two points from the file and the added one.
  ASSERT_EQ(again.GetCount(), 3);
  EXPECT_EQ(NameAt(again, 2), L"Added");
  CWpLoadedFile record;
  ASSERT_TRUE(again.GetLoadedFile(0, record));
  EXPECT_EQ(record.archiveOffset, 722u);
  CStrmHeap picture;
  EXPECT_EQ(ReadCupxPicture(L"\\wp\\t.cupx", record.archiveOffset, L"test_image.jpg", &picture), kUnzipDone);

  // A second save of the saved file works the same way.
  wptest::AddWp(again, wptest::MakeWp(L"Second", 46.0, 7.0));
  ASSERT_TRUE(WriteCupxPoints(again, L"\\wp\\t.cupx"));
  CWpContainerBase third;
  ASSERT_TRUE(third.LoadFile(L"\\wp\\t.cupx", count, true));
  EXPECT_EQ(third.GetCount(), 4);
  EXPECT_EQ(ReadHostFile("wp/t.cupx").substr(0, 722), original.substr(0, 722));
}

// Enciphered pictures: their key in the points archive is found, and a save
// that replaces the points keeps it (else the pictures could not be shown
// again); a key of another length is no key.
TEST_F(Cupx, ThePicturesKeyIsReadAndKeptByASave) {
  // The final comparisons need this to be exactly kCupxKeyBytes long; the four characters in
  // short.cupx are refused for their length.
  const std::string key = "0123456789abcdef";
  MakeCupx("k/keyed.cupx", {{"PICS/a.jpg", "secret"}}, {{"POINTS.CUP", kOnePoint}, {"PICS.KEY", key}});
  MakeCupx("k/short.cupx", {{"PICS/a.jpg", "p"}}, {{"POINTS.CUP", kOnePoint}, {"PICS.KEY", "0123"}});
  MakeCupx("k/plain.cupx", {{"PICS/a.jpg", "p"}}, {{"POINTS.CUP", kOnePoint}});
  uint8_t read[kCupxKeyBytes] = {};
  EXPECT_FALSE(ReadCupxPictureKey(L"\\k\\short.cupx", read));
  EXPECT_FALSE(ReadCupxPictureKey(L"\\k\\plain.cupx", read));
  ASSERT_TRUE(ReadCupxPictureKey(L"\\k\\keyed.cupx", read));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(read), kCupxKeyBytes), key);

  CWpContainerBase c;
  int32_t count = 0;
  ASSERT_TRUE(c.LoadFile(L"\\k\\keyed.cupx", count, true));
  ASSERT_TRUE(WriteCupxPoints(c, L"\\k\\keyed.cupx"));
  // Wiped so that the second read cannot pass on bytes left over from the first.
  std::fill_n(read, kCupxKeyBytes, 0);
  ASSERT_TRUE(ReadCupxPictureKey(L"\\k\\keyed.cupx", read));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(read), kCupxKeyBytes), key);
  CWpLoadedFile record;
  // The record dates from before the save. Its offset still holds because the save leaves the
  // picture part as it was.
  ASSERT_TRUE(c.GetLoadedFile(0, record));
  CStrmHeap picture;
  ASSERT_EQ(ReadCupxPicture(L"\\k\\keyed.cupx", record.archiveOffset, L"a.jpg", &picture), kUnzipDone);
  // The member's bytes come back as stored, although the archive holds a key: ReadCupxPicture does
  // not decipher.
  EXPECT_EQ(Content(picture), "secret");
}

TEST_F(Cupx, FailedSaveKeepsTheOldFile) {
  enum { kNothing, kCutFile, kBlockTemp };
  CopyReal("test.cupx", "wp/t.cupx");
  MakeCupx("wp/nopics.cupx", {}, {{"POINTS.CUP", kOnePoint}});
  const struct {
    const char* what;
    const wchar_t* path;
    int spoil;
  } cases[] = {
      {"not loaded", L"\\wp\\other.cupx", kNothing},
      {"no picture part", L"\\wp\\nopics.cupx", kNothing},
      {"file cut since loading", L"\\wp\\t.cupx", kCutFile},
      {"temporary file cannot be made", L"\\wp\\t.cupx", kBlockTemp},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    // The last case leaves a directory of this name, hence remove_all. The .cupx file must go as
    // well before it can be copied again.
    fs::remove_all(Host("wp/t.cupx.TMP"));
    fs::remove(Host("wp/t.cupx"));
    CopyReal("test.cupx", "wp/t.cupx");
    CWpContainerBase c;
    int32_t count;
    ASSERT_TRUE(c.LoadFile(L"\\wp\\t.cupx", count, true));
    // A second loaded file, so that its case fails for want of a picture part and not because the
    // path is unknown. The new point belongs to file 0, t.cupx.
    c.LoadFile(L"\\wp\\nopics.cupx", count, true);
    wptest::AddWp(c, wptest::MakeWp(L"Added", 46.5, 7.5));
    // 500 bytes is less than the 722-byte picture part, so the pictures can no longer be copied
    // whole.
    if (test.spoil == kCutFile) MakeHostFile("wp/t.cupx", ReadHostFile("wp/t.cupx").substr(0, 500));
    // A directory with the temporary file's name keeps a file of that name from being created.
    if (test.spoil == kBlockTemp) fs::create_directories(Host("wp/t.cupx.TMP"));
    // Taken after the spoiling, so that only changes made by the save count.
    const auto before = Files();
    EXPECT_FALSE(WriteCupxPoints(c, test.path));
    EXPECT_EQ(Files(), before);
  }
}

// Real archives with random bytes changed: loading, reading pictures and
// saving again never crash and never give more than the archive's points.
TEST_F(Cupx, RandomlyDamagedArchivesNeverCrash) {
  const std::string original = wptest::ReadFile(mvtest::TestDataDir() + "/waypoints/test.cupx");
  ASSERT_FALSE(original.empty());
  // A fixed seed gives the same damage on each run, so a failing round can be repeated.
  std::mt19937 random(104);
  for (int round = 0; round < 150; ++round) {
    std::string bytes = original;
    const int changes = 1 + int(random() % 8);
    // One to eight writes. A position can come up twice or receive its old value, so the real
    // damage may be smaller.
    for (int i = 0; i < changes; ++i) bytes[random() % bytes.size()] = char(random());
    MakeHostFile("d.cupx", bytes);
    CWpContainerBase c;
    int32_t count;
    if (!c.LoadFile(L"\\d.cupx", count, true)) {
      EXPECT_EQ(c.GetCount(), 0);
      continue;
    }
    EXPECT_LE(c.GetCount(), 2);
    CWpLoadedFile record;
    ASSERT_TRUE(c.GetLoadedFile(0, record));
    CStrmHeap picture;
    ReadCupxPicture(L"\\d.cupx", record.archiveOffset, L"test_image.jpg", &picture);
    // Neither result is checked, since damage can make both calls fail or succeed; what counts is
    // that no temporary file stays behind. The next round writes d.cupx afresh, so a save does not
    // carry over.
    WriteCupxPoints(c, L"\\d.cupx");
    EXPECT_FALSE(fs::exists(Host("d.cupx.TMP")));
  }
}
