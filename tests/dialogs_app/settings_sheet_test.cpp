// The settings sheet built over the one page list: which pages it holds in
// which situation, its title with the map page, every built page whole on the
// three screens, and the bad entries each kind of field refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "config/settings/Settings.h"
#include "core/lists/StrList.h"
#include "core/geo/UnitConverter.h"
#include "app/ui/dialogs/MeasuredFonts.h"
#include "app/ui/dialogs/VtxDialog.h"
#include "dialogs/app/FrameDialogs.h"
#include "dialogs/app/common/AppFonts.h"
#include "dialogs/app/settings/SettingsPageList.h"
#include "dialogs/app/settings/SettingsSheet.h"
#include "flight/fix/FixProcessingHooks.h"
#include "flight/traffic/RadarAlias.h"
#include "flight/traffic/RadarAliasItem.h"
#include "flight/traffic/RadarContainer.h"
#include "flight/traffic/Rp.h"
#include "input/device/DeviceManager.h"
#include "input/device/InstrumentOutput.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/text/text.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/gfx/png_file.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "settings/log/PageLog.h"
#include "tests/app_ui/support/ui_screen.h"
#include "tests/dialogs_app/support/sheet_screen.h"
#include "tests/settings/support/polar_screen.h"
#include "tests/support/test_paths.h"

using namespace plat;

namespace {

using SettingsSheetTest = mvtest::SettingsSheetScreen;

// Folds a message box text into one line so it can be compared with a plain literal: line breaks
// become spaces and a run of spaces shrinks to one, so "page]!\r\n\r\nInterval" gives "page]!
// Interval". The cast to char keeps only what fits one byte, so the expected messages have to be
// plain ASCII.
std::string OneLine(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) {
    const char k = (c == L'\n' || c == L'\r') ? ' ' : static_cast<char>(c);
    if (k == ' ' && !out.empty() && out.back() == ' ') continue;
    out += k;
  }
  return out;
}

// The three checks after the loop work together: 26 different numbers with the smallest 0 and the
// largest 25 leave no gap, so each number from 0 to 25 is taken exactly once.
TEST(SettingsPageList, HoldsEveryPageNumberOnce) {
  std::set<int32_t> numbers;
  for (const SSettingsPageEntry& entry : SettingsPageList()) {
    // insert reports false in second when the number is already in the set, which names the
    // duplicate at once instead of only upsetting the count below.
    EXPECT_TRUE(numbers.insert(entry.number).second) << entry.number;
    // An entry either has a function that builds its page or a non-empty text in its place. The
    // tests further down skip the entries without make.
    EXPECT_TRUE(entry.make || (entry.builtBy && *entry.builtBy)) << entry.number << " names who builds it";
  }
  EXPECT_EQ(numbers.size(), 26u);
  EXPECT_EQ(*numbers.begin(), 0);
  EXPECT_EQ(*numbers.rbegin(), 25);
  EXPECT_EQ(SettingsPageList().front().number, 17) << "the logger's page is the first and always there";
}

TEST_F(SettingsSheetTest, HoldsThePagesThatMakeSenseNowInTheListsOrder) {
  // The pages are listed in the order the sheet must show them, so a page that only moves fails
  // the comparison too.
  struct Case {
    int32_t pageIndex;
    std::vector<int32_t> pages;
  };
  // With a map page current the sheet holds 23 of the 26 pages, without one 15: the eight numbered
  // 0 to 7 drop out. Pages 23, 24 and 25 belong to devices and are in none of the four cases.
  const Case cases[] = {
      // a map page: its Navboxes, Symbols, Map, Airspace, Waypoints, Task, Track && Target and contest pages too
      {0, {17, 6, 7, 8, 13, 9, 10, 11, 18, 16, 12, 0, 1, 2, 5, 3, 4, 15, 14, 19, 20, 22, 21}},
      {1, {17, 6, 7, 8, 13, 9, 10, 11, 18, 16, 12, 0, 1, 2, 5, 3, 4, 15, 14, 19, 20, 22, 21}},
      {-1, {17, 8, 13, 9, 10, 11, 18, 16, 12, 15, 14, 19, 20, 22, 21}},  // the statistics page: no map-page page
      {-2, {17, 8, 13, 9, 10, 11, 18, 16, 12, 15, 14, 19, 20, 22, 21}},
  };
  for (const Case& c : cases) {
    // The page index decides which pages are offered, so it is set before the sheet opens.
    g_settings->SetPageIndex(c.pageIndex);
    Run(1, {[&](CSettingsSheet& sheet) {
          EXPECT_EQ(Numbers(sheet), c.pages) << c.pageIndex;
          // Opened on the Airspace page when it is there, else on the first.
          const auto at = [&](int32_t number) {
            // Gives a page's expected position. With a map page, number 1 is at 12 and number 16
            // at 9; without one, number 16 moves up to 7.
            return static_cast<int>(std::find(c.pages.begin(), c.pages.end(), number) - c.pages.begin());
          };
          // All four runs ask for page 1. When it is not offered, the sheet falls back to index 0;
          // at(1) would then give the size of the list, hence the separate branch.
          EXPECT_EQ(sheet.GetActiveIndex(), c.pageIndex >= 0 ? at(1) : 0) << c.pageIndex;
          EXPECT_EQ(sheet.PageIndexFromNumber(16), at(16));
          // An unknown number gives 0, the same index as the logger's page, so this result alone
          // does not tell whether a page is there. GetPageByNumber does, by returning null.
          EXPECT_EQ(sheet.PageIndexFromNumber(23), 0) << "a page not in the sheet";
          // Indexes just outside either end give -1, which is no page's number, as the numbers
          // start at 0.
          EXPECT_EQ(sheet.PageNumberFromIndex(-1), -1);
          EXPECT_EQ(sheet.PageNumberFromIndex(static_cast<int>(c.pages.size())), -1);
          EXPECT_EQ(sheet.GetPageByNumber(23), nullptr);
          EXPECT_EQ(sheet.GetPageByNumber(25), nullptr) << "the vario's page goes with the device pages";
          CTestDriver::Command(IDCANCEL);
        }});
  }
  // This relies on the last case having left the page index at -2, so the order of the cases
  // matters here.
  EXPECT_TRUE(SettingsPageOffered(1, *g_settings, -1) == false) << "the last case left no map page current";
}

