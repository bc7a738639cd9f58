// The airspace and NOTAM dialogs on the program's database: the row texts,
// the edit dialog's limit forms, steps and write-back (kept by the ".user"
// file across a reload), the details dialog's pauses, the NOTAM filter's
// fields in the map page, the NOTAM list's sorting and its message without
// NOTAMs, and every dialog whole on the three screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <fstream>
#include <string>
#include <vector>

#include "airspace/database/AirspaceContainer.h"
#include "airspace/dialogs/AirspaceDetailsDlg.h"
#include "airspace/draw/MiniMapAirspaceLayer.h"
#include "mapscreen/minimap/MiniMapAirspaces.h"
#include "mapscreen/minimap/MiniMapCtrl.h"
#include "airspace/dialogs/AirspaceDialogs.h"
#include "airspace/dialogs/AirspaceEditDlg.h"
#include "airspace/dialogs/AirspaceListStyle.h"
#include "airspace/dialogs/NotamFilterDlg.h"
#include "airspace/dialogs/NotamsDlg.h"
#include "airspace/enum/AirspaceEnum.h"
#include "airspace/item/AirspaceItem.h"
#include "airspace/item/WarningClock.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/text/DayNumber.h"
#include "input/clock/GpsClock.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/text/text.h"
#include "platform/os/thread/sync.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog_box.h"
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

using namespace plat;
using namespace airspace;

namespace {

namespace fs = std::filesystem;

// Two areas near Corowa: a restricted one with a metre and a feet limit, and
// a danger area without radio.
const char* const kOpenAir =
    "AC R\nAN R TEST\nAH 5000ft AMSL\nAL 1000m AMSL\n"
    "DP 36:00:00 S 146:20:00 E\nDP 36:00:00 S 146:25:00 E\nDP 36:04:00 S 146:25:00 E\nDP 36:04:00 S 146:20:00 E\n"
    "AC Q\nAN D OTHER\nAH FL95\nAL SFC\n"
    "DP 36:10:00 S 146:20:00 E\nDP 36:10:00 S 146:25:00 E\nDP 36:14:00 S 146:25:00 E\nDP 36:14:00 S 146:20:00 E\n";

// A day number at noon UTC.
constexpr double kNoon = 46000.5;
// Degrees to radians; the map view and projection calls below take radians.
constexpr double kRad = 3.14159265358979323846 / 180;

// Gives each test its own device root with the two areas loaded, a fixed clock and its own units.
// The database, clock and units pointer are global, so TearDown has to reset them.
class AirspaceDialogs : public mvtest::UiScreenTest {
 protected:
  void SetUp() override {
    UiScreenTest::SetUp();
    m_root = fs::canonical(mvtest::MakeTempDir("airspace-dialogs")).string();
    ASSERT_EQ(SetDeviceRoot(m_root), 0);
    // Points into the fixture itself, hence the reset to null in TearDown before the fixture goes
    // away.
    g_activeUnits = &m_units;
    RegisterAirspaceDialogTemplates();
    fs::create_directories(m_root + "/Airspace");
    std::ofstream(m_root + "/Airspace/test.txt") << kOpenAir;
    Load();
    // Sets the program's time to kNoon, so start times given relative to it lead to predictable
    // texts such as "ON 30 min".
    SyncClockToFix(kNoon, GetTickCount());
  }
  void TearDown() override {
    GetAirspaceDatabase().Clear();
    ClearGpsClock();
    g_activeUnits = nullptr;
    fs::remove_all(m_root);
    UiScreenTest::TearDown();
  }
  // Also used in the middle of a test to reload. Clear throws the items in memory away first, so
  // whatever is found afterwards came from the files. Item pointers taken earlier must not be used
  // after it.
  void Load() {
    CAirspaceContainer& db = GetAirspaceDatabase();
    db.Clear();
    int error = 0;
    ASSERT_TRUE(db.LoadFile(L"\\Airspace\\test.txt", error, false, true, true)) << error;
    // Starts from an unmodified database, because tests ask later whether an edit marked the file
    // as changed.
    db.SetModified(false);
    db.CountNotams();
  }
  // The reference from GetAt is given back at once, so the result is a borrowed pointer that
  // relies on the database keeping the item. Null if no name matches.
  static CAirspaceItem* Named(const std::wstring& name) {
    CAirspaceContainer& db = GetAirspaceDatabase();
    for (int i = 0; i < db.GetCount(); ++i) {
      auto* item = static_cast<CAirspaceItem*>(db.GetAt(i, ITF_LOCK_NONE, 0));
      if (item) item->Release();
      if (item && item->GetDisplayName() == name) return item;
    }
    return nullptr;
  }
  // A NOTAM square south of the areas, issued on the given day.
  static CAirspaceItem* AddNotam(const wchar_t* id, double issued, double minutesAhead = -60) {
    auto* notam = new CAirspaceItem();
    // Longitude and latitude in radians. 36.3 S lies south of the second area, whose edge is at
    // 36:14 S, or about 36.23.
    const double x = 146.4 * std::numbers::pi / 180, y = -36.3 * std::numbers::pi / 180;
    const CGeoPoint ring[] = {{x, y}, {x + 0.001, y}, {x + 0.001, y + 0.001}, {x, y + 0.001}};
    notam->SetPoints(ring, 4);
    notam->type = kTypeNotam;
    notam->EditNotam().id = id;
    std::memcpy(notam->EditNotam().code, "WPLW", 4);
    notam->EditNotam().text = L"PARACHUTE JUMPING EXERCISE WITHIN 2NM RADIUS OF COROWA AIRPORT, A LONG TEXT THAT WRAPS "
                       L"OVER SEVERAL LINES OF THE DETAILS SO THAT THEY SCROLL";
    notam->EditNotam().issued = issued;
    // There are 1440 minutes in a day. The default of -60 starts the NOTAM an hour before the
    // clock's time, so it is in force; a positive value makes it begin later.
    notam->EditNotam().start = kNoon + minutesAhead / 1440.0;
    notam->EditNotam().end = kNoon + 1.0;
    notam->lowerRef = kRefAgl;
    notam->lower = 0;
    notam->upperRef = kRefMsl;
    notam->upper = 3000;
    // Active and unfiltered, so that the lists show the item.
    notam->inactive = 0;
    notam->notamFilteredOut = notam->notamHidden = 0;
    GetAirspaceDatabase().AddItem(notam);
    // The exclusive lock and the creator's reference are given up only after the database has
    // taken the item. The pointer returned is borrowed, as in Named.
    notam->Unlock(ITF_LOCK_EXCLUSIVE);
    notam->Release();
    // The count is kept apart from the items, so it is renewed after each addition.
    GetAirspaceDatabase().CountNotams();
    return notam;
  }
  CWnd* Frame() { return CWnd::FromHandle(m_frame); }
  static CMapPage& Page() {
    CMapPage* page = nullptr;
    g_settings->GetCurrentOrFirstPage(page);
    return *page;
  }

