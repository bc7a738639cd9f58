/*
 * Tests the settings store kept in an XML file: opening, typed values, deleting, saving, damaged
 * files, and taking values over from the registry store. A store is opened with a string that
 * gives the file, a bar, and the path of elements under which the sections lie; sections and keys
 * are then elements below that path. The plain store writes its file when closed, while the saving
 * variant writes after a change, which matters wherever a test looks at the file with the store
 * still open. Results are checked through the store and often in the file too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <memory>

#include "core/settings/RegistryStore.h"
#include "tests/support/rename_watch.h"
#include "core/xml/VtxXmlDoc.h"
#include "core/xml/XmlErrorReport.h"
#include "core/settings/XmlStore.h"
#include "tests/core/support/settings_test_env.h"
#include "tests/support/child_process.h"

namespace {

// A store that writes its file after every change.
class CSavingXmlStore : public CXmlStore {
 public:
  // Closed here, while the object is still of this class: once the base destructor runs, virtual
  // calls no longer reach the overrides of this class.
  ~CSavingXmlStore() override { Close(); }
  bool ResolvePath() override {
    bool ok = CXmlStore::ResolvePath();
    // Set after the base has run, so that nothing the base does to the flag can undo it.
    m_saveOnEveryChange = true;
    return ok;
  }
};

class XmlStore : public xmltest::SettingsTest {
 protected:
  std::string Program(const wchar_t* name) const { return m_dir.Read(InProgram(name)); }
};

TEST_F(XmlStore, MissingFileIsCreatedAtTheFirstSave) {
  CXmlStore store;
  // The path names the root and one element inside it, which happen to have the same name here.
  ASSERT_TRUE(store.Open(L"GLOBAL.XML|GLOBAL\\GLOBAL"));
  EXPECT_EQ(store.GetFilePath(), L"\\Program Files\\mVentora\\GLOBAL.XML");
  EXPECT_FALSE(m_dir.Exists(InProgram(L"GLOBAL.XML")));
  ASSERT_TRUE(store.SetInt(L"CeMfc", L"DisableAygLoad", 1));
  EXPECT_FALSE(m_dir.Exists(InProgram(L"GLOBAL.XML"))) << "this store saves when closed";
  store.Close();

  CVtxXmlDoc doc;
  ASSERT_TRUE(doc.LoadFromString(L"\\Program Files\\mVentora\\GLOBAL.XML", 0));
  TiXmlElement* inner = nullptr;
  TiXmlElement* section = nullptr;
  // The names were given in mixed case but are looked up in capitals, as the store writes them.
  ASSERT_TRUE(doc.FindChild(doc.GetRoot(), L"GLOBAL", &inner));
  ASSERT_TRUE(doc.FindChild(inner, L"CEMFC", &section));
  EXPECT_EQ(doc.GetChildInt(section, L"DISABLEAYGLOAD", 0), 1);
  // The path was created once, with no second inner element beside it.
  EXPECT_EQ(CVtxXmlDoc::NextSiblingElement(inner), nullptr);
}

TEST_F(XmlStore, NamesAreUpperCasedAndTheRootComparedIgnoringCase) {
  m_dir.Write(InProgram(L"G.XML"),
              "<global><GLOBAL><cemfc><X>1</X></cemfc><CEMFC><X>2</X><EMPTY></EMPTY></CEMFC></GLOBAL></global>");
  CXmlStore store;
  ASSERT_TRUE(store.Open(L"G.XML| global \\ Global "));
  // The name is turned into capitals before the lookup, so the section in small letters, with the
  // value 1, is passed over. Only the root is compared regardless of case, and the blanks around
  // the path parts are dropped.
  EXPECT_EQ(store.GetInt(L"CeMfc", L"x", 0), 2);
  // An element without text counts as a missing value and gives the default.
  EXPECT_EQ(store.GetString(L"CEMFC", L"Empty", L"def"), L"def");
  EXPECT_EQ(store.GetString(L"Missing", L"x", L"def"), L"def");

  CXmlStore other;
  EXPECT_FALSE(other.Open(L"G.XML|CONFIG\\GLOBAL")) << "root differs";
  // After a failed open the store can still be called: reads give the default and writes are
  // refused.
  EXPECT_EQ(other.GetInt(L"CeMfc", L"X", 9), 9);
  EXPECT_FALSE(other.SetInt(L"CeMfc", L"X", 3));
  EXPECT_FALSE(other.Open(L"no-bar.xml"));
}

// Four rounds damage the same file, and the copies from earlier rounds stay, so the names run
// B.XML.damaged, then damaged2, damaged3 and damaged4. Open still succeeds, with an empty store.
TEST_F(XmlStore, DamagedFileIsKeptAsideAndTheDefaultsAreSavedInItsPlace) {
  const char* damaged[] = {"<GLOBAL><GLOBAL><A><K>1</K>", "<GLOBAL><GLOBAL>&&&</GLOBAL>", "\x01\x02garbage", ""};
  for (int n = 1; n <= 4; ++n) {
    const char* broken = damaged[n - 1];
    SCOPED_TRACE(broken);
    m_dir.Write(InProgram(L"B.XML"), broken);
    CXmlStore store;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(store.Open(L"B.XML|GLOBAL\\GLOBAL"));
    const std::string said = testing::internal::GetCapturedStderr();
    const std::wstring kept = L"B.XML.damaged" + (n > 1 ? std::to_wstring(n) : L"");
    EXPECT_EQ(Program(kept.c_str()), broken) << "an older damaged file is kept too";
    EXPECT_NE(said.find("/Program Files/mVentora/B.XML is damaged: kept as " + std::string(kept.begin(), kept.end()) +
                        "; the defaults are used"),
              std::string::npos)
        << said;
    // The first input does contain K with the value 1, but nothing is salvaged from a damaged
    // file, so the default comes back.
    EXPECT_EQ(store.GetInt(L"A", L"K", 5), 5);
    ASSERT_TRUE(store.SetInt(L"A", L"K", 6));
    store.Close();
    ASSERT_TRUE(store.Open(L"B.XML|GLOBAL\\GLOBAL"));
    EXPECT_EQ(store.GetInt(L"A", L"K", 5), 6);
    store.Close();
    std::filesystem::remove(m_dir.HostRoot() + "/Program Files/mVentora/B.XML");
  }
}

TEST_F(XmlStore, ADamagedFileThatCannotBeKeptAsideIsNeitherOpenedNorOverwritten) {
  // Takes all nine names, the one without a number and those numbered 2 to 9, so that no free one
  // is left for the damaged file.
  for (const wchar_t* suffix : {L"", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9"})
    m_dir.Write(InProgram(std::wstring(L"C.XML.damaged") + suffix), "older");
  m_dir.Write(InProgram(L"C.XML"), "<GLOBAL><GLOBAL><A>");
  CXmlStore store;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(store.Open(L"C.XML|GLOBAL\\GLOBAL"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be kept aside"), std::string::npos);
  // The refused write is what protects the file: with nothing changed, Close has nothing to write
  // over it.
  EXPECT_FALSE(store.SetInt(L"A", L"K", 6));
  store.Close();
  EXPECT_EQ(Program(L"C.XML"), "<GLOBAL><GLOBAL><A>");
}

TEST_F(XmlStore, TypedValuesRoundTrip) {
  const uint8_t bin[] = {0xFB, 0xFF, 0xFF, 0x00, 0x61};
  {
    CXmlStore store;
    ASSERT_TRUE(store.Open(L"T.XML|ROOT"));
    ASSERT_TRUE(store.SetString(L"S", L"Name", L"A&B <\"x\"> \u00E9"));
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value cannot
    // be written as one int literal.
    ASSERT_TRUE(store.SetInt(L"S", L"Neg", -2147483647 - 1));
    ASSERT_TRUE(store.SetBinary(L"S", L"Bin", bin, sizeof bin));
    // No bytes at all is a valid value, and the null pointer is accepted because the size is 0.
    ASSERT_TRUE(store.SetBinary(L"S", L"Nothing", nullptr, 0));
  }
  std::string file = Program(L"T.XML");
  EXPECT_NE(file.find("<BIN xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" dt:dt=\"bin.base64\">+***AGE=</BIN>"),
            std::string::npos)
      << file;
  CXmlStore store;
  ASSERT_TRUE(store.Open(L"T.XML|ROOT"));
  EXPECT_EQ(store.GetString(L"s", L"name", L""), L"A&B <\"x\"> \u00E9");
  EXPECT_EQ(store.GetInt(L"S", L"Neg", 0), -2147483647 - 1);
  EXPECT_EQ(store.GetInt(L"S", L"Name", 4), 4) << "text that is no number";
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(store.GetBinary(L"S", L"Bin", bytes));
  EXPECT_EQ(bytes, std::vector<uint8_t>(bin, bin + sizeof bin));
  EXPECT_FALSE(store.GetBinary(L"S", L"Neg", bytes)) << "no bin.base64 attribute";
}

// The type attribute decides whether text is read as binary, and its value is compared regardless
// of case. With the blanks and the line break removed, the typed text is AQID, which decodes to
// the bytes 1, 2 and 3, while the same text without the attribute is refused.
TEST_F(XmlStore, BinaryNeedsItsTypeAttributeAndIgnoresBlanks) {
  m_dir.Write(InProgram(L"B.XML"),
              "<R><S><PLAIN>AQID</PLAIN><TYPED dt:dt=\"BIN.BASE64\">\n  AQ\n ID </TYPED></S></R>");
  CXmlStore store;
  ASSERT_TRUE(store.Open(L"B.XML|R"));
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(store.GetBinary(L"S", L"PLAIN", bytes));
  ASSERT_TRUE(store.GetBinary(L"S", L"TYPED", bytes));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(XmlStore, CorruptBinaryValueIsAnError) {
  m_dir.Write(InProgram(L"C.XML"),
              "<R><S><BAD dt:dt=\"bin.base64\">AQ/D</BAD><CUT dt:dt=\"bin.base64\">AQIDB</CUT></S></R>");
  CXmlStore store;
  ASSERT_TRUE(store.Open(L"C.XML|R"));
  for (const wchar_t* key : {L"BAD", L"CUT"}) {
    // CUT shows why the output must be filled only at the end: its first four characters decode to
    // three bytes, but the fifth, left alone, holds just six bits. The whole value is refused and
    // the 7 stays.
    std::vector<uint8_t> bytes{7};
    EXPECT_FALSE(store.GetBinary(L"S", key, bytes)) << key;
    EXPECT_EQ(bytes, std::vector<uint8_t>{7}) << "left as it was";
  }
}

TEST_F(XmlStore, UnchangedSetWritesNothing) {
  CSavingXmlStore store;
  ASSERT_TRUE(store.Open(L"S.XML|GLOBAL\\MVENTORA"));
  ASSERT_TRUE(store.SetInt(L"Flags", L"Recover", 1));
  ASSERT_TRUE(store.SetString(L"Flags", L"Mark", L"a.xml"));
  ASSERT_TRUE(m_dir.Exists(InProgram(L"S.XML")));
  // With the file gone behind the store's back, any save would bring it back, so its absence below
  // proves that setting equal values saved nothing.
  std::filesystem::remove(m_dir.HostRoot() + "/Program Files/mVentora/S.XML");
  ASSERT_TRUE(store.SetInt(L"Flags", L"Recover", 1));
  ASSERT_TRUE(store.SetString(L"Flags", L"Mark", L"a.xml"));
  EXPECT_FALSE(m_dir.Exists(InProgram(L"S.XML")));
  ASSERT_TRUE(store.SetInt(L"Flags", L"Recover", 0));
  EXPECT_TRUE(m_dir.Exists(InProgram(L"S.XML")));
}

TEST_F(XmlStore, OnAModifiedStoreARewrittenKeyMovesToTheEnd) {
  CXmlStore store;
  ASSERT_TRUE(store.Open(L"M.XML|R"));
  ASSERT_TRUE(store.SetInt(L"S", L"A", 1));
  ASSERT_TRUE(store.SetInt(L"S", L"B", 2));
  // A already holds 1, yet it is written again and lands behind B. The shortcut for equal values
  // is not taken here, because this store has had unsaved changes since the first SetInt.
  ASSERT_TRUE(store.SetInt(L"S", L"A", 1));
  store.Close();
  std::string file = Program(L"M.XML");
  EXPECT_LT(file.find("<B>"), file.find("<A>")) << file;
}

TEST_F(XmlStore, DeletingKeysAndSections) {
  CSavingXmlStore store;
  ASSERT_TRUE(store.Open(L"D.XML|R"));
  ASSERT_TRUE(store.SetString(L"S", L"A", L"1"));
  ASSERT_TRUE(store.SetString(L"S", L"B", L"2"));
  ASSERT_TRUE(store.SetString(L"T", L"C", L"3"));
  // The false result does not mean that the deletion failed, so callers must not take it for an
  // error here.
  EXPECT_FALSE(store.SetString(L"S", L"A", nullptr)) << "a null value deletes and reports false";
  EXPECT_EQ(Program(L"D.XML").find("<A>"), std::string::npos) << "the removal is saved";
  EXPECT_EQ(store.GetString(L"S", L"B", L""), L"2");
  // A null key removes the whole section, which is why deleting B afterwards finds nothing.
  // Section T is untouched, and a later write creates S anew.
  EXPECT_TRUE(store.DeleteEntry(L"S", nullptr));
  EXPECT_FALSE(store.DeleteEntry(L"S", L"B"));
  EXPECT_EQ(store.GetString(L"S", L"B", L"gone"), L"gone");
  EXPECT_EQ(store.GetString(L"T", L"C", L""), L"3");
  ASSERT_TRUE(store.SetString(L"S", L"B", L"again"));
  EXPECT_EQ(store.GetString(L"s", L"b", L""), L"again");
}

TEST_F(XmlStore, FailedSaveKeepsTheOldFileAndStaysModified) {
  {
    CSavingXmlStore store;
    ASSERT_TRUE(store.Open(L"F.XML|R"));
    ASSERT_TRUE(store.SetString(L"S", L"A", L"old"));
  }
  std::string before = Program(L"F.XML");
  // This sink is for the child process, where a failed expectation would not show up in the
  // parent. It ends the child at once with status 3 if the message is not the expected one.
  SetXmlErrorSink([](const wchar_t* text) {
    // Says what failed and where.
    const std::wstring said = text;
    if (said.find(L"cannot save /") != 0 || said.find(L"/Program Files/mVentora/F.XML: File too large") == std::wstring::npos)
      std::_Exit(3);
  });
  // The limit is the size of the present file, so the old content would just fit, but the new
  // value of 200 characters cannot be written.
  EXPECT_TRUE(mvtest::RunInChildWithFileSizeLimit(before.size(), [] {
    CSavingXmlStore store;
    if (!store.Open(L"F.XML|R")) return false;
    bool failed = !store.SetString(L"S", L"A", std::wstring(200, L'n').c_str());
    // The new value stays readable in memory and the store stays modified, so a later save could
    // still succeed.
    return failed && store.IsModified() && store.GetString(L"S", L"A", L"") == std::wstring(200, L'n') &&
           !store.Close();  // the last save fails too, and the caller learns it
  }));
  SetXmlErrorSink(nullptr);
  // The old file is still whole, byte for byte, so a save that fails midway must not have begun by
  // cutting or overwriting it.
  EXPECT_EQ(Program(L"F.XML"), before);
}

// Fills the registry store with one number, one string and one binary value, so that a new XML
// store has something of each type to take over.
class Migration : public xmltest::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    CRegistryStore reg;
    ASSERT_TRUE(reg.Open(L"Skarvel"));
    ASSERT_TRUE(reg.SetInt(L"Flags", L"Recover", 7));
    ASSERT_TRUE(reg.SetString(L"Config", L"ConfigFile", L"old.xml"));
    const uint8_t bin[] = {9, 8};
    ASSERT_TRUE(reg.SetBinary(L"Bin", L"B", bin, 2));
  }
  // The XML store takes ownership of its source, so each call opens a fresh one. Tests look at the
  // same registry data through a CRegistryStore of their own.
  std::unique_ptr<CRegistryStore> Source() {
    auto reg = std::make_unique<CRegistryStore>();
    reg->Open(L"Skarvel");
    return reg;
  }
};

TEST_F(Migration, AValueIsTakenOverOnceAndKept) {
  {
    CSavingXmlStore store;
    ASSERT_TRUE(store.Open(L"N.XML|GLOBAL\\MVENTORA"));
    store.SetMigrationSource(Source());
    // The first read does not find the value in the XML store, so it is fetched from the source,
    // stored and removed there. The second read finds it in the XML store.
    EXPECT_EQ(store.GetInt(L"Flags", L"Recover", 0), 7);
    EXPECT_EQ(store.GetInt(L"Flags", L"Recover", 0), 7) << "the taken-over value lives in the new store";
    EXPECT_EQ(store.GetString(L"Config", L"ConfigFile", L""), L"old.xml");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(store.GetBinary(L"Bin", L"B", bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{9, 8}));
    // A value that neither store has gives the caller's default.
    EXPECT_EQ(store.GetInt(L"Flags", L"Other", -1), -1);
  }
  CRegistryStore reg;
  ASSERT_TRUE(reg.Open(L"Skarvel"));
  EXPECT_EQ(reg.GetInt(L"Flags", L"Recover", -5), -5) << "removed from the old store";
  EXPECT_EQ(reg.GetString(L"Config", L"ConfigFile", L"none"), L"none");
  // Puts a different value back under the old name, to see which store wins when both have one.
  ASSERT_TRUE(reg.SetInt(L"Flags", L"Recover", 3));

  CSavingXmlStore store;
  ASSERT_TRUE(store.Open(L"N.XML|GLOBAL\\MVENTORA"));
  store.SetMigrationSource(Source());
  EXPECT_EQ(store.GetInt(L"Flags", L"Recover", 0), 7) << "the new store's own value wins";
  // The read above removed the 3 through the source, a different object, yet it is gone here too:
  // both work on the same registry data.
  EXPECT_EQ(reg.GetInt(L"Flags", L"Recover", -5), -5) << "and the stale old value goes";
}

TEST_F(Migration, NothingIsDeletedWhenTheNewStoreCannotTakeIt) {
  // The root differs from the path, so Open fails and the store has no place to put a value. It
  // still passes on the 7 from the source but must leave it there, or the only copy would be lost.
  m_dir.Write(InProgram(L"W.XML"), "<OTHER/>");
  CSavingXmlStore store;
  EXPECT_FALSE(store.Open(L"W.XML|GLOBAL\\MVENTORA"));
  store.SetMigrationSource(Source());
  EXPECT_EQ(store.GetInt(L"Flags", L"Recover", 0), 7);
  CRegistryStore reg;
  ASSERT_TRUE(reg.Open(L"Skarvel"));
  EXPECT_EQ(reg.GetInt(L"Flags", L"Recover", 0), 7);
}

TEST_F(Migration, FirstValueOfANewRegistrySectionIsOneSave) {
  // Watches the directory from before the first change, so that no save of the registry file is
  // missed. Creating the section and storing its first value must reach the file together.
  mvtest::RenameWatch saves(m_dir.HostRoot() + "/Windows");
  CRegistryStore reg;
  ASSERT_TRUE(reg.Open(L"Skarvel"));
  ASSERT_TRUE(reg.SetInt(L"NewSection", L"K", 5));
  EXPECT_EQ(saves.Count("Registry.dat"), 1) << "a cut between two saves would lose the value";
  EXPECT_EQ(reg.GetInt(L"NewSection", L"K", 0), 5);
  ASSERT_TRUE(reg.SetString(L"NewSection", L"T", L"x"));
  EXPECT_EQ(saves.Count("Registry.dat"), 1);
}

TEST_F(Migration, RegistryStoreNeedsAnApplicationAndASection) {
  CRegistryStore reg;
  ASSERT_TRUE(reg.Open(L"Skarvel"));
  // An empty section name is refused for writing, and the existing values stay readable.
  EXPECT_FALSE(reg.SetInt(L"", L"K", 1));
  EXPECT_EQ(reg.GetString(L"Config", L"ConfigFile", L"d"), L"old.xml");
  EXPECT_EQ(reg.GetInt(L"Config", L"ConfigFile", 4), 4) << "text where a number is expected";
  EXPECT_TRUE(reg.DeleteEntry(L"Config", nullptr));
  EXPECT_EQ(reg.GetString(L"Config", L"ConfigFile", L"d"), L"d");
  // The store depends on the application host even after it was opened: without one, reads give
  // the default, although Recover holds 7, and writes fail.
  SetSettingsAppHost(nullptr);
  EXPECT_EQ(reg.GetInt(L"Flags", L"Recover", 0), 0);
  EXPECT_FALSE(reg.SetInt(L"Flags", L"Recover", 1));
}

}  // namespace
