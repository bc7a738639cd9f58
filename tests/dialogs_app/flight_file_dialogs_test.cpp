// The flight, file and profile dialogs on a profile of their own: what the
// flight properties put in force (and refuse), the start settings' steps and
// checks, the profiles' new and copy, and every dialog whole on the three
// screens with the colours it draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "app/ui/script/PilotScript.h"
#include "config/settings/Settings.h"
#include "core/settings/SettingsStore.h"
#include "core/geo/UnitConverter.h"
#include "core/text/DayNumber.h"
#include "dialogs/app/FrameDialogs.h"
#include "flight/stats/FltStat.h"
#include "dialogs/app/files/FileDetailsDlg.h"
#include "dialogs/app/files/FileListCtrl.h"
#include "dialogs/app/files/ReplayDlg.h"
#include "dialogs/app/files/SelectFilesDlg.h"
#include "dialogs/app/flight/EteDlg.h"
#include "dialogs/app/flight/FlightPropsDlg.h"
#include "dialogs/app/flight/SoaringBeginDlg.h"
#include "dialogs/app/flight/SoaringTimes.h"
#include "app/ui/controls/SlideWindow.h"
#include "dialogs/app/flight/StartSettingsDlg.h"
#include "dialogs/app/profiles/SelectProfileDlg.h"
#include "dialogs/app/profiles/SaveAsDlg.h"
#include "dialogs/app/profiles/SelectDlg.h"
#include "core/locale/Localization.h"
#include "core/settings/XmlProfileArchive.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/text/text.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/png_file.h"
#include "platform/ui/gfx/surface.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "tests/app_ui/support/ui_screen.h"
#include "tests/platform/support/screen_check.h"
#include "tests/support/test_paths.h"
#include "waypoints/tasks/ActiveTask.h"

using namespace plat;

namespace {

// The application settings store's "Config" section, in memory.
class CMemoryStore : public CSettingsStore {
 public:
  // Section and key are joined with a slash into one map key, so "Config" and "ConfigFile" are
  // kept under "Config/ConfigFile". A null value is stored as an empty string, which a later read
  // still finds.
  bool SetString(const wchar_t* section, const wchar_t* key, const wchar_t* value) override {
    m_values[std::wstring(section) + L"/" + key] = value ? value : L"";
    return true;
  }
  // Only strings are kept. Numbers and binaries report success but are not stored, and reading
  // them back reports that there is no entry.
  bool SetInt(const wchar_t*, const wchar_t*, int32_t) override { return true; }
  bool SetBinary(const wchar_t*, const wchar_t*, const uint8_t*, size_t) override { return true; }
  bool DeleteEntry(const wchar_t*, const wchar_t*) override { return true; }

 protected:
  // On a missing entry value stays untouched and false is returned; an entry holding an empty
  // string counts as found.
  bool ReadString(const wchar_t* section, const wchar_t* key, std::wstring& value) override {
    const auto it = m_values.find(std::wstring(section) + L"/" + key);
    if (it == m_values.end()) return false;
    value = it->second;
    return true;
  }
  bool ReadInt(const wchar_t*, const wchar_t*, int32_t&) override { return false; }
  bool ReadBinary(const wchar_t*, const wchar_t*, std::vector<uint8_t>&) override { return false; }