  std::string m_root;
  CUnitConverter m_units;
};

// Colours as the screen's 16-bit pixels give them back.
bool Near(COLORREF a, COLORREF b) {
  // A 16-bit pixel keeps 5 bits of red and blue, that is steps of 8: 201 can come back as 200.
  // Each channel is therefore compared on its own with a tolerance of 8.
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 8) return false;
  return true;
}

// An item of the type, unlocked, active and not filtered.
struct SItem {
  // The pause is a time in seconds up to which warnings are off; 0 means no pause.
  explicit SItem(int64_t pause, int type = kTypeRestricted) {
    item.Unlock(ITF_LOCK_EXCLUSIVE);
    item.type = type;
    item.warningPause = pause;
    item.inactive = 0;
    item.notamFilteredOut = item.notamHidden = 0;
  }
  CAirspaceItem item;
};

// Runs the status text and the greying of a row over the same cases, so that the two stay in
// agreement.
TEST(AirspaceRowTexts, StatusByPauseActivityFilterAndNotamStart) {
  // Too large for a signed 32-bit integer, so a time cut to int would show up as a wrong text. It
  // falls at 07:06:40 UTC of its day.
  constexpr int64_t now = 4000000000;
  const struct {
    int64_t pause;
    bool inactive;
    double startMinutes;  // NOTAM start from now; 0 none
    const wchar_t* status;
  } cases[] = {
      {now + 45, false, 0, L"OFF 45 s"},       {now + 90, false, 0, L"OFF 2 min"},
      {now + 10800, false, 0, L"OFF today"},   {kPausedForever, false, 0, L"OFF always"},
      {now - 5, false, 0, L""},                {0, true, 0, L"INACTIVE"},
      {0, false, 12.4, L"ON 12 min"},          {0, false, 20 * 60, L"ON later"},
      {-now, false, 0, L""},  // in warning state
  };
  // 90 seconds already read as 2 minutes, and three hours as "today". A start 12.4 minutes ahead
  // reads as 12, one 20 hours ahead as "later". A pause that ended 5 seconds ago leaves no text.
  for (const auto& c : cases) {
    SItem made(c.pause);
    CAirspaceItem& item = made.item;
    item.inactive = c.inactive;
    // NOTAM times are day numbers while now is in seconds, hence the minutes times 60 and the
    // division by 86400.
    if (c.startMinutes) item.EditNotam().start = (static_cast<double>(now) + c.startMinutes * 60) / 86400.0;
    bool bold = false;
    EXPECT_EQ(AirspaceStatusText(item, now, bold), c.status) << c.pause << " " << c.startMinutes;
    // A row is grey while its pause runs or it is inactive. An ended or negative pause does not
    // grey it, nor does a start still to come.
    EXPECT_EQ(AirspaceRowGreyed(item, now), c.pause > now || c.inactive) << c.pause;
  }
  SItem made(0, kTypeNotam);
  CAirspaceItem& notam = made.item;
  // The item is neither paused nor inactive, so the text and the greying can come only from this
  // flag.
  notam.notamHidden = 1;
  bool bold = false;
  EXPECT_EQ(AirspaceStatusText(notam, now, bold), L"FILTERED");
  EXPECT_TRUE(AirspaceRowGreyed(notam, now));
}