TEST_F(SettingsSheetTest, TheTitleNamesThePageAndTheMapPageItEdits) {
  // The index counts from 0 and the title from 1, so index 1 reads "Map 2".
  g_settings->SetPageIndex(1);
  Run(1, {[](CSettingsSheet&) {
            EXPECT_EQ(GetWindowText(CTestDriver::ActiveDialog()), L"Settings - Airspace (Map 2)");
            CTestDriver::Command(IDCANCEL);
          }});
  // The page index is still 1 here, so the missing "(Map 2)" comes from the kind of page and not
  // from the lack of a map page.
  Run(16, {[](CSettingsSheet&) {
             EXPECT_EQ(GetWindowText(CTestDriver::ActiveDialog()), L"Settings - Files") << "only map-page pages say their page";
             CTestDriver::Command(IDCANCEL);
           }});
}

TEST_F(SettingsSheetTest, EveryBuiltPageIsWholeOnEveryScreen) {
  struct Screen {
    int width, height, dpi;
  };
  const Screen screens[] = {{240, 320, 96}, {480, 272, 96}, {800, 480, 192}};
  // The LX160x pages in both forms: for the V7 (no LX160x current) and the LX160x.
  CDeviceManager lxDevices;
  lxDevices.SetIndex(5);
  // One page to show and the devices to show it with; null devices means none is current.
  struct Shown {
    const SSettingsPageEntry* entry;
    CDeviceManager* devices;
  };
  std::vector<Shown> pages;
  for (const SSettingsPageEntry& entry : SettingsPageList()) {
    // Entries without a maker have no page to open and measure.
    if (!entry.make) continue;
    pages.push_back({&entry, nullptr});
    // These two go in a second time with the LX devices, because their form depends on the current
    // device.
    if (entry.number == 23 || entry.number == 24) pages.push_back({&entry, &lxDevices});
  }
  const std::string folder = m_root + "/pictures";
  std::filesystem::create_directories(folder);
  g_settings->system.alwaysShowDeviceSettings = true;  // the vario's page too
  for (const Screen& s : screens) {
    UseScreen(s.width, s.height, s.dpi);
    const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    for (const Shown& shown : pages) {
      // The devices are set for one run only and taken away after it, so that the next page does
      // not open in the LX form.
      m_devices = shown.devices;
      Run(shown.entry->number, {[&](CSettingsSheet& sheet) {
            // The name labels the failures and also names the picture. Without the " LX " part the
            // two forms of pages 23 and 24 would write to the same file and the second would
            // replace the first.
            const std::string name = WideToUtf8(shown.entry->title) + (shown.devices ? " LX " : " ") + size;
            // Makes sure the page asked for is the one open; otherwise the checks below would
            // measure another page under this name.
            EXPECT_EQ(sheet.PageNumberFromIndex(sheet.GetActiveIndex()), shown.entry->number) << name;
            CWnd* page = sheet.GetActivePage();
            ASSERT_NE(page, nullptr);
            // Each line describes one control that does not fit. ADD_FAILURE does not stop the
            // test, so one run reports all of them.
            for (const std::string& line : mvtest::CutOffControls(page->m_hWnd)) ADD_FAILURE() << name << ": " << line;
            // Painting has to be finished before the screen surface is saved, or the picture could
            // miss controls still waiting to be drawn.
            PaintAllNow();
            EXPECT_EQ(SavePng(*GetScreenSurface(), folder + "/" + name + ".png"), 0);
            CTestDriver::Command(IDCANCEL);
          }},
          5);
      m_devices = nullptr;
    }
  }
}

