/*
 * Reads the list of flights from the device, shows it sorted and passes the selected rows with a
 * target folder on to the progress page. Activation empties the page and starts the list job;
 * OnProgress moves the bar, and OnJobDone parses the result into m_rows and fills the list. List
 * items refer to m_rows by index, so the two are always sorted and refilled together. Next checks
 * the folder and asks about files that exist before it hands over the rows. Sort key, column
 * layout and boxes go to the settings on leaving.
 */
#include "wizard/pages/WizPageFlights.h"

#include <cstring>

#include "core/locale/Localization.h"
#include "dialogs/app/message/MessageDlg.h"
#include "platform/os/fs/fs.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"
#include "drivers/host/flights/DeviceFileName.h"
#include "drivers/host/jobs/DevJobs.h"
#include "wizard/app/FilePick.h"
#include "wizard/pages/PageIds.h"
#include "wizard/pages/PageMessages.h"
#include "wizard/pages/Wizard.h"
#include "wizard/settings/WizardSettings.h"

using namespace plat;
using namespace wizui;

BEGIN_MESSAGE_MAP(CWizPageFlights, CWizardPage)
  ON_NOTIFY(LVN_COLUMNCLICK, kFlightList, OnColumnClick)
  ON_COMMAND(kFolderPick, OnPickFolder)
END_MESSAGE_MAP()