 private:
  std::map<std::wstring, std::wstring> m_values;
};

// Gives each test an empty temporary folder as the device root, so a device path such as
// \Flights\a.igc leads to a file that MakeFile wrote as Flights/a.igc. Metric units are in force
// throughout, which is why the tests can type and expect plain metres.
class FlightFileDialogs : public mvtest::UiScreenTest {
 protected:
  void SetUp() override {
    UiScreenTest::SetUp();
    m_root = std::filesystem::canonical(mvtest::MakeTempDir("dialog-root")).string();
    // A fatal failure here keeps the test body from running, so no test goes on with another
    // folder as its device root.
    ASSERT_EQ(SetDeviceRoot(m_root), 0);
    m_units.SetMetricUnits();
    g_activeUnits = &m_units;
    RegisterAppDialogTemplates();
  }
  void TearDown() override {
    // The global pointer refers to a member of this fixture, so it is cleared before the fixture
    // is destroyed. The folder goes last, after the base class has finished its own tear-down.
    g_activeUnits = nullptr;
    UiScreenTest::TearDown();
    std::filesystem::remove_all(m_root);
  }
  void MakeFile(const std::string& relative, const std::string& content) {
    // An output stream does not create folders, so the parents are made first. Binary mode keeps
    // line ends such as the \r\n of the flight files exactly as given.
    std::filesystem::create_directories(std::filesystem::path(m_root + "/" + relative).parent_path());
    std::ofstream(m_root + "/" + relative, std::ios::binary) << content;
  }
  CWnd* Frame() { return CWnd::FromHandle(m_frame); }
  // The message box over the dialog is answered; true when one showed.
  static bool AnswerBox(HWND dialog, int answer) {
    // When the topmost dialog is still the one passed in, no box has opened and the answer is
    // false. The tests use this to tell a refused entry from an accepted one.
    const HWND box = CTestDriver::ActiveDialog();
    if (!box || box == dialog) return false;
    SendMessage(box, WM_COMMAND, static_cast<WPARAM>(answer), 0);
    return true;
  }