// The frequency is an integer in kHz: 129975 shows as 129.975. Without a value the line says
// "Unknown", but dashes once a station name is there to show.
TEST(AirspaceRowTexts, FrequencyLineWithStationOrValidity) {
  SItem made(0);
  CAirspaceItem& item = made.item;
  item.frequency = 129975;
  item.stationName = L"Info";
  EXPECT_EQ(AirspaceFrequencyLine(item), L"Freq: 129.975, Info");
  item.stationName = L"";
  EXPECT_EQ(AirspaceFrequencyLine(item), L"Freq: 129.975");
  item.frequency = kNoValueInt;
  EXPECT_EQ(AirspaceFrequencyLine(item), L"Freq: Unknown");
  item.stationName = L"Melbourne Centre";
  EXPECT_EQ(AirspaceFrequencyLine(item), L"Freq: ---, Melbourne Centre");
  SItem madeNotam(0, kTypeNotam);
  CAirspaceItem& notam = madeNotam.item;
  // A NOTAM shows its end in this line instead of a frequency; here no end has been set.
  EXPECT_EQ(AirspaceFrequencyLine(notam), L"Until: Unknown");
  EXPECT_EQ(FrequencyText(122500), L"122.500");
}

// A limit is stored in metres and the form picks the unit that gives a round number: 1524 m is
// 5000 ft, while 1000 m would be 3280.8 ft and stays in metres. 2895.6 m with the standard
// reference is 9500 ft, the FL95 of the test file.
TEST(AirspaceEditForms, LimitsShowInTheUnitTheyWereMeantIn) {
  const struct {
    double metres;
    int reference;
    long long value;
    int row;
  } cases[] = {
      {1524.0, kRefMsl, 5000, 3}, {1000.0, kRefMsl, 1000, 4},   {2895.6, kRefStd, 9500, 5},
      {304.8, kRefAgl, 1000, 1},  {300.0, kRefAgl, 300, 2},     {0.0, kRefNone, 0, 0},
      {0.0, kRefUnlimited, 0, 6}, {-16384.0, kRefNotam, -16384, 7},
  };
  // The reference helps to choose the row: 304.8 m above ground is 1000 ft in row 1, whereas a
  // feet value above sea level goes to row 3.
  for (const auto& c : cases) {
    const SLimitForm form = LimitDisplayForm(c.metres, c.reference);
    EXPECT_EQ(form.value, c.value) << c.metres;
    EXPECT_EQ(form.row, c.row) << c.metres;
  }
  // An FL limit saved unchanged keeps its reference and its value within a metre.
  double metres = 0;
  int reference = 0;
  LimitFromForm(9500, 5, metres, reference);
  EXPECT_EQ(reference, kRefStd);
  EXPECT_NEAR(metres, 2895.6, 1.0);
  // The way back: the row alone decides unit and reference, so 1000 in row 4 is exactly 1000 m
  // above sea level.
  LimitFromForm(1000, 4, metres, reference);
  EXPECT_EQ(reference, kRefMsl);
  EXPECT_EQ(metres, 1000);
  LimitFromForm(5000, 3, metres, reference);
  EXPECT_NEAR(metres, 1524.0, 1e-9);
}

// Small steps are 10 in metre rows and 100 in the feet row, the large one in row 5 is 1000.
// Results are held at the ends: 5 - 10 gives 0, and 9999999999 plus a large step gives
// 10000000000. Empty text counts as 0.
TEST(AirspaceEditForms, StepsByTheRowsUnitWithinZeroAndTenBillion) {
  const struct {
    const wchar_t* text;
    int row;
    bool up, large;
    const wchar_t* after;
  } cases[] = {
      {L"9999999999", 4, true, true, L"10000000000"}, {L"5", 4, false, false, L"0"},
      {L"5000", 3, true, false, L"5100"},             {L"5000", 5, false, true, L"4000"},
      {L"", 2, true, false, L"10"},
  };
  for (const auto& c : cases) {
    std::wstring text = c.text;
    ASSERT_TRUE(StepLimitText(text, c.row, c.up, c.large)) << WideToUtf8(c.text);
    EXPECT_EQ(text, c.after) << WideToUtf8(c.text);
  }
  // Text that is no number is refused and left as typed.
  std::wstring bad = L"high";
  EXPECT_FALSE(StepLimitText(bad, 4, true, false));
  EXPECT_EQ(bad, L"high");
}

// The mini maps get their airspace layer from the airspace drawing through
// the factory start-up hands them: none without it; with it the database's
// active airspaces in the view.
TEST_F(AirspaceDialogs, TheMiniMapsAirspaceLayerComesThroughItsFactory) {
  // The factory is a global setting, so the test clears it first to see the case without one.
  SetMiniMapAirspacesFactory(nullptr);
  EXPECT_EQ(MakeMiniMapAirspaces(), nullptr);
  SetMiniMapAirspacesFactory(&CreateMiniMapAirspaces);
  std::unique_ptr<IMiniMapAirspaces> layer = MakeMiniMapAirspaces();
  // Reset before the first assertion that can end the test, so a failure does not leave the
  // factory set for others.
  SetMiniMapAirspacesFactory(nullptr);
  ASSERT_NE(layer, nullptr);
  // The order is west, north, east, south: 10 to 11 E and 49 to 50 N, far from both areas. Fill
  // answers -1 when it finds nothing to show.
  const double far[4] = {10 * kRad, 50 * kRad, 11 * kRad, 49 * kRad};
  EXPECT_EQ(layer->Fill(far), -1);
  // Around "R TEST" only ("D OTHER" lies south of 36:06 S); the mini maps
  // show the active airspaces.
  const double around[4] = {146.3 * kRad, -35.95 * kRad, 146.5 * kRad, -36.1 * kRad};
  EXPECT_EQ(layer->Fill(around), -1) << "an inactive airspace is no airspace of the map";
  CAirspaceItem* shown = Named(L"R TEST");
  ASSERT_NE(shown, nullptr);
  // The loaded area starts inactive. Switching this one flag, with the same view, makes Fill find
  // it.
  shown->inactive = 0;
  EXPECT_EQ(layer->Fill(around), 0);
}