// The logger's page: each kind of bad entry keeps the page, says what the
// field accepts, and stores nothing of the page.
TEST_F(SettingsSheetTest, BadEntriesOfTheLoggerPageAreRefusedAndNothingIsStored) {
  // The message is only the part that changes; the check below puts the fixed beginning with the
  // page's name in front of it.
  struct Case {
    int id;
    const wchar_t* text;
    const char* message;
  };
  const char* const kInterval = "Interval: a whole number of seconds from 1 to 10";
  const char* const kPilot = "Pilot weight: a mass, with kg or lbs or in the page's unit";
  const Case cases[] = {
      {1086, L"", kInterval},                 // empty
      {1086, L"123456789012345", kInterval},  // too long for any number
      {1086, L"0", kInterval},                // out of range
      {1086, L"11", kInterval},
      {1086, L"2 s", kInterval},              // a unit where none is taken
      {1087, L"80 m/s", kPilot},              // the wrong unit
      {1087, L"heavy", kPilot},
  };
  // A known name that differs from the one typed below, so a stored page would show.
  g_settings->logger.pilot = L"Before";
  for (const Case& c : cases) {
    std::wstring message;
    // The steps run one after the other on the open sheet: fill in and press OK, read and close
    // the message, then check that the sheet is still there and cancel it.
    const intptr_t result = Run(17, {[&](CSettingsSheet&) {
                                       // A good entry goes in beside the bad one. It must be
                                       // dropped as well, which shows that the page is checked as
                                       // a whole before anything is stored.
                                       CTestDriver::SetText(1070, L"After");
                                       CTestDriver::SetText(c.id, c.text);
                                       CTestDriver::Command(IDOK);
                                     },
                                     [&](CSettingsSheet&) {
                                       message = CTestDriver::GetText(kMessageBoxTextId);
                                       // OK is clicked only when there is a message. If the entry
                                       // was wrongly accepted, the text stays empty and the
                                       // comparison after the run reports it.
                                       if (!message.empty()) CTestDriver::Click(IDOK);
                                     },
                                     [](CSettingsSheet&) {
                                       EXPECT_EQ(WideToUtf8(GetWindowText(CTestDriver::ActiveDialog())), "Settings - Log")
                                           << "the page stays";
                                       CTestDriver::Command(IDCANCEL);
                                     }});
    // IDCANCEL comes from the last step, so the OK of the first step did not close the sheet.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(OneLine(message), std::string("Invalid entry on page [IGC Logging]! ") + c.message) << WideToUtf8(c.text);
    EXPECT_EQ(g_settings->logger.pilot, L"Before") << WideToUtf8(c.text);
    EXPECT_EQ(g_settings->logger.loggingInterval, 1);
    // Zero means that no change was noted for the rest of the program either, not just that the
    // values look the same.
    EXPECT_EQ(g_settings->TakePendingChanges(), 0u);
  }
}