  std::string m_root;
  CUnitConverter m_units;
};

TEST_F(FlightFileDialogs, FlightPropertiesPutMacCreadyBugsAndBallastInForceAndRefuseABadEntry) {
  g_settings->polar.mc = 1.0;
  g_settings->polar.bugs = 0;
  SetSpeakerVolumeSetting(150);
  {
    CFlightPropertiesDlg dialog(Frame(), kFieldMc);
    std::wstring volume, altitude;
    bool altitudeEnabled = true;
    CTestDriver driver;
    // The texts are copied into locals while the dialog is open, because its controls no longer
    // exist once DoModal has returned. The readings come before the edits, and the click on OK
    // comes last as it ends the dialog.
    driver.Then([&] {
      volume = CTestDriver::GetText(kFpVolume);
      altitude = CTestDriver::GetText(kFpAltitude);
      altitudeEnabled = IsWindowEnabled(CTestDriver::Control(kFpAltitude));
      CTestDriver::SetText(kFpMc, L"2.5");
      CTestDriver::SetText(kFpBugs, L"45");
      CTestDriver::SetText(kFpVolume, L"abc");
      CTestDriver::Click(kFpOk);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(volume, L"100") << "a volume above 100 is shown as 100";
    EXPECT_EQ(altitude, L"---") << "no ground altitude yet";
    EXPECT_FALSE(altitudeEnabled);
  }
  EXPECT_NEAR(g_settings->polar.mc, 2.5, 1e-9);
  EXPECT_EQ(g_settings->polar.bugs, 30) << "bugs stop at 30";
  EXPECT_EQ(GetSpeakerVolumeSetting(), -16384) << "letters: volume not available, no message";

  // The steps stop bugs at 30; a bad MacCready is refused and the dialog stays.
  CFlightPropertiesDlg dialog(Frame(), kFieldBugs);
  std::wstring stepped;
  bool refused = false;
  HWND shown = nullptr;
  CTestDriver driver;
  driver.Then([&] {
    shown = CTestDriver::ActiveDialog();
    // The step buttons act on the field that has the focus, so the bugs field gets it first. The
    // first dialog left bugs at 30, so a big step up has to leave the text at 30.
    SetFocus(CTestDriver::Control(kFpBugs));
    CTestDriver::Click(kFpBigUp);
    stepped = CTestDriver::GetText(kFpBugs);
    CTestDriver::SetText(kFpMc, L"fast");
    // OK is posted, not sent, because the bad entry brings up a message box. The step can return
    // before the box opens, and the next step answers it.
    PostMessage(shown, WM_COMMAND, kFpOk, 0);
  });
  driver.Then([&] { refused = AnswerBox(shown, IDOK); });
  // This cancel needs the dialog to be open still, so the IDCANCEL result also shows that the
  // refused OK did not close it.
  driver.Then([&] { CTestDriver::Command(IDCANCEL); });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(stepped, L"30");
  EXPECT_TRUE(refused) << "Invalid entry in [Flight properties] dialog!";
}

// The altitude typed for the launch site becomes the launch's ground
// altitude, and the offset makes the display show it; the label names the
// terrain there when no airfield is near.
TEST_F(FlightFileDialogs, TheLaunchAltitudeTypedIsTheGroundAltitudeAfterOk) {
  // The flight statistics are shared by the whole process, so they are cleared before the test and
  // again at its end. The pressure shift and the offset start at 0, so whatever they hold
  // afterwards comes from this dialog.
  GetFltStat().Clear();
  GetFltStat().SetGroundAltitude(500.0);
  g_settings->flightProps.qnh = 0;
  g_settings->flightProps.altOffset = 0;
  g_settings->flightProps.autoQnh = false;
  g_settings->flightProps.altLinked = false;
  CFlightPropertiesDlg dialog(Frame(), kFieldAltitude);
  std::wstring shown;
  CTestDriver driver;
  driver.Then([&] {
    shown = CTestDriver::GetText(kFpAltitude);
    CTestDriver::SetText(kFpAltitude, L"520");
    CTestDriver::Click(kFpOk);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(shown, L"500");
  // The ground altitude was 500 and 520 is typed, so the display has to rise by 520 - 500 = 20.
  // The sum is checked, which leaves open how the dialog divides the 20 between offset and
  // pressure shift.
  const CFlightPropSettings props = g_settings->Read(&CSettings::flightProps);
  EXPECT_NEAR(props.altOffset + props.qnh, 20.0, 0.1) << "offset and QNH shift together lift the display by 20 m";
  EXPECT_NEAR(GetFltStat().Snapshot().groundAltitude, 520.0, 0.1);
  GetFltStat().Clear();
}

TEST_F(FlightFileDialogs, TheQnhShiftAndTheStartLineTimeFollowTheirRules) {
  // No shift means the standard pressure of 101325 Pa. The second check goes from a shift to a
  // pressure and back, so the two functions must stay exact inverses of each other.
  EXPECT_NEAR(QnhFromShift(0), 101325.0, 1e-9);
  EXPECT_NEAR(ShiftFromQnh(QnhFromShift(85.0)), 85.0, 1e-6);
  // The time is rounded up to a full ten minutes: 13:40:00 is already one and stays, while one
  // second more gives 13:50. The value -16384 stands for no time and is shown as dashes.
  EXPECT_EQ(StartTimeText(NextTenMinutes(MakeDate(2024, 5, 3) + MakeTime(13, 40, 0, 0))), L"13:40");
  EXPECT_EQ(StartTimeText(NextTenMinutes(MakeDate(2024, 5, 3) + MakeTime(13, 40, 1, 0))), L"13:50");
  EXPECT_EQ(StartTimeText(-16384), L"---");
}

TEST_F(FlightFileDialogs, StartSettingsRefuseAWaitWithoutAWindowAndStoreMinutesAsSeconds) {
  // This is a reference to the edited task's own options, so the expectations after DoModal read
  // through it what the dialog stored.
  CTaskOptions& options = GetEditTask().options;
  options.firstGateTime = MakeTime(8, 0, 0, 0);
  CStartSettingsDlg dialog(Frame());
  std::wstring cleared;
  bool refused = false;
  HWND shown = nullptr;
  CTestDriver driver;
  driver.Then([&] {
    shown = CTestDriver::ActiveDialog();
    // The step button works on the focused field, here the start time. It starts at 08:00, the
    // lowest time, so a single step down clears it.
    SetFocus(CTestDriver::Control(kStartTime));
    CTestDriver::Click(kStartDown);
    cleared = CTestDriver::GetText(kStartTime);
    CTestDriver::SetText(kStartTime, L"13:30");
    CTestDriver::SetText(kStartWaitBefore, L"5");
    CTestDriver::SetText(kStartWindow, L"---");
    CTestDriver::SetText(kStartWaitAfter, L"---");
    // A wait of 5 without a window is refused with a message box. Posting the command lets this
    // step end first, so that the next one can answer the box.
    PostMessage(shown, WM_COMMAND, kStartOk, 0);
  });
  driver.Then([&] { refused = AnswerBox(shown, IDOK); });
  // Only the window and the wait after are typed again; the start time and the wait before are
  // still in their fields from the refused try. The second OK thus stores 5 minutes as 300
  // seconds, 10 as 600, and -3 as 0.
  driver.Then([&] {
    CTestDriver::SetText(kStartWindow, L"10");
    CTestDriver::SetText(kStartWaitAfter, L"-3");
    PostMessage(shown, WM_COMMAND, kStartOk, 0);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(cleared, L"---") << "below 08:00 the time is cleared";
  EXPECT_TRUE(refused) << "Pilot event start procedure not set up correctly!";
  EXPECT_NEAR(options.firstGateTime, MakeTime(13, 30, 0, 0), 1e-9);
  EXPECT_EQ(options.pevBefore, 300);
  EXPECT_EQ(options.pevValidStart, 600);
  EXPECT_EQ(options.pevAfter, 0) << "a negative wait counts as 0";
  EXPECT_TRUE(g_settings->taskOptions.gateSetPending);
}

TEST_F(FlightFileDialogs, TheProfileManagerMakesAnEmptyProfileAndCopiesTheOneInUseWithTheSettingsOfNow) {
  MakeFile("My Documents/mVentora/Default.xml", "<CONFIG><System/></CONFIG>");
  MakeFile("My Documents/mVentora/notes.xml", "<NOTES/>");
  CMemoryStore store;
  // These two entries name Default.xml as the profile in use. Copying the row "Default" later is
  // therefore a copy of the one in use, which goes through the saver and not through a file copy.
  store.SetString(L"Config", L"ConfigFolder", L"\\My Documents\\mVentora\\");
  store.SetString(L"Config", L"ConfigFile", L"Default.xml");
  std::wstring saved;
  // The saver notes the path it was asked for and writes Alps.XML itself, so the manager finds the
  // new file when it lists the profiles again. It is a static hook that captures locals by
  // reference, so it must be taken out before this test ends.
  CSelectProfileDlg::SetProfileSaver([&](const std::wstring& path) {
    saved = path;
    std::ofstream(m_root + "/My Documents/mVentora/Alps.XML") << "<CONFIG><Now/></CONFIG>";
    return true;
  });
  CSelectProfileDlg manager(Frame(), true);
  std::wstring proposed;
  std::vector<std::wstring> rows;
  CTestDriver driver;
  // The steps alternate between two dialogs: New opens the name dialog, the next step accepts its
  // proposal, Copy opens it again, and the next step types "Alps". Each step acts on the dialog
  // that is topmost at that moment, so their order cannot be changed.
  driver.Then([] { CTestDriver::Click(kProfileNewId); });
  driver.Then([&] {
    proposed = CTestDriver::GetText(kSaveAsNameId);
    CTestDriver::Command(IDOK);
  });
  driver.Then([&] {
    // The row is looked up by its name, because PROFILE1 has just joined the list and a fixed row
    // number would depend on the sorting.
    const std::vector<std::wstring> names = ListRowTexts(CTestDriver::Control(kProfileListId), 1);
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == L"Default") CTestDriver::SelectItem(kProfileListId, static_cast<int>(i));
    CTestDriver::Click(kProfileCopyId);
  });
  driver.Then([] {
    CTestDriver::SetText(kSaveAsNameId, L"Alps");
    CTestDriver::Command(IDOK);
  });
  driver.Then([&] {
    rows = ListRowTexts(CTestDriver::Control(kProfileListId), 1);
    CTestDriver::Command(IDOK);
  });
  manager.RunFromSettings(store);
  CSelectProfileDlg::SetProfileSaver(nullptr);
  EXPECT_EQ(proposed, L"PROFILE1");
  EXPECT_TRUE(std::filesystem::exists(m_root + "/My Documents/mVentora/PROFILE1.XML"));
  EXPECT_EQ(saved, L"\\My Documents\\mVentora\\Alps.XML") << "the profile in use is saved, not copied";
  // Only the set of names is under test, so the rows are sorted before they are compared.
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::wstring>{L"Alps", L"Default", L"PROFILE1"})) << "notes.xml is no profile";
}

// The set-up wizard's region step: a region is every ".cup" file under the
// region folder, at any depth, hidden folders skipped; its airspace file is
// taken only when one lies beside it.
TEST_F(FlightFileDialogs, TheRegionStepListsTheRegionsAndSetsTheirFiles) {
  const std::string folder = "ResidentFlash/Airfields and Airspace/";
  MakeFile(folder + "North.CUP", "name,code\n");
  MakeFile(folder + "North.QVB", "x");
  MakeFile(folder + "Europe/Alps.cup", "name,code\n");
  MakeFile(folder + "Europe/Alps.CUP.bak", "name,code\n");
  MakeFile(folder + "South.cup", "name,code\n");
  MakeFile(folder + ".old/Hidden.cup", "name,code\n");
  MakeFile(folder + "readme.txt", "");
  struct Case {
    const wchar_t* row;  // null: OK without a selection
    const wchar_t* waypoints;
    const wchar_t* airspace;
  } cases[] = {
      {L"North", L"\\ResidentFlash\\Airfields and Airspace\\North.CUP", L"\\ResidentFlash\\Airfields and Airspace\\North.QVB"},
      {L"Alps", L"\\ResidentFlash\\Airfields and Airspace\\Europe\\Alps.cup", L"earlier"},
      {nullptr, L"earlier", L"earlier"},
  };
  // Each case gets a new archive with "earlier" in both entries, so an entry that was replaced can
  // be told from one left alone. Alps has no airspace file beside it, so its waypoint entry
  // changes and its airspace entry keeps "earlier".
  for (const Case& c : cases) {
    CXmlProfileArchive archive;
    ASSERT_TRUE(archive.Create(L"CONFIG"));
    archive.SetString(L"System", L"FileWaypoints", L"earlier");
    archive.SetString(L"System", L"FileAirspace", L"earlier");
    CSelectDlg dialog(Frame(), CSelectDlg::kRegion, &archive);
    EXPECT_TRUE(dialog.HasRegionFolder());
    std::vector<std::wstring> rows;
    bool stayed = false;
    CTestDriver driver;
    driver.Then([&] {
      rows = ListRowTexts(CTestDriver::Control(kSelectListId), 1);
      // The test of c.row comes first: for the null case the loop never starts, nothing is
      // selected, and no row is compared with a null pointer.
      for (size_t i = 0; c.row && i < rows.size(); ++i)
        if (rows[i] == c.row) CTestDriver::SelectItem(kSelectListId, static_cast<int>(i));
      CTestDriver::Command(IDOK);
    });
    // If OK closed the dialog, none is active and there is nothing left to do. If it stayed open,
    // this cancel is what lets DoModal return, and the result is then IDCANCEL.
    driver.Then([&] {
      stayed = CTestDriver::ActiveDialog() != nullptr;
      if (stayed) CTestDriver::Command(IDCANCEL);
    });
    const intptr_t result = dialog.DoModal();
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"Alps", L"North", L"South"}));
    EXPECT_EQ(result, c.row ? IDOK : IDCANCEL);
    EXPECT_EQ(stayed, c.row == nullptr) << "OK without a row keeps the dialog open";
    std::wstring value;
    EXPECT_EQ(archive.GetString(value, L"System", L"FileWaypoints", L""), c.waypoints);
    EXPECT_EQ(archive.GetString(value, L"System", L"FileAirspace", L""), c.airspace);
  }
  // With the folder gone, a newly built dialog must report that there is none. The dialogs are
  // built and asked without being shown.
  std::filesystem::remove_all(m_root + "/ResidentFlash");
  EXPECT_FALSE(CSelectDlg(Frame(), CSelectDlg::kRegion, nullptr).HasRegionFolder());
  EXPECT_FALSE(CSelectDlg(Frame(), CSelectDlg::kLanguage, nullptr).HasRegionFolder()) << "no folder in language mode";
}

// The language step offers the languages whose fonts are here, the current
// one selected; OK stores the chosen one for the next start.
TEST_F(FlightFileDialogs, TheLanguageStepOffersLanguagesWithFontsAndStoresTheChoice) {
  // Each line holds a language's name, its locale name, a number and a short code, separated by
  // tabs. Japanese is listed like the other two, so its absence from the rows comes from the check
  // for fonts and not from the file.
  MakeFile("langs.txt", "English\ten_US\t1033\tEN\nDeutsch\tde_DE\t1031\tDE\nJapanese\tja_JP\t1041\tJA\n");
  g_localization.LoadLanguageList(L"\\langs.txt");
  g_localization.SetLanguage("en_US");
  CMemoryStore store;
  g_localization.SetSettingsStore(&store);
  CSelectDlg dialog(Frame(), CSelectDlg::kLanguage, nullptr);
  std::vector<std::wstring> rows;
  int selected = -1;
  std::wstring caption, label;
  CTestDriver driver;
  driver.Then([&] {
    const HWND list = CTestDriver::Control(kSelectListId);
    rows = ListRowTexts(list, 1);
    // The selection is read before Deutsch is selected below, so it is the row the dialog chose by
    // itself when it opened.
    selected = static_cast<int>(SendMessage(list, LVM_GETSELECTIONMARK, 0, 0));
    caption = GetWindowText(CTestDriver::ActiveDialog());
    label = CTestDriver::GetText(kSelectLabelId);
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i] == L"Deutsch") CTestDriver::SelectItem(kSelectListId, static_cast<int>(i));
    CTestDriver::Command(IDOK);
  });
  const intptr_t result = dialog.DoModal();
  // The store is a local of this test, so the global localization lets go of it before any
  // expectation runs. The ASSERT below may leave the test early, and a reset placed after it would
  // then be skipped.
  g_localization.SetSettingsStore(nullptr);
  g_localization.Close();
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(rows, (std::vector<std::wstring>{L"Deutsch", L"English"})) << "Japanese has no font here";
  // The selection mark is -1 when no row is marked. Cast to size_t for the next line it would be a
  // huge index, so the test stops here instead.
  ASSERT_GE(selected, 0);
  EXPECT_EQ(rows[static_cast<size_t>(selected)], L"English");
  EXPECT_EQ(caption, L"Wizard");
  EXPECT_EQ(label, L"Select language");
  EXPECT_EQ(store.GetString(L"Language", L"Name", L""), L"de_DE");
}

