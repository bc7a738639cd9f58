// The traffic alias database: the network list, the user's "Radar.xml" with
// names in any script, the one-time "radar.txt" conversion, and the names the
// targets get from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/thread/LogFile.h"
#include "flight/traffic/RadarAlias.h"
#include "flight/traffic/RadarAliasItem.h"
#include "flight/traffic/RadarContainer.h"
#include "flight/traffic/Rp.h"
#include "input/fix/GpsFix.h"
#include "input/instrument/TrafficSink.h"
#include "platform/os/text/codepage.h"
#include "platform/os/text/text.h"
#include "tests/support/temp_device_root.h"

namespace {
namespace fs = std::filesystem;

// Host files written under "Radar" are what the alias code sees under the device path "\Radar", so
// a test prepares or checks the folder through the host side and drives CRadarAlias through the
// device side. SetUp makes the folder after the base class has made the root.
class TrafficAlias : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    fs::create_directories(Host("Radar"));
  }
  void CopyNetworkList(const std::string& name) {
    fs::copy_file(mvtest::TestDataDir() + "/traffic/data.fln", Host("Radar/" + name));
  }
  // The error text is dropped here. False does not mean an empty list: entries read before or
  // beside a bad file can still be looked up.
  bool Load(CRadarAlias& aliases) {
    std::wstring error;
    return aliases.Load(L"\\Radar", error, nullptr);
  }
  // Looks an id up as a device id (letter 'G') and returns a copy of one text. "(none)" tells a
  // missing entry from an entry whose text is empty.
  std::wstring Text(CRadarAlias& aliases, const wchar_t* id, int text) {
    CRadarAliasItem* item = aliases.Find(id, L'G');
    if (!item) return L"(none)";
    std::wstring value = item->texts[text];
    // Find hands the item over share-locked and with a reference. The value is copied under the
    // lock, and the unlock comes before Release because the item may not be touched once the
    // reference is given up.
    item->Unlock(ITF_LOCK_SHARED);
    item->Release();
    return value;
  }
};

TEST_F(TrafficAlias, TheNetworkListLoadsAndIsLeftInPlace) {
  CopyNetworkList("data.fln");
  // Sorts before "data.fln", so its unusable content must not make the load fail.
  MakeHostFile("Radar/arbeno_dec.fln", "not ours");
  CRadarAlias aliases;
  ASSERT_TRUE(Load(aliases));
  EXPECT_TRUE(aliases.IsLoaded());
  EXPECT_EQ(aliases.GetCount(), 6);
  EXPECT_EQ(Text(aliases, L"DDA857", CRadarAliasItem::kName), L"Markus Feldmann");
  // The same id in lower case finds the same entry.
  EXPECT_EQ(Text(aliases, L"dda857", CRadarAliasItem::kCompId), L"MF");
  EXPECT_EQ(Text(aliases, L"DDA85C", CRadarAliasItem::kType), L"Hornet");
  EXPECT_EQ(Text(aliases, L"DDA896", CRadarAliasItem::kFrequency), L"120.250");
  EXPECT_EQ(Text(aliases, L"DDA88F", CRadarAliasItem::kReg), L"DKERO");
  // The user's files are read, never deleted.
  EXPECT_TRUE(fs::exists(Host("Radar/data.fln")));
  EXPECT_TRUE(fs::exists(Host("Radar/arbeno_dec.fln")));
}

// "b.fln" sorts last whether or not case counts: '.' comes before the letters, and 'A' before 'b'
// either way. Six entries therefore means that only the copied list was read.
TEST_F(TrafficAlias, OnlyTheNetworkListThatSortsLastIsRead) {
  CopyNetworkList("b.fln");
  MakeHostFile("Radar/A.fln", "000001\n");
  MakeHostFile("Radar/.hidden.fln", "zzz");
  CRadarAlias aliases;
  ASSERT_TRUE(Load(aliases));
  EXPECT_EQ(aliases.GetCount(), 6);
}

