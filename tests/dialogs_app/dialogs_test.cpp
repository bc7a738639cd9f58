// The application's small dialogs driven as a pilot does: the menu's pages,
// the question box, the exit dialog's boxes and stored choices, the keyboard
// on a field; and their pictures on the three screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/frame/PendingCommands.h"
#include "app/ui/buttons/FlatButton.h"
#include "app/ui/commands/MenuPictures.h"
#include "core/screen/ShellCompat.h"
#include "core/settings/GlobalXmlStore.h"
#include "core/style/ScreenScale.h"
#include "config/AppSettingsStore.h"
#include "core/settings/XmlStore.h"
#include "dialogs/app/FrameDialogs.h"
#include "dialogs/app/exit/ExitDlg.h"
#include "dialogs/app/keyboard/KeyboardDlg.h"
#include "dialogs/app/menu/MenuDlg.h"
#include "config/items/MapSym.h"
#include "config/mappage/MapPage.h"
#include "dialogs/app/menu/BuiltInMenus.h"
#include "dialogs/app/menu/ToolMenus.h"
#include "dialogs/app/settings/SettingsPageList.h"
#include "dialogs/app/message/MessageDlg.h"
#include "dialogs/app/message/NoticeBox.h"
#include "dialogs/app/splash/SplashWindow.h"
#include "config/settings/Settings.h"
#include "platform/os/text/text.h"
#include "platform/ui/controls/control_classes.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/png_file.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "tests/app_ui/support/ui_screen.h"
#include "tests/platform/support/screen_check.h"
#include "tests/support/test_paths.h"

using namespace plat;

namespace {

// A store in memory for the exit dialog's choices.
class MemoryStore : public CXmlStore {
 public:
  bool Open(const std::wstring&) override { return true; }
  int32_t GetInt(const wchar_t* section, const wchar_t* key, int32_t def) override {
    const auto it = m_values.find(std::wstring(section) + L"/" + key);
    return it == m_values.end() ? def : it->second;
  }
  bool SetInt(const wchar_t* section, const wchar_t* key, int32_t value) override {
    m_values[std::wstring(section) + L"/" + key] = value;
    return true;
  }

 private:
  std::map<std::wstring, int32_t> m_values;
};

std::vector<ComboTableRow> Rows(int count, std::vector<double> values = {}) {
  static std::vector<std::wstring> texts;
  texts.clear();
  for (int i = 0; i < count; ++i) texts.push_back(L"Row " + std::to_wstring(i));
  std::vector<ComboTableRow> rows;
  for (int i = 0; i < count; ++i)
    rows.push_back(ComboTableRow{i, 0, texts[static_cast<size_t>(i)].c_str(),
                                 i < static_cast<int>(values.size()) ? values[static_cast<size_t>(i)] : static_cast<double>(i)});
  rows.push_back(ComboTableRow{-1, 0, nullptr, 0});
  return rows;
}

bool Shown(int id) {
  HWND control = CTestDriver::Control(id);
  return control && IsWindowVisible(control);
}
bool Enabled(int id) { return IsWindowEnabled(CTestDriver::Control(id)) != 0; }

RECT ControlRect(int id) {
  RECT r{};
  GetWindowRect(CTestDriver::Control(id), &r);
  return r;
}

// Every visible text of the dialog (the active one by default) fits its control (word-wrapped in its width).
std::vector<std::string> CutTexts(HWND dialog = nullptr) {
  std::vector<std::string> cut;
  if (!dialog) dialog = CTestDriver::ActiveDialog();
  for (HWND child : GetChildren(dialog)) {
    const std::wstring text = GetWindowText(child);
    if (!IsWindowVisible(child) || text.empty() || GetClassName(child) == L"Edit") continue;
    RECT client;
    GetClientRect(child, &client);
    HDC dc = GetDC(child);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(child, WM_GETFONT, 0, 0)));
    RECT need{0, 0, client.Width(), 0};
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &need, DT_CALCRECT | DT_WORDBREAK);
    SIZE one{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &one);
    SelectObject(dc, old);
    ReleaseDC(child, dc);
    // A check box's text starts after its box.
    const bool box = GetClassName(child) == L"Button" && (GetWindowLong(child, GWL_STYLE) & 0xF) == BS_AUTOCHECKBOX;
    if (need.Height() > client.Height() || (box && one.cx > client.Width() - 12) || need.Width() > client.Width())
      cut.push_back(WideToUtf8(text));
  }
  return cut;
}

