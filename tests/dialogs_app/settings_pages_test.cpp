// The pages for units, the audio vario, warnings, the thermal assistant,
// waypoints and the contest display, each run inside the settings sheet: what
// a page shows, what OK stores and what it hands on at once, the bad entries
// of each kind of field refused with their message and nothing stored, and
// the pages pictured with the colours they edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "dialogs/app/FrameDialogs.h"
#include "dialogs/app/settings/SettingsPageList.h"
#include "dialogs/app/settings/SettingsSheet.h"
#include "flight/fix/FixProcessingHooks.h"
#include "flight/notify/NotifyQueue.h"
#include "flight/sound/SoundThread.h"
#include "flight/sound/VarioTone.h"
#include "flight/sound/WaveOut.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/text/text.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/png_file.h"
#include "platform/ui/gfx/surface.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "settings/radar/FanetSetupDlg.h"
#include "settings/vario/PageVario.h"
#include "app/ui/script/PilotScript.h"
#include "tests/app_ui/support/ui_screen.h"
#include "tests/settings/support/polar_screen.h"
#include "tests/support/test_paths.h"

using namespace plat;

namespace {

using Step = std::function<void()>;

// Runs real settings pages inside the real sheet, with temporary storage. Run opens the sheet on a
// page by its number and plays the steps; Refusal builds on it for entries that must be turned
// down. Afterwards the tests look at the global settings, at m_chosen and at the pending change
// flags, which together show what OK stored and handed on.
class SettingsPagesTest : public mvtest::UiScreenTest {
 protected:
  // The base class comes first, as the lines below use its window and settings. The device root
  // then moves to a fresh folder before a sheet opens, and m_chosen starts out equal to the metric
  // units.
  void SetUp() override {
    UiScreenTest::SetUp();
    m_root = mvtest::MakeTempDir("settings-pages");
    ASSERT_EQ(plat::SetDeviceRoot(m_root), 0);
    RegisterAppDialogTemplates();
    m_units.SetMetricUnits();
    m_chosen.Copy(m_units);
    // Map page 0 is the one the tests inspect and the one that titles such as "Task (Map 1)" refer
    // to.
    g_settings->SetPageIndex(0);
  }
  // The folder goes last, after the base class has taken down what may still use files in it.
  void TearDown() override {
    UiScreenTest::TearDown();
    std::filesystem::remove_all(m_root);
  }
  // The sheet on the page, the steps one per idle turn; how it ended.
  intptr_t Run(int32_t number, std::vector<Step> steps) {
    // The context passes m_units as the units for display and a separate target, m_chosen, for the
    // units picked on the units page. That is how a test can see one change while the other stays.
    CSettingsSheet sheet(L"Settings", CWnd::FromHandle(m_frame), number,
                         SSettingsPageContext{*g_settings, m_units, nullptr, &m_chosen}, -1);
    CTestDriver driver;
    for (Step& step : steps) driver.Then(step);
    return sheet.DoModal();
  }
  // The message of a bad entry typed into the page, OK pressed; the sheet
  // must stay on the page, and is cancelled.
  std::string Refusal(int32_t number, const std::vector<Step>& entries, const char* title) {
    // The entries must not be empty, since the last one is taken as the bad one. The message comes
    // back for the caller to compare, while the checks that the sheet stayed open are made in
    // here.
    std::wstring message;
    std::vector<Step> steps = entries;
    // OK is pressed in the same step as the bad entry. The original step is copied into the new
    // one because its place in the list is being overwritten.
    steps.back() = [&, last = entries.back()] {
      last();
      CTestDriver::Command(IDOK);
    };
    steps.push_back([&] {
      message = CTestDriver::GetText(kMessageBoxTextId);
      // With no message box there is nothing to click. The next step can then still cancel the
      // sheet, and the caller's comparison fails on the empty text.
      if (!message.empty()) CTestDriver::Click(IDOK);
    });
    steps.push_back([&] {
      // Once the box is gone the sheet has to be active again with the same page on top; its title
      // names the page.
      EXPECT_EQ(WideToUtf8(GetWindowText(CTestDriver::ActiveDialog())), std::string("Settings - ") + title);
      CTestDriver::Command(IDCANCEL);
    });
    // An accepted OK would have ended the sheet with IDOK.
    EXPECT_EQ(Run(number, steps), IDCANCEL);
    std::string line;
    // Line breaks become blanks so that a message can be compared as one line. The cast to char
    // suits plain ASCII messages such as those expected here.
    for (wchar_t c : message) line += c == L'\n' ? ' ' : static_cast<char>(c);
    return line;
  }
  static std::string Text(int id) { return WideToUtf8(CTestDriver::GetText(id)); }
  // Makes a step that types a text. It keeps the bare pointer and runs later, so the text must
  // still exist then, as literals do.
  static Step Set(int id, const wchar_t* text) {
    return [id, text] { CTestDriver::SetText(id, text); };
  }