// The whole-number fields of the traffic and LX160x pages: each bad entry
// keeps the page with its message, and nothing of the page is stored.
TEST_F(SettingsSheetTest, BadNumbersOfTheRadarAndLxPagesAreRefusedAndNothingIsStored) {
  // The title is the page's name as the message shows it in brackets. For the LX160x pages it
  // differs from the name in the window's title.
  struct Case {
    int32_t page;
    const char* title;
    int id;
    const wchar_t* text;
    const char* message;
  };
  const char* const kLost = "Lost device for: whole seconds from 1 to 1000";
  const char* const kAverage = "Avg.: whole seconds from 1 to 255";
  // The limits are 5 and 60 m/s shown in km/h: 5 x 3.6 = 18 and 60 x 3.6 = 216. They hold only
  // while the speed unit is km/h.
  const char* const kSpeed = "Spd.: a whole number from 18 to 216 km/h";
  const char* const kTone = "Min.freq.: whole hertz from 300 to 4000";
  const Case cases[] = {
      {20, "Radar", 1269, L"", kLost},                 // empty
      {20, "Radar", 1269, L"123456789012345", kLost},  // too long for any number
      {20, "Radar", 1269, L"0", kLost},                // out of range
      {20, "Radar", 1269, L"1001", kLost},
      {20, "Radar", 1269, L"60 s", kLost},             // a unit where none is taken
      {20, "Radar", 1123, L"2.5", "Track length: whole seconds from 1 to 1000"},
      {23, "LX160x", 1072, L"", kAverage},
      {23, "LX160x", 1072, L"256", kAverage},
      {23, "LX160x", 1158, L"-1", "TE level: a whole percentage from 0 to 250"},
      {23, "LX160x", 1162, L"17", kSpeed},             // below 5 m/s in km/h
      {23, "LX160x", 1162, L"100 km/h", kSpeed},
      {24, "LX160x(2)", 1074, L"299", kTone},
      {24, "LX160x(2)", 1074, L"4001", kTone},
      {24, "LX160x(2)", 1074, L"low", kTone},
  };
  // A copy of the whole record taken before the first case; comparing all its bytes after each run
  // catches a change in any field, not only in the one typed into.
  const CLx1600Record lxBefore = g_settings->hardware.lx1600;
  for (const Case& c : cases) {
    std::wstring message;
    const intptr_t result = Run(c.page,
                                {[&](CSettingsSheet&) {
                                   // The three edits are sent whichever page is open. Each changes
                                   // a valid setting on the page it is meant for, so the refusal
                                   // has to drop that one together with the bad number.
                                   CTestDriver::Check(1073, false);  // Radar: "Info alerts"
                                   CTestDriver::SelectItem(1156, 0);  // LX160x: the filter
                                   CTestDriver::SelectItem(1023, 0);  // LX160x(2): the style
                                   CTestDriver::SetText(c.id, c.text);
                                   CTestDriver::Command(IDOK);
                                 },
                                 [&](CSettingsSheet&) {
                                   message = CTestDriver::GetText(kMessageBoxTextId);
                                   if (!message.empty()) CTestDriver::Click(IDOK);
                                 },
                                 [&](CSettingsSheet&) {
                                   // No LX160x is current in these runs, so pages 23 and 24 carry
                                   // the V7 names in the window title, while the message still
                                   // says LX160x.
                                   EXPECT_EQ(WideToUtf8(GetWindowText(CTestDriver::ActiveDialog())),
                                             std::string("Settings - ") + (c.page == 20 ? "Radar" : c.page == 23 ? "NORVIK V7" : "NORVIK V7(2)"))
                                       << "the page stays";
                                   CTestDriver::Command(IDCANCEL);
                                 }},
                                5);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(OneLine(message), std::string("Invalid entry on page [") + c.title + "]! " + c.message) << WideToUtf8(c.text);
    // The first step took this tick away, so finding it still set shows that the good edit was not
    // stored.
    EXPECT_TRUE(g_settings->warnings.radarInfo) << WideToUtf8(c.text);
    EXPECT_EQ(g_settings->radar.targetLostSecs, 120);
    EXPECT_EQ(std::memcmp(&g_settings->hardware.lx1600, &lxBefore, sizeof lxBefore), 0) << WideToUtf8(c.text);
    EXPECT_EQ(g_settings->TakePendingChanges(), 0u);
  }
}

