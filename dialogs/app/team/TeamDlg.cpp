/*
 * Runs the team code keypad and its set-up dialog. RunTeamDialog shows the keypad over the map;
 * each key press rewrites the edit box, which holds the code until OK stores a cleaned copy in
 * m_code, and that copy becomes a CTargetCodePoint for the map view. The set-up dialog, opened
 * from the keypad's menu, moves the reference position and key between its edit fields and
 * g_settings->team, writing them only when all are valid.
 */
#include "dialogs/app/team/TeamDlg.h"

#include <algorithm>
#include <vector>

#include "app/frame/MainFrame.h"
#include "app/frame/MapPane.h"
#include "config/settings/Settings.h"
#include "mapscreen/view/MapView.h"
#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"
#include "dialogs/waypoint/GotoDlg.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"
#include "waypoints/point/WpBase.h"
#include "waypoints/target/TargetCode.h"
#include "waypoints/tasks/TaskUnits.h"

using namespace plat;

namespace {

constexpr int kTeamMenuBar = 319;
constexpr int kTeamDlgKeyCount = 36;

// Index 0 is A, 25 is Z, 26 is 0 and 35 is 9; the command ids of the keys follow the same order
// from kTeamFirstKey.
wchar_t KeyChar(int index) { return index < 26 ? wchar_t(L'A' + index) : wchar_t(L'0' + index - 26); }

DialogTemplate TeamTemplate(int id, int cx, int cy) {
  constexpr DWORD kTab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  std::vector<DialogItemTemplate> items = {
      {kTeamCodeEdit, L"EDIT", L"", 2, 2, cx - 60, 16, kTab | WS_BORDER | ES_AUTOHSCROLL | ES_UPPERCASE, 0},
      {kTeamBackspace, L"BUTTON", L"<", cx - 56, 2, 24, 16, kTab | BS_PUSHBUTTON, 0},
      {kTeamGotoButton, L"BUTTON", L"Goto", cx - 30, 2, 28, 16, kTab | BS_PUSHBUTTON, 0}};
  const int columns = cx > 180 ? 10 : 6;
  const int width = (cx - 4) / columns;
  // Rounds up so that the 36 characters and the space all get a place. At 150 by 120 there are 6
  // columns and 42 / 6 = 7 rows, each 98 / 7 = 14 high; at 208 by 100 there are 10 columns and 4
  // rows, where 78 / 4 = 19 is capped at 18.
  const int rows = (kTeamDlgKeyCount + 1 + columns - 1) / columns;
  const int height = std::min(18, (cy - 22) / rows);
  for (int i = 0; i <= kTeamDlgKeyCount; ++i) {
    const bool space = i == kTeamDlgKeyCount;
    const std::wstring text = space ? std::wstring(L"sp") : std::wstring(1, KeyChar(i));
    // The space is the last key but does not continue the numbering: kTeamFirstKey + 36 would be
    // 1106, while its id is 1112. OnCommand therefore tests for it separately.
    items.push_back({space ? kTeamSpaceKey : kTeamFirstKey + i, L"BUTTON", text, 2 + (i % columns) * width,
                     22 + (i / columns) * height, width - 1, height - 1, kTab | BS_PUSHBUTTON, 0});
  }
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, L"Team", cx, cy, std::move(items));
}

DialogTemplate SetupTemplate(int id, int cx, int cy) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  constexpr DWORD kTab = kShown | WS_TABSTOP;
  const DWORD edit = kTab | WS_BORDER | ES_AUTOHSCROLL;
  std::vector<DialogItemTemplate> items = {
      {-1, L"BUTTON", L"Reference", 2, 2, cx - 4, 48, kShown | BS_GROUPBOX, 0},
      {-1, L"STATIC", L"Latitude", 6, 14, 40, 9, kShown | SS_LEFT, 0},
      {kTeamLatitude, L"EDIT", L"", 48, 12, cx - 88, 14, edit, 0},
      {-1, L"STATIC", L"Longitude", 6, 32, 40, 9, kShown | SS_LEFT, 0},
      {kTeamLongitude, L"EDIT", L"", 48, 30, cx - 88, 14, edit, 0},
      {kTeamSelect, L"BUTTON", L"Select", cx - 36, 12, 30, 32, kTab | BS_PUSHBUTTON, 0},
      {-1, L"BUTTON", L"Encryption key", 2, 54, cx - 4, 30, kShown | BS_GROUPBOX, 0},
      {kTeamKey, L"EDIT", L"", 6, 66, cx - 12, 14, edit | ES_UPPERCASE, 0}};
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, L"Team setup", cx, cy, std::move(items));
}

