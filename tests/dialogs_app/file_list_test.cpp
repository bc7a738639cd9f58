// The file list's texts, its "File" scanner over a device root of its own (a
// search, the transfer folder, the logbook with its flights and files it
// cannot read), the filters of the settings pages, the flight statistics
// text and the profile files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/geo/UnitConverter.h"
#include "core/text/DayNumber.h"
#include "dialogs/app/files/FileListCtrl.h"
#include "dialogs/app/files/FileRowText.h"
#include "dialogs/app/files/FileScanThread.h"
#include "dialogs/app/files/FlightStatsText.h"
#include "dialogs/app/files/SelectFilesDlg.h"
#include "dialogs/app/profiles/ProfileNames.h"
#include "igc/DateTimeStamp.h"
#include "igc/FlightInfo.h"
#include "igc/FlightStats.h"
#include "platform/os/text/text.h"
#include "tests/support/temp_device_root.h"

namespace {

// These helpers turn raw numbers and header fields into the short texts of a file row, so each
// expectation fixes one boundary of the format.
TEST(FileRowText, SizesDurationsAndShortenedPaths) {
  struct SizeCase {
    uint64_t bytes;
    const wchar_t* text;
  };
  // Three significant digits are shown, so the decimals shrink as the number grows: 0,50K, 10,0K,
  // 100K. M is the largest unit, so 3000000000 / 1048576 gives 2861M, and that size no longer fits
  // a signed 32-bit number.
  const SizeCase sizes[] = {{512, L"0,50K"},          {10240, L"10,0K"},       {102400, L"100K"},
                            {1048576, L"1,00M"},      {10485760, L"10,0M"},    {104857600, L"100M"},
                            {3000000000ull, L"2861M"}};
  for (const SizeCase& c : sizes) EXPECT_EQ(FileSizeText(c.bytes, L','), c.text) << c.bytes;
  const double day = MakeDate(2024, 5, 3);
  // The times are 2:11:20 apart and the seconds are not shown. The space pads the hours to two
  // characters.
  EXPECT_EQ(FlightDurationText(day + MakeTime(8, 3, 40, 0), day + MakeTime(10, 15, 0, 0)), L" 2:11");
  // A whole day must read 24:00 and not wrap round to 0:00.
  EXPECT_EQ(FlightDurationText(day, day + 1.0), L"24:00");
  // An end before the start gives a signed duration: half an hour backwards is -0:30, not 23:30.
  EXPECT_EQ(FlightDurationText(day + MakeTime(10, 0, 0, 0), day + MakeTime(9, 30, 0, 0)), L"-0:30");
  // The whole day counts as hours too: 24:00 plus 1:30 is 25:30.
  EXPECT_EQ(HoursMinutesText(1.0 + MakeTime(1, 30, 0, 0)), L"25:30");
  // A flight file's header may leave any of the crew's parts empty.
  const struct {
    // A comma goes only between parts that are there, and the last field stands in brackets, with
    // a space before it only when something precedes it.
    const wchar_t *pilot, *type, *id, *cid, *text;
  } crews[] = {{L"Ann", L"LS8", L"D-1234", L"AB", L"Ann, LS8, D-1234 (AB)"},
               {L"", L"Default", L"", L"", L"Default"},
               {L"Ann", L"", L"D-1234", L"", L"Ann, D-1234"},
               {L"", L"", L"", L"AB", L"(AB)"},
               {L"", L"", L"", L"", L""}};
  for (const auto& c : crews) EXPECT_EQ(FlightCrewText(c.pilot, c.type, c.id, c.cid), c.text) << c.text;
  // Cut in the middle until it fits; the whole text when it does.
  auto under = [](size_t n) { return [n](const std::wstring& t) { return t.size() <= n; }; };
  EXPECT_EQ(ShortenMiddle(L"\\SDMMC\\Flights", under(20)), L"\\SDMMC\\Flights");
  // The path has 23 characters. With a limit of 12 and three taken by the dots, at most 9 of its
  // own remain.
  const std::wstring cut = ShortenMiddle(L"\\SDMMC\\Flights\\2024\\May", under(12));
  EXPECT_LE(cut.size(), 12u);
  EXPECT_NE(cut.find(L"..."), std::wstring::npos);
  EXPECT_EQ(cut.substr(0, 3), L"\\SD");
}

TEST(FileRowText, PatternsAndOwnFlightNames) {
  EXPECT_TRUE(FileMatchesPattern(L"*.cup", L"Alps.CUP"));
  // The pattern must cover the whole name, so a further extension after .cup is no match.
  EXPECT_FALSE(FileMatchesPattern(L"*.cup", L"Alps.cup.bak"));
  // Even the widest pattern leaves out names that begin with a dot.
  EXPECT_FALSE(FileMatchesPattern(L"*.*", L".hidden"));
  EXPECT_TRUE(FileMatchesPattern(L"waypoints.dat", L"WAYPOINTS.DAT"));
  // Own names come in a short and a long form. Characters five to seven of the short one, and the
  // group before the flight number in the long one, hold the serial, here QVM.
  EXPECT_TRUE(IsOwnFlightName(L"45KXQVM1.IGC"));
  EXPECT_TRUE(IsOwnFlightName(L"2024-05-03-XQW-QVM-01.IGC"));
  EXPECT_FALSE(IsOwnFlightName(L"2024-05-03-LXN-ABC-01.IGC"));
  EXPECT_FALSE(IsOwnFlightName(L"A.IGC"));
  // With the device's serial 5Q1 its own names, and still the ones made without a serial.
  EXPECT_TRUE(IsOwnFlightName(L"2024-05-03-XQW-5Q1-02.IGC", L"5Q1"));
  EXPECT_TRUE(IsOwnFlightName(L"45KX5Q12.IGC", L"5Q1"));
  EXPECT_TRUE(IsOwnFlightName(L"2024-05-03-XQW-QVM-01.IGC", L"5Q1"));
  EXPECT_FALSE(IsOwnFlightName(L"2024-05-03-XQW-5Q2-02.IGC", L"5Q1"));
  // The settings pages' filters end with an "All Files" entry that is not searched.
  EXPECT_EQ(FilterPatterns(L"IGC Files|*.igc|All Files|*.*||"), std::vector<std::wstring>{L"*.igc"});
  // One entry may hold several patterns, split at the commas and kept in their order.
  EXPECT_EQ(FilterPatterns(L"Airspace|*.qvb,*.lxa,*.txt|All|*.*||"),
            (std::vector<std::wstring>{L"*.qvb", L"*.lxa", L"*.txt"}));
  // A lone entry is searched although it is also the last one, and the closing bars may be
  // missing.
  EXPECT_EQ(FilterPatterns(L"IGC files|*.igc"), std::vector<std::wstring>{L"*.igc"});
  // An empty filter falls back to every name, so the search is never left without a pattern.
  EXPECT_EQ(FilterPatterns(L""), std::vector<std::wstring>{L"*.*"});
}

// Builds a small flight file: header lines, two valid fixes at 08:50:04 and 13:30:04 on 3 May
// 2024, then the given lines. The tail is where a test puts its take-off and landing records.
std::string Igc(std::initializer_list<const char*> tail) {
  std::string text = "AXQWQVM\r\nHFDTE030524\r\nHFPLTPILOT:Eva\r\nHFGTYGLIDERTYPE:Ka 8\r\n";
  for (const char* fix : {"B0850004630500N01403250EA0152001587", "B1330004630500N01403250EA0152001587"})
    text += std::string(fix) + "\r\n";
  for (const char* line : tail) text += std::string(line) + "\r\n";
  return text;
}

// Fixture for the scanner tests: a test writes files below the temporary root, calls Scan once and
// then reads the rows.
class FileScan : public mvtest::TempDeviceRoot {
 protected:
  // One search on this thread; the rows it leaves.
  void Scan(SFileScanSetup setup) {
    // The scanner fills the fixture's rows, which outlive it, so they can still be read after this
    // local object is gone.
    CFileScanThread scanner(m_rows, nullptr, std::move(setup));
    scanner.SetRun(true);
    scanner.Step();
  }
  std::vector<std::wstring> Paths() { return m_rows.paths; }
  // The row must exist, as the index is not checked here. A row that is not a flight entry makes
  // the cast throw std::bad_cast, which fails the test.
  const CFlightListEntry& Flight(int row) {
    return dynamic_cast<const CFlightListEntry&>(*m_rows.entries[static_cast<size_t>(row)]);
  }
  // Paths and entries run in parallel: the same index means the same row. Each test gets a new
  // fixture and so starts with no rows.
  SFileRows m_rows;
};

TEST_F(FileScan, ASearchListsMatchingFilesSortedByNameAndFolderAndSkipsThePreselectedOnes) {
  // Of the six files four must drop out: x/b.cup is preselected, .hidden.cup starts with a dot,
  // c.txt has another extension and w.cup lies in an excluded folder.
  for (const char* name : {"x/b.cup", "x/a.cup", "y/a.cup", "x/.hidden.cup", "x/c.txt", "Windows/w.cup"})
    MakeHostFile(name, "data");
  SFileScanSetup setup;
  setup.patterns = {L"*.cup"};
  setup.excluded = {L"\\Windows"};
  setup.initial = {L"\\x\\b.cup"};
  Scan(setup);
  // Both names are a.cup, so the folder decides their order.
  EXPECT_EQ(Paths(), (std::vector<std::wstring>{L"\\x\\a.cup", L"\\y\\a.cup"}));
  EXPECT_EQ(m_rows.entries[0]->find.size, 4u);
}

TEST_F(FileScan, TheTransferFolderIsListedBackwardsWithoutItsSubFolders) {
  for (const char* name : {"SDMMC/Transfer/a.igc", "SDMMC/Transfer/b.igc", "SDMMC/Transfer/old/c.igc"})
    MakeHostFile(name, "data");
  SFileScanSetup setup;
  // No folder is given in the setup; the mode alone sends the search to the transfer folder.
  setup.mode = kFileTransfer;
  setup.patterns = {L"*.igc"};
  Scan(setup);
  EXPECT_EQ(Paths(), (std::vector<std::wstring>{L"\\SDMMC\\Transfer\\b.igc", L"\\SDMMC\\Transfer\\a.igc"}));
}

TEST_F(FileScan, TheLogbookHasARowPerFlightNewestFirstAndNothingForFilesItCannotRead) {
  const std::string twoFlights =
      Igc({"LMQV::TKOFFLAND:1,20240503085000,20240503100000", "LMQV::TKOFFLAND:1,20240503120000,20240503133000",
           "LMQV::ENDINFO"});
  MakeHostFile("a/2024-05-03-XQW-QVM-01.IGC", twoFlights);
  MakeHostFile("c/2024-05-03-XQW-QVM-01.IGC", twoFlights);  // the same name elsewhere: listed once
  // The length is passed because the text holds a zero byte, which would otherwise end it after
  // two bytes. The 12 counts the 11 written bytes and the closing zero.
  MakeHostFile("c/broken.igc", std::string("\x01\xff\x00garbage\xfe", 12));
  MakeHostFile("c/empty.igc", "");
  // A readable file with a single fix: nothing moves, so there is no flight to list.
  MakeHostFile("c/still.igc", "AXXX001\r\nHFDTE030524\r\nB0900004630500N01403250EA0152001587\r\n");
  // The program's own file just written (the flight being logged, no valid fix yet) is never rewritten.
  const std::string logging = "AXQWQVM\r\nHFDTE030524\r\nB0900004630500N01403250EV0152001587\r\n";
  MakeHostFile("d/2024-05-04-XQW-QVM-01.IGC", logging);
  SFileScanSetup setup;
  setup.mode = kFileLogbook;
  setup.patterns = {L"*.igc"};
  Scan(setup);
  // Stops the test here on a wrong count, because the lines below index rows 0 and 1.
  ASSERT_EQ(m_rows.Count(), 2) << "one file of two flights; the damaged, empty and motionless ones give none";
  // Only the end of the path is compared, so either of the two equal names, in a or in c, may be
  // the one listed.
  EXPECT_TRUE(m_rows.paths[0].ends_with(L"\\2024-05-03-XQW-QVM-01.IGC"));
  EXPECT_EQ(m_rows.paths[0], m_rows.paths[1]);
  // The tolerance is in days and comes to less than a tenth of a millisecond.
  EXPECT_NEAR(Flight(0).takeoff, ParseDateTimeStamp(L"20240503120000"), 1e-9);
  EXPECT_NEAR(Flight(1).takeoff, ParseDateTimeStamp(L"20240503085000"), 1e-9);
  EXPECT_EQ(Flight(0).pilot, L"Eva");
  EXPECT_EQ(Flight(0).state, 1);
  EXPECT_EQ(ReadHostFile("d/2024-05-04-XQW-QVM-01.IGC"), logging);
}

TEST_F(FileScan, TheSettingsPagesFiltersHideTheProgramsOwnFilesAndBinaryWaypointFiles) {
  MakeHostFile("a/TERMLOG.TXT", "log");
  MakeHostFile("a/termlog.txt", "log");
  MakeHostFile("a/space.txt", "");
  MakeHostFile("w/points.cup", "name,code\r\n");
  MakeHostFile("w/points.bin", std::string("\x01\x02text", 6));
  MakeHostFile("w/POINTS.DAT", std::string("\x01\x02", 2));
  EXPECT_FALSE(FilterOwnTextFiles(L"\\a\\TERMLOG.TXT", 3));
  EXPECT_TRUE(FilterOwnTextFiles(L"\\a\\termlog.txt", 3)) << "the comparison keeps the case";
  EXPECT_FALSE(FilterOwnTextFiles(L"\\a\\space.txt", 0));
  EXPECT_TRUE(FilterTextOrDatFiles(L"\\w\\points.cup", 11));
  // The content decides here: the file starts with control bytes and is refused. POINTS.DAT below
  // holds nothing but such bytes and still passes by its extension.
  EXPECT_FALSE(FilterTextOrDatFiles(L"\\w\\points.bin", 6));
  EXPECT_TRUE(FilterTextOrDatFiles(L"\\w\\POINTS.DAT", 2));
  // A file that cannot be opened is refused, whatever size the caller passes.
  EXPECT_FALSE(FilterTextOrDatFiles(L"\\w\\missing.cup", 5));
}

std::vector<std::wstring> Texts(const std::vector<SStatLine>& lines) {
  std::vector<std::wstring> texts;
  for (const SStatLine& line : lines) texts.push_back(line.text);
  return texts;
}

// Compares whole lines, so a line that merely contains the text does not count.
bool Has(const std::vector<std::wstring>& texts, const std::wstring& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(FlightStatsText, TheLinesFollowWhatTheRecordsHold) {
  CUnitConverter units;
  units.SetMetricUnits();
  CFlightInfo info;
  info.Unlock(ITF_LOCK_EXCLUSIVE);
  info.pilot = L"Eva";
  info.timeZone = 0;
  CFlightStats stats;
  stats.timeStamps.Add(L"20240503080340");
  stats.timeStamps.Add(L"20240503101500");
  // Distances are in metres. The field for five turn points gives 6 legs, and turnPointsN = 7
  // gives 8, one leg more than there are turn points.
  stats.distance5 = 100000;
  stats.turnPointsN = 7;
  stats.distanceN = 120000;
  std::vector<std::wstring> texts = Texts(FlightStatsLines(info, stats, units));
  EXPECT_TRUE(Has(texts, L"Pilot: Eva"));
  // Take-off at 08:03:40 is rounded to 08:04 before the subtraction. Unlike in the file list, the
  // hours are not padded.
  EXPECT_TRUE(Has(texts, L"Duration: 2:11")) << "08:04 to 10:15";
  std::wstring all;
  for (const std::wstring& t : texts) all += t + L"\n";
  EXPECT_TRUE(Has(texts, L"Legs: 6, distance: 100km") && Has(texts, L"Legs: 8, distance: 120km"))
      << plat::WideToUtf8(all);
  // Exactly two lines: the distances left unset must not add any.
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::wstring& t) { return t.starts_with(L"Legs: "); }), 2);
  EXPECT_FALSE(std::any_of(texts.begin(), texts.end(), [](const std::wstring& t) { return t.starts_with(L"Task: "); }))
      << "no task distance, no task block";
  // Without a take-off: no date, "----" and no duration.
  CFlightStats none;
  texts = Texts(FlightStatsLines(info, none, units));
  EXPECT_EQ(texts.front(), L"Flight: ");
  EXPECT_TRUE(Has(texts, L"Takeoff: ----"));
  EXPECT_FALSE(std::any_of(texts.begin(), texts.end(), [](const std::wstring& t) { return t.starts_with(L"Duration"); }));
}