// Edits two fields, checks that the others kept their exact values, then saves, reloads and looks
// for the edit again. A second pass confirms a dialog with a type its combo may not offer.
TEST_F(AirspaceDialogs, EditWritesWhatChangedAndTheUserFileKeepsItAfterAReload) {
  CAirspaceItem* item = Named(L"R TEST");
  ASSERT_NE(item, nullptr);
  const int type = item->type;
  // Kept for exact comparison: a limit converted to the form's unit and back could differ in the
  // last digits.
  const float upper = item->upper, lower = item->lower;
  const int upperRef = item->upperRef;
  std::wstring shownUpper, shownLower;
  {
    CAirspaceEditDlg edit(Frame(), item);
    CTestDriver driver;
    // DoModal returns only when the dialog closes, so the work on its controls is queued
    // beforehand and runs while it is open. The step has to end with a command that closes the
    // dialog.
    driver.Then([&] {
      shownUpper = CTestDriver::GetText(kAeUpper);
      shownLower = CTestDriver::GetText(kAeLower);
      // Typed in MHz and stored in kHz: 122.5 becomes 122500.
      CTestDriver::SetText(kAeFrequency, L"122.5");
      CTestDriver::SetText(kAeCallsign, L"Corowa Info");
      CTestDriver::Command(IDOK);
    });
    ASSERT_EQ(edit.DoModal(), IDOK);
  }
  EXPECT_EQ(shownUpper, L"5000");
  EXPECT_EQ(shownLower, L"1000");
  EXPECT_EQ(item->type, type) << "an untouched type combo keeps the type";
  EXPECT_EQ(item->frequency, 122500);
  EXPECT_EQ(item->stationName, L"Corowa Info");
  EXPECT_EQ(item->upper, upper) << "an untouched limit is not rewritten";
  EXPECT_EQ(item->upperRef, upperRef);
  EXPECT_EQ(item->lower, lower);
  EXPECT_TRUE(GetAirspaceDatabase().IsFileModified(item->fileIndex));

  // Saving has to come before Load, which clears the items in memory. The old item pointer is not
  // used after this; the area is looked up anew.
  ASSERT_TRUE(GetAirspaceDatabase().SaveUserChanges());
  Load();
  CAirspaceItem* again = Named(L"R TEST");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->frequency, 122500) << "the \".user\" file brought the change back";
  EXPECT_EQ(again->stationName, L"Corowa Info");

  again->type = kTypeAdvisory;  // a type only the long table names
  {
    CAirspaceEditDlg edit(Frame(), again);
    CTestDriver driver;
    driver.Then([] { CTestDriver::Command(IDOK); });
    ASSERT_EQ(edit.DoModal(), IDOK);
  }
  EXPECT_EQ(again->type, kTypeAdvisory) << "an untouched type combo keeps the type";
}

// 117.9 MHz lies just below the aviation voice band, which begins at 118. OK therefore stores "no
// value", while Cancel leaves the 123450 set here.
TEST_F(AirspaceDialogs, EditOutOfBandFrequencyIsNoValueAndCancelChangesNothing) {
  CAirspaceItem* item = Named(L"R TEST");
  ASSERT_NE(item, nullptr);
  item->frequency = 123450;
  // Cancel goes first: once OK has marked the file as modified, the check that Cancel leaves it
  // unmarked could not succeed.
  for (int command : {IDCANCEL, IDOK}) {
    CAirspaceEditDlg edit(Frame(), item);
    CTestDriver driver;
    driver.Then([&] {
      CTestDriver::SetText(kAeFrequency, L"117.9");
      CTestDriver::Command(command);
    });
    edit.DoModal();
    EXPECT_EQ(item->frequency, command == IDOK ? kNoValueInt : 123450) << command;
    EXPECT_EQ(GetAirspaceDatabase().IsFileModified(item->fileIndex), command == IDOK) << command;
  }
}

