/*
 * Puts the interface settings into controls, takes them back on OK and then applies those that
 * reach beyond the settings object. One builder lays out the dialog for three templates, whose ids
 * the constructor hands to the base class. OnInitDialogBody copies the settings into members under
 * a read lock and fills the controls; Store checks the number fields before it writes anything.
 * Act has to come after Store, which sets the m_barsChanged flag it tests, and it reads language
 * and region straight from their lists, so the controls must still exist.
 */
#include "settings/ui/PageUI.h"

#include <vector>

#include "app/frame/FrameMessages.h"
#include "config/settings/Settings.h"
#include "core/lists/StrList.h"
#include "core/locale/Localization.h"
#include "core/screen/WindowHelpers.h"
#include "core/text/DateFormatRow.h"
#include "platform/os/text/text.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/data_exchange.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/window.h"
#include "settings/common/WholeNumber.h"
#include "settings/ui/LanguageList.h"

using namespace plat;

namespace {

constexpr int kPageUIPortrait = 281;
constexpr int kPageUILandscape = 10070;
constexpr int kPageUITall = 11070;
constexpr int kCommandBar = 1071;
constexpr int kTaskBar = 1074;
constexpr int kTapHold = 1072;
constexpr int kCursors = 1077;
constexpr int kPageUILanguage = 1028;
constexpr int kRegion = 1029;
// The first of four consecutive ids, 1263 to 1266, one for each angle.
constexpr int kFirstOrientation = 1263;
// One range for both the spins and the parser in Store; the texts in kSpinIds repeat it in words
// and have to change with it.
constexpr int kLow = 1, kHigh = 100;
constexpr uint32_t kPageUIInterface = 0x400;

// One number field: its edit, the spin beside it, the caption, and the wording of accepted input
// that Store passes to Refuse.
struct PageUISpin {
  int edit;
  int spin;
  const wchar_t* label;
  const wchar_t* accepts;
};
// The order is fixed by the values arrays of OnInitDialogBody and Store: 0 is the time-out, 1 the
// drag limit, 2 the snap distance.
constexpr PageUISpin kSpinIds[CPageUI::kSpins] = {
    {1053, 1073, L"Dialog timeout", L"whole seconds from 1 to 100"},
    {1054, 1075, L"Drag limit", L"whole pixels from 1 to 100"},
    {1055, 1076, L"Snap pix", L"whole pixels from 1 to 100"},
};

// Lays the controls out from top to bottom, with y as the running row position. The three number
// rows start at 2, 15 and 28 and leave y at 41. At width 150 the bars take two rows and the page
// ends up 148 high; at width 208 they share one row and it is 135 high.
DialogTemplate PageUIPageTemplate(int id, int cx) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  constexpr DWORD kTab = kShown | WS_TABSTOP;
  constexpr int kLabel = 72;
  const int half = (cx - 6) / 2;
  std::vector<DialogItemTemplate> items;
  int y = 2;
  for (const PageUISpin& s : kSpinIds) {
    items.push_back({-1, L"STATIC", s.label, 2, y + 2, kLabel - 2, 9, kShown | SS_LEFT, 0});
    items.push_back({s.edit, L"EDIT", L"", 2 + kLabel, y, 30, 12, kTab | WS_BORDER | ES_AUTOHSCROLL, 0});
    items.push_back({s.spin, L"msctls_updown32", L"", 32 + kLabel, y, 10, 12, kShown | UDS_ARROWKEYS, 0});
    if (s.edit == 1053) items.push_back({-1, L"STATIC", L"s", 44 + kLabel, y + 2, 10, 9, kShown | SS_LEFT, 0});
    y += 13;
  }
  // A narrow page gives each bar's check box a row of its own: side by side their texts are cut.
  const bool narrow = cx < 200;
  items.push_back({kCommandBar, L"BUTTON", L"Show command bar", 2, y, narrow ? cx - 4 : half, 12, kTab | BS_AUTOCHECKBOX, 0});
  if (narrow) y += 13;
  items.push_back({kTaskBar, L"BUTTON", L"Show task bar", narrow ? 2 : 4 + half, y, narrow ? cx - 4 : half, 12,
                   kTab | BS_AUTOCHECKBOX, 0});
  // Offsets count from the row of the last bar check box, so they hold for the narrow and the wide
  // layout alike. The combo height of 90 includes the dropped-down list, and a doubled ampersand
  // shows as a single one.
  const std::vector<DialogItemTemplate> rest = {
      {kTapHold, L"BUTTON", L"Tap&&hold activation", 2, y + 13, cx - 4, 12, kTab | BS_AUTOCHECKBOX, 0},
      {kCursors, L"BUTTON", L"Left&&Right switches settings pages", 2, y + 26, cx - 4, 12, kTab | BS_AUTOCHECKBOX, 0},
      {-1, L"STATIC", L"Language", 2, y + 41, kLabel - 2, 9, kShown | SS_LEFT, 0},
      {kPageUILanguage, L"COMBOBOX", L"", 2 + kLabel, y + 39, cx - kLabel - 4, 90,
       kTab | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 0},
      {-1, L"STATIC", L"Regional settings", 2, y + 54, kLabel - 2, 9, kShown | SS_LEFT, 0},
      {kRegion, L"COMBOBOX", L"", 2 + kLabel, y + 52, cx - kLabel - 4, 90,
       kTab | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 0},
  };
  items.insert(items.end(), rest.begin(), rest.end());
  y += 67;
  items.push_back({-1, L"STATIC", L"Screen orientation", 2, y + 2, cx - 4, 9, kShown | SS_LEFT, 0});
  y += 12;
  const wchar_t* const angles[] = {L"0", L"90", L"180", L"270"};
  const int quarter = (cx - 4) / 4;
  // Only the first button carries WS_GROUP, which makes the four one radio group where checking
  // one clears the others.
  for (int i = 0; i < 4; ++i)
    items.push_back({kFirstOrientation + i, L"BUTTON", angles[i], 2 + i * quarter, y, quarter, 12,
                     kTab | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0), 0});
  return FontDialogTemplate(id, WS_CHILD, L"UI", cx, y + 15, std::move(items));
}

}  // namespace