void TeamDlgFocusOn(CDialog& dialog, int id) { dialog.GotoDlgCtrl(dialog.GetDlgItem(id)); }

}  // namespace

void RegisterTeamTemplates() {
  RegisterDialogTemplate(TeamTemplate(165, 150, 120));
  RegisterDialogTemplate(TeamTemplate(10020, 208, 100));
  RegisterDialogTemplate(TeamTemplate(11020, 150, 140));
  RegisterDialogTemplate(SetupTemplate(166, 150, 90));
  RegisterDialogTemplate(SetupTemplate(10021, 208, 90));
  RegisterDialogTemplate(SetupTemplate(11021, 150, 90));
  RegisterMenuResource(kTeamMenuBar, {MenuItemTemplate{L"  Goto  ", IDOK, 0, {}},
                                      MenuItemTemplate{L"  Cancel  ", IDCANCEL, 0, {}},
                                      MenuItemTemplate{L"  Setup  ", static_cast<UINT>(kTeamSetup), 0, {}}});
}

int32_t ParseTeamKey(const std::wstring& text) {
  const std::wstring key = CleanTargetCode(text, 4);
  if (key.empty()) return 0;
  const int32_t value = TargetCodeToValue(key, 0);
  // Turns the converter's failure mark into -16384, the value Store tests for. An empty text has
  // already returned 0, which stands for no key.
  return value == kTargetCodeInvalid ? -16384 : value;
}

CTeamDlg::CTeamDlg(CWnd* parent) : CVtxDialog(165, parent, L"team") {
  SetTemplate(165, 10020, 11020);
  SetMenuBarId(kTeamMenuBar);
  SetHideKeyboardButton(true);
  SetAutoClose(0, false);
}

bool CTeamDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  SetDlgItemText(kTeamGotoButton, TranslatedText(45335, L"Goto"));
  return true;
}

bool CTeamDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // A non-zero lParam means that a control sent the command. Only its clicks are handled here;
  // other notifications, such as those the edit box sends when its text changes, go to the base
  // class. Menu commands carry 0 and pass.
  if (lParam != 0 && code != BN_CLICKED) return CVtxDialog::OnCommand(wParam, lParam);
  std::wstring text = GetDlgItemText(kTeamCodeEdit);
  if ((id >= kTeamFirstKey && id < kTeamFirstKey + kTeamDlgKeyCount) || id == kTeamSpaceKey) {
    // The character goes to the end of the text, wherever the caret is.
    text += id == kTeamSpaceKey ? L' ' : KeyChar(id - kTeamFirstKey);
    SetDlgItemText(kTeamCodeEdit, text);
    return true;
  }
  switch (id) {
    case kTeamBackspace:
      if (!text.empty()) text.pop_back();
      SetDlgItemText(kTeamCodeEdit, text);
      return true;
    // Posts the command of the menu's Goto entry, so button and menu end the dialog through the
    // same case.
    case kTeamGotoButton: PostMessage(WM_COMMAND, IDOK, 0); return true;
    case IDOK:
      // Kept in a member because the edit box is gone once DoModal returns. The limit is the
      // text's own length, so the code is not cut short, unlike the key with its four characters.
      m_code = CleanTargetCode(text, text.size());
      EndDialog(IDOK);
      return true;
    case kTeamSetup: {
      CTeamSetupDlg setup(this);
      setup.DoModal();
      return true;
    }
    default: return CVtxDialog::OnCommand(wParam, lParam);
  }
}

CTeamSetupDlg::CTeamSetupDlg(CWnd* parent) : CVtxDialog(166, parent, L"teamsetup") {
  SetTemplate(166, 10021, 11021);
}

