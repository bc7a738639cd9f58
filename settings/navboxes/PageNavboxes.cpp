/*
 * Lists the navboxes and lets the user filter, select and change them. The list control holds the
 * rows and their check marks; this page applies those marks to the navboxes before the filter
 * changes and again in Store. Look and action are edited in modal dialogs, whose results are
 * written as soon as they close with OK. The two check boxes for showing and moving navboxes wait
 * in members until Store. Navboxes are written under the settings' write lock.
 */
#include "settings/navboxes/PageNavboxes.h"

#include <vector>

#include "app/ui/ComboTable.h"
#include "app/ui/lists/ActionListCtrl.h"
#include "app/ui/lists/ScreenItemListCtrl.h"
#include "app/ui/shell/ShellUtils.h"
#include "config/items/NavBox.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/data_exchange.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/window/styles.h"
#include "settings/commands/SelectActionDlg.h"
#include "settings/navboxes/NavBoxPropDlg.h"

using namespace plat;

namespace {

constexpr int kPageNavboxesPortrait = 143;
constexpr int kPageNavboxesLandscape = 10009;
constexpr int kPageNavboxesTall = 11009;
constexpr int kPageNavboxesShow = 1049;
constexpr int kPageNavboxesFilter = 1023;
constexpr int kPageNavboxesList = 1061;
constexpr int kMultiple = 1071;
constexpr int kMove = 1070;
constexpr int kSelectAll = 1084;
constexpr int kPageNavboxesEdit = 1083;
constexpr int kAction = 1085;
constexpr uint32_t kNavBoxDisplay = 0x800;

// From "Navigation" on, each value is a single bit, 1 shifted left by the row less 2: "Final
// glide" in row 4 is 4, "Action buttons" in row 11 is 512. The first two rows use named constants
// instead.
const ComboTableRow kPageNavboxesFilters[] = {
    {0, 45803, L"All", kAllNavBoxes},  {1, 45804, L"Currently visible", kVisibleNavBoxes},
    {2, 45805, L"Navigation", 1},      {3, 45806, L"Altitude", 2},
    {4, 45807, L"Final glide", 4},     {5, 45808, L"Speed", 8},
    {6, 45809, L"Vario", 16},          {7, 45810, L"Wind", 32},
    {8, 45811, L"Airspace", 64},       {9, 45812, L"Task", 128},
    {10, 45813, L"Statistics", 256},   {11, 45814, L"Action buttons", 512},
    {-1, 0, nullptr, 0},
};

// The show box and filter across the top, the list, two check boxes and
// three buttons below it.
DialogTemplate PageNavboxesPageTemplate(int id, int cx, int cy) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  constexpr DWORD kTab = kShown | WS_TABSTOP;
  const int half = (cx - 6) / 2;
  const int third = (cx - 8) / 3;
  const int listTop = 16;
  // The list gets what the top row and the two rows below leave over: 84 of 130 units in portrait,
  // 54 of 100 in landscape.
  const int listHeight = cy - listTop - 30;
  std::vector<DialogItemTemplate> items = {
      {kPageNavboxesShow, L"BUTTON", L"Show navboxes", 2, 2, half, 12, kTab | BS_AUTOCHECKBOX, 0},
      {kPageNavboxesFilter, L"COMBOBOX", L"", 4 + half, 2, half, 90, kTab | WS_VSCROLL | CBS_DROPDOWNLIST, 0},
      {kPageNavboxesList, L"SysListView32", L"", 2, listTop, cx - 4, listHeight,
       kTab | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0},
      {kMultiple, L"BUTTON", L"Select Multiple", 2, cy - 28, half, 12, kTab | BS_AUTOCHECKBOX, 0},
      {kMove, L"BUTTON", L"Move navboxes", 4 + half, cy - 28, half, 12, kTab | BS_AUTOCHECKBOX, 0},
      {kSelectAll, L"BUTTON", L"Select all", 2, cy - 14, third, 13, kTab | BS_PUSHBUTTON, 0},
      {kPageNavboxesEdit, L"BUTTON", L"Edit...", 4 + third, cy - 14, third, 13, kTab | BS_PUSHBUTTON, 0},
      {kAction, L"BUTTON", L"Action...", 6 + 2 * third, cy - 14, third, 13, kTab | BS_PUSHBUTTON, 0},
  };
  return FontDialogTemplate(id, WS_CHILD, L"Navboxes", cx, cy, std::move(items));
}

}  // namespace

void RegisterNavboxesTemplates() {
  RegisterDialogTemplate(PageNavboxesPageTemplate(kPageNavboxesPortrait, 150, 130));
  RegisterDialogTemplate(PageNavboxesPageTemplate(kPageNavboxesTall, 150, 170));
  RegisterDialogTemplate(PageNavboxesPageTemplate(kPageNavboxesLandscape, 208, 100));
  // The properties dialog opens from this page, so its templates are registered along with the
  // page's own.
  RegisterNavBoxPropTemplates();
}