TEST_F(TrafficAlias, UserAliasesRoundTripInUtf8AndOverrideTheNetworkList) {
  CopyNetworkList("data.fln");
  CRadarAlias aliases;
  ASSERT_TRUE(Load(aliases));
  CRadarAliasItem buddy;
  // Without a prefix in the text the given letter 'G' applies; below, the "ICA" prefix of the
  // second buddy is split off, yet the entry is later found as a device id.
  buddy.SetIdText(L"DDA857", L'G');
  buddy.texts[CRadarAliasItem::kName] = L"Маркус Фельдман";
  buddy.texts[CRadarAliasItem::kCompId] = L"Ω1";
  aliases.SetUserAlias(buddy);
  CRadarAliasItem other;
  other.SetIdText(L"ICA3C4A2B", L'G');
  other.texts[CRadarAliasItem::kName] = L"山田";
  aliases.SetUserAlias(other);
  ASSERT_TRUE(aliases.Save(L"\\Radar"));
  const std::string xml = ReadHostFile("Radar/Radar.xml");
  // The id is written with its "FLR" prefix, which the next load needs to split off again.
  EXPECT_NE(xml.find("RadarID=\"FLRDDA857\""), std::string::npos) << xml;
  EXPECT_NE(xml.find(plat::WideToUtf8(L"Маркус Фельдман")), std::string::npos) << xml;

  CRadarAlias again;
  ASSERT_TRUE(Load(again));
  // Six network entries plus the new 3C4A2B make 7; DDA857 is in both lists and counts once, with
  // the user's texts.
  EXPECT_EQ(again.GetCount(), 7);
  EXPECT_EQ(Text(again, L"DDA857", CRadarAliasItem::kName), L"Маркус Фельдман");
  EXPECT_EQ(Text(again, L"DDA857", CRadarAliasItem::kCompId), L"Ω1");
  EXPECT_EQ(Text(again, L"3C4A2B", CRadarAliasItem::kName), L"山田");
}

TEST_F(TrafficAlias, AnOldAnsiUserListStillReads) {
  std::string ansi;
  ASSERT_TRUE(plat::WideToMultiByte(1252, L"Jürgen Müller", ansi));
  // The encoding declaration has to be honoured: in windows-1252 "ü" is the single byte 0xFC,
  // which is not valid UTF-8, so reading the file as UTF-8 would lose the name.
  MakeHostFile("Radar/Radar.xml", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<RADAR><BUDDY RadarID=\"FLRDD1234\">"
                                  "<NAME>" + ansi + "</NAME><COMPID></COMPID></BUDDY></RADAR>");
  CRadarAlias aliases;
  ASSERT_TRUE(Load(aliases));
  EXPECT_EQ(Text(aliases, L"DD1234", CRadarAliasItem::kName), L"Jürgen Müller");
}

TEST_F(TrafficAlias, AnOldTextListIsConvertedOnce) {
  // The second section carries a lower-case id and blanks around the equals sign; both must be
  // normalised for the lookup of 3C4A2B to succeed.
  MakeHostFile("Radar/radar.txt", "[KESTRA]\r\nDD1234=AB\r\n\r\n[KESTRA-ICAO]\r\n3c4a2b = ZZ\r\n");
  CRadarAlias aliases;
  ASSERT_TRUE(Load(aliases));
  EXPECT_EQ(Text(aliases, L"DD1234", CRadarAliasItem::kCompId), L"AB");
  EXPECT_EQ(Text(aliases, L"3C4A2B", CRadarAliasItem::kCompId), L"ZZ");
  EXPECT_TRUE(fs::exists(Host("Radar/Radar.xml")));
  // With the text list gone, the next load has only "Radar.xml" to read, so the conversion cannot
  // run again over later edits.
  EXPECT_FALSE(fs::exists(Host("Radar/radar.txt")));
}

// Entries new to the network list, repeated in the text list: the last one
// of each id stays, once, found whatever the case of the id.
TEST_F(TrafficAlias, ARepeatedIdInTheTextListKeepsItsLastEntry) {
  CopyNetworkList("data.fln");
  MakeHostFile("Radar/radar.txt",
               "[KESTRA]\r\nDD1234=AB\r\nDD5678=EF\r\ndd1234=CD\r\nDDA857=GH\r\n[KESTRA-ICAO]\r\nDD1234=IJ\r\n");
  CRadarAlias aliases;
  ASSERT_TRUE(Load(aliases));
  // DD1234 appears three times, once in lower case and once as an ICAO id, and counts once; DD5678
  // is the second new entry; DDA857 was already among the six.
  EXPECT_EQ(aliases.GetCount(), 6 + 2);  // 'I' ids count as device ids
  EXPECT_EQ(Text(aliases, L"DD1234", CRadarAliasItem::kCompId), L"IJ");
  EXPECT_EQ(Text(aliases, L"DD5678", CRadarAliasItem::kCompId), L"EF");
  EXPECT_EQ(Text(aliases, L"DDA857", CRadarAliasItem::kCompId), L"GH");
}

