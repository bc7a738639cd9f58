/*
 * Opens a device through a driver library, interface and parameter that the user picks, and holds
 * Next back until an open succeeds. Choosing a device loads its library, refills the action,
 * interface and parameter controls from it and starts an open at once; the other controls post a
 * message that ends in StartOpen. StartOpen notes what is tried and since when, then hands the job
 * to the wizard. OnJobDone and a timer share those notes to show either the device or a text that
 * nothing answers. Leaving the page writes the choices back to the settings.
 */
#include "wizard/pages/WizPageConnect.h"

#include "core/lists/KeyValueList.h"
#include "core/locale/Localization.h"
#include "platform/os/thread/sync.h"
#include "drivers/host/DeviceDllList.h"
#include "drivers/host/DeviceOperations.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/controls.h"
#include "platform/os/fs/path_map.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"
#include "drivers/host/jobs/DevJobThread.h"
#include "drivers/host/jobs/DevJobs.h"
#include "drivers/host/ConnectText.h"
#include "wizard/pages/PageIds.h"
#include "wizard/pages/PageMessages.h"
#include "wizard/pages/Wizard.h"
#include "wizard/settings/WizardSettings.h"

using namespace plat;
using namespace wizui;

// The interface combo is watched twice: picking an item restarts the open in any case, while
// leaving the field restarts it when the text differs from the last one tried. The second catches
// an interface typed by hand.
BEGIN_MESSAGE_MAP(CWizPageConnect, CWizardPage)
  ON_CBN_SELCHANGE(kDeviceList, OnDeviceChanged)
  ON_CBN_SELCHANGE(kInterface, OnInterfaceChanged)
  ON_CBN_KILLFOCUS(kInterface, OnInterfaceLeft)
  ON_CBN_SELCHANGE(kParameters, OnParameterChanged)
  ON_BN_CLICKED(kVario, OnVarioClicked)
  ON_MESSAGE(kMsgOpen, OnOpen)
  ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// Each action is one bit of the settings' 'actions' value, so the highest number must stay within
// what an int shift can hold.
constexpr int kLastAction = 29;
constexpr int kKeyActions[4] = {1, 9, 5, 6};  // of the settings' HWKey1 .. HWKey4
constexpr int kJumpResult = 999;
// Used both as the timer's period and as the limit OnJobDone compares the elapsed time with, so
// that both ways to the silent text agree.
constexpr uint32_t kSilentRecorderMs = 3000;
constexpr UINT_PTR kSilentTimer = 1;

// Fills the combo and selects the item equal to `wanted` (ignoring case), else
// shows it typed (editable combo) or selects the first item.
void FillAndSelect(CComboBox* combo, const std::vector<std::wstring>& items, const std::wstring& wanted) {
  combo->ResetContent();
  for (const std::wstring& item : items) combo->AddString(item);
  // An empty wish skips the search and ends at the first item, in an editable combo as well.
  const int found = wanted.empty() ? -1 : combo->FindStringExact(-1, wanted);
  if (found >= 0) {
    combo->SetCurSel(found);
  } else if ((combo->GetStyle() & 0x3) == CBS_DROPDOWN && !wanted.empty()) {
    combo->SetWindowText(wanted);
  } else if (combo->GetCount() > 0) {
    combo->SetCurSel(0);
  }
}

// Parameters pass through the same expansion as interfaces, but with no ports and no card folders
// to put in.
std::vector<std::wstring> SplitItems(const std::wstring& text) {
  return ExpandInterfaces(text, {}, {});
}

}  // namespace

CWizPageConnect::CWizPageConnect(CWizard& wizard) : CWizardPage(wizard, kConnectTemplate, L"Establishingconnection") {}

void CWizPageConnect::OnInitPage() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kActions));
  list->SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  RECT client{};
  list->GetClientRect(&client);
  list->InsertColumn(0, TranslatedText(0, L"Action"), LVCFMT_LEFT, client.Width() - GetSystemMetrics(SM_CXVSCROLL));
  FillDevices();
  CheckDlgButton(kVario, m_wizard.Settings().vario ? BST_CHECKED : BST_UNCHECKED);
  OnDeviceChanged();
}

void CWizPageConnect::FillDevices() {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kDeviceList));
  combo->ResetContent();
  const std::vector<SDeviceDllEntry> entries = m_wizard.Drivers().GetEntries();
  // The entry's index travels as item data because a combo row need not equal it, for instance
  // when the combo sorts its items.
  for (size_t i = 0; i < entries.size(); ++i) combo->SetItemData(combo->AddString(entries[i].desc), i);
  const int found = m_wizard.Settings().defaultDevice.empty() ? -1 : combo->FindStringExact(-1, m_wizard.Settings().defaultDevice);
  combo->SetCurSel(found >= 0 ? found : (combo->GetCount() > 0 ? 0 : -1));
}