// The step buttons have no field of their own; they act on the limit that has the focus, so the
// test sets the focus before each click.
TEST_F(AirspaceDialogs, EditStepsTheFocusedLimitOnly) {
  CAirspaceItem* item = Named(L"R TEST");
  std::wstring lower, upper, afterKey;
  CAirspaceEditDlg edit(Frame(), item);
  CTestDriver driver;
  driver.Then([&] {
    // The lower limit was loaded in metres, so its row steps by 10 and 5 - 10 is held at 0.
    CTestDriver::SetText(kAeLower, L"5");
    SetFocus(CTestDriver::Control(kAeLower));
    CTestDriver::Click(kAeDown);
    lower = CTestDriver::GetText(kAeLower);
    SetFocus(CTestDriver::Control(kAeUpper));
    CTestDriver::Click(kAeBigUp);
    upper = CTestDriver::GetText(kAeUpper);
    // The key goes to the field that still has the focus, taking 6000 on to 6100.
    CTestDriver::SendKey(VK_UP);
    CTestDriver::PumpUntilIdle();
    afterKey = CTestDriver::GetText(kAeUpper);
    // With the type combo focused there is no limit to step; the dialog must still name the combo
    // as its focused control afterwards.
    SetFocus(CTestDriver::Control(kAeType));
    CTestDriver::Click(kAeBigUp);
    CTestDriver::Command(IDCANCEL);
  });
  edit.DoModal();
  EXPECT_EQ(lower, L"0") << "a metre row steps by 10 and stops at 0";
  EXPECT_EQ(upper, L"6000") << "a feet row steps by 1000";
  EXPECT_EQ(afterKey, L"6100") << "the up arrow steps small";
  EXPECT_EQ(edit.GetFocusedControl(), kAeType);
}

TEST_F(AirspaceDialogs, DetailsPauseTheEntryAndShowANotamsTextAndValidity) {
  AddNotam(L"YMMMC012326", kNoon - 2);
  CAirspaceEnum notams(false, true, true, true, &GetAirspaceDatabase(), nullptr);
  // The enumeration leaves out the two loaded areas, so entry 0 is the NOTAM just added.
  ASSERT_EQ(notams.GetCount(), 1);
  CAirspaceItem* notam = notams.GetAtItem(0, ITF_LOCK_NONE, 0);
  notam->Release();
  std::wstring title, text;
  // Start values are the opposite of what is expected, so a step that did not run makes the test
  // fail. The tests below do the same with their flags and offsets.
  bool enableBefore = true, enableAfter = false;
  CAirspaceDetailsDlg details(Frame(), &notams, 0);
  CTestDriver driver;
  driver.Then([&] {
    PaintAllNow();
    title = GetWindowText(CTestDriver::ActiveDialog());
    text = CTestDriver::GetText(kAdList);
    enableBefore = IsWindowEnabled(CTestDriver::Control(kAdEnable));
    // Pausing for today changes the item while the dialog is open. Pending messages are handled
    // before the button is read, as its state may follow later.
    EXPECT_TRUE(CTestDriver::Click(kAdToday));
    CTestDriver::PumpUntilIdle();
    enableAfter = IsWindowEnabled(CTestDriver::Control(kAdEnable));
    CTestDriver::Command(IDOK);
  });
  EXPECT_EQ(details.DoModal(), IDOK);
  EXPECT_EQ(title, L"NOTAM details");
  EXPECT_NE(text.find(L"PARACHUTE JUMPING"), std::wstring::npos) << WideToUtf8(text);
  EXPECT_NE(text.find(L"Active: "), std::wstring::npos) << WideToUtf8(text);
  EXPECT_FALSE(enableBefore) << "nothing to enable before a pause";
  EXPECT_TRUE(enableAfter);
  // "Today" ends at the next midnight in local time, so the expected value is built with the
  // program's own clock and UTC offset.
  EXPECT_EQ(notam->warningPause, NextLocalMidnight(ProgramSeconds(), ProgramUtcOffsetDays()));
}

TEST_F(AirspaceDialogs, DetailsOfAnAirspaceScrollWithinTheirContent) {
  CAirspaceEnum all(&GetAirspaceDatabase());
  // Sorted by name, "D OTHER" comes first and "R TEST" second, which makes it index 1 for the
  // dialog.
  all.Sort(kAirspaceSortName, true);
  std::wstring text;
  int offsetAfterPages = 1, contentHeight = 0, listHeight = 0, offsetAfterDrag = 1;
  CAirspaceDetailsDlg details(Frame(), &all, 1);  // "R TEST"
  CTestDriver driver;
  driver.Then([&] {
    PaintAllNow();
    text = CTestDriver::GetText(kAdList);
    HWND list = CTestDriver::Control(kAdList);
    auto* button = static_cast<CScrollListButton*>(CWnd::FromHandle(list));
    RECT client{};
    GetClientRect(list, &client);
    listHeight = client.bottom;
    contentHeight = button->GetContentHeight();
    // Far more pages than the text can fill, so the offset has to be stopped at the end of the
    // content.
    for (int i = 0; i < 50; ++i)
      SendMessage(CTestDriver::ActiveDialog(), WM_VSCROLL, SB_PAGEDOWN,
                  reinterpret_cast<LPARAM>(CTestDriver::Control(kAdScroll)));
    PaintAllNow();
    offsetAfterPages = button->GetOffset();
    // Presses near the top and drags 395 pixels down, well past the start of the content.
    SendMessage(list, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    SendMessage(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 400));
    SendMessage(list, WM_LBUTTONUP, 0, MAKELPARAM(5, 400));
    PaintAllNow();
    offsetAfterDrag = button->GetOffset();
    CTestDriver::Command(IDOK);
  });
  details.DoModal();
  EXPECT_NE(text.find(L"R TEST"), std::wstring::npos) << WideToUtf8(text);
  EXPECT_EQ(text.find(L"Active"), std::wstring::npos) << "no activity times, no line";
  // The offset is zero at the top and negative further down: a list of 200 pixels with 320 pixels
  // of content ends at -120, and content that fits stays at 0.
  EXPECT_EQ(offsetAfterPages, std::min(0, listHeight - contentHeight)) << "paging stops at the content's end";
  EXPECT_EQ(offsetAfterDrag, 0) << "a drag down past the start comes back to the top";
}