// The soaring begin stays between take-off and the last fix; up to a minute
// early counts as the take-off, more is corrected on screen.
TEST(SoaringTimes, OkStoresOrCorrectsAndTheSlideAccelerates) {
  // Times are counted in days, so a minute is 1/1440. The limits run from take-off at 100.0 to a
  // last fix 60 minutes later, and the flag says that there is a last fix.
  const double minute = 1.0 / 1440;
  const SSoaringLimits limits{100.0, 100.0 + 60 * minute, true};
  struct Case {
    double utc;
    bool store;
    double result;
  } const cases[] = {{100.0 + 10 * minute, true, 100.0 + 10 * minute},
                     {100.0 - 0.5 * minute, true, 100.0},
                     {100.0 - 5 * minute, false, 100.0},
                     {100.0 + 61 * minute, false, 100.0 + 60 * minute}};
  for (const Case& c : cases) {
    // Half a minute early is stored as 100.0. Five minutes early is also turned into 100.0 but not
    // stored, and 61 minutes is brought back to 60 and not stored either, so the pilot can see the
    // corrected time first.
    const SSoaringOk ok = CheckSoaringOk(c.utc, limits);
    EXPECT_EQ(ok.store, c.store) << (c.utc - 100.0) / minute;
    EXPECT_DOUBLE_EQ(ok.utc, c.result) << (c.utc - 100.0) / minute;
  }
  EXPECT_DOUBLE_EQ(ClampSoaringTime(99.0, limits), 100.0);
  EXPECT_DOUBLE_EQ(ClampSoaringTime(101.0, limits), 100.0 + 60 * minute);
  EXPECT_DOUBLE_EQ(ClampSoaringTime(101.0, SSoaringLimits{100.0, 0, false}), 101.0) << "no fix: no upper end";
  CSlideRepeat repeat;
  std::vector<int32_t> multipliers;
  // The calls are 500 ms apart, close enough to count as one long drag. Call 0 is the start and
  // call n the nth repeat, so call 10 still gives 1 and call 11 gives 10; in the same way call 30
  // gives 10 and call 31 gives 30.
  for (uint32_t i = 0; i < 33; ++i) multipliers.push_back(repeat.Multiplier(1, 1000 + i * 500));
  EXPECT_EQ(multipliers[10], 1);
  EXPECT_EQ(multipliers[11], 10) << "after the 10th repeat";
  EXPECT_EQ(multipliers[30], 10);
  EXPECT_EQ(multipliers[31], 30) << "after the 30th repeat";
  // The last call of the loop was at 1000 + 32 * 500 = 17000, so this one comes within the second
  // and only the changed direction can reset the factor. The next comes 1500 ms later in the same
  // direction.
  EXPECT_EQ(repeat.Multiplier(0, 17500), 1) << "another direction starts again";
  EXPECT_EQ(repeat.Multiplier(0, 19000), 1) << "more than a second later starts again";
}