BEGIN_MESSAGE_MAP(CPageNavboxes, CSettingsPage)
  ON_CBN_SELCHANGE(kPageNavboxesFilter, OnFilter)
  ON_BN_CLICKED(kMultiple, OnSelectMultiple)
  ON_BN_CLICKED(kSelectAll, OnSelectAll)
  ON_BN_CLICKED(kPageNavboxesEdit, OnEdit)
  ON_BN_CLICKED(kAction, OnAction)
  ON_NOTIFY(LVN_ITEMCHANGED, kPageNavboxesList, OnItemChanged)
END_MESSAGE_MAP()

CPageNavboxes::CPageNavboxes(CSettings& settings)
    : CSettingsPage(settings, kPageNavboxesPortrait, kPageNavboxesLandscape, kPageNavboxesTall, 29007, L"Nav boxes"),
      m_list(std::make_unique<CScreenItemListCtrl>()) {}

CPageNavboxes::~CPageNavboxes() = default;

void CPageNavboxes::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, kPageNavboxesShow, m_showNavBoxes);
  DDX_Check(dx, kMove, m_allowDrag);
  DDX_Check(dx, kMultiple, m_multiple);
  DDX_CBIndex(dx, kPageNavboxesFilter, m_filter);
}

bool CPageNavboxes::OnInitDialogBody() {
  CSettingsPage::OnInitDialogBody();
  // m_page may stay null without a current page; both uses of it check for that.
  GetCurrentSettingsPageObject(m_page);
  if (auto* filter = static_cast<CComboBox*>(GetDlgItem(kPageNavboxesFilter)))
    FillComboNearestValue(kPageNavboxesFilters, *filter, kAllNavBoxes, &m_filter, true);
  m_list->SubclassDlgItem(kPageNavboxesList, this);
  {
    auto lock = m_settings.ReadLock();
    m_showNavBoxes = m_page && m_page->showNavBoxes ? 1 : 0;
    m_allowDrag = m_settings.system.allowSymDrag ? 1 : 0;
  }
  // Read from the control's own style, so the check box agrees with what the list really allows.
  m_multiple = (m_list->GetStyle() & LVS_SINGLESEL) ? 0 : 1;
  UpdateActionButton();
  UpdateData(false);
  return true;
}

int CPageNavboxes::SelectedCount() const { return static_cast<int>(m_list->GetSelectedCount()); }

void CPageNavboxes::UpdateActionButton() {
  // An action belongs to one navbox, so the button needs exactly one selected row, while Edit
  // accepts several.
  if (CWnd* action = GetDlgItem(kAction)) action->EnableWindow(SelectedCount() == 1);
}

void CPageNavboxes::OnFilter() {
  // Fetches the new filter row into m_filter, which the lookup below uses.
  UpdateData(true);
  {
    auto lock = m_settings.WriteLock();
    // The marks are applied while the list still has the rows of the old filter. The lock covers
    // this step only and is released before the filter changes.
    m_list->ApplyChecks();
  }
  m_list->SetGroupFilter(static_cast<int32_t>(GetTableValueAt(kPageNavboxesFilters, m_filter)));
  UpdateActionButton();
}

void CPageNavboxes::OnSelectMultiple() {
  UpdateData(true);
  // A change of mode can change the selection, hence the update of the button after it.
  m_list->SetMultiSelect(m_multiple != 0);
  UpdateActionButton();
}

void CPageNavboxes::OnSelectAll() {
  m_list->SelectAll(true);
  UpdateActionButton();
}

// Follows selection changes made in the list itself, by tap or key.
void CPageNavboxes::OnItemChanged(NMHDR*, LRESULT*) { UpdateActionButton(); }

void CPageNavboxes::OnEdit() {
  if (SelectedCount() < 1) return;
  CNavBoxPropDlg dialog(this, *m_list);
  if (dialog.DoModal() != IDOK) return;
  // Taken only after the dialog has closed: while it is open, its preview takes a read lock to
  // paint.
  auto lock = m_settings.WriteLock();
  dialog.ApplyToSelection();
}

void CPageNavboxes::OnAction() {
  // Checked again here, whatever state the button is in, because the code below handles a single
  // row.
  if (SelectedCount() != 1) return;
  const int row = m_list->GetNextItem(-1, LVNI_SELECTED);
  CNavBox* box = m_list->ItemAt(row);
  if (!box) return;
  CSelectActionDlg dialog(this);
  dialog.Init(CActionListCtrl::kCommands, box->actionId, 0, false);
  if (dialog.DoModal() != IDOK) return;
  std::wstring text;
  int32_t action = 0, key = 0;
  // Only the first number is used; the text and the second number are dropped.
  dialog.GetResult(text, action, key);
  {
    auto lock = m_settings.WriteLock();
    box->actionId = action;
  }
  // The row is redrawn from the navbox once the lock is released.
  m_list->UpdateRow(row);
}

bool CPageNavboxes::Store() {
  auto lock = m_settings.WriteLock();
  m_list->ApplyChecks();
  // Showing navboxes is a property of the map page, whereas permission to move them belongs to the
  // system settings and is stored even without a page.
  if (m_page) m_page->showNavBoxes = m_showNavBoxes != 0;
  m_settings.system.allowSymDrag = m_allowDrag != 0;
  // Released by hand, so that the change is flagged without holding the write lock.
  lock.unlock();
  m_settings.AddPendingChanges(kNavBoxDisplay);
  return true;
}