// A distance field holds both the number and its switch: the sign tells whether the limit is on,
// the magnitude survives when it is switched off. The test writes this through the dialog and then
// reads it back in a second one.
TEST_F(AirspaceDialogs, TheFilterKeepsItsSwitchesInTheSignsOfThePagesFields) {
  CMapPage& page = Page();
  // Positive, so the distance limit starts switched on and the dialog has something to switch off.
  page.notamDistance = 5000;
  page.showFirs = true;
  std::wstring shown;
  {
    CNotamFilterDlg filter(Frame());
    CTestDriver driver;
    driver.Then([&] {
      CTestDriver::Check(kNfFar, false);
      CTestDriver::SetText(kNfDistance, L"20 km");
      CTestDriver::Check(kNfBig, true);
      CTestDriver::SetText(kNfRadius, L"2 nm");
      CTestDriver::Check(kNfNoTriggers, true);
      CTestDriver::Command(IDOK);
    });
    ASSERT_EQ(filter.DoModal(), IDOK);
  }
  EXPECT_EQ(page.notamDistance, -20000) << "an unchecked distance is kept negative";
  EXPECT_EQ(page.notamMaxSize, static_cast<int>(std::lround(m_units.ParseDistance(L"2 nm", 1.0))))
      << "a unit typed after the number counts";
  // 2 nautical miles are 3704 m. Had the typed unit been ignored in favour of kilometres, the
  // result would be 2000.
  EXPECT_GT(page.notamMaxSize, 3700);
  EXPECT_FALSE(page.showTriggers);
  // The dialog must leave this field of the page as it was, since no step touched its box.
  EXPECT_TRUE(page.showFirs);
  bool far = true;
  // A new dialog has to split the stored -20000 again into an unchecked box and a distance shown
  // without the sign.
  CNotamFilterDlg again(Frame());
  CTestDriver driver;
  driver.Then([&] {
    far = IsDlgButtonChecked(CTestDriver::ActiveDialog(), kNfFar) == BST_CHECKED;
    shown = CTestDriver::GetText(kNfDistance);
    CTestDriver::Command(IDCANCEL);
  });
  again.DoModal();
  EXPECT_FALSE(far);
  EXPECT_EQ(shown, L"20.0km");
}

// Three steps work together: the first tries the step buttons and sends a bad entry, the second
// closes the message box this raises, the third cancels the filter, which must still be open.
TEST_F(AirspaceDialogs, TheFilterStepsToZeroAndRefusesABadEntry) {
  std::wstring down, empty;
  int boxes = 0;
  HWND filterWindow = nullptr;
  CNotamFilterDlg filter(Frame());
  CTestDriver driver;
  driver.Then([&] {
    filterWindow = CTestDriver::ActiveDialog();
    CTestDriver::Check(kNfFar, true);
    CTestDriver::SetText(kNfDistance, L"3 km");
    SetFocus(CTestDriver::Control(kNfDistance));
    CTestDriver::Click(kNfBigDown);
    down = CTestDriver::GetText(kNfDistance);
    // An empty field counts as 0, so a step down from it also ends at 0.
    CTestDriver::SetText(kNfDistance, L"");
    SetFocus(CTestDriver::Control(kNfDistance));
    CTestDriver::Click(kNfDown);
    empty = CTestDriver::GetText(kNfDistance);
    CTestDriver::SetText(kNfDistance, L"12?");
    // Posted, not sent: the message box waits for its own answer, so a sent command would keep
    // this step from returning while the next one is needed to close the box.
    PostMessage(filterWindow, WM_COMMAND, IDOK, 0);
  });
  driver.Then([&] {
    // Counts only if another window than the filter is active, which shows that the box really
    // opened.
    boxes += CTestDriver::ActiveDialog() != filterWindow;
    SendMessage(CTestDriver::ActiveDialog(), WM_COMMAND, IDOK, 0);
  });
  driver.Then([&] { CTestDriver::Command(IDCANCEL); });
  EXPECT_EQ(filter.DoModal(), IDCANCEL) << "the bad entry kept it open";
  EXPECT_EQ(boxes, 1) << "\"Invalid entry!\"";
  // The expected text comes from the unit converter, so the test does not depend on how zero is
  // written.
  std::wstring zero;
  m_units.FormatDistanceAuto(zero, 0, true);
  EXPECT_EQ(down, zero) << "a step below 0 stops at 0";
  EXPECT_EQ(empty, zero);
}

