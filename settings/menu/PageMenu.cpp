/*
 * Lets the user arrange the menu entries in a list control and saves the result. The button
 * handlers pass the work to the list, and Edit first runs a modal action picker. Store asks the
 * list to save the menu and flags the change in the settings; Act has the main frame rebuild its
 * user menu.
 */
#include "settings/menu/PageMenu.h"

#include "app/frame/MainFrame.h"
#include "app/ui/lists/ActionListCtrl.h"
#include "app/ui/lists/MenuItemListCtrl.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/window/window.h"
#include "settings/commands/SelectActionDlg.h"
#include "settings/common/PageForm.h"

using namespace plat;

namespace {

constexpr pageform::Templates kPageMenuTemplates{182, 10030, 11030};
constexpr int kPageMenuList = 1061;
constexpr int kUp = 1085, kDown = 1086, kPageMenuEdit = 1087, kInsert = 1083, kPageMenuDelete = 1084;
constexpr uint32_t kMenuChanged = 0x400000;

const pageform::ListButton kPageMenuButtons[] = {
    {kUp, L"Up"}, {kDown, L"Down"}, {kPageMenuEdit, L"Edit..."}, {kInsert, L"Insert"}, {kPageMenuDelete, L"Delete"}};

}  // namespace

void RegisterMenuPageTemplates() { pageform::RegisterListPage(kPageMenuTemplates, L"Menu", kPageMenuList, kPageMenuButtons); }

BEGIN_MESSAGE_MAP(CPageMenu, CSettingsPage)
  ON_BN_CLICKED(kUp, OnUp)
  ON_BN_CLICKED(kDown, OnDown)
  ON_BN_CLICKED(kPageMenuEdit, OnEdit)
  ON_BN_CLICKED(kInsert, OnInsert)
  ON_BN_CLICKED(kPageMenuDelete, OnDelete)
END_MESSAGE_MAP()

CPageMenu::CPageMenu(CSettings& settings)
    : CSettingsPage(settings, kPageMenuTemplates.portrait, kPageMenuTemplates.landscape, kPageMenuTemplates.tall, 29034, L"Menu"),
      m_list(std::make_unique<CMenuItemListCtrl>()) {}

CPageMenu::~CPageMenu() = default;

bool CPageMenu::OnInitDialogBody() {
  CSettingsPage::OnInitDialogBody();
  m_list->SubclassDlgItem(kPageMenuList, this);
  // OnEdit looks up the selection mark, not the selected state, so row 0 is given both; an empty
  // list gets neither.
  if (m_list->GetItemCount() > 0) {
    m_list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list->SetSelectionMark(0);
    m_list->SetFocus();
  }
  return true;
}

void CPageMenu::OnUp() { m_list->MoveMarkedUp(); }

void CPageMenu::OnDown() { m_list->MoveMarkedDown(); }

void CPageMenu::OnInsert() { m_list->InsertEmpty(); }

void CPageMenu::OnDelete() { m_list->DeleteMarked(); }

void CPageMenu::OnEdit() {
  const int at = m_list->GetSelectionMark();
  // The mark is -1 while no row is marked, so it is checked against both ends before it serves as
  // an index.
  if (at < 0 || at >= m_list->GetItemCount()) return;
  CSelectActionDlg dialog(this);
  dialog.Init(CActionListCtrl::kMenuItems, static_cast<int32_t>(m_list->GetItemData(at)), 0, false);
  if (dialog.DoModal() != IDOK) return;
  std::wstring text;
  int32_t key = 0, keyCode = 0;
  dialog.GetResult(text, key, keyCode);
  // The picker was seeded with this row's item data, and the first number of its result goes back
  // to the marked row.
  m_list->ReplaceMarked(static_cast<uint32_t>(key));
}

// When the list refuses to save, the user is told why, no pending change is flagged and false is
// returned.
bool CPageMenu::Store() {
  if (!m_list->SaveMenu()) {
    AfxMessageBox(TranslatedText(45492, L"Settings and Exit actions must be on the menu!"), MB_OK);
    return false;
  }
  m_settings.AddPendingChanges(kMenuChanged);
  return true;
}

void CPageMenu::Act() {
  // Does nothing when the main window has no permanent CWnd object or that object is not a
  // CMainFrame.
  if (auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(GetMainWindow()))) frame->RebuildUserMenu();
}