void CWizPageConnect::ClearLines() {
  SetDlgItemText(kDeviceLine, L"");
  SetDlgItemText(kSerialLine, L"");
}

void CWizPageConnect::OnDeviceChanged() {
  // Everything that belonged to the previous device goes first, so the early return below leaves
  // empty combos and not choices of another library.
  static_cast<CComboBox*>(GetDlgItem(kInterface))->ResetContent();
  static_cast<CComboBox*>(GetDlgItem(kParameters))->ResetContent();
  ClearLines();
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kDeviceList));
  const int row = combo->GetCurSel();
  SDeviceDllEntry entry;
  if (row < 0 || !m_wizard.Drivers().GetAt(static_cast<int>(combo->GetItemData(row)), entry)) {
    if (m_wizard.Drivers().GetCount() == 0) SetDlgItemText(kDeviceLine, m_wizard.Drivers().DescribeNoneFound());
    return;
  }
  // The worker may still be busy with the library that Load is about to replace, so the job is
  // cancelled before it.
  m_wizard.CancelJob();
  m_wizard.Device().Load(&m_wizard.Drivers().GetCache(), entry.path);
  m_wizard.Device().SetProgress(&DevJobProgressCallback);
  FillActions();
  FillInterfaces();
  // The combos were just filled by code and already hold their final text, so the open can start
  // directly instead of through PostOpen.
  StartOpen(false);
}

void CWizPageConnect::FillActions() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kActions));
  list->DeleteAllItems();
  const CDeviceDll& device = m_wizard.Device();
  for (int action = 0; action <= kLastAction; ++action) {
    const std::wstring text = GetOperationName(action);
    if (!device.Offers(action) || text.empty()) continue;
    const int row = list->InsertItem(list->GetItemCount(), text);
    // Skipped actions make rows and action numbers differ: with actions 1, 5 and 9 offered, row 1
    // holds action 5. Later code therefore goes by the item data.
    list->SetItemData(row, static_cast<uintptr_t>(action));
    // Bit n stands for action n: a stored value of 0x22 checks actions 1 and 5.
    list->SetCheck(row, (m_wizard.Settings().actions >> action) & 1);
  }
  list->Invalidate();
}

void CWizPageConnect::FillInterfaces() {
  CDeviceDll& device = m_wizard.Device();
  FillAndSelect(static_cast<CComboBox*>(GetDlgItem(kInterface)),
                ExpandInterfaces(device.GetInterfaces(), m_wizard.Settings().ports, CardFolders()),
                device.GetDefaultInterface());
  FillAndSelect(static_cast<CComboBox*>(GetDlgItem(kParameters)), SplitItems(device.GetParameters()),
                device.GetDefaultParameter());
}

// The open is posted because an editable combo still shows its old text while CBN_SELCHANGE is
// handled; StartOpen, called directly, would read the previous choice.
void CWizPageConnect::PostOpen(bool onlyWhenChanged) { PostMessage(kMsgOpen, onlyWhenChanged ? 1 : 0, 0); }

LRESULT CWizPageConnect::OnOpen(WPARAM flag, LPARAM) {
  StartOpen(flag != 0);
  return 0;
}

void CWizPageConnect::StartOpen(bool onlyWhenChanged) {
  const std::wstring intf = NormaliseInterface(GetDlgItem(kInterface)->GetWindowText());
  // The comparison covers the interface alone. Changes of the parameter or the vario box therefore
  // come with false, or they would be dropped here.
  if (onlyWhenChanged && plat::NamesEqualNoCase(intf, m_lastInterface)) return;
  m_lastInterface = intf;
  m_openParameter = GetDlgItem(kParameters)->GetWindowText();
  // OnJobDone subtracts this unsigned, which stays right when the tick count wraps: from
  // 0xFFFFFF00 to 0x00000B00 gives 0xC00, or 3072 ms.
  m_openSince = GetTickCount();
  // An open attempt may take longer than the wait: the page tells in time.
  KillTimer(kSilentTimer);
  SetTimer(kSilentTimer, kSilentRecorderMs);
  ClearLines();
  const std::wstring text = BuildOpenText(intf, m_openParameter, m_wizard.Settings().ports,
                                          CardFolders(), IsDlgButtonChecked(kVario) == BST_CHECKED);
  // Next stays off from here until OnJobDone sees this job end with 0.
  EnableNext(false);
  m_wizard.StartJob(kJobOpen, text);
}