  // The units the pages show and read their values in.
  CUnitConverter m_units;
  // Receives the units picked on the units page when OK is pressed.
  CUnitConverter m_chosen;
  std::string m_root;
};

// ---------------------------------------------------------------- units

constexpr int kSettingsPagesDistance = 1023, kAltitude = 1024, kSpeed = 1025, kVertSpeed = 1026, kXc = 1029, kWind = 1028,
              kLoad = 1031, kBallast = 1033, kPressure = 1030, kWeight = 1034, kTemperature = 1035,
              kCoordinates = 1027, kUtc = 1032, kDaylight = 1036;

// Each round starts from the imperial units with another ballast kind, presses one of the three
// buttons and reads the lists one step later. After OK the choice has to be in m_chosen with
// names, factors and coordinate style in agreement, while m_units is as it was.
TEST_F(SettingsPagesTest, TheUnitButtonsChooseEveryUnitAndOkHandsThemOn) {
  struct Case {
    const char* button;
    // In the order of the lists array below, which is what lets one loop compare them all. Entry 0
    // is the distance, 1 the altitude, 9 the weight and 10 the temperature.
    std::vector<std::string> shown;  // distance .. weight, temperature
  };
  const Case cases[] = {
      {"Imperial", {"mi", "ft", "mph", "kts", "mph", "kts", "lb/ft2", "Weight", "inHg", "lbs", "\u00b0F"}},
      {"British", {"km", "ft", "kts", "kts", "km/h", "kts", "kg/m2", "Weight", "mbar", "kg", "\u00b0C"}},
      {"Metric", {"km", "m", "km/h", "m/s", "km/h", "km/h", "kg/m2", "Weight", "mbar", "kg", "\u00b0C"}},
  };
  // Has to keep the same order and length as the shown texts of a case.
  const int lists[] = {kSettingsPagesDistance, kAltitude, kSpeed, kVertSpeed, kXc, kWind, kLoad, kBallast, kPressure, kWeight,
                       kTemperature};
  // An offset in hours, set so that the test can tell that the buttons leave it alone.
  SetUtcOffsetSetting(2);
  for (const Case& c : cases) {
    m_units.SetImperialUnits();
    // A kind none of the buttons sets, so that the "Weight" expected in the ballast list proves a
    // change.
    m_units.SetBallastKind(kBallastRatio);
    const intptr_t result = Run(11, {[&] {
                                       // Chosen before the button is pressed, because the button
                                       // must not put the coordinates back.
                                       CTestDriver::SelectItem(kCoordinates, 2);
                                       CTestDriver::Click(c.button == std::string("Imperial") ? 1084
                                                          : c.button == std::string("British") ? 1085 : 1083);
                                     },
                                     [&] {
                                       for (size_t i = 0; i < std::size(lists); ++i)
                                         EXPECT_EQ(Text(lists[i]), c.shown[i]) << c.button << " " << lists[i];
                                       EXPECT_EQ(Text(kCoordinates), "DDdddd") << "the buttons keep the coordinates";
                                       EXPECT_EQ(Text(kUtc), "UTC+2") << "and the offset";
                                       CTestDriver::Command(IDOK);
                                     }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(WideToUtf8(m_chosen.Quantity(EQuantity::Distance).unitName), c.shown[0]) << c.button;
    EXPECT_EQ(WideToUtf8(m_chosen.Quantity(EQuantity::Weight).unitName), c.shown[9]) << c.button;
    EXPECT_EQ(WideToUtf8(m_chosen.GetTemperatureUnit()), c.shown[10]) << c.button;
    EXPECT_EQ(m_chosen.GetBallastKind(), static_cast<uint32_t>(kBallastWater)) << c.button;
    EXPECT_EQ(m_chosen.GetCoordMask(), L"DDdddd");
    EXPECT_EQ(m_chosen.GetCoordStyle(), 2) << "the factors and style follow the names";
    // Feet need 3.28084 to the metre and metres 1, so a new name with an old factor would be
    // caught.
    EXPECT_NEAR(m_chosen.Quantity(EQuantity::Altitude).factor, c.shown[1] == "ft" ? 3.28084 : 1.0, 1e-4);
    EXPECT_EQ(WideToUtf8(m_units.Quantity(EQuantity::Distance).unitName), "mi") << "the sheet's units stay for the other pages";
    EXPECT_EQ(g_settings->TakePendingChanges(), 0x4000u);
  }
  // Back to -100, the value that stands for the automatic offset, because this setting lives
  // outside the fixture.
  SetUtcOffsetSetting(-100);
}

// For the offset, the list may open on a value it has no row for. It then shows the nearest row,
// and OK stores that row's value even when the list was not touched.
TEST_F(SettingsPagesTest, TheUnitsListsStoreTheirRowAndTheOffsetAndDaylightTheirValue) {
  struct Case {
    double storedOffset;
    const char* shownOffset;
    int pickOffset;  // -1 leaves it
    double offset;   // stored after OK
  };
  // Offsets are hours with fractions: 5.75 is 5:45. The stored -9.4 lies 0.1 from the row -9:30,
  // so it is shown as "UTC-9:30" and becomes -9.5 on OK.
  const Case cases[] = {
      {-100, "Auto", -1, -100},     // automatic stays automatic
      {5.75, "UTC+5:45", -1, 5.75},
      {0, "UTC", 27, 5.75},         // "UTC+5:45"
      {-9.4, "UTC-9:30", -1, -9.5},  // between two rows: the nearer
  };
  for (const Case& c : cases) {
    SetUtcOffsetSetting(c.storedOffset);
    // Value 3 is shown as "Sunset+15min", while the row picked below, also number 3, is stored as
    // 2. Rows and stored values are therefore numbered differently and must be translated both
    // ways.
    m_units.SetDaylight(3);
    Run(11, {[&] {
               EXPECT_EQ(Text(kUtc), c.shownOffset);
               EXPECT_EQ(Text(kDaylight), "Sunset+15min");
               if (c.pickOffset >= 0) CTestDriver::SelectItem(kUtc, c.pickOffset);
               CTestDriver::SelectItem(kPressure, 1);  // hPa
               CTestDriver::SelectItem(kDaylight, 3);  // civil dusk
               CTestDriver::SelectItem(kBallast, 1);
               CTestDriver::Command(IDOK);
             }});
    EXPECT_DOUBLE_EQ(GetUtcOffsetSetting(), c.offset) << c.shownOffset;
    EXPECT_EQ(m_chosen.Quantity(EQuantity::Pressure).unitName, L"hPa");
    EXPECT_NEAR(m_chosen.Quantity(EQuantity::Pressure).factor, m_units.Quantity(EQuantity::Pressure).factor, 1e-12)
        << "hPa shows the numbers of mbar";
    EXPECT_EQ(m_chosen.GetDaylight(), 2);
    EXPECT_EQ(m_chosen.GetBallastKind(), static_cast<uint32_t>(kBallastLoad));
  }
  SetUtcOffsetSetting(-100);
}

// ---------------------------------------------------------------- vario

constexpr int kFreqMin = 1305, kFreqZero = 1306, kFreqMax = 1307, kMute = 1070, kTest = 1083, kSink = 1308,
              kClimb = 1309, kUseSilence = 1071, kAverage = 1331;

// The program's notification queue with its Sound thread, silent.
class VarioPageTest : public SettingsPagesTest {
 protected:
  // The page is opened with a live queue, so a test can ask the sound side what it received. The
  // null output keeps it silent, and the frequencies set last are the known state that refusals
  // and Cancel must leave or bring back.
  void SetUp() override {
    SettingsPagesTest::SetUp();
    g_settings->system.alwaysShowDeviceSettings = true;  // the page is offered with the device pages
    m_queue = std::make_unique<CNotifyQueue>();
    m_queue->StartSound(MakeNullWaveOut());
    // Registered before a sheet opens, since the page reaches the sound through this shared
    // pointer.
    SetNotifyQueue(m_queue.get());
    m_queue->SetVarioFrequencies(200, 600, 2200);
  }
  // The shared pointer is cleared before the queue is destroyed, so that nothing finds a dead
  // object through it. The volume goes back to 60 because a test lowers it.
  void TearDown() override {
    SetNotifyQueue(nullptr);
    m_queue.reset();
    SetSpeakerVolumeSetting(60);
    SettingsPagesTest::TearDown();
  }
  // Asks the queue for the tone it now holds, which is separate from the stored settings; the
  // tests compare the two.
  SVarioToneSettings Tone() {
    SVarioToneSettings tone;
    EXPECT_TRUE(m_queue->GetVarioSettings(tone));
    return tone;
  }
  static CPageVario* Page() {
    // The page is found as the parent of one of its own controls. The permanent map returns the
    // page's real object, not a temporary wrapper, which is what makes the dynamic_cast to its
    // class meaningful.
    return dynamic_cast<CPageVario*>(CWnd::FromHandlePermanent(GetParent(CTestDriver::Control(kFreqMin))));
  }
  std::unique_ptr<CNotifyQueue> m_queue;
};

// OK has two targets, the hardware settings and the tone held by the sound side, and both are
// checked. Entries are cleaned on the way: blanks around a number are dropped, and the two
// thresholds are brought to their sign and limit.
TEST_F(VarioPageTest, OkHandsTheToneToTheSoundThreadAndKeepsTheSilenceBandSane) {
  Run(25, {[&] {
             EXPECT_EQ(Text(kSink), "-5.00m/s");
             EXPECT_EQ(Text(kClimb), "0.01m/s");
             CTestDriver::SetText(kFreqMin, L" 300 ");
             CTestDriver::SetText(kFreqZero, L"700");
             CTestDriver::SetText(kFreqMax, L"2500");
             // Typed without a sign, yet stored as -0.3, because the sink threshold lies below
             // zero.
             CTestDriver::SetText(kSink, L"0.3");
             // A typed unit overrides the page's own. The 2.54 m/s it comes to are above the limit
             // of 1 m/s and are cut to 1.0.
             CTestDriver::SetText(kClimb, L"500 fpm");  // 2.54 m/s
             CTestDriver::Check(kMute, true);
             CTestDriver::Check(kUseSilence, false);
             CTestDriver::SetText(kAverage, L"30");
             // Row 0 is stored as the filter value 150, not as its row number.
             CTestDriver::SelectItem(1023, 0);  // very slow
             CTestDriver::Command(IDOK);
           }});
  const CHardwareSettings& h = g_settings->hardware;
  EXPECT_EQ(h.varioFreqMin, 300);
  EXPECT_EQ(h.varioFreqMax, 2500);
  EXPECT_DOUBLE_EQ(h.varioSilenceThresholdMin, -0.3);
  EXPECT_DOUBLE_EQ(h.varioSilenceThresholdMax, 1.0) << "a silence above 1 m/s of climb is cut";
  EXPECT_EQ(h.varioFilter, 150);
  EXPECT_EQ(h.varioAvgSeconds, 30);
  EXPECT_TRUE(h.varioMute);
  EXPECT_FALSE(h.varioUseSilenceThreshold);
  const SVarioToneSettings tone = Tone();
  EXPECT_EQ(tone.freqMin, 300);
  EXPECT_EQ(tone.freqZero, 700);
  EXPECT_EQ(tone.freqMax, 2500);
  EXPECT_DOUBLE_EQ(tone.silenceUpper, 1.0);
  EXPECT_TRUE(tone.mute);
  EXPECT_EQ(g_settings->TakePendingChanges(), 0x10000000u);
}

// Each case makes one entry wrong while the others stay valid, so the message must name that
// entry. The row with 500 is different: the number is good by itself but breaks the order minimum,
// zero, maximum.
TEST_F(VarioPageTest, BadEntriesAreRefusedAndNeitherStoredNorPlayed) {
  struct Case {
    int id;
    const wchar_t* text;
    const char* message;
  };
  // A message in the table that ends in a blank is completed with one of these two texts,
  // depending on the field.
  const char* const kHertz = "whole hertz from 100 to 5000";
  const char* const kSpeedText = "a vertical speed, with m/s, kts or fpm or in the page's unit";
  const Case cases[] = {
      {kFreqMin, L"", "Minimum: "},
      {kFreqMin, L"99", "Minimum: "},
      {kFreqMax, L"5001", "Maximum: "},
      {kFreqZero, L"600 Hz", "Zero: "},                 // a unit where none is taken
      {kFreqMin, L"12345678901234", "Minimum: "},       // too long for any number
      {kFreqMin, L"500", "Sound frequencies: the minimum below zero, zero below the maximum"},  // 500 / 600 / 400
      {kSink, L"deep", "Sink threshold: "},
      {kClimb, L"1 km", "Climb threshold: "},           // the wrong quantity
      {kAverage, L"4", "Averager time: whole seconds from 5 to 60"},
      {kAverage, L"61", "Averager time: whole seconds from 5 to 60"},
  };
  for (const Case& c : cases) {
    // The maximum is valid and in order except for the row with 500, where 400 is typed to give
    // 500 / 600 / 400.
    const std::string message = Refusal(25,
                                        {Set(kFreqMax, c.id == kFreqMin && std::wstring(c.text) == L"500" ? L"400" : L"2200"),
                                         Set(kAverage, L"20"), Set(c.id, c.text)},
                                        "Vario");
    std::string expected = std::string("Invalid entry on page [Vario]! ") + c.message;
    // The blank at the end marks a shortened message; the thresholds take the speed text, the
    // frequencies the one about hertz.
    if (expected.back() == ' ')
      expected += c.id == kSink || c.id == kClimb ? kSpeedText : kHertz;
    EXPECT_EQ(message, expected) << WideToUtf8(c.text);
    // Two rows type another maximum, 400 and 5001, and there this shows that a refused page stores
    // none of its fields.
    EXPECT_EQ(g_settings->hardware.varioFreqMax, 2200) << WideToUtf8(c.text);
    EXPECT_EQ(Tone().freqMax, 2200) << "nothing played";
    EXPECT_EQ(g_settings->TakePendingChanges(), 0u);
  }
}

// The sweep: each tick plays the value shown and steps 0.1 m/s; the top
// turns it, -10 m/s ends it. Cancel gives the tone back as it was.
TEST_F(VarioPageTest, TheTestSweepsTheToneAndCancelRestoresIt) {
  // Sends the page its timer message directly, so the sweep runs as fast as the test can go and
  // does not depend on real time.
  const auto tick = [] { SendMessage(GetParent(CTestDriver::Control(kTest)), WM_TIMER, CPageVario::kTestTimer, 0); };
  int ticks = 0;
  Run(25, {[&] {
             CTestDriver::SetText(kFreqZero, L"800");
             CTestDriver::Click(kTest);
           },
           [&] {
             // Guards the ticks below: they mean something only while the sweep is running.
             ASSERT_TRUE(Page()->IsTesting());
             EXPECT_EQ(Tone().freqZero, 800) << "the test plays the page's tone";
             tick();
             EXPECT_EQ(Text(kTest), "+0.0m/s");
             // Starts at 1 for the tick already sent. The limit of 1000 ends the loop should the
             // sweep fail to stop.
             for (ticks = 1; Page()->IsTesting() && ticks < 1000; ++ticks) tick();
             EXPECT_EQ(Text(kTest), "Test") << "the caption is back";
             CTestDriver::Command(IDCANCEL);
           }});
  // Up 100 steps, then down 200 to -10 m/s.
  EXPECT_NEAR(ticks, 301, 2);
  EXPECT_EQ(Tone().freqZero, 600) << "Cancel gives the found tone back";
  EXPECT_EQ(g_settings->hardware.varioFreqZero, 600);
}

// Two separate visits to the page. In the first the low volume brings up a question, and No must
// leave the sweep off; in the second a logger state of 1 disables the button from the start.
TEST_F(VarioPageTest, TheTestAsksAtALowVolumeAndIsOffDuringALoggedFlight) {
  SetSpeakerVolumeSetting(15);
  std::string asked;
  Run(25, {[] { CTestDriver::Click(kTest); },
           [&] {
             // The question opened by the click is the active window now, so its text can be read
             // and its No pressed.
             asked = WideToUtf8(CTestDriver::GetText(kMessageBoxTextId));
             CTestDriver::Click(IDNO);
           },
           [&] {
             EXPECT_FALSE(Page()->IsTesting()) << "No starts nothing";
             CTestDriver::Command(IDCANCEL);
           }});
  EXPECT_EQ(asked, "Audio volume is low!");

  // Stands in for the logger and reports the state of a flight being logged.
  class CLogging : public CLoggerStateSource {
   public:
    int GetLoggerState() const override { return 1; }
  } logging;
  // Set before the sheet opens, so that the page already finds the logger running when it sets up
  // its button.
  SetLoggerStateSource(&logging);
  Run(25, {[] {
    EXPECT_FALSE(IsWindowEnabled(CTestDriver::Control(kTest)));
    CTestDriver::Command(IDCANCEL);
  }});
  // The source is a local object, so the shared pointer to it must be cleared before the test
  // returns.
  SetLoggerStateSource(nullptr);
}

// ---------------------------------------------------------------- warnings

constexpr int kWarnTypes = 1061, kWarnTime = 1072, kWarnDistance = 1074, kReserve = 1075,
              kDismiss = 1079, kAltitudeWarning = 1078, kAltitudeTime = 1076;

// A type row's check box, found by its text, switched as a tap would.
void CheckTypeRow(const char* text, bool on) {
  // Looks for the row by the text in column 1, so a test need not know the order of the list.
  const HWND list = CTestDriver::Control(kWarnTypes);
  const std::vector<std::wstring> rows = ListRowTexts(list, 1);
  const auto at = std::find(rows.begin(), rows.end(), Utf8ToWide(text));
  ASSERT_NE(at, rows.end()) << text;
  LVITEM item{};
  item.stateMask = LVIS_STATEIMAGEMASK;
  // A list view keeps its check boxes as state images, where 1 is the empty box and 2 the ticked
  // one. The macro shifts the number into the state bits, and the mask limits the change to them.
  item.state = INDEXTOSTATEIMAGEMASK(on ? 2 : 1);
  SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(at - rows.begin()), reinterpret_cast<LPARAM>(&item));
}

// Rows set on and off, among them those whose flag is not their place in the list.
struct TypeCheck {
  const char* row;
  size_t flag;
  bool on;
};
constexpr TypeCheck kTypeChecks[] = {{"Class C", 2, false}, {"Class E", 4, true},        {"Glider sector", 10, true},
                                     {"Other", 14, false},  {"Radio mandatory zone", 15, true}, {"NOTAM", 16, false}};

// The page works in feet and miles here, yet the stored values have to be metres, minutes and
// seconds. A number without a unit is read in the page's unit, one with a unit as typed.
TEST_F(SettingsPagesTest, TheWarningsPageStoresInMetresAndMinutesWhateverTheUnits) {
  struct Case {
    const wchar_t* dismiss;
    int minutes;
  };
  // The dismiss time is stored as whole minutes of at least one: "0 min" becomes 1 and 3.6 is
  // rounded to 4. The unit may be left out.
  const Case cases[] = {{L"0 min", 1}, {L"1", 1}, {L"10 min", 10}, {L" 3.6 min", 4}};
  m_units.SetImperialUnits();
  for (const Case& c : cases) {
    Run(8, {[&] {
              EXPECT_EQ(Text(kDismiss), "5 min");
              // The default reserve of 100 m in feet: 100 * 3.28084 is 328.08, shown as 328ft.
              EXPECT_EQ(Text(kReserve), "328ft");
              CTestDriver::SetText(kDismiss, c.dismiss);
              CTestDriver::SetText(kWarnDistance, L"2km");
              // No unit, so these are feet: 500 * 0.3048 is 152.4 m.
              CTestDriver::SetText(kReserve, L"500");
              CTestDriver::SetText(kAltitudeWarning, L"2000 m");
              CTestDriver::SetText(kWarnTime, L"120");
              CTestDriver::SetText(kAltitudeTime, L"30");
              CTestDriver::Check(1070, true);
              for (const TypeCheck& t : kTypeChecks) CheckTypeRow(t.row, t.on);
              CTestDriver::Command(IDOK);
            }});
    const CWarningSettings& w = g_settings->warnings;
    EXPECT_EQ(w.asWarnMinutesOff, c.minutes) << WideToUtf8(c.dismiss);
    EXPECT_DOUBLE_EQ(w.asWarnDis, 2000) << "a distance typed with its unit";
    EXPECT_NEAR(w.asWarnAlt, 152.4, 1e-9) << "500 in the page's feet";
    EXPECT_DOUBLE_EQ(w.altWarnMeAlt, 2000);
    EXPECT_EQ(w.asWarnTime, 120);
    EXPECT_EQ(w.altWarnMeTime, 30);
    EXPECT_TRUE(w.altitudeShowWarnings);
    for (const TypeCheck& t : kTypeChecks) EXPECT_EQ(w.asWarnings[t.flag], t.on) << t.row;
    EXPECT_TRUE(w.asWarnings[0]) << "an untouched row keeps its flag";
    EXPECT_EQ(g_settings->TakePendingChanges(), 0x100000u);
    // Back to the defaults, because the next round again expects to open on 5 min and 328ft.
    g_settings->warnings = CWarningSettings{};
  }
}

// Each case first makes a valid change, clearing the box for airspace warnings, and then a bad
// entry. The flag has to stay true, which shows that a refused page stores nothing, not even its
// good fields.
TEST_F(SettingsPagesTest, BadWarningEntriesAreRefusedAndNothingIsStored) {
  struct Case {
    int id;
    const wchar_t* text;
    const char* message;
  };
  const char* const kHeight = "a height, with m or ft or in the page's unit";
  // The cases give a number that is missing, negative, just outside its range, or followed by a
  // unit the field does not take. Messages ending in a blank are completed with the text about
  // heights.
  const Case cases[] = {
      {kReserve, L"high", "Alt. res.: "},
      {kReserve, L"-5", "Alt. res.: "},
      {kDismiss, L"min", "Dismiss for: whole minutes up to 1440"},
      {kDismiss, L"", "Dismiss for: whole minutes up to 1440"},
      {kWarnDistance, L"far", "Distance: a distance, with km, nm, mi, m or ft or in the page's unit"},
      {kWarnTime, L"9", "Time: whole seconds from 10 to 600"},
      {kWarnTime, L"601", "Time: whole seconds from 10 to 600"},
      {kAltitudeWarning, L"tall", "Altitude: "},
      {kAltitudeWarning, L"ft", "Altitude: "},
      {kAltitudeTime, L"30 s", "Time: whole seconds from 10 to 600"},
  };
  for (const Case& c : cases) {
    const std::string message = Refusal(8, {[] { CTestDriver::Check(1071, false); }, Set(c.id, c.text)}, "Warnings");
    std::string expected = std::string("Invalid entry on page [Warnings]! ") + c.message;
    if (expected.back() == ' ') expected += kHeight;
    EXPECT_EQ(message, expected) << WideToUtf8(c.text);
    EXPECT_TRUE(g_settings->warnings.airspaceShowWarnings) << WideToUtf8(c.text);
    EXPECT_EQ(g_settings->TakePendingChanges(), 0u);
  }
}

// ---------------------------------------------------------------- thermal assistant

constexpr int kBubbles = 1023, kTaSound = 1071, kInDegrees = 1264, kSeconds = 1024, kDegrees = 1025;

// The two variance fields take numbers or words, and the words have stored values of their own: 0
// for always and 10000 for never. The first visit reads the words in mixed case, the second shows
// that plain numbers work as well.
TEST_F(SettingsPagesTest, TheThermalPageShowsVariancesInThePilotsUnitAndReadsWordsBack) {
  // Only the vertical speed changes its unit; the other quantities stay metric.
  m_units.SetUnitName(EQuantity::VertSpeed, L"kts");
  // 1.03 m/s is 2.002 knots, so the page has to show "2kts" and find the matching row of the list.
  g_settings->thermalAssistant.varioSound = 1.03;
  g_settings->thermalAssistant.varioAutoPopup = 10000;
  Run(9, {[&] {
            EXPECT_EQ(Text(kTaSound), "2kts");
            EXPECT_EQ(SendMessage(CTestDriver::Control(kTaSound), CB_GETCURSEL, 0, 0), 2) << "the 2kts row";
            EXPECT_EQ(Text(kBubbles), "never");
            // Seconds and degrees are alternatives, so one of the two lists is off at a time; the
            // click below swaps them.
            EXPECT_TRUE(IsWindowEnabled(CTestDriver::Control(kSeconds)));
            EXPECT_FALSE(IsWindowEnabled(CTestDriver::Control(kDegrees)));
            CTestDriver::Click(kInDegrees);
          },
          [&] {
            EXPECT_FALSE(IsWindowEnabled(CTestDriver::Control(kSeconds)));
            EXPECT_TRUE(IsWindowEnabled(CTestDriver::Control(kDegrees)));
            CTestDriver::SetText(kBubbles, L"ALWAYS");
            CTestDriver::SetText(kTaSound, L"NeVeR");
            CTestDriver::SetText(kSeconds, L"1.5");
            CTestDriver::SetText(kDegrees, L"30");
            CTestDriver::Check(1075, false);
            CTestDriver::Command(IDOK);
          }});
  // A reference, not a copy, so the checks after the second visit see its results.
  const CThermalAssistantSettings& t = g_settings->thermalAssistant;
  EXPECT_EQ(t.varioAutoPopup, 0);
  EXPECT_EQ(t.varioSound, 10000);
  EXPECT_EQ(t.sound, 2);
  EXPECT_DOUBLE_EQ(t.soundSec, 1.5) << "stored though its list was off";
  // The angle is typed in degrees and stored in radians: 30 degrees are about 0.5236.
  EXPECT_NEAR(t.soundAngle, 30 * 0.0174533, 1e-9);
  EXPECT_FALSE(t.useTa);
  EXPECT_EQ(g_settings->TakePendingChanges(), 0x1000000u);

  Run(9, {[&] {
            // Zero and the word "always" end up as the same stored value.
            CTestDriver::SetText(kBubbles, L"0");
            CTestDriver::SetText(kTaSound, L"2");  // knots, the page's unit
            CTestDriver::Command(IDOK);
          }});
  EXPECT_EQ(t.varioAutoPopup, 0);
  EXPECT_NEAR(t.varioSound, 1.029, 0.001) << "2 knots";
}

// The box for hiding the map is ticked before each bad entry and must not reach the settings. The
// sheet's title uses the short name "Thermal", while the message has the page's full name.
TEST_F(SettingsPagesTest, BadThermalEntriesAreRefusedAndNothingIsStored) {
  const char* const kVariance =
      "a vertical speed, with m/s, kts or fpm or in the page's unit, \"always\" or \"never\"";
  struct Case {
    int id;
    const wchar_t* text;
    std::string message;
  };
  // Zero seconds and 181 degrees lie just outside their ranges, and "3 km" has a good number with
  // a unit of the wrong kind.
  const Case cases[] = {
      {kBubbles, L"sometimes", std::string("Bubbles: ") + kVariance},
      {kTaSound, L"", std::string("Sound: ") + kVariance},
      {kTaSound, L"3 km", std::string("Sound: ") + kVariance},
      {kSeconds, L"0", "Seconds: seconds from 0.1 to 60"},
      {kSeconds, L"soon", "Seconds: seconds from 0.1 to 60"},
      {kDegrees, L"181", "Degrees: degrees from 1 to 180"},
  };
  for (const Case& c : cases) {
    const std::string message = Refusal(9, {[] { CTestDriver::Check(1070, true); }, Set(c.id, c.text)}, "Thermal");
    EXPECT_EQ(message, "Invalid entry on page [Thermal Assistant]! " + c.message) << WideToUtf8(c.text);
    EXPECT_FALSE(g_settings->thermalAssistant.hideMap);
    EXPECT_EQ(g_settings->TakePendingChanges(), 0u);
  }
}

// ---------------------------------------------------------------- waypoints

constexpr int kWpStyle = 1023, kLabel1 = 1115, kMaxVisible = 1085;

// The page edits one style at a time and shares its label lists between the styles. Changing the
// style must therefore put the lists' state aside and bring it back on return, all before OK has
// stored anything.
TEST_F(SettingsPagesTest, AWaypointStylesLabelSurvivesAVisitToAnotherStyleAndTheStyleIsRemembered) {
  CMapPage* page = &g_settings->GetPage(0);
  Run(2, {[&] {
            CTestDriver::SelectItem(kWpStyle, 3);  // grass airfield
            // The list's row and the stored id differ: row 9 is stored as 7 in label1.
            CTestDriver::SelectItem(kLabel1, 9);   // required L/D, id 7
            CTestDriver::SelectItem(kWpStyle, 4);  // outlanding
            // Back on the first style, the label must come from the page's own edits, as the
            // settings still hold the old one.
            CTestDriver::SelectItem(kWpStyle, 3);
            EXPECT_EQ(Text(kLabel1), "Required L/D");
            CTestDriver::SetText(kMaxVisible, L"40");
            CTestDriver::Check(1076, true);
            // One choice sets two things, the order 7 for stepping through points and the flag for
            // listing by code.
            CTestDriver::SelectItem(1024, 2);  // code: order 7
            CTestDriver::Command(IDOK);
          }});
  EXPECT_EQ(page->waypointLabels[3].label1, 7);
  EXPECT_EQ(page->waypointMaxVisible, 40);
  EXPECT_TRUE(g_settings->system.wpByCode);
  EXPECT_EQ(g_settings->dialogs.gotoPrevNextSort, 7);
  EXPECT_EQ(g_settings->TakePendingChanges(), 0x8000u);
  // A new sheet, so the style shown last must have been kept somewhere outside the page that
  // closed.
  Run(2, {[&] {
    EXPECT_EQ(Text(kWpStyle), "Grass airfield") << "the style shown last";
    CTestDriver::Command(IDCANCEL);
  }});
}

TEST_F(SettingsPagesTest, BadWaypointEntriesAreRefusedAndNothingIsStored) {
  CMapPage* page = &g_settings->GetPage(0);
  const int32_t before = page->waypointMaxVisible;
  // An empty field, a word, the values just outside 0 to 10000, and a number with too many digits.
  for (const wchar_t* text : {L"", L"many", L"-1", L"10001", L"12345678901234"}) {
    // The box cleared first is the one for showing waypoints; showWp staying true proves that this
    // valid change was dropped too.
    const std::string message = Refusal(2, {[] { CTestDriver::Check(1073, false); }, Set(kMaxVisible, text)},
                                        "Wpts (Map 1)");
    EXPECT_EQ(message, "Invalid entry on page [Waypoints]! Max. visible symbols: a whole number from 0 to 10000")
        << WideToUtf8(text);
    EXPECT_EQ(page->waypointMaxVisible, before);
    EXPECT_TRUE(page->showWp);
    EXPECT_EQ(g_settings->TakePendingChanges(), 0u);
  }
}

// ---------------------------------------------------------------- contest display

constexpr int kLegs = 1123, kFaiColour = 1202, kFaiFillList = 1203, kRotate = 1083;

// Two things with different timing: the fill is chosen from a list of percentages and stored on
// OK, whereas each click on the rotate button turns the area straight away.
TEST_F(SettingsPagesTest, TheFaiFillShowsTheNearestRowAndRotateTurnsTheAreaAtOnce) {
  CMapPage* page = &g_settings->GetPage(0);
  struct Case {
    int alpha;
    const char* shown;
  };
  // The percentage falls as the alpha rises. The 50% row stands for 128, just 12 away from 140,
  // while 150 lies nearer to the 40% row.
  for (const Case& c : {Case{150, "40%"}, Case{140, "50%"}}) {
    page->flightPens[kFaiFill].SetFillAlpha(c.alpha);
    Run(4, {[&] {
              EXPECT_EQ(Text(kFaiFillList), c.shown) << c.alpha;
              CTestDriver::Click(kRotate);
              CTestDriver::Click(kRotate);
              CTestDriver::SetText(kLegs, L"3");
              CTestDriver::Command(IDOK);
            }});
    EXPECT_EQ(g_settings->TakePendingChanges(), 0x800200u);
  }
  // Two clicks in each of the two visits add up to 4, and both area indexes move together.
  EXPECT_EQ(g_settings->taskOptions.faiAreaIndex1, 4);
  EXPECT_EQ(g_settings->taskOptions.faiAreaIndex2, 4);
  EXPECT_EQ(g_settings->system.optLegs, 3);
  // The expected value goes through the same setter and getter as the stored one, so any
  // conversion done there affects both sides alike.
  CPenBrush half;
  half.SetFillAlpha(128);
  EXPECT_EQ(page->flightPens[kFaiFill].GetFillAlpha(), half.GetFillAlpha()) << "the row's value replaces the stored one";
}

TEST_F(SettingsPagesTest, BadTurnpointCountsAreRefusedAndNothingIsStored) {
  CMapPage* page = &g_settings->GetPage(0);
  // Off to begin with, so that the box ticked before each bad entry would show if it were stored.
  page->showOpt = false;
  // Besides empty text and words these try the numbers just outside 0 to 5, and a valid number
  // with text after it.
  for (const wchar_t* text : {L"", L"6", L"-1", L"two", L"2 points"}) {
    const std::string message = Refusal(4, {[] { CTestDriver::Check(1072, true); }, Set(kLegs, text)}, "Opt (Map 1)");
    EXPECT_EQ(message, "Invalid entry on page [OLC & FAI area]! Nr.of points: a whole number from 0 to 5")
        << WideToUtf8(text);
    EXPECT_FALSE(page->showOpt);
    EXPECT_EQ(g_settings->system.optLegs, 5);
    EXPECT_EQ(g_settings->TakePendingChanges(), 0u);
  }
}

// ---------------------------------------------------------------- task

constexpr int kZoneType = 1026, kLineOnly = 1169, kDirection = 1170, kA12 = 1175, kR1 = 1172, kA1 = 1173, kR2 = 1174,
              kA2 = 1171;

// One set of fields serves the start, point and finish zones. Changing the zone type reads the
// fields into the page's copy for the old type and fills them from the new one; OK then stores the
// copies. The test goes from start to point and back, and leaves the finish alone.
TEST_F(SettingsPagesTest, EachDefaultZoneKeepsItsEditsAndAZoneNeverShownKeepsItsSettings) {
  // An unusual value in the zone the test does not open, to show that OK does not overwrite it.
  g_settings->zones[kZoneFinish].r1 = 777;
  m_units.SetUnitName(EQuantity::Distance, L"nm");
  Run(5, {[&] {
            EXPECT_EQ(Text(kZoneType), "Start");
            CTestDriver::SelectItem(kDirection, 1);  // symmetric: the fixed direction is off
            EXPECT_FALSE(IsWindowEnabled(CTestDriver::Control(kA12)));
            CTestDriver::Click(kLineOnly);
          },
          [&] {
            // With the line chosen, both angles and the second radius have no effect and are
            // disabled. The steps still type into the angles, as fields that are off must be read
            // back as well.
            for (int id : {kA1, kA2, kR2}) EXPECT_FALSE(IsWindowEnabled(CTestDriver::Control(id))) << id;
            CTestDriver::SetText(kR1, L"2km");
            CTestDriver::SetText(kA1, L"45");
            CTestDriver::SetText(kA12, L"10.5°");
            CTestDriver::SelectItem(kZoneType, 1);  // the start zone is read back
          },
          [&] {
            EXPECT_EQ(Text(kZoneType), "Point");
            CTestDriver::SetText(kA2, L"22.5°");
            // Without a unit this is in nautical miles: 0.5 * 1852 is 926 m.
            CTestDriver::SetText(kR1, L"0.5");  // nm, the page's unit
            CTestDriver::SelectItem(kZoneType, 0);
          },
          [&] {
            // The 2 km typed earlier come back in the page's unit: 2000 / 1852 is 1.08.
            EXPECT_EQ(Text(kR1), "1.08nm") << "the start zone as it was left, in the page's unit";
            EXPECT_EQ(Text(kDirection), "Symmetric");
            CTestDriver::Command(IDOK);
          }});
  const CZoneDefaults& start = g_settings->zones[kZoneStart];
  EXPECT_EQ(start.r1, 2000);
  // The stored style is the row picked in the direction list, 1 for symmetric.
  EXPECT_EQ(start.style, 1);
  EXPECT_EQ(start.lineOnly, 1);
  EXPECT_NEAR(start.a1, M_PI / 4, 1e-12) << "read though the line hides it";
  EXPECT_NEAR(start.a12, 10.5 * M_PI / 180, 1e-12) << "read though the direction is not fixed";
  EXPECT_NEAR(g_settings->zones[kZonePoint].r1, 926, 1) << "half a nautical mile";
  // 22.5 degrees are an eighth of pi.
  EXPECT_NEAR(g_settings->zones[kZonePoint].a2, M_PI / 8, 1e-12);
  EXPECT_EQ(g_settings->zones[kZoneFinish].r1, 777) << "never shown";
  EXPECT_EQ(g_settings->TakePendingChanges(), 0x80000u);
}

// Each bad entry is tried in both places where the page reads its fields, first on a change of the
// zone type and then on OK. Both must show a message, and the settings must stay as they were
// before.
TEST_F(SettingsPagesTest, ABadZoneFieldKeepsItsTypeAndOkStoresNothing) {
  // A copy, not a reference, so that it still holds the old values if the page should store
  // something.
  const CZoneDefaults before = g_settings->zones[kZoneStart];
  struct Case {
    int id;
    const wchar_t* text;
    const char* message;
  };
  const char* const kRadius = "a distance, with km, nm, mi, m or ft or in the page's unit";
  // A missing or unreadable angle is refused, and so is 400 degrees. A radius must be above zero,
  // so both 0 and -1km fail.
  const Case cases[] = {
      {kA12, L"north", "Angle12: an angle in degrees"}, {kA1, L"", "Angle1: an angle in degrees"},
      {kA2, L"-", "Angle2: an angle in degrees"},      {kA1, L"400", "Angle1: an angle in degrees"},
      {kR2, L"wide", "Radius2: "},                     {kR1, L"0", "Radius1: "},
      {kR1, L"-1km", "Radius1: "},
  };
  for (const Case& c : cases) {
    std::wstring switched;
    std::string message;
    Run(5, {[&] {
              CTestDriver::SetText(c.id, c.text);
              // Picks the third type while the bad text is still in its field, which makes the
              // page read it.
              CTestDriver::SelectItem(kZoneType, 2);
            },
            [&] {
              switched = CTestDriver::GetText(kMessageBoxTextId);
              CTestDriver::Click(IDOK);
            },
            [&] {
              // The list already stood on the new type when the reading failed, so the page has to
              // set it back to match the fields still shown.
              EXPECT_EQ(Text(kZoneType), "Start") << "the type stays";
              CTestDriver::Command(IDCANCEL);
            }});
    message = Refusal(5, {Set(c.id, c.text)}, "Task (Map 1)");
    std::string expected = std::string("Invalid entry on page [Task]! ") + c.message;
    if (expected.back() == ' ') expected += kRadius;
    EXPECT_EQ(message, expected) << WideToUtf8(c.text);
    EXPECT_FALSE(switched.empty()) << WideToUtf8(c.text);
    EXPECT_EQ(g_settings->zones[kZoneStart].r1, before.r1);
    EXPECT_EQ(g_settings->zones[kZoneStart].a1, before.a1);
    EXPECT_EQ(g_settings->TakePendingChanges(), 0u);
  }
}

// ---------------------------------------------------------------- pictures

// Each page on the three screens: whole (no control cut off), and the
// colour pickers paint the colour the page edits.
TEST_F(SettingsPagesTest, ThePagesArePicturedWithTheirColoursOnEveryScreen) {
  struct Screen {
    int width, height, dpi;
  };
  const Screen screens[] = {{240, 320, 96}, {480, 272, 96}, {800, 480, 192}};
  CMapPage* page = &g_settings->GetPage(0);
  // A colour unlikely to appear by itself, so that finding it in the picker means the page really
  // took it from the pen.
  const COLORREF fai = RGB(200, 30, 40);
  page->flightPens[kFaiFill].SetColor(fai, true, true);
  const std::string folder = m_root + "/pictures";
  std::filesystem::create_directories(folder);
  for (const Screen& s : screens) {
    UseScreen(s.width, s.height, s.dpi);
    const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    // Page 25, the vario page, is offered together with the device pages, so this must be on
    // before the loop reaches it.
    g_settings->system.alwaysShowDeviceSettings = true;
    for (int32_t number : {11, 25, 8, 9, 2, 4, 5}) {
      Run(number, {[&] {
            const std::string name = std::to_string(number) + " " + size;
            // Any control of the page will do to find its window. The id 1023 serves the units,
            // vario, thermal and waypoint pages; the other three need a control of their own.
            const int field = number == 4 ? kLegs : number == 5 ? kZoneType : number == 8 ? kWarnTypes : 1023;
            const HWND pageWindow = GetParent(CTestDriver::Control(field));
            ASSERT_NE(pageWindow, nullptr) << name;
            // Each control that is cut off becomes a failure of its own, so one run names them
            // all.
            for (const std::string& line : mvtest::CutOffControls(pageWindow)) ADD_FAILURE() << name << ": " << line;
            PaintAllNow();
            EXPECT_EQ(SavePng(*GetScreenSurface(), folder + "/" + name + ".png"), 0);
            if (number == 4) {
              RECT r{};
              GetWindowRect(CTestDriver::Control(kFaiColour), &r);
              // The middle of the picker, away from its border.
              EXPECT_EQ(GetScreenSurface()->GetPixel((r.left + r.right) / 2, (r.top + r.bottom) / 2), fai) << name;
            }
            // Some ink of the page's texts on the sheet's white.
            RECT r{};
            GetWindowRect(pageWindow, &r);
            int dark = 0;
            // Every second pixel each way, a quarter of them all, is enough to tell a painted page
            // from a blank one.
            for (int y = r.top; y < r.bottom; y += 2)
              for (int x = r.left; x < r.right; x += 2) {
                const COLORREF p = GetScreenSurface()->GetPixel(x, y);
                // Red, green and blue together reach 765 for white; below 200 counts as ink.
                dark += GetRValue(p) + GetGValue(p) + GetBValue(p) < 200 ? 1 : 0;
              }
            EXPECT_GT(dark, 50) << name;
            CTestDriver::Command(IDCANCEL);
          }});
    }
  }
}

}  // namespace

namespace {

// ---------------------------------------------------------------- FANET set-up

// The ground mode is shown large, yet whole: a long name takes a smaller font
// than a short one, and each fits its line.
TEST_F(SettingsPagesTest, TheGroundModeIsShownLargeAndWhole) {
  // This dialog has templates of its own, which must be registered before it can open.
  RegisterFanetSetupTemplates();
  struct Case {
    int32_t type;
    const wchar_t* name;
  };
  const Case cases[] = {{3, L"Bike"}, {12, L"Need technical support"}};
  std::vector<LONG> heights;
  for (const Case& c : cases) {
    // The dialog takes the mode from the settings, so this must be set before it is made.
    g_settings->fanet.groundType = c.type;
    CFanetSetupDlg dialog(CWnd::FromHandle(m_frame), *g_settings, nullptr);
    CTestDriver driver;
    driver.Then([&] {
      const HWND text = CTestDriver::Control(1359);
      EXPECT_EQ(CTestDriver::GetText(1359), c.name);
      // The control is asked for the font it really uses, so the test does not depend on how the
      // dialog chose it.
      const auto font = reinterpret_cast<HFONT>(SendMessage(text, WM_GETFONT, 0, 0));
      LOGFONTW logFont{};
      ASSERT_TRUE(font && GetObject(font, sizeof logFont, &logFont));
      // A font height is negative when it means the height of the characters without the space
      // above them, so only the amount is compared.
      heights.push_back(std::abs(logFont.lfHeight));
      RECT room{};
      GetClientRect(text, &room);
      HDC dc = GetDC(text);
      // A fresh device context holds a default font. Without selecting the control's own, the text
      // would be measured in the wrong size.
      HGDIOBJ old = SelectObject(dc, font);
      SIZE size{};
      GetTextExtentPoint32(dc, c.name, static_cast<int>(std::wcslen(c.name)), &size);
      // The old object goes back in before the context is released, so the font is no longer in
      // use there.
      SelectObject(dc, old);
      ReleaseDC(text, dc);
      EXPECT_LE(size.cx, room.right) << WideToUtf8(c.name);
      CTestDriver::Command(IDCANCEL);
    });
    dialog.DoModal();
  }
  // Both steps must have got as far as recording a height before the two are indexed.
  ASSERT_EQ(heights.size(), 2u);
  // The short name comes first in the table, so its font has to be the taller one.
  EXPECT_GT(heights[0], heights[1]);
}

}  // namespace