// Each dialog whole on the screen, as a picture, with a colour it draws.
class DialogPictures : public FlightFileDialogs {
 protected:
  struct Screen {
    int width, height, dpi;
  };
  // Calls run once for each screen, so run has to build a new dialog every time. The queued step
  // paints, saves the screen as a picture, loads it again, gives it to check, and then cancels the
  // dialog so that run returns.
  void Shoot(const std::function<intptr_t()>& run, const std::string& name,
             const std::function<void(CSurface&, const std::string&)>& check) {
    const Screen screens[] = {{240, 320, 96}, {480, 272, 96}, {800, 480, 192}};
    const std::string folder = mvtest::MakeTempDir("flight-file-pictures");
    for (const Screen& s : screens) {
      // The screen is set before the dialog is created, so that the dialog is laid out for this
      // size and resolution.
      UseScreen(s.width, s.height, s.dpi);
      const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
      CTestDriver driver;
      driver.Then([&] {
        // Painting is forced here because windows may still be waiting for their paint message,
        // and the picture would lack them.
        PaintAllNow();
        const std::string file = folder + "/" + name + "-" + size + ".png";
        ASSERT_EQ(SavePng(*GetScreenSurface(), file), 0);
        auto picture = LoadPng(file);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Width(), s.width);
        const auto off = mvtest::WindowsOffScreen(CTestDriver::ActiveDialog());
        EXPECT_TRUE(off.empty()) << name << " " << size << ": " << (off.empty() ? "" : off.front());
        check(*picture, name + " " + size);
        CTestDriver::Command(IDCANCEL);
      });
      run();
    }
  }
  // The picture covers the whole screen, so a window's screen coordinates are also its pixel
  // positions in the picture.
  static RECT ScreenRect(int id) {
    RECT r{};
    GetWindowRect(CTestDriver::Control(id), &r);
    return r;
  }
  static void ButtonFace(CSurface& picture, const std::string& what, int id) {
    const RECT r = ScreenRect(id);
    // One pixel near the corner is compared, three in from each side, to stay off the button's
    // edge and away from its caption.
    EXPECT_EQ(picture.GetPixel(r.left + 3, r.top + 3), GetSysColor(COLOR_BTNFACE)) << what;
  }
};