// What the program writes to the instruments.
class CCapturedOutput : public CInstrumentOutput {
 public:
  // Keeps each sentence only up to the '*', so the expected lines need no checksum. A sentence
  // without one is kept whole, since find then gives npos. The length is passed on because the
  // bytes need not end in a zero.
  bool Write(const uint8_t* bytes, int length, bool, bool) override {
    const std::string line(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    sent.push_back(line.substr(0, line.find('*')));
    return true;
  }
  // The sentences in the order they were written; the cases compare that order too.
  std::vector<std::string> sent;
};

class CFlightLogged : public CLoggerStateSource {
 public:
  // Reports a flight being logged whenever it is asked. The cases without logging install no
  // source at all.
  int GetLoggerState() const override { return 1; }
};

// The traffic device's modes: changeable only when the device reported them
// and no flight is logged; only a changed mode is sent, and stealth mode
// clears the traffic shown.
TEST_F(SettingsSheetTest, TheRadarPageSendsOnlyTheReportedModesThatChanged) {
  struct Case {
    const char* name;
    // In a case either all three are reported or none, which is why the loop below may look at
    // cflags alone.
    int32_t cflags, priv, noTrack;  // as reported; -1 not
    bool logging;
    // The order has to match that of the control ids in the step below.
    std::array<bool, 3> ticked;  // competition, stealth, no track
    std::vector<std::string> sent;
  };
  // In "all three" the competition tick is the bit of value 2: taking it from 6 leaves 4, so the
  // other bit is sent back unchanged. In "as reported" the value 2 already agrees with the tick
  // and nothing is sent.
  const Case cases[] = {
      {"nothing reported", -1, -1, -1, false, {true, true, true}, {}},
      {"a flight logged", 0, 0, 0, true, {true, true, true}, {}},
      {"stealth only", 0, 0, 0, false, {false, true, false}, {"$PFLAC,S,PRIV,1"}},
      {"all three", 6, 1, 0, false, {false, false, true}, {"$PFLAC,S,CFLAGS,4", "$PFLAC,S,PRIV,0", "$PFLAC,S,NOTRACK,1"}},
      {"as reported", 2, 1, 1, false, {true, true, true}, {}},
  };
  CCapturedOutput output;
  // The program keeps a pointer to this local object, so it has to be set back to null before the
  // test returns; the same goes for the logger source.
  SetInstrumentOutput(&output);
  CFlightLogged logged;
  CRadarContainer& traffic = GetRadarContainer();
  for (const Case& c : cases) {
    output.sent.clear();
    traffic.SetCFlags(c.cflags);
    traffic.SetPriv(c.priv);
    traffic.SetNoTrack(c.noTrack);
    SetLoggerStateSource(c.logging ? &logged : nullptr);
    // Puts one target into the container so that clearing it can be seen. The target comes back
    // locked and referenced; both are given up before the sheet runs, and the container still
    // holds it.
    if (CRp* target = traffic.FindOrCreate(L'F', L"DD1234", true)) {
      target->Unlock(ITF_LOCK_EXCLUSIVE);
      target->Release();
    }
    Run(20, {[&](CSettingsSheet&) {
          const int ids[3] = {1075, 1084, 1086};
          for (int i = 0; i < 3; ++i) {
            const bool usable = c.cflags >= 0 && !c.logging;
            EXPECT_EQ(IsWindowEnabled(CTestDriver::Control(ids[i])), usable) << c.name;
            // A disabled box is left alone, as a user could not tick it either. OK must then send
            // nothing although the case asks for ticks.
            if (usable) CTestDriver::Check(ids[i], c.ticked[static_cast<size_t>(i)]);
          }
          CTestDriver::Command(IDOK);
        }});
    EXPECT_EQ(output.sent, c.sent) << c.name;
    // Any PRIV sentence counts, so leaving stealth mode clears the traffic as entering it does:
    // "all three" sends PRIV,0 and expects an empty container.
    const bool stealthSent = std::any_of(c.sent.begin(), c.sent.end(),
                                         [](const std::string& line) { return line.starts_with("$PFLAC,S,PRIV,"); });
    EXPECT_EQ(traffic.GetCount(), stealthSent ? 0 : 1) << c.name;
    traffic.RemoveAll();
    // Takes away what OK may have noted as changed, so each case starts with nothing pending.
    g_settings->TakePendingChanges();
  }
  SetLoggerStateSource(nullptr);
  SetInstrumentOutput(nullptr);
  // The container is shared by the whole program; -1 puts the modes back to not reported for the
  // tests that follow.
  traffic.SetCFlags(-1);
  traffic.SetPriv(-1);
  traffic.SetNoTrack(-1);
}

// The buddies by code at first; a tap on a header sorts by that column, a
// second tap reverses, and the arrow follows.
TEST_F(SettingsSheetTest, TheBuddiesListSortsByTheTappedColumn) {
  CRadarAlias& aliases = GetRadarAlias();
  // Entered in neither sorted order. By code they run Carl, Bert, Anna and by name Anna, Bert,
  // Carl, so each order can be told from the order of entry.
  const wchar_t* const buddies[][2] = {{L"DD0001", L"Carl"}, {L"DD0003", L"Anna"}, {L"DD0002", L"Bert"}};
  for (const auto& b : buddies) {
    CRadarAliasItem alias;
    alias.SetIdText(b[0], L'G');
    alias.texts[CRadarAliasItem::kName] = b[1];
    aliases.SetUserAlias(alias);
  }
  // Reads the name column from top to bottom, with a space after each name, the last included.
  const auto names = [] {
    CListCtrl* list = static_cast<CListCtrl*>(CWnd::FromHandle(CTestDriver::Control(1061)));
    std::string out;
    for (int i = 0; i < list->GetItemCount(); ++i) out += WideToUtf8(list->GetItemText(i, 3)) + " ";
    return out;
  };
  // Taps the header as a finger would, instead of calling the sort. The item's rectangle is
  // relative to the header, so the point, 4 pixels in from the left and halfway down, is converted
  // to screen coordinates first.
  const auto tapHeader = [](int column) {
    HWND header = reinterpret_cast<HWND>(SendMessage(CTestDriver::Control(1061), LVM_GETHEADER, 0, 0));
    RECT r{};
    SendMessage(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&r));
    POINT at{r.left + 4, (r.top + r.bottom) / 2};
    ClientToScreen(header, &at);
    CTestDriver::TapAt(at);
  };
  // Returns only the sort bits of the column's format, so 0 means that the column has no arrow.
  const auto arrow = [](int column) {
    HWND header = reinterpret_cast<HWND>(SendMessage(CTestDriver::Control(1061), LVM_GETHEADER, 0, 0));
    HDITEM item;
    item.mask = HDI_FORMAT;
    SendMessage(header, HDM_GETITEM, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
  };
  Run(19, {[&](CSettingsSheet&) {
             EXPECT_EQ(names(), "Carl Bert Anna ");
             EXPECT_EQ(arrow(0), HDF_SORTUP);
             EXPECT_FALSE(IsWindowEnabled(CTestDriver::Control(1228))) << "Delete wants a row";
             // The effect of a tap is looked at in the next step, once the sheet has had time to
             // handle it.
             tapHeader(3);
           },
           [&](CSettingsSheet&) {
             EXPECT_EQ(names(), "Anna Bert Carl ");
             // The arrow must leave the old column, or two columns would claim the order.
             EXPECT_EQ(arrow(0), 0);
             EXPECT_EQ(arrow(3), HDF_SORTUP);
             tapHeader(3);
           },
           [&](CSettingsSheet&) {
             // Names in reverse happen to give the same rows as the order by code at the start, so
             // only the arrow on column 3 shows that the second tap reversed the list.
             EXPECT_EQ(names(), "Carl Bert Anna ");
             EXPECT_EQ(arrow(3), HDF_SORTDOWN);
             CTestDriver::Command(IDCANCEL);
           }});
  // The aliases outlive the test, and the next one expects to count none.
  for (const auto& b : buddies) aliases.Remove(b[0], L'G');
}

// Until the aliases have loaded, the buddy dialog says so, its OK is off and
// stores nothing even when sent; once loaded, OK stores the buddy.
TEST_F(SettingsSheetTest, TheBuddyDialogStoresNothingWhileTheAliasesStillLoad) {
  CRadarAlias& aliases = GetRadarAlias();
  // The first half needs aliases that have not loaded yet. If something had loaded them, its
  // expectations would mean nothing, so the test stops here.
  ASSERT_FALSE(aliases.IsLoaded()) << "nothing loads them in this program";
  const auto count = [&] {
    int n = 0;
    aliases.ForEachItem([&](const CRadarAliasItem&) { ++n; });
    return n;
  };
  std::wstring told;
  // Starts as true, so a false after the run can only have come from the dialog.
  bool okEnabled = true;
  // Builds the steps for adding one buddy: open the dialog, close the message if there is one,
  // fill in and send OK, then cancel. The code is captured by value because the parameter is gone
  // when the steps run; the other captures are locals of the test and still exist then.
  const auto addBuddy = [&](const wchar_t* code) -> std::vector<std::function<void(CSettingsSheet&)>> {
    return {[](CSettingsSheet&) { CTestDriver::Click(1227); },
            [&](CSettingsSheet&) {
              told = CTestDriver::GetText(kMessageBoxTextId);
              if (!told.empty()) CTestDriver::Click(IDOK);
            },
            [&, code](CSettingsSheet&) {
              okEnabled = IsWindowEnabled(CTestDriver::Control(IDOK));
              CTestDriver::SetText(1298, code);
              CTestDriver::SetText(1074, L"Dora");
              // Sent as a command, which reaches the dialog even while the button is disabled, so
              // the dialog itself has to refuse to store.
              CTestDriver::Command(IDOK);
            },
            [](CSettingsSheet&) { CTestDriver::Command(IDCANCEL); }};
  };
  Run(19, addBuddy(L"DD0A01"));
  EXPECT_EQ(OneLine(told), "Still loading radar aliases. Changes are disabled!");
  EXPECT_FALSE(okEnabled);
  EXPECT_EQ(count(), 0) << "nothing stored while loading";

  std::wstring error;
  // Nothing needs to be found in this folder; what counts is that the load has ended, as the next
  // line checks.
  aliases.Load(L"\\NoRadar", error, nullptr);
  ASSERT_TRUE(aliases.IsLoaded());
  // A value no message box would give, so an empty text after the run shows that the step did run
  // and found no message.
  told = L"-";
  Run(19, addBuddy(L"DD0A02"));
  EXPECT_EQ(told, L"");
  EXPECT_TRUE(okEnabled);
  // Exactly one, so the buddy refused during loading was not kept back and stored later.
  EXPECT_EQ(count(), 1);
  aliases.Remove(L"DD0A02", L'G');
}

TEST(SettingsDeclarationLists, ANameEnteredGoesFirstOnceAndTheListKeepsItsLimit) {
  CStrList list;
  // The list starts as Ann, Bob, Cy. Bob moves to the front instead of being added again, the
  // empty name is ignored, and Dee goes on top: Dee, Bob, Ann, Cy.
  for (const wchar_t* name : {L"Ann", L"Bob", L"Cy"}) list.Add(name);
  PutFirst(list, L"Bob");
  PutFirst(list, L"");
  PutFirst(list, L"Dee");
  ASSERT_EQ(list.GetSize(), 4);
  EXPECT_EQ(list.GetAt(0), L"Dee");
  EXPECT_EQ(list.GetAt(1), L"Bob");
  EXPECT_EQ(list.GetAt(2), L"Ann");
  // 4 names and 150 new ones would make 154. The list stops at 100 and drops from the end, so the
  // newest, P149, stays first.
  for (int i = 0; i < 150; ++i) PutFirst(list, L"P" + std::to_wstring(i));
  EXPECT_EQ(list.GetSize(), 100);
  EXPECT_EQ(list.GetAt(0), L"P149");
}

}  // namespace

