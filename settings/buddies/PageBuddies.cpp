/*
 * Shows the user's buddies and opens the buddy dialog to edit or add one. The dialog and OnDelete
 * change the alias database directly, and the list is then refilled from it, so Store merely flags
 * the change. Refilling replaces the rows, so the handlers that do it update the Delete button
 * afterwards.
 */
#include "settings/buddies/PageBuddies.h"

#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "flight/traffic/RadarAlias.h"
#include "flight/traffic/RadarContainer.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/message/messages.h"
#include "settings/buddies/BuddyDlg.h"
#include "settings/buddies/BuddyListCtrl.h"
#include "settings/common/PageForm.h"

using namespace plat;

namespace {

constexpr pageform::Templates kPageBuddiesTemplates{341, 10096, 11096};
constexpr int kPageBuddiesList = 1061;
constexpr int kPageBuddiesEdit = 1226;
constexpr int kPageBuddiesAdd = 1227;
constexpr int kPageBuddiesDelete = 1228;
constexpr uint32_t kBuddiesChanged = 0x40000000;

const pageform::ListButton kPageBuddiesButtons[] = {{kPageBuddiesEdit, L"Edit..."}, {kPageBuddiesAdd, L"Add..."}, {kPageBuddiesDelete, L"Delete"}};

}  // namespace

void RegisterBuddiesTemplates() {
  pageform::RegisterListPage(kPageBuddiesTemplates, L"Buddies", kPageBuddiesList, kPageBuddiesButtons);
  RegisterBuddyTemplates();
}

BEGIN_MESSAGE_MAP(CPageBuddies, CSettingsPage)
  ON_BN_CLICKED(kPageBuddiesEdit, OnEdit)
  ON_BN_CLICKED(kPageBuddiesAdd, OnAdd)
  ON_BN_CLICKED(kPageBuddiesDelete, OnDelete)
  ON_NOTIFY(LVN_ITEMCHANGED, kPageBuddiesList, OnSelectionChanged)
  ON_NOTIFY(LVN_COLUMNCLICK, kPageBuddiesList, OnColumnClick)
END_MESSAGE_MAP()

CPageBuddies::CPageBuddies(CSettings& settings)
    : CSettingsPage(settings, kPageBuddiesTemplates.portrait, kPageBuddiesTemplates.landscape, kPageBuddiesTemplates.tall, 29052, L"Buddies"),
      m_list(std::make_unique<CBuddyListCtrl>(GetRadarAlias())) {}

CPageBuddies::~CPageBuddies() = default;

bool CPageBuddies::OnInitDialogBody() {
  CSettingsPage::OnInitDialogBody();
  // The list must be attached to its control before Setup, which adds columns and rows to that
  // window.
  m_list->SubclassDlgItem(kPageBuddiesList, this);
  m_list->Setup();
  UpdateDelete();
  return true;
}

int CPageBuddies::Selected() const { return m_list->GetNextItem(-1, LVNI_SELECTED); }

void CPageBuddies::UpdateDelete() {
  // GetNextItem gives -1 when no row is selected, which disables the button.
  if (CWnd* button = GetDlgItem(kPageBuddiesDelete)) button->EnableWindow(Selected() >= 0);
}

void CPageBuddies::OnSelectionChanged(NMHDR*, LRESULT*) { UpdateDelete(); }

void CPageBuddies::OnColumnClick(NMHDR* header, LRESULT*) {
  m_list->SortBy(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
  UpdateDelete();
}

void CPageBuddies::OnEdit() {
  const SBuddyRow* buddy = m_list->BuddyAt(Selected());
  if (!buddy) return;
  // The dialog keeps its own copy of the id text. The buddy pointer goes stale in the Refill below
  // and must not be used after it.
  CBuddyDlg dialog(this, buddy->idText, buddy->idType, false);
  if (dialog.DoModal() == IDOK) m_list->Refill();
  UpdateDelete();
}

void CPageBuddies::OnAdd() {
  // The empty id text makes the dialog ask for a code.
  CBuddyDlg dialog(this, std::wstring(), L'G', true);
  if (dialog.DoModal() == IDOK) m_list->Refill();
  UpdateDelete();
}

void CPageBuddies::OnDelete() {
  const SBuddyRow* buddy = m_list->BuddyAt(Selected());
  if (!buddy) return;
  if (AfxMessageBox(TranslatedText(45326, L"Are you sure?"), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // Copied out because buddy points into the list's rows, which a Refill throws away.
  const std::wstring id = buddy->id;
  const wchar_t type = buddy->idType;
  // The alias leaves the database first, then the traffic is told, and last the list is read
  // again, now without it.
  GetRadarAlias().Remove(id, type);
  GetRadarContainer().OnAliasRemoved(id, type);
  m_list->Refill();
  UpdateDelete();
}

bool CPageBuddies::Store() {
  m_settings.AddPendingChanges(kBuddiesChanged);
  return true;
}