TEST_F(DialogPictures, FlightPropertiesStartSettingsAndEte) {
  Shoot([this] { return CFlightPropertiesDlg(Frame(), kFieldAltitude).DoModal(); }, "flight-properties",
        [](CSurface& p, const std::string& what) {
          ButtonFace(p, what, kFpBigUp);
          EXPECT_EQ(CTestDriver::GetText(kFpBugsLabel), L"Bugs [%]") << what;
        });
  Shoot([this] { return CStartSettingsDlg(Frame()).DoModal(); }, "start-settings",
        [](CSurface& p, const std::string& what) { ButtonFace(p, what, kStartBigUp); });
  // The soaring dialog contains a slide control, and a window can be created only after its class
  // has been registered.
  RegisterSlideWindowClass();
  Shoot([this] { return CSoaringBeginDlg(Frame(), nullptr).DoModal(); }, "soaring-begin",
        [](CSurface& p, const std::string& what) {
          EXPECT_EQ(GetWindowText(CTestDriver::Control(kSoaringSlideId)), L"Drag on slider to select different soaring time")
              << what;
          const RECT r = ScreenRect(kSoaringTimeId);
          EXPECT_EQ(p.GetPixel(r.left + 2, r.top + 2), RGB(255, 255, 255)) << what << ": the time edit";
        });
  Shoot([this] { return CEteDlg(Frame()).DoModal(); }, "ete",
        [](CSurface& p, const std::string& what) { EXPECT_NE(CTestDriver::Control(kEteUseAltitude), nullptr) << what; });
}