class AppDialogs : public mvtest::UiScreenTest {
 protected:
  void SetUp() override {
    UiScreenTest::SetUp();
    RegisterAppDialogTemplates();
  }
  CWnd* Frame() { return CWnd::FromHandle(m_frame); }
};

TEST_F(AppDialogs, TheMenuPagesItsRowsAndOpensOnThePageOfTheCurrentValue) {
  std::vector<ComboTableRow> rows = Rows(12);
  CMenuDlg menu(Frame(), rows.data(), -7, 0);
  CTestDriver driver;
  int firstPage = 0, secondPage = 0;
  driver.Then([&] {
    for (int id = kMenuFirstItemId; id < kMenuFirstItemId + 9; ++id) firstPage += Shown(id) ? 1 : 0;
    EXPECT_FALSE(Enabled(kMenuPrevId));
    EXPECT_TRUE(Enabled(kMenuNextId));
    CTestDriver::Click(kMenuNextId);
    for (int id = kMenuFirstItemId; id < kMenuFirstItemId + 9; ++id) secondPage += Shown(id) ? 1 : 0;
    EXPECT_TRUE(Enabled(kMenuPrevId));
    EXPECT_FALSE(Enabled(kMenuNextId));
    CTestDriver::Click(kMenuFirstItemId + 1);
  });
  EXPECT_EQ(menu.DoModal(), IDOK);
  EXPECT_EQ(firstPage, 9);
  EXPECT_EQ(secondPage, 3);
  EXPECT_EQ(menu.GetSelectedIndex(), 10);

  // The current value's row (11) is on the second page, focused; OK without a pick is 6.
  CMenuDlg current(Frame(), rows.data(), 11, 1);
  CTestDriver again;
  again.Then([&] {
    EXPECT_TRUE(Enabled(kMenuPrevId));
    EXPECT_EQ(GetFocus(), CTestDriver::Control(kMenuFirstItemId + 2));
    CTestDriver::Click(kMenuEscId);
  });
  EXPECT_EQ(current.DoModal(), IDCANCEL);
}

// A text that does not fit the enlarged font (the "ESC" button's) gets the
// template's, also on a button that had the enlarged one on the page before.
TEST_F(AppDialogs, AMenuTextTooLongForTheEnlargedFontGetsTheTemplatesOnEveryPage) {
  std::vector<ComboTableRow> rows = Rows(10);
  rows[9].text = L"Several rather long words that no enlarged font fits in one small button";
  CMenuDlg menu(Frame(), rows.data(), -7, 0);
  CTestDriver driver;
  auto font = [](int id) { return SendMessage(CTestDriver::Control(id), WM_GETFONT, 0, 0); };
  driver.Then([&] {
    EXPECT_EQ(font(kMenuFirstItemId), font(kMenuEscId)) << "\"Row 0\" fits the enlarged font";
    CTestDriver::Click(kMenuNextId);
    EXPECT_NE(font(kMenuFirstItemId), font(kMenuEscId)) << "the long text kept the enlarged font";
    CTestDriver::Click(kMenuEscId);
  });
  menu.DoModal();
}

TEST_F(AppDialogs, HiddenAndDisabledRowsAndCheckRowsWriteTheirStates) {
  // -50 hides, -200 disables, -1000 is a plain row; the later of two equal values is preselected.
  std::vector<ComboTableRow> rows = Rows(5, {-50, -200, -1000, 3, 3});
  CMenuDlg menu(Frame(), rows.data(), 3, 1);
  CTestDriver driver;
  driver.Then([&] {
    EXPECT_FALSE(Shown(kMenuFirstItemId));
    EXPECT_FALSE(Enabled(kMenuFirstItemId + 1));
    EXPECT_TRUE(Enabled(kMenuFirstItemId + 2));
    EXPECT_EQ(GetFocus(), CTestDriver::Control(kMenuFirstItemId + 4));
    CTestDriver::Command(IDOK);
  });
  EXPECT_EQ(menu.DoModal(), IDOK);
  EXPECT_EQ(menu.GetSelectedIndex(), 4);

  std::vector<ComboTableRow> checks = Rows(3, {1, 0, 0});
  int toggled = 0;
  CMenuDlg list(Frame(), checks.data(), 0, 2, 0, [&](int32_t code, int32_t) {
    toggled += code == kMenuToggled ? 1 : 0;
    return true;
  });
  CTestDriver toggle;
  toggle.Then([&] {
    CTestDriver::Click(kMenuFirstItemId);
    CTestDriver::Click(kMenuFirstItemId + 2);
    CTestDriver::Command(IDOK);
  });
  EXPECT_EQ(list.DoModal(), IDOK);
  EXPECT_EQ(checks[0].value, 0.0);
  EXPECT_EQ(checks[1].value, 0.0);
  EXPECT_EQ(checks[2].value, 1.0);
  EXPECT_EQ(toggled, 2);
}