// The exit does not write a list that never finished loading: "Radar.xml"
// would lose the entries not read yet, and "radar.txt" is already gone.
TEST_F(TrafficAlias, ALoadStillRunningAtExitSavesNothingOrEverything) {
  std::string text = "[KESTRA]\r\n";
  // Enough entries that Save has a good chance of arriving while the load is still running. Both
  // outcomes are legal, so the test does not depend on the timing.
  const int entries = 20000;
  for (int i = 0; i < entries; ++i) text += std::to_string(100000 + i) + "=C\r\n";
  MakeHostFile("Radar/radar.txt", text);
  CRadarAlias aliases;
  aliases.StartBackgroundLoad(L"\\Radar");
  const bool saved = aliases.Save(L"\\Radar");
  // A refused save must leave the disk as it was. These checks also need the load to be over when
  // Save returns, since a conversion finishing later would remove "radar.txt".
  if (!saved) {
    EXPECT_FALSE(aliases.IsLoaded());
    EXPECT_TRUE(fs::exists(Host("Radar/radar.txt")));
    EXPECT_FALSE(fs::exists(Host("Radar/Radar.xml")));
  }
  // Whichever file survived, a fresh load must find every entry: from "radar.txt" after a refused
  // save, from "Radar.xml" after a successful one.
  CRadarAlias again;
  ASSERT_TRUE(Load(again));
  EXPECT_EQ(again.GetCount(), entries);
}

TEST_F(TrafficAlias, NeverLoadedIsNeverSaved) {
  CRadarAlias aliases;
  CRadarAliasItem buddy;
  buddy.SetIdText(L"DDA857", L'G');
  aliases.SetUserAlias(buddy);
  // Writing here would replace whatever list is on the disk by this single buddy.
  EXPECT_FALSE(aliases.Save(L"\\Radar"));
  EXPECT_FALSE(fs::exists(Host("Radar/Radar.xml")));
}

TEST_F(TrafficAlias, ABadTextListKeepsItsFirstEntriesAndIsNotConverted) {
  // The unknown section ends the reading: DD1234 before it is kept, DD9999 after it is not.
  // Converting now would lose the rest, so the text list stays in place.
  MakeHostFile("Radar/radar.txt", "[KESTRA]\r\nDD1234=AB\r\n[OTHER]\r\nDD9999=CD\r\n");
  CRadarAlias aliases;
  EXPECT_FALSE(Load(aliases));
  EXPECT_EQ(Text(aliases, L"DD1234", CRadarAliasItem::kCompId), L"AB");
  EXPECT_EQ(Text(aliases, L"DD9999", CRadarAliasItem::kCompId), L"(none)");
  EXPECT_FALSE(fs::exists(Host("Radar/Radar.xml")));
  EXPECT_TRUE(fs::exists(Host("Radar/radar.txt")));
}

// A network list stored scrambled (a scrambling the program cannot undo) is
// left out, never read as garbage, and the log names it; the user's list loads.
TEST_F(TrafficAlias, AScrambledNetworkListIsLeftOutAndLogged) {
  fs::create_directories(Host("TMP"));
  InitLogFilePath(L"\\TMP\\VTXLOG.TXT");
  std::string scrambled = "<RADAR><BUDDY KestraID=\"DDA857\"><NAME>Markus</NAME></BUDDY></RADAR>\r\n";
  // The key changes with the position and the cast keeps its low eight bits, so the first two
  // bytes are combined with 0xA5 and 0xAC.
  for (size_t i = 0; i < scrambled.size(); ++i) scrambled[i] = static_cast<char>(scrambled[i] ^ (0xA5 + 7 * i));
  MakeHostFile("Radar/z.fln", scrambled);
  MakeHostFile("Radar/Radar.xml", "<RADAR><BUDDY RadarID=\"FLRDDA85A\"><COMPID>L1</COMPID></BUDDY></RADAR>");
  CRadarAlias aliases;
  std::wstring error;
  EXPECT_FALSE(aliases.Load(L"\\Radar", error, nullptr));
  // The error text is the device path of the file that failed, which a caller can show as it is.
  EXPECT_EQ(error, L"\\Radar\\z.fln");
  // The list counts as loaded although Load returned false: one bad network list does not hold
  // back the user's entries.
  EXPECT_TRUE(aliases.IsLoaded());
  EXPECT_EQ(aliases.GetCount(), 1);
  EXPECT_EQ(Text(aliases, L"DDA85A", CRadarAliasItem::kCompId), L"L1");
  std::string log;
  // Reads whatever files are in the folder, so the check does not depend on the exact name of the
  // log.
  for (const auto& file : fs::directory_iterator(Host("TMP"))) log += ReadHostFile("TMP/" + file.path().filename().string());
  EXPECT_NE(log.find("traffic aliases: \\Radar\\z.fln cannot be read"), std::string::npos) << log;
}

