/*
 * Checks that a pilot's changes to airspaces survive in a .user file beside the airspace file. A
 * record in it has two halves: the name and the file's own values, which serve as the key, and the
 * changed values. Saving writes records for changed items; loading reads them, finds the one whose
 * key fits an item and applies its second half. An item's source values therefore have to be kept
 * before its fields are edited. Some tests make the whole round trip through files, the others
 * take record making, parsing, matching and file naming one at a time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <locale>
#include <string>

#include "airspace/item/WarningClock.h"
#include "airspace/database/AirspaceFolders.h"
#include "airspace/user/UserAirspaces.h"
#include "core/objects/ItfContainer.h"
#include "tests/airspace/support/airspace_fixture.h"

namespace {

using namespace airspace;

// Names and stations with the separator, quotes and characters beyond Latin.
const char kNamed[] =
    "AC R\nAN Alpha, Bravo\nAG Tower, North\nAF 122.500\nAL 1000 ft\nAH 3000 ft\n"
    "DP 50:00:00 N 010:00:00 E\nDP 50:00:00 N 010:10:00 E\nDP 50:10:00 N 010:10:00 E\n"
    "AC Q\nAN \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 \"Zona\" \xE5\x8C\x97\xE4\xBA\xAC\nAL SFC\nAH FL 95\n"
    "DP 51:00:00 N 010:00:00 E\nDP 51:00:00 N 010:10:00 E\nDP 51:10:00 N 010:10:00 E\n"
    "AC D\nAN Plain\nAL 1000 m\nAH 2000 m\n"
    "DP 52:00:00 N 010:00:00 E\nDP 52:00:00 N 010:10:00 E\nDP 52:10:00 N 010:10:00 E\n";

// The second name of kNamed after decoding from UTF-8; finding an item by it shows that the bytes
// were not read as single characters.
const std::wstring kCyrillic = L"\u041C\u043E\u0441\u043A\u0432\u0430 \"Zona\" \u5317\u4EAC";

// Numbers printed with a decimal comma by the C++ global locale.
struct CommaPoint : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

class UserAirspaces : public mvtest::AirspaceRoot {
 protected:
  // Returns nothing because a fatal assertion needs a void function. A failure here ends Load, not
  // the test that called it.
  void Load(CAirspaceContainer* into, const std::wstring& path) {
    int error;
    ASSERT_TRUE(into->LoadFile(path, error, true, true, true)) << error;
  }
  // The reference from GetAt is given back at once, so the pointer returned is borrowed and holds
  // as long as the container keeps the item.
  CAirspaceItem* NamedIn(CAirspaceContainer* c, const std::wstring& name) {
    for (int i = 0; i < c->GetCount(); ++i) {
      CItfBase* item = c->GetAt(i, ITF_LOCK_NONE, 0);
      item->Release();
      if (static_cast<CAirspaceItem*>(item)->name == name) return static_cast<CAirspaceItem*>(item);
    }
    return nullptr;
  }
};

TEST_F(UserAirspaces, ChangesSurviveSaveAndReload) {
  const std::wstring path = Write("Airspace/named.txt", kNamed);
  Load(db, path);
  CAirspaceItem* comma = Named(L"Alpha, Bravo");
  CAirspaceItem* foreign = Named(kCyrillic);
  ASSERT_NE(comma, nullptr);
  ASSERT_NE(foreign, nullptr);
  EXPECT_EQ(comma->stationName, L"Tower, North");
  // Changed as the pilot's edits change them: the file's values kept first.
  comma->KeepSource();
  foreign->KeepSource();
  comma->lower = 1234.5f;
  comma->stationName = L"Radar, \"East\"";
  comma->frequency = 130125;
  foreign->warningPause = kPausedForever;
  foreign->airspaceClass = kClassE;
  // The fields were assigned directly, so the file's mark is set by hand; the save goes by it.
  db->SetFileModified(comma->fileIndex, true);
  // A decimal comma would split 1234.5 into two fields of the comma-separated record. The locale
  // owns the new facet and deletes it, and the former locale is put back before anything else is
  // formatted.
  const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
  EXPECT_TRUE(db->SaveUserChanges());
  std::locale::global(before);
  EXPECT_FALSE(db->IsModified());

  const std::string text = ReadHostFile("Airspace/named.txt.user");
  // The key half holds rounded metres, 1000 ft = 304.8 as 305 and 3000 ft = 914.4 as 914, while
  // the changed half holds full values. 914.400024 is 914.4 as a float printed with six decimals.
  // The frequency appears twice, the file's 122.500 before the pilot's 130.125.
  EXPECT_NE(text.find(" \"Alpha, Bravo\",1,3,0,2,305,2,914,3,0,2,1234.500000,2,914.400024,0,122.500,130.125,"),
            std::string::npos)
      << text;
  // A text holding commas or quotes is enclosed in quotes, and each quote inside it is doubled.
  EXPECT_NE(text.find("\"Tower, North\",\"Radar, \"\"East\"\"\"\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Plain"), std::string::npos) << "unchanged items have no record";

  // A second container starts from the files alone, so what it shows cannot be left over from the
  // edits in db.
  auto* again = new CAirspaceContainer();
  Load(again, path);
  CAirspaceItem* a = NamedIn(again, L"Alpha, Bravo");
  CAirspaceItem* f = NamedIn(again, kCyrillic);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(f, nullptr);
  EXPECT_FLOAT_EQ(a->lower, 1234.5f);
  EXPECT_EQ(a->stationName, L"Radar, \"East\"");
  EXPECT_EQ(a->frequency, 130125);
  EXPECT_EQ(a->Source().stationName, L"Tower, North") << "the key stays the file's value";
  EXPECT_EQ(f->warningPause, kPausedForever);
  EXPECT_EQ(f->airspaceClass, kClassE);
  EXPECT_EQ(NamedIn(again, L"Plain")->warningPause, 0);
  again->Release();
}

// The limits are compared with some tolerance: half a metre makes no record, two metres do. A
// pause counts as a change by itself, even with all other values equal to the source.
TEST_F(UserAirspaces, WhichChangesMakeARecord) {
  Load(db, Write("Airspace/named.txt", kNamed));
  CAirspaceItem* item = Named(L"Plain");
  item->KeepSource();  // as every change of the pilot's
  const struct {
    const char* what;
    float lower;
    int32_t pause;
    bool record;
  } cases[] = {{"unchanged", 1000, 0, false},
               {"half a metre", 1000.5f, 0, false},
               {"two metres", 1002, 0, true},
               {"a warning pause alone", 1000, 2147483646, true}};
  for (const auto& c : cases) {
    item->lower = c.lower;
    item->warningPause = c.pause;
    CItfContainer records;
    // A new container starts out locked exclusively by its creator, so the lock is given back
    // before the container is handed on.
    records.Unlock(ITF_LOCK_EXCLUSIVE);
    EXPECT_EQ(AddUserAirspaceRecord(records, *item), c.record) << c.what;
  }
}

TEST_F(UserAirspaces, UndoneChangesRemoveTheFileAndFailuresAreReported) {
  const std::wstring path = Write("Airspace/named.txt", kNamed);
  MakeHostFile("Airspace/named.txt.user", "# kept by hand\n\n Plain,1,0,4,2,1000,2,2000,0,4,2,1000,2,2000,5,---,---,,\n");
  Load(db, path);
  EXPECT_EQ(PauseToStored(Named(L"Plain")->warningPause), 5) << "comment and empty lines skipped, first character dropped";
  // This takes back the one change the file recorded. With nothing left to store, the save removes
  // the user file, the hand-written comment included.
  Named(L"Plain")->warningPause = 0;
  db->SetFileModified(0, true);
  EXPECT_TRUE(db->SaveUserChanges());
  EXPECT_FALSE(std::filesystem::exists(Host("Airspace/named.txt.user")));

  // The user file cannot be written: reported, the changes stay marked.
  std::filesystem::create_directories(Host("Airspace/named.txt.user/blocked"));
  // A directory now stands where the user file belongs, and the folder inside it keeps it from
  // being removed like an empty one.
  Named(L"Plain")->warningPause = 7;
  db->SetFileModified(0, true);
  EXPECT_FALSE(db->SaveUserChanges());
  EXPECT_TRUE(db->IsModified());
  EXPECT_TRUE(db->IsFileModified(0));
}

TEST_F(UserAirspaces, RecordsMatchOnNameAndSourceValues) {
  CItfContainer records;
  records.Unlock(ITF_LOCK_EXCLUSIVE);
  // The key half describes Alpha, Bravo in other capitals and with --- for no frequency; the other
  // half changes the type from 3 to 5. The broken line still takes a place in the list, hence two
  // records.
  const std::string lines = " \"ALPHA, bravo\",1,3,0,2,305,2,914,5,1,2,100.000000,2,914.400000,0,---,---,\"Tower, North\",x\r\n"
                            " broken line\r\n";
  ReadUserAirspaces(records, lines.data(), lines.size());
  ASSERT_EQ(records.GetCount(), 2);
  Load(db, Write("Airspace/named.txt", kNamed));
  CAirspaceItem* item = Named(L"Alpha, Bravo");
  // The file said 122.500 for this station; the record's key says none.
  EXPECT_EQ(FindUserAirspaceRecord(records, *item), nullptr);
  // Matching looks at the source values, so the new frequency counts once SaveSourceValues has
  // copied it there. -16384 is the item's form of the --- in the record.
  item->frequency = -16384;
  item->SaveSourceValues();
  CUserAirspaceRecord* found = FindUserAirspaceRecord(records, *item);
  ASSERT_NE(found, nullptr) << "names compare without case";
  EXPECT_EQ(found->type, 5);
  // The lookup hands out a reference of its own, which the caller gives back.
  found->Release();
  item->stationName = L"tower, north";
  item->SaveSourceValues();
  EXPECT_EQ(FindUserAirspaceRecord(records, *item), nullptr) << "stations compare with case";
}

// Frequencies are read in MHz and held in kHz, 122.5 as 122500; 1000000000 MHz would be 10^12 kHz,
// more than 32 bits hold. A refused field keeps its initial value and makes FromText return false,
// yet the fields after it are read: with 1e300 as the lower limit the frequency still arrives.
TEST_F(UserAirspaces, NumbersNoFieldHoldsAreRefused) {
  const std::wstring head = L"Plain,1,0,4,2,1000,2,2000,0,4,2,";
  const struct {
    const wchar_t* tail;  // lower, upper ref, upper, pause, frequencies
    bool ok;
    float lower;
    int32_t frequency;
  } cases[] = {
      {L"1000,2,2000,5,---,122.5,,", true, 1000.0f, 122500},
      {L"1000,2,2000,5,---,1000000000,,", false, 1000.0f, -16384},
      {L"1000,2,2000,5,---,nan,,", false, 1000.0f, -16384},
      {L"1000,2,2000,5,---,inf,,", false, 1000.0f, -16384},
      {L"1000,2,2000,5,---,-inf,,", false, 1000.0f, -16384},
      {L"1e300,2,2000,5,---,122.5,,", false, 0.0f, 122500},
      {L"nan,2,2000,5,---,122.5,,", false, 0.0f, 122500},
  };
  for (const auto& c : cases) {
    auto* record = new CUserAirspaceRecord();
    EXPECT_EQ(record->FromText(head + c.tail), c.ok) << testing::PrintToString(std::wstring(c.tail));
    EXPECT_EQ(record->lower, c.lower) << testing::PrintToString(std::wstring(c.tail));
    EXPECT_EQ(record->frequency, c.frequency) << testing::PrintToString(std::wstring(c.tail));
    record->Unlock(ITF_LOCK_EXCLUSIVE);
    record->Release();
  }
}

TEST_F(UserAirspaces, NamesWithBlanksAtTheEndsStillMatchAfterSaving) {
  Load(db, Write("Airspace/named.txt", kNamed));
  CAirspaceItem* item = Named(L"Plain");
  item->name = L"  Plain ";  // as a binary file may carry it
  item->warningPause = 9;
  CItfContainer records;
  records.Unlock(ITF_LOCK_EXCLUSIVE);
  ASSERT_TRUE(AddUserAirspaceRecord(records, *item));
  const std::string text = WriteUserAirspaces(records);
  // A reverse search that starts at position 0 tests for a prefix. The blank before the quote
  // belongs to the line format and is dropped on reading; the blanks inside the quotes belong to
  // the name.
  EXPECT_EQ(text.rfind(" \"  Plain \",", 0), 0u) << text;
  CItfContainer again;
  again.Unlock(ITF_LOCK_EXCLUSIVE);
  ReadUserAirspaces(again, text.data(), text.size());
  CUserAirspaceRecord* found = FindUserAirspaceRecord(again, *item);
  ASSERT_NE(found, nullptr) << text;
  EXPECT_EQ(found->warningPause, 9);
  found->Release();
}

// An airspace without a name keeps every field in its place.
TEST(UserAirspaceRecord, AnEmptyNameIsStillAField) {
  auto* written = new CUserAirspaceRecord();
  written->name = L"";
  written->type = 3;
  written->warningPause = 9;
  written->stationName = L"Tower";
  const std::wstring line = written->ToText();
  // The empty name leaves nothing before the first comma. If the reader skipped it, the 1 would
  // become the name and each later value would move one field forward.
  EXPECT_EQ(line.rfind(L",1,", 0), 0u) << line;
  auto* read = new CUserAirspaceRecord();
  read->FromText(line);
  EXPECT_EQ(read->name, L"");
  EXPECT_EQ(read->type, 3);
  EXPECT_EQ(read->warningPause, 9);
  EXPECT_EQ(read->stationName, L"Tower");
  for (CUserAirspaceRecord* r : {written, read}) {
    r->Unlock(ITF_LOCK_EXCLUSIVE);
    r->Release();
  }
}

// In the cloud folder the _2501 suffix is dropped, so a later edition of the same file finds the
// same changes. Elsewhere the full name is kept, and so is a name that would be empty without its
// suffix.
TEST(UserAirspaceFileName, CloudFilesShareOneUserFile) {
  const std::wstring cloud = GetCloudAirspaceFolder();
  EXPECT_EQ(GetUserAirspaceFileName(cloud + L"EU_2501.qvb"), cloud + L"EU.qvb.user");
  EXPECT_EQ(GetUserAirspaceFileName(L"\\Airspace\\EU_2501.qvb"), L"\\Airspace\\EU_2501.qvb.user");
  EXPECT_EQ(GetUserAirspaceFileName(cloud + L"_2501.qvb"), cloud + L"_2501.qvb.user");
}

}  // namespace