// The display options' "Vario" row shows whether the vario is heard or seen:
// with the sound muted it is checked only while the page shows its vario.
TEST_F(AppDialogs, TheVarioRowIsOnWhileTheVarioIsHeardOrSeen) {
  CMapPage* page = nullptr;
  ASSERT_TRUE(g_settings->GetCurrentPage(page));
  CMapSym* vario = page->FindSym(9);
  if (!vario) page->AddItem(vario = new CMapSym(L"Vario", 9));
  struct Case {
    bool mute;
    bool shown;
    bool checked;
  };
  for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
    g_settings->hardware.varioMute = c.mute;
    vario->SetVisible(c.shown);
    int checked = -1;
    CTestDriver driver;
    // The row is on a later page of the menu: Next> until it shows.
    for (int turn = 0; turn < 6; ++turn)
      driver.Then([&] {
        if (checked >= 0) return;
        for (HWND child : GetChildren(CTestDriver::ActiveDialog()))
          if (IsWindowVisible(child) && GetWindowText(child) == L"Vario")
            if (auto* button = dynamic_cast<CFlatButton*>(CWnd::FromHandlePermanent(child))) checked = button->GetCheck();
        if (checked < 0) CTestDriver::Click(kMenuNextId);
      });
    driver.Then([] { CTestDriver::Command(IDCANCEL); });
    SelectDisplayOptions(Frame(), [](uint32_t) {});
    EXPECT_EQ(checked, c.checked ? 1 : 0) << "muted " << c.mute << ", shown " << c.shown;
  }
  g_settings->hardware.varioMute = false;
}

TEST_F(AppDialogs, TheQuestionBoxEndsWithItsButtonAndGrowsWithALongText) {
  const int answers[] = {IDYES, IDNO, kYesToAllId, kNoToAllId, IDCANCEL};
  for (int answer : answers) {
    CMessageDlg box(Frame(), L"Waypoint name too long. Shorten it?");
    CTestDriver driver;
    driver.Then([answer] { CTestDriver::Click(answer); });
    EXPECT_EQ(box.DoModal(), answer);
  }
  RECT shortYes{}, longYes{}, shortBox{}, longBox{};
  for (const std::wstring& text :
       {std::wstring(L"One line."),
        std::wstring(L"Line one of many.\nLine two.\nLine three.\nLine four.\nLine five of the question.")}) {
    CMessageDlg box(Frame(), text);
    CTestDriver driver;
    const bool isLong = text.size() > 20;
    driver.Then([&] {
      (isLong ? longYes : shortYes) = ControlRect(IDYES);
      GetWindowRect(CTestDriver::ActiveDialog(), isLong ? &longBox : &shortBox);
      EXPECT_TRUE(CutTexts().empty()) << CutTexts().front();
      CTestDriver::Click(IDNO);
    });
    box.DoModal();
  }
  const int grown = longBox.Height() - shortBox.Height();
  EXPECT_GT(grown, 0);
  EXPECT_EQ(longYes.top - longBox.top - (shortYes.top - shortBox.top), grown) << "the buttons move down as much";
}

struct ExitCase {
  const char* what;
  int32_t kind;
  SExitState state;
  int finishEnabled;  // expected
  int finishChecked;
};

