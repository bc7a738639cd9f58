// The profile's text-list form: a count under key + "Cnt" and the texts under
// key + index, written to a profile file and read back from it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/profile/ProfileIo.h"
#include "core/settings/XmlProfileArchive.h"
#include "tests/support/temp_device_root.h"

namespace {

using Texts = std::vector<std::wstring>;
// Store writes this file and Read opens it, so a test sees only what went through the disk.
const wchar_t kTextListFile[] = L"\\My Documents\\lists.xml";

// Each Store starts from an empty archive and replaces the file, so cases in a loop do not see
// keys of the case before.
class ProfileTextList : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    MakeHostFile("My Documents/.keep", "");
  }
  // A file written by the archive's plain keys, then opened again.
  void Store(const std::function<void(CXmlProfileArchive&)>& write) {
    CXmlProfileArchive archive;
    ASSERT_TRUE(archive.Create(L"CONFIG"));
    write(archive);
    ASSERT_TRUE(archive.Save(kTextListFile));
  }
  // The list passed in plays the part of the default: it is what remains if nothing is stored. It
  // is taken by value, so the caller's list is untouched, and the result of TextList goes to read
  // if that is given.
  Texts Read(Texts texts, bool* read = nullptr) {
    CXmlProfileArchive archive;
    EXPECT_TRUE(archive.Open(kTextListFile));
    // The flag selects the direction: false reads, true writes. One TextList call serves both.
    CProfileIo io(archive, false);
    const bool got = io.TextList(L"Lists", L"Files", texts);
    if (read) *read = got;
    return texts;
  }
};

TEST_F(ProfileTextList, ASavedListReadsBackAndReplacesATextUnderTheKeyItself) {
  // The empty list matters as well. Its count of 0 has to be stored, otherwise reading could not
  // tell it from a missing list and would return "default".
  for (const Texts& saved : {Texts{L"a.cup", L"", L"c d.cup"}, Texts{}}) {
    Store([&](CXmlProfileArchive& archive) {
      // Put there before the list is written. If writing left it in place, the next read would
      // take it as the first text.
      archive.SetString(L"Lists", L"Files", L"old.cup");
      Texts texts = saved;
      CProfileIo io(archive, true);
      EXPECT_TRUE(io.TextList(L"Lists", L"Files", texts));
    });
    EXPECT_EQ(ReadHostFile("My Documents/lists.xml").find("old.cup"), std::string::npos);
    bool read = false;
    EXPECT_EQ(Read({L"default"}, &read), saved);
    EXPECT_TRUE(read);
  }
}

// A plain text that is not empty comes first, then as many numbered ones as the count says, ten at
// most. With plain "p", a count of 2 and three stored texts the result is p, n0, n1; n2 is beyond
// the count. In the last case two numbered texts exist, but without a count they are ignored and
// the default stays.
TEST_F(ProfileTextList, ReadsTheTextUnderTheKeyFirstThenAtMostTenNumberedOnes) {
  const struct {
    const char* what;
    const wchar_t* plain;  // under the key itself; null: none
    int count;             // -1: no count
    int numbered;          // texts "n0" ... stored
    Texts read;
  } cases[] = {
      {"plain and numbered", L"p", 2, 3, {L"p", L"n0", L"n1"}},
      {"an empty plain text is not taken", L"", 1, 1, {L"n0"}},
      {"twelve counted, ten read", nullptr, 12, 12,
       {L"n0", L"n1", L"n2", L"n3", L"n4", L"n5", L"n6", L"n7", L"n8", L"n9"}},
      {"a counted text that is missing reads empty", nullptr, 2, 1, {L"n0", L""}},
      {"the plain text alone", L"p", -1, 0, {L"p"}},
      {"nothing stored leaves the list", nullptr, -1, 2, {L"default"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Store([&](CXmlProfileArchive& archive) {
      // A null plain text and a count of -1 mean that the key is not written at all, which differs
      // from an empty text or a count of 0.
      if (c.plain) archive.SetString(L"Lists", L"Files", c.plain);
      if (c.count >= 0) archive.SetInt(L"Lists", L"FilesCnt", c.count);
      for (int i = 0; i < c.numbered; ++i)
        archive.SetString(L"Lists", (L"Files" + std::to_wstring(i)).c_str(), (L"n" + std::to_wstring(i)).c_str());
    });
    EXPECT_EQ(Read({L"default"}), c.read);
  }
}

}  // namespace