void CWizPageConnect::OnSetActive(bool again) {
  CWizardPage::OnSetActive(again);
  ClearLines();
  m_wizard.SetCurrentAction(0);
  // Coming to the page opens the device anew even when the interface is the same as before.
  PostOpen(false);
}

void CWizPageConnect::OnKillActive() {
  KillTimer(kSilentTimer);
  CWizardSettings& settings = m_wizard.Settings();
  settings.defaultDevice = GetDlgItem(kDeviceList)->GetWindowText();
  settings.vario = IsDlgButtonChecked(kVario) == BST_CHECKED;
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kActions));
  for (int row = 0; row < list->GetItemCount(); ++row) {
    // Changes one bit per listed row, so actions this device does not offer keep their stored
    // choice. With 0x22 stored and rows for 1 and 9, unchecking 1 and checking 9 gives 0x220;
    // action 5 is untouched.
    const auto bit = 1 << list->GetItemData(row);
    settings.actions = list->GetCheck(row) ? (settings.actions | bit) : (settings.actions & ~bit);
  }
}

void CWizPageConnect::OnJobDone(int result, int job) {
  // Other jobs and the result -11 leave the lines, Next and the timer as they are.
  if (job != kJobOpen || result == -11) return;
  if (result == 0) {
    KillTimer(kSilentTimer);
    ShowDeviceInfo();
    EnableNext(true);
  } else {
    ClearLines();
    EnableNext(false);
    // The worker tries on; after a while the pilot learns that nothing answers there.
    if (GetTickCount() - m_openSince >= kSilentRecorderMs) ShowSilentRecorder();
  }
}

void CWizPageConnect::OnTimer(UINT_PTR id) {
  if (id != kSilentTimer) return;
  // A window timer repeats until it is killed; this one is meant to fire once per open.
  KillTimer(kSilentTimer);
  if (!IsNextEnabled()) ShowSilentRecorder();
}

// Names the interface and parameter noted by StartOpen, not the combos' present text, which may
// have been edited since. Each WithText call fills one %s, the interface first.
void CWizPageConnect::ShowSilentRecorder() {
  SetDlgItemText(kDeviceLine, WithText(WithText(TranslatedText(45591, L"No recorder answers on %s at %s."),
                                                m_lastInterface),
                                       m_openParameter));
}

void CWizPageConnect::ShowDeviceInfo() {
  const CKeyValueList info(m_wizard.Device().GetInfoText().c_str());
  SetDlgItemText(kDeviceLine, TranslatedText(40001, L"Device") + L": " + info.Get(L"dev", L""));
  SetDlgItemText(kSerialLine, TranslatedText(40002, L"Serial") + L": " + info.Get(L"sn", L""));
}

// Walks in list order and looks at the checks as they are now. With rows for 1, 3 and 9 and a
// check at 1 and 9, a current of 1 gives 9, and a current of 9 gives 0.
int CWizPageConnect::NextCheckedAction(int current) const {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kActions));
  if (!list) return 0;
  const int count = list->GetItemCount();
  int from = 0;
  for (int row = 0; row < count; ++row)
    if (static_cast<int>(list->GetItemData(row)) == current) from = row + 1;
  for (int row = from; row < count; ++row)
    if (list->GetCheck(row)) return static_cast<int>(list->GetItemData(row));
  return 0;
}

bool CWizPageConnect::JumpByKey(unsigned key, bool repeat) {
  if (repeat || !IsNextEnabled() || !m_wizard.Device().IsLoaded()) return false;
  for (int i = 0; i < 4; ++i) {
    // A matching key whose action the device lacks does not end the search; a later slot with the
    // same key may still fit.
    if (static_cast<unsigned>(m_wizard.Settings().hwKeys[i]) != key || !m_wizard.Device().Offers(kKeyActions[i])) continue;
    m_jumpAction = kKeyActions[i];
    EndPage(kJumpResult);
    return true;
  }
  return false;
}

// The keys reach the focused control; the page looks at them first.
bool CWizPageConnect::PreTranslateMessage(MSG* msg) {
  // Bit 30 of lParam is set when the key was already down, which marks an auto-repeat. Returning
  // true swallows the character, so the focused control does not receive it as well.
  if (msg->message == WM_CHAR && (msg->hwnd == m_hWnd || ::plat::IsChild(m_hWnd, msg->hwnd)) &&
      JumpByKey(static_cast<unsigned>(msg->wParam), (msg->lParam & (1 << 30)) != 0))
    return true;
  return CWizardPage::PreTranslateMessage(msg);
}