namespace {

// The shares add up to 160, so the default columns are wider than the list: at 400 pixels they
// take 120, 160, 120, 120 and 120.
constexpr int kDefaultWidths[kFlightColumns] = {30, 40, 30, 30, 30};  // percent of the list
struct SColumn {
  int32_t textId;
  const wchar_t* english;
};
constexpr SColumn kColumns[kFlightColumns] = {
    {45340, L"Date"}, {45341, L"Pilot"}, {45342, L"Takeoff"}, {45343, L"Landing"}, {45344, L"Duration"}};
// Five values of four bytes make 20.
constexpr size_t kLayoutBytes = sizeof(int32_t) * kFlightColumns;

// A stored block of five integers (20 to 23 bytes); false for any other size.
bool ReadLayout(const std::vector<uint8_t>& bytes, int32_t (&out)[kFlightColumns]) {
  // Up to three trailing bytes are accepted and ignored; 19 or 24 bytes are refused, and the
  // caller falls back to its defaults.
  if (bytes.size() < kLayoutBytes || bytes.size() > kLayoutBytes + 3) return false;
  // Copying bytes avoids reading integers through a byte pointer, whose alignment and type would
  // not fit.
  std::memcpy(out, bytes.data(), kLayoutBytes);
  return true;
}

// The counterpart of ReadLayout. The integers are stored in the machine's own byte order.
std::vector<uint8_t> LayoutBytes(const int32_t (&values)[kFlightColumns]) {
  std::vector<uint8_t> bytes(kLayoutBytes);
  std::memcpy(bytes.data(), values, kLayoutBytes);
  return bytes;
}

bool FlightFileExists(const std::wstring& path) {
  const uint32_t attributes = GetFileAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

CListCtrl* WizPageFlightsListOf(const CWnd* page) { return static_cast<CListCtrl*>(page->GetDlgItem(kFlightList)); }

}  // namespace

CWizPageFlights::CWizPageFlights(CWizard& wizard) : CWizardPage(wizard, kFlightsTemplate, L"Downloadflight") {}

void CWizPageFlights::OnInitPage() {
  // The range equals the percent that OnProgress passes straight to the bar.
  static_cast<CProgressCtrl*>(GetDlgItem(kListProgress))->SetRange(0, 100);
  AddColumns();
}

void CWizPageFlights::AddColumns() {
  CListCtrl* list = WizPageFlightsListOf(this);
  list->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
  RECT client{};
  list->GetClientRect(&client);
  const int width = client.Width() - GetSystemMetrics(SM_CXVSCROLL);
  int32_t widths[kFlightColumns];
  // When this is false the widths hold no values, so they may be read only under the same flag, as
  // the loop does.
  const bool stored = ReadLayout(m_wizard.Settings().listWidths, widths);
  for (int i = 0; i < kFlightColumns; ++i)
    list->InsertColumn(i, TranslatedText(kColumns[i].textId, kColumns[i].english), LVCFMT_LEFT,
                       stored ? widths[i] : width * kDefaultWidths[i] / 100);
  int32_t order[kFlightColumns];
  // The order can be set only once the columns exist. Without a stored order they stay as they
  // were inserted.
  if (ReadLayout(m_wizard.Settings().listOrder, order)) list->SetColumnOrderArray(kFlightColumns, order);
}

void CWizPageFlights::ShowReading(bool show) {
  GetDlgItem(kRetrieving)->ShowWindow(show ? SW_SHOW : SW_HIDE);
  GetDlgItem(kListProgress)->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CWizPageFlights::OnSetActive(bool again) {
  // Coming back keeps the rows, the selection and the folder, and does not read the device's list
  // a second time.
  if (again) return;
  CWizardPage::OnSetActive(again);
  static_cast<CProgressCtrl*>(GetDlgItem(kListProgress))->SetPos(0);
  ShowReading(true);
  // Rows and list items are dropped together, since an item left behind would carry an index into
  // an empty vector.
  m_rows.clear();
  WizPageFlightsListOf(this)->DeleteAllItems();
  CWizardSettings& settings = m_wizard.Settings();
  auto* folders = static_cast<CComboBox*>(GetDlgItem(kFolder));
  folders->ResetContent();
  for (const std::wstring& folder : settings.folders) folders->AddString(folder);
  if (!settings.folders.empty()) folders->SetWindowText(settings.folders.front());
  m_sortKey = settings.sort;
  CheckDlgButton(kDeleteAll, settings.delAll ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kSecure, settings.secure ? BST_CHECKED : BST_UNCHECKED);
  // A box appears only when the device offers its action, 2 for this one and 12 for the next;
  // OnKillActive uses the same test.
  GetDlgItem(kDeleteAll)->ShowWindow(m_wizard.Device().Offers(2) ? SW_SHOW : SW_HIDE);
  GetDlgItem(kSecure)->ShowWindow(m_wizard.Device().Offers(12) ? SW_SHOW : SW_HIDE);
  // Started last, when the page is reset and ready for the job's progress and result.
  m_wizard.StartJob(kJobFlightList, L"");
}

void CWizPageFlights::OnKillActive() {
  CWizardSettings& settings = m_wizard.Settings();
  CListCtrl* list = WizPageFlightsListOf(this);
  settings.sort = m_sortKey;
  int32_t order[kFlightColumns], widths[kFlightColumns];
  list->GetColumnOrderArray(order, kFlightColumns);
  for (int i = 0; i < kFlightColumns; ++i) widths[i] = list->GetColumnWidth(i);
  settings.listOrder = LayoutBytes(order);
  settings.listWidths = LayoutBytes(widths);
  // A box the library does not offer keeps its stored value.
  if (m_wizard.Device().Offers(2)) settings.delAll = IsDlgButtonChecked(kDeleteAll) == BST_CHECKED;
  if (m_wizard.Device().Offers(12)) settings.secure = IsDlgButtonChecked(kSecure) == BST_CHECKED;
  // The folder is remembered on Next alone, while the sort key and layout above are kept however
  // the page is left.
  if (GetResult() == kNext) settings.PushFolder(GetDlgItem(kFolder)->GetWindowText());
}

void CWizPageFlights::OnJobDone(int result, int job) {
  // A cancel job that ends with -11 also gets through, so that the reading display disappears;
  // nothing else below happens for it.
  if (job != kJobFlightList && !(job == kJobCancel && result == -11)) return;
  ShowReading(false);
  if (result == 0) {
    EnableNext(true);
    m_rows = ParseFlightList(m_wizard.Device().GetResultText());
    FillList();
    CListCtrl* list = WizPageFlightsListOf(this);
    if (list->GetItemCount() > 0) {
      // Selecting the first row gives Next something to download without a click. The repeated
      // flags are the new state and the mask of the bits to change.
      list->SetSelectionMark(0);
      list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
  } else if (result != -11) {
    ShowDeviceError(result);
  }
}

void CWizPageFlights::OnProgress(int percent, int) { static_cast<CProgressCtrl*>(GetDlgItem(kListProgress))->SetPos(percent); }

void CWizPageFlights::FillList() {
  // Sorting m_rows itself before filling makes item i and row i the same flight, and the index
  // stored as item data relies on that.
  SortFlightRows(m_rows, m_sortKey);
  CListCtrl* list = WizPageFlightsListOf(this);
  list->DeleteAllItems();
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const CFlightRow& row = m_rows[i];
    const int item = list->InsertItem(static_cast<int>(i), row.dateText);
    list->SetItemText(item, kColPilot, row.pilot);
    list->SetItemText(item, kColTakeoff, row.takeoffText);
    list->SetItemText(item, kColLanding, row.landingText);
    list->SetItemText(item, kColDuration, row.DurationText());
    list->SetItemData(item, i);
  }
  list->Invalidate();
}

void CWizPageFlights::OnColumnClick(NMHDR* header, LRESULT* result) {
  const auto* view = reinterpret_cast<const NMLISTVIEW*>(header);
  // Copied before FillList, which reorders m_rows and clears the list and with it the selection.
  const std::vector<CFlightRow> selected = SelectedRows();
  // The new key depends on the old one as well as on the clicked column.
  m_sortKey = NextSortKey(m_sortKey, view->iSubItem);
  FillList();
  // The selection follows its rows.
  CListCtrl* list = WizPageFlightsListOf(this);
  for (int i = 0; i < list->GetItemCount(); ++i)
    for (const CFlightRow& row : selected)
      if (row.flid == m_rows[static_cast<size_t>(i)].flid) list->SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
  *result = 0;
}

std::vector<CFlightRow> CWizPageFlights::SelectedRows() const {
  std::vector<CFlightRow> rows;
  CListCtrl* list = WizPageFlightsListOf(this);
  // Starts before the first item and ends at a negative index, so the rows come in the order
  // shown.
  for (int i = list->GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list->GetNextItem(i, LVNI_SELECTED))
    rows.push_back(m_rows[list->GetItemData(i)]);
  return rows;
}

// With several rows the pilot may answer for all of them at once; No and
// Cancel keep the page, and nothing is downloaded.
bool CWizPageFlights::ConfirmReplacing(const std::wstring& folder, const std::vector<CFlightRow>& rows) {
  for (const CFlightRow& row : rows) {
    const std::wstring name = SafeDeviceFileName(row.file);
    // The check uses the cleaned device name. A row whose name comes out empty or whose file is
    // not there yet raises no question.
    if (name.empty() || !FlightFileExists(JoinFolder(folder, name))) continue;
    const std::wstring question =
        WithText(TranslatedText(45509, L"File %s already exists. Do you want to replace it?"), name);
    // This counts the selected rows, not the existing files: with three selected and one on disk,
    // the dialog that can answer for all still appears.
    if (rows.size() == 1) return AskYesNo(question);
    CMessageDlg box(this, question);
    const intptr_t answer = box.DoModal();
    // Yes to all skips the remaining files, a plain Yes goes on to the next one, and any other
    // answer stops the whole download.
    if (answer == kYesToAllId) return true;
    if (answer != IDYES) return false;
  }
  return true;
}

void CWizPageFlights::OnNextPage(int& index) {
  // Set first, so that each early return below keeps this page; only the last line moves on.
  index = kPageFlights;
  const std::wstring folder = GetDlgItem(kFolder)->GetWindowText();
  if (folder.empty()) {
    AfxMessageBox(TranslatedText(45514, L"Invalid folder"), MB_OK | MB_ICONERROR);
    return;
  }
  if (!EnsureFolder(folder)) return;
  std::vector<CFlightRow> rows = SelectedRows();
  // Asked before anything is stored, and before the rows are moved to the wizard, after which this
  // vector must not be used.
  if (!ConfirmReplacing(folder, rows)) return;
  m_wizard.Settings().PushFolder(folder);
  m_wizard.SetSelectedFlights(std::move(rows));
  index = kPageProgress;
}

// An IGC file chosen in the file dialog gives the folder it lies in.
void CWizPageFlights::OnPickFolder() {
  CWnd* combo = GetDlgItem(kFolder);
  std::wstring path = combo->GetWindowText();
  if (!PickWizardFile(this, path, SWizardFilePick{45803, L"IGC Files", L"%s|*.igc|%s|*.*||", L"igc", false})) return;
  const size_t slash = path.find_last_of(L'\\');
  // "C:\igc\a.igc" puts "C:\igc" into the combo.
  combo->SetWindowText(slash == std::wstring::npos ? path : path.substr(0, slash));
}