// A "Radar.xml" that cannot be read is not written over by the buddies the
// pilot adds afterwards: it is kept aside (a second time beside the first).
TEST_F(TrafficAlias, AnUnreadableUserListIsKeptAsideBeforeANewOneIsWritten) {
  // The closing RADAR tag is missing, so the XML is not well formed although its one buddy is
  // complete.
  const std::string damaged = "<RADAR><BUDDY RadarID=\"FLRDDA85A\"><COMPID>L1</COMPID></BUDDY>";
  // Occupies the first name for a kept file, so the next one has to become "-2" and this one must
  // keep its content.
  MakeHostFile("Radar/Radar.xml.damaged", "older");
  MakeHostFile("Radar/Radar.xml", damaged);
  CRadarAlias aliases;
  EXPECT_FALSE(Load(aliases));
  CRadarAliasItem buddy;
  buddy.SetIdText(L"DDA857", L'G');
  buddy.texts[CRadarAliasItem::kCompId] = L"X1";
  aliases.SetUserAlias(buddy);
  ASSERT_TRUE(aliases.Save(L"\\Radar"));
  EXPECT_EQ(ReadHostFile("Radar/Radar.xml.damaged-2"), damaged);
  EXPECT_EQ(ReadHostFile("Radar/Radar.xml.damaged"), "older");
  EXPECT_NE(ReadHostFile("Radar/Radar.xml").find("FLRDDA857"), std::string::npos);

  // The file now on the disk is well formed, so saving over it must not leave a third copy behind.
  CRadarAlias readable;  // a list read whole is written over as before
  ASSERT_TRUE(Load(readable));
  readable.SetUserAlias(buddy);
  ASSERT_TRUE(readable.Save(L"\\Radar"));
  EXPECT_FALSE(fs::exists(Host("Radar/Radar.xml.damaged-3")));
}

TEST_F(TrafficAlias, TargetsTakeTheirNamesAndBuddyFlagsOnceLoaded) {
  CopyNetworkList("data.fln");
  MakeHostFile("Radar/Radar.xml", "<RADAR><BUDDY RadarID=\"FLRDDA85A\"><COMPID>L1</COMPID></BUDDY></RADAR>");
  // The container holds a pointer to the aliases, so they are declared first and destroyed last.
  CRadarAlias aliases;
  CRadarContainer container(&aliases);
  const STrafficTarget report{L'G', L'N', "DDA857", 0, 100, 100, 0, 0, -16384, -16384, -16384, 1, false};
  // This target exists before any alias is loaded; it must pick up its name afterwards, not only
  // when it is created.
  container.UpdateTarget(report);
  // Set before the load starts, or a quick load could finish without the container hearing of it.
  aliases.SetLoadedListener([&](bool loaded) { container.RefreshBuddyFlags(loaded); });
  aliases.StartBackgroundLoad(L"\\Radar");
  ASSERT_TRUE(aliases.WaitLoaded(10000));
  container.UpdateTarget(report);
  STrafficTarget buddy = report;
  // In lower case on purpose: it must still match the buddy DDA85A.
  buddy.id = "dda85a";
  container.UpdateTarget(buddy);
  CGpsFix fix;
  fix.quality = 6;
  fix.time = 9000.5;
  fix.latitude = 0.8;
  fix.longitude = 0.1;
  container.UpdateTargets(fix);
  struct Expect {
    const wchar_t* id;
    const wchar_t* name;
    wchar_t buddy;
  };
  // DDA857 is known from the network list only, so it gets a name but no buddy flag; DDA85A stands
  // in the user's list and is a buddy.
  for (const Expect& e : {Expect{L"DDA857", L"MF", L'N'}, Expect{L"DDA85A", L"L1", L'Y'}}) {
    CRp* target = container.FindOrCreate(L'G', e.id, false);
    ASSERT_NE(target, nullptr) << e.id;
    EXPECT_EQ(target->GetName(), e.name);
    EXPECT_EQ(target->buddy, e.buddy) << e.id;
    // FindOrCreate returns the target exclusively locked and with a reference; without both calls
    // the next access to it could block.
    target->Unlock(ITF_LOCK_EXCLUSIVE);
    target->Release();
  }
}
}  // namespace