// The three NOTAMs were issued 3, 1 and 2 days ago, and the last one begins in 30 minutes. Newest
// first, the order must be second, third, first, which differs from the order they were added in.
TEST_F(AirspaceDialogs, TheNotamListSortsByTheChoiceAndCountsTheRows) {
  AddNotam(L"YMMMC000126", kNoon - 3);
  AddNotam(L"YMMMC000226", kNoon - 1);
  AddNotam(L"YMMMC000326", kNoon - 2, 30);
  std::vector<std::wstring> created;
  std::wstring count, message;
  bool inactive = false, messageShown = true;
  CNotamsDlg notams(Frame());
  CTestDriver driver;
  driver.Then([&] {
    count = CTestDriver::GetText(kNlCount);
    messageShown = IsWindowVisible(CTestDriver::Control(kNlMessage));
    // The rows are read after the sort is chosen; the count was read before, with the list as it
    // opened.
    CTestDriver::SelectItem(kNlSort, 4);  // "Created"
    auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(CTestDriver::Control(kNlList)));
    for (int row = 0; row < list->GetItemCount(); ++row) created.push_back(list->GetItemText(row, 0));
    inactive = IsDlgButtonChecked(CTestDriver::ActiveDialog(), kNlInactive) == BST_CHECKED;
    CTestDriver::Command(IDOK);
  });
  notams.DoModal();
  // The first of three rows is selected when the list opens.
  EXPECT_EQ(count, L"1/3");
  EXPECT_FALSE(messageShown);
  EXPECT_EQ(notams.GetSortKey(), kAirspaceSortNotamIssued);
  ASSERT_EQ(created.size(), 3u);
  // The id is shown split up: YMMMC000226 becomes "YMMM C0002/26", which is 13 characters long.
  EXPECT_EQ(created[0].substr(0, 13), L"YMMM C0002/26") << WideToUtf8(created[0]);
  EXPECT_NE(created[1].find(L"ON 30 min"), std::wstring::npos) << WideToUtf8(created[1]);
  EXPECT_TRUE(inactive) << "the sort keeps \"Show inactive\"";
}

// Each click opens a dialog on top of the list, and the next step then acts on that one. The steps
// therefore alternate: list, details, list, filter, list.
TEST_F(AirspaceDialogs, DetailsOpenOnTheSelectedNotamAndFilterOnThePage) {
  AddNotam(L"YMMMC000126", kNoon - 3);
  std::wstring opened, filter;
  CNotamsDlg notams(Frame());
  CTestDriver driver;
  driver.Then([&] { CTestDriver::Click(kNlDetails); });
  driver.Then([&] {
    opened = GetWindowText(CTestDriver::ActiveDialog());
    CTestDriver::Command(IDOK);
  });
  driver.Then([&] { CTestDriver::Click(kNlFilter); });
  driver.Then([&] {
    filter = GetWindowText(CTestDriver::ActiveDialog());
    CTestDriver::Command(IDCANCEL);
  });
  driver.Then([&] { CTestDriver::Command(IDOK); });
  EXPECT_EQ(notams.DoModal(), IDOK);
  EXPECT_EQ(opened, L"NOTAM details");
  EXPECT_EQ(filter, L"NOTAM filter");
}

// No NOTAM is added here, so the list gives way to a message and the filter button is disabled.
// The message depends on the setting: it points to the files page when the service is off and to a
// place to visit when it is on.
TEST_F(AirspaceDialogs, WithoutNotamsTheListSaysWhereTheyComeFrom) {
  for (bool service : {false, true}) {
    g_settings->system.lumafileNotams = service;
    std::wstring message;
    bool listShown = true, filterEnabled = true;
    CNotamsDlg notams(Frame());
    CTestDriver driver;
    driver.Then([&] {
      message = CTestDriver::GetText(kNlMessage);
      listShown = IsWindowVisible(CTestDriver::Control(kNlList));
      filterEnabled = IsWindowEnabled(CTestDriver::Control(kNlFilter));
      CTestDriver::Command(IDOK);
    });
    notams.DoModal();
    EXPECT_FALSE(listShown);
    EXPECT_FALSE(filterEnabled);
    // Comparing the two truth values checks both directions: the hint must be there in one case
    // and absent in the other.
    EXPECT_EQ(message.find(L"Settings/Files") != std::wstring::npos, !service) << WideToUtf8(message);
    EXPECT_EQ(message.find(L"Visit \"") != std::wstring::npos, service) << WideToUtf8(message);
  }
}