void RegisterUITemplates() {
  RegisterDialogTemplate(PageUIPageTemplate(kPageUIPortrait, 150));
  RegisterDialogTemplate(PageUIPageTemplate(kPageUITall, 150));
  RegisterDialogTemplate(PageUIPageTemplate(kPageUILandscape, 208));
}

CPageUI::CPageUI(CSettings& settings, std::wstring productName)
    : CSettingsPage(settings, kPageUIPortrait, kPageUILandscape, kPageUITall, 29041, L"User interface"), m_productName(std::move(productName)) {}

// The language and region lists are left out here: their rows are identified by item data, not by
// index or text.
void CPageUI::DoDataExchange(CDataExchange* dx) {
  for (int i = 0; i < kSpins; ++i) DDX_Text(dx, kSpinIds[i].edit, m_texts[static_cast<size_t>(i)]);
  DDX_Check(dx, kCommandBar, m_commandBar);
  DDX_Check(dx, kTaskBar, m_taskBar);
  DDX_Check(dx, kTapHold, m_tapHold);
  DDX_Check(dx, kCursors, m_cursors);
}

bool CPageUI::OnInitDialogBody() {
  CSettingsPage::OnInitDialogBody();
  int32_t values[kSpins] = {};
  {
    // The lock covers just the copying; the controls are filled from the copies after it is
    // released.
    auto lock = m_settings.ReadLock();
    const auto& system = m_settings.system;
    // Held in milliseconds and shown in whole seconds: 5000 shows as 5. Store multiplies by 1000
    // again.
    values[0] = system.dialogTimeout / 1000;
    values[1] = system.dragLimit;
    values[2] = system.snapPix;
    m_commandBar = system.showCommandBar ? 1 : 0;
    m_taskBar = system.showTaskBar ? 1 : 0;
    m_tapHold = system.tapHoldActivation ? 1 : 0;
    m_cursors = m_settings.dialogs.propSheetCursors ? 1 : 0;
  }
  for (int i = 0; i < kSpins; ++i) {
    const size_t at = static_cast<size_t>(i);
    // The second copy lets Store tell an untouched field from an edited one.
    m_texts[at] = m_textsAtFill[at] = std::to_wstring(values[i]);
    const HWND spin = ::GetDlgItem(m_hWnd, kSpinIds[i].spin);
    // WindowProc finds the edit to write by asking the spin for this buddy.
    plat::SendMessage(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(::GetDlgItem(m_hWnd, kSpinIds[i].edit)), 0);
    plat::SendMessage(spin, UDM_SETRANGE32, kLow, kHigh);
    plat::SendMessage(spin, UDM_SETPOS32, 0, values[i]);
  }
  FillLanguages();
  FillRegions();
  CheckDlgButton(kFirstOrientation, BST_CHECKED);
  // Moves the members to the controls, so it has to follow the filling of m_texts and the check
  // box values.
  UpdateData(false);
  return true;
}

void CPageUI::FillLanguages() {
  if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kPageUILanguage))) FillLanguageList(*combo);
}