TEST_F(AppDialogs, TheExitDialogsBoxesFollowWhatThereIsToSave) {
  SExitState idle;
  SExitState flying;
  flying.logging = true;
  const ExitCase cases[] = {
      {"exit, no flight", kExitClose, idle, 0, 1},
      {"exit in flight", kExitClose, flying, 1, 1},
      {"save settings in flight", kExitSaveSettings, flying, 0, 0},
      {"wizard, no flight", kExitStartWizard, idle, 0, 1},
  };
  for (const ExitCase& c : cases) {
    MemoryStore store;
    CExitDlg dialog(Frame(), c.kind, true, c.state, &store);
    CTestDriver driver;
    driver.Then([&] {
      EXPECT_EQ(Enabled(kFinishFlightId), c.finishEnabled != 0) << c.what;
      EXPECT_EQ(SendMessage(CTestDriver::Control(kFinishFlightId), BM_GETCHECK, 0, 0) == BST_CHECKED,
                c.finishChecked != 0)
          << c.what;
      EXPECT_FALSE(Enabled(kSaveWpRteId)) << "nothing modified: " << c.what;
      CTestDriver::Click(IDYES);
    });
    EXPECT_EQ(dialog.DoModal(), IDYES) << c.what;
    EXPECT_EQ(dialog.GetChoices().finishFlight, c.finishChecked != 0) << c.what;
  }
}

TEST_F(AppDialogs, TheExitDialogKeepsThePilotsChoicesEvenOnNo) {
  MemoryStore store;
  store.SetInt(L"SaveOptions", L"Airspace", 1);
  SExitState state;
  state.wpRteModified = true;
  {
    CExitDlg dialog(Frame(), kExitClose, true, state, &store);
    CTestDriver driver;
    driver.Then([] {
      EXPECT_TRUE(SendMessage(CTestDriver::Control(kSaveWpRteId), BM_GETCHECK, 0, 0) == BST_CHECKED);
      CTestDriver::Click(kSaveWpRteId);
      CTestDriver::Click(IDNO);
    });
    EXPECT_EQ(dialog.DoModal(), IDNO);
    EXPECT_FALSE(dialog.GetChoices().saveWpRte);
  }
  EXPECT_EQ(store.GetInt(L"SaveOptions", L"WpRte", 1), 0);
  EXPECT_EQ(store.GetInt(L"SaveOptions", L"Airspace", 5), 1) << "a disabled box's choice stays";
  CExitDlg next(Frame(), kExitClose, true, state, &store);
  CTestDriver driver;
  driver.Then([] {
    EXPECT_FALSE(SendMessage(CTestDriver::Control(kSaveWpRteId), BM_GETCHECK, 0, 0) == BST_CHECKED);
    CTestDriver::Click(IDNO);
  });
  next.DoModal();
  // With settings saving switched off the profile box is neither offered nor checked.
  SExitState off;
  off.settingsSaveAllowed = false;
  CExitDlg locked(Frame(), kExitClose, true, off, &store);
  CTestDriver lockedDriver;
  lockedDriver.Then([] {
    EXPECT_FALSE(Enabled(kSaveProfileId));
    EXPECT_FALSE(SendMessage(CTestDriver::Control(kSaveProfileId), BM_GETCHECK, 0, 0) == BST_CHECKED);
    CTestDriver::Click(IDYES);
  });
  locked.DoModal();
  EXPECT_FALSE(locked.GetChoices().saveProfile);
}

TEST_F(AppDialogs, TheKeyboardTypesIntoItsFieldWithinTheFieldsLimit) {
  RegisterControlClasses();
  HWND edit = CreateWindowEx(0, L"Edit", L"AB", WS_CHILD | WS_VISIBLE | WS_BORDER, 4, 4, 100, 20, m_frame, 0);
  ASSERT_NE(edit, nullptr);
  SetWindowText(edit, L"AB");
  SendMessage(edit, EM_LIMITTEXT, 4, 0);
  ASSERT_EQ(GetWindowText(edit), L"AB");
  ASSERT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 4);
  CKeyboardDlg keyboard(Frame(), edit, true);
  CTestDriver driver;
  std::wstring reason;
  driver.Then([&] {
    CTestDriver::Click(kFirstKeyId + 2);   // C
    CTestDriver::Click(kFirstKeyId + 3);   // D
    CTestDriver::Click(kFirstKeyId + 4);   // E: does not fit
    reason = CTestDriver::GetText(kKeyboardReasonId);
    CTestDriver::Command(kPageId);
    CTestDriver::Click(kBackspaceId);
    CTestDriver::Click(kFirstKeyId + 25);  // z
    CTestDriver::Command(IDOK);
  });
  EXPECT_EQ(keyboard.DoModal(), IDOK);
  EXPECT_EQ(reason, L"This field takes at most 4 characters.");
  EXPECT_EQ(GetWindowText(edit), L"ABCz");
  DestroyWindow(edit);
}