// Opens the dialogs at three screen sizes, takes a picture of each and checks that no window
// leaves the screen and that a few known pixels have the right colour.
TEST_F(AirspaceDialogs, EveryDialogStaysWholeOnEveryScreen) {
  struct Screen {
    int width, height, dpi;
  };
  const Screen screens[] = {{240, 320, 96}, {480, 272, 96}, {800, 480, 192}};
  AddNotam(L"YMMMC000126", kNoon - 3);
  AddNotam(L"YMMMC000226", kNoon - 1);
  // Built after the NOTAMs were added, so it holds them too. By name they follow "R TEST", which
  // keeps index 1 for the details dialog below.
  CAirspaceEnum all(&GetAirspaceDatabase());
  all.Sort(kAirspaceSortName, true);
  const std::string folder = mvtest::MakeTempDir("airspace-dialog-pictures");
  // Paints, saves the whole screen and checks the picture read back from the file. A failed ASSERT
  // here leaves only this lambda, so the step that called it still goes on to close its dialog.
  auto shoot = [&](const std::string& name, const std::string& size, auto&& check) {
    PaintAllNow();
    const std::string file = folder + "/" + name + "-" + size + ".png";
    ASSERT_EQ(SavePng(*GetScreenSurface(), file), 0);
    auto picture = LoadPng(file);
    ASSERT_NE(picture, nullptr);
    const std::vector<std::string> off = mvtest::WindowsOffScreen(CTestDriver::ActiveDialog());
    // The first entry is read only when the check fails, and then the list is not empty.
    EXPECT_TRUE(off.empty()) << name << " " << size << ": " << off.front();
    check(*picture);
  };
  // The picture covers the screen, so the control's window rectangle gives its position directly.
  // An offset of 3 pixels gets past the border of a button or list.
  auto pixelIn = [](plat::CSurface& picture, int id, int dx, int dy) {
    RECT r{};
    GetWindowRect(CTestDriver::Control(id), &r);
    return picture.GetPixel(r.left + dx, r.top + dy);
  };
  for (const Screen& s : screens) {
    // Set before the dialogs are created, as they take their layout from the screen they open on.
    // The blocks below end each dialog before the next one is built.
    UseScreen(s.width, s.height, s.dpi);
    const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    {
      CNotamsDlg notams(Frame());
      CTestDriver driver;
      driver.Then([&] {
        shoot("notams", size, [&](plat::CSurface& picture) {
          // Row 0 is selected; the button face is grey.
          EXPECT_EQ(pixelIn(picture, kNlList, 3, 3), GetSysColor(COLOR_HIGHLIGHT)) << size;
          EXPECT_EQ(pixelIn(picture, kNlDetails, 3, 3), GetSysColor(COLOR_BTNFACE)) << size;
        });
        CTestDriver::Command(IDOK);
      });
      notams.DoModal();
    }
    {
      CAirspaceDetailsDlg details(Frame(), &all, 1);
      CTestDriver driver;
      driver.Then([&] {
        // The small map's background steps run from the dialog's messages.
        auto* map = dynamic_cast<CMiniMapCtrl*>(CWnd::FromHandlePermanent(CTestDriver::Control(kAdMap)));
        ASSERT_NE(map, nullptr);
        MSG msg{};
        // Handles messages until the map has drawn its background, with a limit of 200 rounds so
        // that a map that does not finish fails the check below instead of hanging the test.
        for (int i = 0; i < 200 && (map->StepsPending() || !map->BackgroundReady()); ++i)
          while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        EXPECT_FALSE(map->StepsPending()) << size;
        shoot("asview", size, [&](plat::CSurface& picture) {
          // The map is fitted to "R TEST" (36:00-36:04 S, 146:20-146:25 E)
          // with a margin: its box lies inside, filling most of one side, and
          // its middle is drawn in another colour than the map's corner.
          RECT client{};
          map->GetClientRect(&client);
          int32_t west = 0, north = 0, east = 0, south = 0;
          // The two opposite corners of the area, north-west first. Southern latitudes are
          // negative, hence the minus signs.
          map->Projection().WorldToScreen((146 + 20 / 60.0) * kRad, -36.0 * kRad, &west, &north);
          map->Projection().WorldToScreen((146 + 25 / 60.0) * kRad, -(36 + 4 / 60.0) * kRad, &east, &south);
          EXPECT_TRUE(west > 0 && north >= 0 && east < client.right && south <= client.bottom)
              << size << " " << west << "," << north << " " << east << "," << south;
          // The fit is limited by one side of the map, so it is enough that the larger of the two
          // shares, in percent, exceeds 70.
          EXPECT_GT(std::max((east - west) * 100 / client.right, (south - north) * 100 / client.bottom), 70) << size;
          EXPECT_NE(pixelIn(picture, kAdMap, (west + east) / 2, (north + south) / 2), pixelIn(picture, kAdMap, 1, 1))
              << size;
          // The boxed entry's limits lie on their pale orange and green.
          RECT r{};
          GetWindowRect(CTestDriver::Control(kAdList), &r);
          int orange = 0, green = 0;
          // Counts pixels over the whole list, since the place of the coloured lines differs with
          // the screen size. Near allows for the colour steps of the 16-bit screen.
          for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
              orange += Near(picture.GetPixel(x, y), 0xFFF2C9);
              green += Near(picture.GetPixel(x, y), 0xCCFFCC);
            }
          EXPECT_GT(orange, 50) << size;
          EXPECT_GT(green, 50) << size;
        });
        CTestDriver::Command(IDOK);
      });
      details.DoModal();
    }
    {
      // Closed with Cancel, so the area is unchanged for the next screen size.
      CAirspaceEditDlg edit(Frame(), Named(L"R TEST"));
      CTestDriver driver;
      driver.Then([&] {
        shoot("asedit", size, [&](plat::CSurface& picture) {
          EXPECT_EQ(pixelIn(picture, kAeOk, 3, 3), GetSysColor(COLOR_BTNFACE)) << size;
        });
        CTestDriver::Command(IDCANCEL);
      });
      edit.DoModal();
    }
    {
      // Cancelled as well, which leaves the page's filter fields alone.
      CNotamFilterDlg filter(Frame());
      CTestDriver driver;
      driver.Then([&] {
        shoot("notamfilter", size, [&](plat::CSurface& picture) {
          EXPECT_EQ(pixelIn(picture, kNfOk, 3, 3), GetSysColor(COLOR_BTNFACE)) << size;
        });
        CTestDriver::Command(IDCANCEL);
      });
      filter.DoModal();
    }
  }
}

}  // namespace