void CPageUI::FillRegions() {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kRegion));
  if (!combo) return;
  // The leading space sorts the automatic row ahead of the names in this sorted list. Its item
  // data is 0, the value that Store then saves as lcid.
  combo->SetItemData(combo->AddString(L" " + TranslatedText(45789, L"<Auto>")), 0);
  for (const DateFormatRow& row : DateFormatRows())
    combo->SetItemData(combo->AddString(TranslatedText(row.textId, row.name)), row.lcid);
  // The selection waits until all rows are in, because each sorted insertion can shift the rows
  // before it; the item data moves with its row.
  const uint32_t current = GetDateFormatLcid();
  for (int item = 0; item < combo->GetCount(); ++item)
    if (combo->GetItemData(item) == current) combo->SetCurSel(item);
}

LRESULT CPageUI::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The edit and its spin stay in step: a spin step writes the edit, a left edit moves the spin.
  if (msg == WM_VSCROLL && lParam) {
    // For a scroll sent by a control lParam is its handle; the window's own scroll bar sends zero
    // and is left out by the test above.
    const HWND spin = reinterpret_cast<HWND>(lParam);
    const HWND edit = reinterpret_cast<HWND>(plat::SendMessage(spin, UDM_GETBUDDY, 0, 0));
    if (edit) SetSpinBuddyText(LOWORD(wParam), static_cast<int32_t>(plat::SendMessage(spin, UDM_GETPOS32, 0, 0)), edit);
  }
  // The high word of wParam is the notification and the low word the id of the control that lost
  // the focus.
  if (msg == WM_COMMAND && HIWORD(wParam) == EN_KILLFOCUS) {
    for (const PageUISpin& s : kSpinIds)
      if (LOWORD(wParam) == s.edit) SyncSpinFromEdit(::GetDlgItem(m_hWnd, s.edit), ::GetDlgItem(m_hWnd, s.spin));
  }
  // Both messages still go on to the base class, so the syncing adds to its handling and replaces
  // none of it.
  return CSettingsPage::WindowProc(msg, wParam, lParam);
}

// Works in two passes: all three numbers are read first, and a refused one returns before the
// write lock is taken, so no setting of this page is changed by half-valid input.
bool CPageUI::Store() {
  int32_t values[kSpins] = {};
  for (int i = 0; i < kSpins; ++i) {
    const size_t at = static_cast<size_t>(i);
    const HWND spin = ::GetDlgItem(m_hWnd, kSpinIds[i].spin);
    // An untouched field keeps the spin's position (a stored value below the range shows as it is).
    if (m_texts[at] == m_textsAtFill[at]) {
      values[i] = static_cast<int32_t>(plat::SendMessage(spin, UDM_GETPOS32, 0, 0));
      continue;
    }
    if (!ParseWholeNumber(m_texts[at], kLow, kHigh, values[i]))
      return Refuse(kSpinIds[i].edit, kSpinIds[i].label, kSpinIds[i].accepts);
  }
  {
    auto lock = m_settings.WriteLock();
    auto& system = m_settings.system;
    system.dialogTimeout = values[0] * 1000;
    system.dragLimit = values[1];
    system.snapPix = values[2];
    system.tapHoldActivation = m_tapHold != 0;
    m_settings.dialogs.propSheetCursors = m_cursors != 0;
    // Kept over a refused OK: the next store finds the bars already changed.
    m_barsChanged = m_barsChanged || system.showCommandBar != (m_commandBar != 0) ||
                    system.showTaskBar != (m_taskBar != 0);
    system.showCommandBar = m_commandBar != 0;
    system.showTaskBar = m_taskBar != 0;
  }
  // Without a selected region the stored lcid stays as it was. The format in use changes only in
  // Act.
  if (auto* region = static_cast<CComboBox*>(GetDlgItem(kRegion)); region && region->GetCurSel() >= 0) {
    auto lock = m_settings.WriteLock();
    m_settings.lcid = static_cast<int32_t>(region->GetItemData(region->GetCurSel()));
  }
  m_settings.AddPendingChanges(kPageUIInterface);
  return true;
}

// Carries out what Store has only recorded. The message to the frame is posted, not sent, so this
// method goes on before the frame has handled it.
void CPageUI::Act() {
  if (m_barsChanged)
    if (HWND frame = GetMainWindow()) plat::PostMessage(frame, WM_MV_FULL_SCREEN, 0, 0);
  if (auto* language = static_cast<CComboBox*>(GetDlgItem(kPageUILanguage)))
    ApplyChosenLanguage(*language, 46060, m_productName);
  if (auto* region = static_cast<CComboBox*>(GetDlgItem(kRegion)); region && region->GetCurSel() >= 0)
    SetDateFormatLcid(static_cast<uint32_t>(region->GetItemData(region->GetCurSel())));
}