TEST_F(DialogPictures, FileListFileDetailsReplayAndProfiles) {
  MakeFile("Flights/a.igc", "AXQWQVM\r\nHFDTE030524\r\nHFPLTPILOT:Eva\r\nB0850004630500N01403250EA0152001587\r\n"
                            "LMQV::TKOFFLAND:1,20240503085000,20240503100000\r\nLMQV::ENDINFO\r\n");
  MakeFile("Flights/b.igc", "AXQWQVM\r\n");
  Shoot(
      [this] {
        CSelectFilesDlg files(false, true, Frame(), L"\\Flights\\b.igc", L"\\Flights\\a.igc,\\Flights\\b.igc", L"",
                              nullptr, kFileFixedList);
        return files.DoModal();
      },
      "select-files", [](CSurface& p, const std::string& what) {
        const HWND list = CTestDriver::Control(kSelectFilesListId);
        // For LVM_GETITEMRECT the left member says on entry which part of the row is wanted. The
        // zero from the initialiser is LVIR_BOUNDS, the whole row.
        RECT row{};
        SendMessage(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
        // The point lies near the row's lower right corner, away from the text at its left. It is
        // in the list's own coordinates and must be converted to the screen's before it can be
        // used on the picture.
        POINT at{row.right - 4, row.bottom - 3};
        ClientToScreen(list, &at);
        EXPECT_EQ(p.GetPixel(at.x, at.y), RGB(192, 192, 192)) << what << ": the first row is light grey";
        EXPECT_EQ(ListRowTexts(list, 1).size(), 2u) << what;
        EXPECT_EQ(ListRowTexts(list, 1)[1].substr(0, 4), L"[ ] ") << what << ": a file named in the selection stays unchecked";
      });
  Shoot([this] { return CFileDetailsPathDlg(Frame(), L"\\Flights\\a.igc").DoModal(); }, "file-details",
        [](CSurface& p, const std::string& what) {
          const RECT r = ScreenRect(kFileDetailsTextId);
          EXPECT_EQ(p.GetPixel(r.left + 2, r.top + 2), RGB(255, 255, 0)) << what << ": the first heading's band";
          EXPECT_EQ(GetWindowText(CTestDriver::ActiveDialog()), L"a.igc") << what;
        });
  Shoot([this] { return CFileReaderDlg(Frame()).DoModal(); }, "replay",
        [](CSurface& p, const std::string& what) { ButtonFace(p, what, kReplayStopId); });
  MakeFile("My Documents/mVentora/Default.xml", "<CONFIG/>");
  // The store is left empty, so it names neither a folder nor a file. ResolveProfile has to come
  // before DoModal, and the list is then expected to show the one profile made above.
  CMemoryStore store;
  Shoot(
      [&] {
        CSelectProfileDlg profiles(Frame(), false);
        std::wstring folder, file;
        profiles.ResolveProfile(store, folder, file, false);
        return profiles.DoModal();
      },
      "profiles", [](CSurface& p, const std::string& what) {
        ButtonFace(p, what, kProfileNewId);
        EXPECT_EQ(ListRowTexts(CTestDriver::Control(kProfileListId), 1), std::vector<std::wstring>{L"Default"}) << what;
      });
  MakeFile("ResidentFlash/Airfields and Airspace/North.cup", "name,code\n");
  // No archive is passed: Shoot ends each dialog with a cancel, so these pictures need no place to
  // store a choice.
  Shoot([this] { return CSelectDlg(Frame(), CSelectDlg::kRegion, nullptr).DoModal(); }, "select-region",
        [](CSurface& p, const std::string& what) {
          ButtonFace(p, what, IDOK);
          EXPECT_EQ(ListRowTexts(CTestDriver::Control(kSelectListId), 1), std::vector<std::wstring>{L"North"}) << what;
          EXPECT_EQ(CTestDriver::GetText(kSelectLabelId), L"Select region") << what;
        });
}

}  // namespace