// The command the menu posted to its parent; 0 when none.
WPARAM PostedCommand(HWND parent) {
  MSG msg{};
  return PeekMessage(&msg, parent, WM_COMMAND, WM_COMMAND, PM_REMOVE) ? msg.wParam : 0;
}

// The button of the row with this text on the shown page; 0 when none.
int ItemButton(const std::wstring& text) {
  for (int id = kMenuFirstItemId; id <= kMenuLastItemId; ++id)
    if (Shown(id) && GetWindowText(CTestDriver::Control(id)) == text) return id;
  return 0;
}

// The task menu on the map leaves the point moves to the map and posts every
// answer to its parent; in the task list, "List" itself does nothing.
TEST_F(AppDialogs, TheTaskMenuPostsItsPickOrWhatEndedIt) {
  struct Case {
    bool mapMode;
    const wchar_t* press;  // a row's text, or null for ESC
    int32_t result;
    WPARAM posted;
  };
  const Case cases[] = {
      {true, L"Edit point", IDOK, 32005}, {true, L"Map", 2, 0},          {true, nullptr, IDCANCEL, 31001},
      {false, L"Point up", IDOK, 32067},  {false, L"List", 2, 0},         {false, nullptr, IDCANCEL, IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.press ? c.press : L"ESC") + (c.mapMode ? " on the map" : " in the list"));
    bool moveEnabled = false;
    CTestDriver driver;
    driver.Then([&] {
      moveEnabled = Enabled(ItemButton(L"Delete point"));
      int id = kMenuEscId;
      // "List", "Map" and "Start points" are on the second page.
      if (c.press && !ItemButton(c.press)) CTestDriver::Click(kMenuNextId);
      if (c.press) id = ItemButton(c.press);
      EXPECT_NE(id, 0);
      CTestDriver::Click(id ? id : kMenuEscId);
    });
    EXPECT_EQ(ShowTaskEditMenu(Frame(), c.mapMode), c.result);
    EXPECT_EQ(moveEnabled, !c.mapMode);
    EXPECT_EQ(PostedCommand(m_frame), c.posted);
  }
}

TEST_F(AppDialogs, TheFileToolsOfferStatisticsOnlyWhenAsked) {
  for (const bool statistics : {true, false}) {
    bool offered = !statistics;
    CTestDriver driver;
    driver.Then([&] {
      offered = Enabled(ItemButton(L"Statistics"));
      CTestDriver::Click(ItemButton(L"Replay flight"));
    });
    EXPECT_EQ(ShowFileToolsMenu(Frame(), statistics), kFileReplay);
    EXPECT_EQ(offered, statistics);
  }
  CTestDriver driver;
  driver.Then([] { CTestDriver::Click(kMenuEscId); });
  EXPECT_EQ(ShowFileToolsMenu(Frame(), true), -1);
}

// A one-time notice shows until the pilot ticks its box: OK with the box
// ticked sets its bit, Cancel never does; a set bit shows nothing (6).
TEST_F(AppDialogs, AOneTimeNoticeIsShownUntilThePilotTicksItsBox) {
  g_settings->system.dsaFlags = 0;
  struct Step {
    bool tick;
    int end;            // the button that closes the box; 0: no box expected
    intptr_t result;
    int32_t flagsAfter;
  };
  const Step steps[] = {
      {true, IDCANCEL, IDCANCEL, 0}, {false, IDOK, IDOK, 0}, {true, IDOK, IDOK, 4}, {false, 0, IDYES, 4},
  };
  for (const Step& step : steps) {
    std::wstring text;
    bool shown = false;
    CTestDriver driver;
    if (step.end) driver.Then([&] {
      shown = true;
      text = GetWindowText(CTestDriver::Control(kNoticeTextId));
      EXPECT_FALSE(IsWindowVisible(CTestDriver::Control(IDYES)));
      if (step.tick) CTestDriver::Check(kNoticeDoNotShowId, true);
      // Cancel has no button: the title bar's close or the Escape key gives it.
      if (step.end == IDCANCEL) CTestDriver::Command(IDCANCEL);
      else CTestDriver::Click(step.end);
    });
    EXPECT_EQ(ShowOneTimeNotice(4), step.result);
    EXPECT_EQ(shown, step.end != 0);
    if (shown) EXPECT_EQ(text, L"Your device is low on memory. Ventora Voviva will run with smaller map cache.");
    EXPECT_EQ(g_settings->system.dsaFlags, step.flagsAfter);
  }
}