namespace {

// Only the tall screen's logger page has "Glider": it shows the polar's name
// and keeps at most 20 characters of what is typed.
TEST_F(SettingsSheetTest, TheTallLoggerPageNamesTheGlider) {
  g_settings->polar.name = L"LS 8";
  UseScreen(240, 320, 96);
  Run(17, {[](CSettingsSheet&) {
             EXPECT_EQ(CTestDriver::Control(1089), nullptr) << "no Glider on a portrait screen";
             CTestDriver::Command(IDCANCEL);
           }});
  UseScreen(480, 800, 192);
  Run(17, {[](CSettingsSheet&) {
             EXPECT_EQ(CTestDriver::GetText(1089), L"LS 8");
             // Longer than the limit: the first 20 characters end right after "with", and the rest
             // is cut off.
             CTestDriver::SetText(1089, L"Ventus 2cxa 18m with winglets");
             CTestDriver::Command(IDOK);
           }});
  EXPECT_EQ(g_settings->polar.name, L"Ventus 2cxa 18m with");
  EXPECT_EQ(g_settings->polar.name.size(), 20u);
}

// A face chosen on the fonts page brings its own family and character set
// and keeps the font's height; the size list follows the face, and a size
// chosen from it sets the height for the screen's dots per inch.
TEST_F(SettingsSheetTest, TheFontsPageTakesTheChosenFacesOwnDataAndItsSizes) {
  UseScreen(240, 320, 96);
  plat::LOGFONTW before{};
  g_settings->fonts[kFontListItem].GetLogFont(&before);
  // The upper four bits of this byte hold the font family and the lower ones the pitch, hence the
  // mask. A font already of the roman family would make the later check pass without any change.
  ASSERT_NE(before.lfPitchAndFamily & 0xF0, FF_ROMAN) << "starts with another family";
  plat::LOGFONTW afterFace{};
  int sizes = 0;
  Run(12, {[&](CSettingsSheet&) {
             auto* items = static_cast<CComboBox*>(CWnd::FromHandle(CTestDriver::Control(1023)));
             ASSERT_NE(items, nullptr);
             // The item is chosen first, because the face and the size apply to the item selected
             // here.
             CTestDriver::SelectItem(1023, items->FindStringExact(-1, L"List item font"));
             auto* faces = static_cast<CComboBox*>(CWnd::FromHandle(CTestDriver::Control(1055)));
             ASSERT_NE(faces, nullptr);
             CTestDriver::SelectItem(1055, faces->FindStringExact(-1, L"DejaVu Serif"));
             // Read between the choice of the face and that of the size, and before OK. It shows
             // that the page writes a choice into the settings at once, and which values came from
             // the face alone.
             g_settings->fonts[kFontListItem].GetLogFont(&afterFace);
             auto* sizeList = static_cast<CComboBox*>(CWnd::FromHandle(CTestDriver::Control(1056)));
             ASSERT_NE(sizeList, nullptr);
             // Counted after the face is chosen, since the list of sizes depends on it.
             sizes = sizeList->GetCount();
             CTestDriver::SelectItem(1056, sizeList->FindStringExact(-1, L"20"));
             CTestDriver::Command(IDOK);
           }});
  EXPECT_EQ(std::wstring(afterFace.lfFaceName), L"DejaVu Serif");
  EXPECT_EQ(afterFace.lfPitchAndFamily & 0xF0, FF_ROMAN);
  EXPECT_EQ(afterFace.lfHeight, before.lfHeight);
  EXPECT_EQ(sizes, 16) << "a scalable face";
  plat::LOGFONTW stored{};
  g_settings->fonts[kFontListItem].GetLogFont(&stored);
  // 20 x 96 / 72 = 26.67, rounded to 27. The minus sign makes it the height of the characters and
  // not of the whole cell.
  EXPECT_EQ(stored.lfHeight, -27);  // 20 points at 96 dpi
  EXPECT_EQ(std::wstring(stored.lfFaceName), L"DejaVu Serif");
}

// The program's tall screen at 96 dpi is more than twice as wide as a
// one-column template: every page, the buddy dialog and the terminal spread
// their fields across it, each still whole.
TEST_F(SettingsSheetTest, TallTemplatesTakeTheWholeWidthOf480x800) {
  g_settings->SetPageIndex(0);
  g_settings->system.alwaysShowDeviceSettings = true;  // the vario's page too
  UseScreen(480, 800, 96);
  for (const SSettingsPageEntry& entry : SettingsPageList()) {
    if (!entry.make) continue;
    const std::string name = WideToUtf8(entry.title);
    // The right edge of the control that reaches furthest, in screen coordinates, so it can be
    // compared directly with the screen's width.
    LONG right = 0;
    Run(entry.number, {[&](CSettingsSheet& sheet) {
          const HWND page = sheet.GetActivePage()->m_hWnd;
          for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            RECT r{};
            GetWindowRect(c, &r);
            right = std::max(right, r.right);
          }
          for (const std::string& line : mvtest::CutOffControls(page)) ADD_FAILURE() << name << ": " << line;
          CTestDriver::Command(IDCANCEL);
        }},
        5);
    // 85 percent of 480 is 408, so at least one control must reach that far, and none may pass the
    // screen's edge.
    EXPECT_GE(right, 480 * 85 / 100) << name;
    EXPECT_LE(right, 480) << name;
  }
  struct Case {
    const char* what;
    int32_t page;
    int opener;  // the page's button that opens the dialog, 0: the page itself
    int field;   // a field across the template's width
  };
  const Case cases[] = {{"map page", 0, 0, 1068}, {"buddy dialog", 19, 1227, 1074}, {"terminal", 22, 1084, 1072},
                        {"port settings", 22, 1083, 1023}, {"scheme properties", 0, 1083, 1299}};
  for (const Case& c : cases) {
    RECT field{};
    // Stays false when the dialog never opened or lacks the field, so the test stops at the
    // assertion instead of judging an empty rectangle.
    bool shown = false;
    const auto measure = [&](CSettingsSheet& sheet) {
      // A dialog opened by a button is the active one. Without an opener the page itself is
      // measured, not the sheet around it.
      const HWND dialog = c.opener ? CTestDriver::ActiveDialog() : sheet.GetActivePage()->m_hWnd;
      const HWND control = CTestDriver::Control(c.field);
      shown = control != nullptr;
      if (control) GetWindowRect(control, &field);
      for (const std::string& line : mvtest::CutOffControls(dialog)) ADD_FAILURE() << c.what << ": " << line;
      CTestDriver::Command(IDCANCEL);
    };
    std::vector<std::function<void(CSettingsSheet&)>> steps;
    if (c.opener) {
      steps.push_back([&](CSettingsSheet&) { CTestDriver::Click(c.opener); });
      // The buddy dialog says the aliases still load (nothing loads them here).
      steps.push_back([](CSettingsSheet&) {
        // Only a message that is there gets closed, so the step suits the other dialogs as well,
        // and the buddy dialog whether or not the aliases have loaded.
        if (!CTestDriver::GetText(kMessageBoxTextId).empty()) CTestDriver::Click(IDOK);
      });
    }
    steps.push_back(measure);
    // The cancel inside measure closed only the opened dialog; this one closes the sheet below it.
    if (c.opener) steps.push_back([](CSettingsSheet&) { CTestDriver::Command(IDCANCEL); });
    Run(c.page, steps);
    ASSERT_TRUE(shown) << c.what;
    EXPECT_GE(field.right, 480 * 85 / 100) << c.what;
    EXPECT_LE(field.right, 480) << c.what;
    // Starting at 240 or less and ending at 408 or more, the field must cross the middle of the
    // screen. One merely moved to the right would fail here.
    EXPECT_LE(field.left, 480 / 2) << c.what;
  }
}