bool CTeamSetupDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  // Without settings the fields stay empty, and Store will refuse to save.
  if (!g_settings) return true;
  CUnitConverter& units = TaskUnits();
  const CTeamSettings& team = g_settings->team;
  std::wstring text;
  if (team.origLat != kSettingsNoValue) SetDlgItemText(kTeamLatitude, units.FormatLatitude(text, team.origLat));
  if (team.origLon != kSettingsNoValue) SetDlgItemText(kTeamLongitude, units.FormatLongitude(text, team.origLon));
  // A key of 0 is shown as an empty field, which ParseTeamKey reads back as 0.
  SetDlgItemText(kTeamKey, team.pwd != 0 ? ValueToTargetCode(team.pwd, 0) : std::wstring());
  return true;
}

// Parses all three fields before writing any, so a bad entry leaves the settings untouched. The
// first field that fails, longitude before latitude before key, gets the focus, and false keeps
// the dialog open.
bool CTeamSetupDlg::Store() {
  if (!g_settings) return false;
  CUnitConverter& units = TaskUnits();
  bool error = false;
  const double longitude = units.ParseLongitude(GetDlgItemText(kTeamLongitude), &error);
  if (error || longitude == kSettingsNoValue || GetDlgItemText(kTeamLongitude).empty()) {
    TeamDlgFocusOn(*this, kTeamLongitude);
    return false;
  }
  // error can be reused without a reset, since this line is reached only when the longitude left
  // it false.
  const double latitude = units.ParseLatitude(GetDlgItemText(kTeamLatitude), &error);
  if (error || latitude == kSettingsNoValue || GetDlgItemText(kTeamLatitude).empty()) {
    TeamDlgFocusOn(*this, kTeamLatitude);
    return false;
  }
  const int32_t key = ParseTeamKey(GetDlgItemText(kTeamKey));
  if (key == -16384) {
    TeamDlgFocusOn(*this, kTeamKey);
    return false;
  }
  g_settings->team.origLon = longitude;
  g_settings->team.origLat = latitude;
  g_settings->team.pwd = key;
  return true;
}

// The reference point taken from a waypoint of the go-to chooser.
void CTeamSetupDlg::SelectReference() {
  CGotoDlg chooser(nullptr, this, kGotoSelectMenuBar);
  if (chooser.DoModal() != IDOK) return;
  CTargetPoint* chosen = chooser.GetSelectedPoint();
  if (!chosen) return;
  // A target without a position leaves both fields as they were. The position goes only into the
  // edit fields here; the settings change when Store runs on OK.
  if (const auto* wp = dynamic_cast<const CWpBase*>(chosen); wp && wp->HasPosition()) {
    CUnitConverter& units = TaskUnits();
    std::wstring text;
    SetDlgItemText(kTeamLatitude, units.FormatLatitude(text, wp->latitude));
    SetDlgItemText(kTeamLongitude, units.FormatLongitude(text, wp->longitude));
  }
  // Reached whether or not the position was used, so the chooser's point is let go in both cases.
  chosen->Unlock(ITF_LOCK_SHARED);
  chosen->Release();
}

bool CTeamSetupDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDOK && lParam == 0) {
    // When Store fails the command still counts as handled, so the base class does not get to
    // close the dialog.
    if (Store()) EndDialog(IDOK);
    return true;
  }
  if (LOWORD(wParam) == kTeamSelect) {
    SelectReference();
    return true;
  }
  return CVtxDialog::OnCommand(wParam, lParam);
}

void RunTeamDialog(CMainFrame& frame) {
  CTeamDlg dialog(&frame.MapPane());
  if (dialog.DoModal() != IDOK) return;
  auto* view = dynamic_cast<CMapView*>(&frame.MapPane());
  // If the pane in front is not a CMapView, the entered code is dropped without effect.
  if (!view) return;
  auto* point = new CTargetCodePoint(dialog.GetCode());
  view->GoTo(point, true);
  // Gives up the reference held since new, so afterwards the point lives on only through
  // references taken by the view.
  point->Release();
}