// The commands a built dialog serves are no longer pending.
TEST(AppDialogCommands, NoServedCommandIsStillPending) {
  for (const FrameDialogCommand& served : FrameDialogCommands())
    EXPECT_EQ(FindPendingCommand(served.id), nullptr) << served.id << " " << WideToUtf8(served.dialog);
}

struct Screen {
  int width;
  int height;
  int dpi;
};

// A row shows the picture whose id is its text id: stretched to the largest
// multiple of 16 that is no more than 32 scaled to the screen and leaves 2
// pixels round it in the button, above the text in a narrow button, beside it
// in a wide one. The global settings' options take the icons away (2), show
// them at their own size (4), or do either only on wide buttons (8).
TEST_F(AppDialogs, MenuRowsShowTheirPicturesAsTheIconOptionsSay) {
  RegisterMenuPictures();
  // A full page, so that its last line meets the soft keys.
  std::vector<ComboTableRow> rows = {{0, 29001, L"Settings", 0}, {1, 45000, L"Plain", 0}, {2, 29029, L"Exit", 0}};
  for (int32_t i = 3; i < 12; ++i) rows.push_back({i, 0, L"More", 0});
  rows.push_back({-1, 0, nullptr, 0});
  struct Seen {
    SIZE icon;
    RECT cell;
    uint8_t align;
    int drawn;  // pixels of the icon's square that are not the button's face
  };
  // The first and the second row's button, the menu painted.
  auto show = [&](MenuLayout layout) {
    std::vector<Seen> seen;
    CMenuDlg menu(Frame(), rows.data(), -1, 0, 0, nullptr, layout);
    CTestDriver driver;
    driver.Then([&] {
      PaintAllNow();
      // No item lies under the soft keys (the bar comes after the dialog's first layout).
      LONG barTop = -1, lowest = 0;
      for (HWND top : GetTopLevelWindows())
        if (GetOwner(top) == CTestDriver::ActiveDialog() && GetClassName(top) == kMenuBarClass && IsWindowVisible(top)) {
          RECT bar;
          GetWindowRect(top, &bar);
          barTop = bar.top;
        }
      for (int id = kMenuFirstItemId; id <= kMenuLastItemId; ++id)
        if (Shown(id)) lowest = std::max(lowest, ControlRect(id).bottom);
      EXPECT_GT(barTop, 0) << "the soft keys";
      EXPECT_LE(lowest, barTop) << "an item under the soft keys";
      for (int id : {kMenuFirstItemId, kMenuFirstItemId + 1}) {
        auto* button = dynamic_cast<CFlatButton*>(CWnd::FromHandlePermanent(CTestDriver::Control(id)));
        ASSERT_NE(button, nullptr);
        Seen one{button->GetIconSize(), {}, button->GetAlign(), 0};
        GetWindowRect(button->m_hWnd, &one.cell);
        // Above the text: centred at the top; beside it: at the left, centred in height.
        const int x0 = one.align == CFlatButton::kImageTop ? (one.cell.left + one.cell.right - one.icon.cx) / 2
                                                            : one.cell.left + 6;
        const int y0 = one.align == CFlatButton::kImageTop ? one.cell.top + 6
                                                            : (one.cell.top + one.cell.bottom - one.icon.cy) / 2;
        // The face as the screen holds it, from the button's bottom left corner.
        const COLORREF face = GetScreenSurface()->GetPixel(one.cell.left + 3, one.cell.bottom - 4);
        for (int y = y0; y < y0 + one.icon.cy; ++y)
          for (int x = x0; x < x0 + one.icon.cx; ++x) one.drawn += GetScreenSurface()->GetPixel(x, y) != face ? 1 : 0;
        seen.push_back(one);
      }
      CTestDriver::Click(kMenuEscId);
    });
    menu.DoModal();
    return seen;
  };
  const Screen screens[] = {{240, 320, 96}, {480, 272, 96}, {800, 480, 192}};
  for (const Screen& s : screens) {
    UseScreen(s.width, s.height, s.dpi);
    for (MenuLayout layout : {MenuLayout::kGrid, MenuLayout::kList}) {
      SetMenuIconOptions(0);
      const std::vector<Seen> seen = show(layout);
      ASSERT_EQ(seen.size(), 2u);
      const std::string where = std::to_string(s.width) + "x" + std::to_string(s.height) + " layout " +
                                std::to_string(static_cast<int>(layout));
      const Seen& icon = seen[0];
      const int w = icon.cell.right - icon.cell.left, h = icon.cell.bottom - icon.cell.top;
      EXPECT_EQ(icon.icon.cx, icon.icon.cy) << where;
      EXPECT_EQ(icon.icon.cx % 16, 0) << where;
      EXPECT_GE(icon.icon.cx, 16) << where;
      EXPECT_TRUE(icon.icon.cx <= ScaleMin(32) && icon.icon.cx <= w - 4 && icon.icon.cx <= h - 4) << where;
      EXPECT_TRUE(icon.icon.cx + 16 > ScaleMin(32) || icon.icon.cx + 16 > w - 4 || icon.icon.cx + 16 > h - 4)
          << where << ": a larger icon fits";
      EXPECT_EQ(icon.align, w > 3 * h ? CFlatButton::kImageLeft : CFlatButton::kImageTop) << where;
      EXPECT_GT(icon.drawn, icon.icon.cx * icon.icon.cy / 10) << where << ": the icon is painted";
      EXPECT_EQ(seen[1].icon.cx, 0) << where << ": a row without a picture";
    }
  }
  // The options: the small screen's grid buttons are narrow, its list buttons
  // wide; the large screen stretches the icons beyond their own 32 pixels.
  struct Option {
    Screen screen;
    uint32_t options;
    MenuLayout layout;
    int side;  // -1 stretched, 0 none
  };
  constexpr uint32_t kNone = CGlobalXmlStore::kDisableMenuIcons, kOwn = CGlobalXmlStore::kDisableMenuIconsStretch;
  constexpr uint32_t kWideOnly = CGlobalXmlStore::kDisableMenuIconsHorzOnly;
  const Option options[] = {
      {{240, 320, 96}, kNone, MenuLayout::kGrid, 0},
      {{240, 320, 96}, kNone | kWideOnly, MenuLayout::kGrid, -1},
      {{240, 320, 96}, kNone | kWideOnly, MenuLayout::kList, 0},
      {{800, 480, 192}, kOwn, MenuLayout::kGrid, 32},
      {{800, 480, 192}, kOwn | kWideOnly, MenuLayout::kGrid, -1},
  };
  for (const Option& o : options) {
    UseScreen(o.screen.width, o.screen.height, o.screen.dpi);
    SetMenuIconOptions(0);
    const int stretched = show(o.layout)[0].icon.cx;
    EXPECT_GT(stretched, o.screen.width > 240 ? 32 : 0);
    SetMenuIconOptions(o.options);
    EXPECT_EQ(show(o.layout)[0].icon.cx, o.side < 0 ? stretched : o.side) << o.screen.width << " " << o.options;
  }
  SetMenuIconOptions(0);
  UnregisterMenuPictures();
}