class ProfileFiles : public mvtest::TempDeviceRoot {};

// The root element decides what a profile is, with or without an XML declaration before it;
// other.xml has the right extension but a GLOBAL root and is left out.
TEST_F(ProfileFiles, OnlyConfigDocumentsAreProfilesAndNewOnesTakeTheNextFreeNumber) {
  MakeHostFile("P/PROFILE1.XML", "<?xml version=\"1.0\"?><CONFIG/>");
  MakeHostFile("P/PROFILE2.XML", "<CONFIG><System/></CONFIG>");
  MakeHostFile("P/other.xml", "<GLOBAL/>");
  std::vector<std::wstring> files = ListProfileFiles(L"\\P\\");
  // Sorted here so that the test does not depend on the order in which the folder is read.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::wstring>{L"PROFILE1.XML", L"PROFILE2.XML"}));
  EXPECT_EQ(NextFreeProfileName(L"\\P\\"), L"PROFILE3");
  // An extension already there is kept as written; only a bare name gets .XML.
  EXPECT_EQ(MakeProfilePath(L"\\P\\", L"Alps.xml"), L"\\P\\Alps.xml");
  EXPECT_EQ(MakeProfilePath(L"\\P\\", L"Alps"), L"\\P\\Alps.XML");
  EXPECT_EQ(StripExtension(L"Alps.XML"), L"Alps");
  EXPECT_EQ(AppendOrientationFolder(true, L"\\P\\"), L"\\P\\Landscape\\");
}

}  // namespace