// The program's large screens at 96 dpi with the fonts it fits to them: the
// pages' font grows with the screen, and every page still shows each text
// whole inside the screen.
TEST_F(SettingsSheetTest, FittedFontsKeepEveryPageWholeOnLargeScreens) {
  // The two fonts are shared by the whole program. The destructor puts them back however the test
  // ends, so the other tests do not get fonts fitted to a large screen.
  struct SFontsBack {
    ~SFontsBack() {
      DialogFont() = PageFont() = MeasuredFont{};
      SetMeasuredFontArea(DialogFont(), nullptr);
      SetMeasuredFontArea(PageFont(), nullptr);
    }
  } back;
  g_settings->SetPageIndex(0);
  g_settings->system.alwaysShowDeviceSettings = true;
  for (const auto& [width, height] : {std::pair{480, 800}, std::pair{800, 480}, std::pair{480, 272}}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    UseScreen(width, height, 96);
    // The fonts are fitted to the current screen, so they are chosen after UseScreen and again for
    // each size.
    ChooseAppDialogFont(L"", -1);
    ChooseAppPageFont(L"", -1);
    // 480x272 exceeds 480 in neither direction, so no growth is asked of its fonts; its pages
    // still have to be whole.
    if (width > 480 || height > 480) {
      EXPECT_GT(PageFont().pointSize, 8) << size;
      EXPECT_GT(DialogFont().pointSize, 8) << size;
    }
    for (const SSettingsPageEntry& entry : SettingsPageList()) {
      if (!entry.make) continue;
      const std::string name = WideToUtf8(entry.title) + " at " + size;
      Run(entry.number, {[&](CSettingsSheet& sheet) {
            const HWND page = sheet.GetActivePage()->m_hWnd;
            for (const std::string& line : mvtest::CutOffControls(page)) ADD_FAILURE() << name << ": " << line;
            for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
              RECT r{};
              GetWindowRect(c, &r);
              // Hidden controls may lie anywhere. A visible one must end above the lower edge of
              // the screen, which larger fonts could push it past.
              if (IsWindowVisible(c)) EXPECT_LE(r.bottom, height) << name;
            }
            CTestDriver::Command(IDCANCEL);
          }},
          5);
    }
  }
}

}  // namespace