// The page menu shows each settings page's picture (by its text id): every
// page has one, and no two pages the same.
TEST(SettingsPagePictures, EveryPageHasAPictureOfItsOwn) {
  std::vector<std::pair<const wchar_t*, MaskedImage>> seen;
  for (const SSettingsPageEntry& page : SettingsPageList()) {
    MaskedImage picture = DrawMenuPicture(page.textId, 32);
    EXPECT_FALSE(picture.Empty()) << WideToUtf8(page.title);
    for (const auto& [title, other] : seen)
      EXPECT_FALSE(picture.opaque == other.opaque && picture.colors == other.colors)
          << WideToUtf8(page.title) << " looks like " << WideToUtf8(title);
    seen.emplace_back(page.title, std::move(picture));
  }
}

TEST_F(AppDialogs, MessageBoxesAndTheKeyboardStayWholeOnEveryScreen) {
  const Screen screens[] = {{240, 320, 96}, {480, 272, 96}, {800, 480, 192}};
  const std::string folder = mvtest::MakeTempDir("dialog-pictures");
  for (const Screen& s : screens) {
    UseScreen(s.width, s.height, s.dpi);
    const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    auto check = [&](const std::string& name) {
      PaintAllNow();
      const std::string file = folder + "/" + name + "-" + size + ".png";
      ASSERT_EQ(SavePng(*GetScreenSurface(), file), 0);
      auto picture = LoadPng(file);
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(picture->Width(), s.width);
      EXPECT_TRUE(mvtest::WindowsOffScreen(CTestDriver::ActiveDialog()).empty())
          << name << " " << size << ": " << mvtest::WindowsOffScreen(CTestDriver::ActiveDialog()).front();
      const std::vector<std::string> cut = CutTexts();
      EXPECT_TRUE(cut.empty()) << name << " " << size << ": " << cut.front();
      // The dialog's grey face shows at its centre.
      RECT r;
      GetWindowRect(CTestDriver::ActiveDialog(), &r);
      EXPECT_NE(picture->GetPixel((r.left + r.right) / 2, r.bottom - 3), RGB(0, 0, 0)) << name << " " << size;
    };
    {
      CMessageDlg box(Frame(), L"The waypoint name \"Kestrel Ridge North\" is too long for the recorder. Shorten it?");
      CTestDriver driver;
      driver.Then([&] {
        check("question");
        CTestDriver::Click(IDCANCEL);
      });
      box.DoModal();
    }
    {
      SNoticeBox notice;
      notice.owner = m_frame;
      notice.text = L"You are sending %s to the background. To close it, choose Menu/Exit.";
      CTestDriver driver;
      driver.Then([&] {
        check("notice");
        CTestDriver::Click(IDOK);
      });
      EXPECT_EQ(ShowNoticeBox(notice), IDOK) << size;
    }
    {
      CKeyboardDlg keyboard(Frame(), nullptr, true);
      CTestDriver driver;
      driver.Then([&] {
        check("keyboard");
        CTestDriver::Command(kPageId);
        CTestDriver::Command(kPageId);
        check("keyboard-signs");
        CTestDriver::Command(IDCANCEL);
      });
      keyboard.DoModal();
    }
  }
}

// The splash over the frame on every screen: the product line, the status
// texts counted into the bar (5 of 10 steps: half), every text whole, and
// the filled half of the bar painted apart from the empty one.
TEST_F(AppDialogs, TheSplashCountsItsStatusTextsIntoTheBarOnEveryScreen) {
  CSplashWindow::SetStatusTextId(nullptr, 45150, L"Connecting to GPS reader...");  // no splash: nothing
  const Screen screens[] = {{240, 320, 96}, {480, 272, 96}, {800, 480, 192}};
  const std::string folder = mvtest::MakeTempDir("splash-pictures");
  for (const Screen& s : screens) {
    UseScreen(s.width, s.height, s.dpi);
    const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    CSplashWindow splash(L"Loading settings", m_frame, 0);
    splash.Show(10);
    HWND window = splash.GetWindow();
    ASSERT_NE(window, nullptr) << size;
    EXPECT_EQ(splash.GetProgress(), 0);
    for (int i = 1; i <= 5; ++i) splash.SetStatusText(L"Step " + std::to_wstring(i));
    CSplashWindow::SetStatusTextId(&splash, 45149, L"Creating GPS reader...");
    EXPECT_EQ(splash.GetProgress(), 60) << size;
    EXPECT_EQ(GetWindowText(GetDlgItem(window, CSplashWindow::kStatusId)), L"Creating GPS reader...");
    EXPECT_EQ(GetWindowText(GetDlgItem(window, CSplashWindow::kVersionId)), L"Ventora Voviva (Ver PDA 9.45.001)");
    EXPECT_EQ(GetWindowText(GetDlgItem(window, CSplashWindow::kTitleId)), L"Loading settings");
    splash.Show(4);  // shown already: a new count from the start
    splash.SetStatusText(L"Saving settings...");
    EXPECT_EQ(splash.GetProgress(), 25) << size;
    PaintAllNow();
    const std::string file = folder + "/splash-" + size + ".png";
    ASSERT_EQ(SavePng(*GetScreenSurface(), file), 0);
    auto picture = LoadPng(file);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(mvtest::WindowsOffScreen(window).empty()) << size;
    const std::vector<std::string> cut = CutTexts(window);
    EXPECT_TRUE(cut.empty()) << size << ": " << cut.front();
    RECT bar;
    GetWindowRect(GetDlgItem(window, CSplashWindow::kProgressId), &bar);
    const int y = (bar.top + bar.bottom) / 2;
    EXPECT_NE(picture->GetPixel(bar.left + bar.Width() / 8, y), picture->GetPixel(bar.right - bar.Width() / 8, y))
        << size;
    splash.Close();
    EXPECT_FALSE(IsWindow(window));
  }
}

}  // namespace
