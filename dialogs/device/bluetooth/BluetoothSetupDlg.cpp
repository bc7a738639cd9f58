/*
 * Shows the Bluetooth devices in a list and lets the pilot search, pair and unpair. Opening fills
 * the list from the known devices, then a posted message switches the radio on once the window can
 * be seen. The buttons act on the selected row, which m_rows translates to the manager's device
 * index. A successful pairing stores its port and device name and closes the dialog with IDOK,
 * after which RunBluetoothSetupDialog hands both to its caller.
 */
#include "dialogs/device/bluetooth/BluetoothSetupDlg.h"

#include "core/locale/Localization.h"
#include "dialogs/app/keyboard/KeyboardDlg.h"
#include "dialogs/device/bluetooth/BluetoothPairing.h"
#include "input/bluetooth/RfcommPorts.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

constexpr int kList = 32104;
constexpr int kStatus = 1167;
constexpr int kPair = 32106;
constexpr int kUnpair = 32108;
constexpr int kLookup = 32107;
constexpr int kButtons[] = {kPair, kUnpair, kLookup};
constexpr UINT kRadioMessage = 0x470;
// The stored binding of the first selection is the fixed port's.
constexpr const wchar_t* kSelectionPort = L"COM5";

DialogTemplate SetupTemplate(int id, int cx, int cy) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  const int w = cx - 4, button = (w - 4) / 3;
  std::vector<DialogItemTemplate> items;
  items.push_back({-1, L"STATIC", L"Available devices", 2, 2, w, 10, kShown | SS_LEFT, 0});
  // The status says why Bluetooth cannot be used, in the system's words: room
  // for four lines across a landscape screen, five on a narrow one.
  const int statusHeight = cx < 200 ? 42 : 34;
  // The 34 units are the rows above and below the list and status. For the 150 by 170 template the
  // status takes 42 and the list 170 - 34 - 42 = 94, so the status starts at 109 and the buttons
  // fill 153 to 167.
  const int listHeight = cy - 34 - statusHeight;
  items.push_back({kList, L"LISTBOX", L"", 2, 13, w, listHeight, kShown | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 0});
  int y = 15 + listHeight;
  items.push_back({kStatus, L"STATIC", L"", 2, y, w, statusHeight, kShown | SS_LEFT, 0});
  y += statusHeight + 2;
  const wchar_t* texts[] = {L"Pair...", L"Unpair", L"Lookup"};
  for (int i = 0; i < 3; ++i)
    items.push_back({kButtons[i], L"BUTTON", texts[i], 2 + i * (button + 2), y, button, 14,
                     kShown | WS_TABSTOP | BS_PUSHBUTTON, 0});
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, L"Bluetooth serial setup", cx, cy, std::move(items));
}

CListBox* List(CWnd& dialog) { return static_cast<CListBox*>(dialog.GetDlgItem(kList)); }

}  // namespace

void RegisterBluetoothSetupTemplates() {
  RegisterDialogTemplate(SetupTemplate(CBluetoothSetupDlg::kPortrait, 150, 170));
  RegisterDialogTemplate(SetupTemplate(CBluetoothSetupDlg::kTall, 150, 200));
  RegisterDialogTemplate(SetupTemplate(CBluetoothSetupDlg::kLandscape, 208, 120));
}

CBluetoothSetupDlg::CBluetoothSetupDlg(CWnd* parent, CBtDeviceManager& manager, std::wstring portName)
    : CVtxDialog(kPortrait, parent, L"bluetooth"), m_manager(manager), m_portName(std::move(portName)) {
  SetTemplate(kPortrait, kLandscape, kTall);
}

bool CBluetoothSetupDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  m_manager.RemoveAllDevices();
  m_manager.LoadKnownDevices();
  // The known devices are listed before the radio is touched, so the pilot sees them during the
  // wait.
  FillList(BoundAddress(kSelectionPort));
  Busy(TranslatedText(45690, L"Enabling bluetooth..."));
  // Posted, not called: acquiring the radio blocks, and the dialog has to finish its
  // initialisation first. Until RadioOn ends in Idle the buttons stay disabled.
  PostMessage(kRadioMessage);
  return true;
}

void CBluetoothSetupDlg::GetResult(std::wstring& portName, std::wstring& deviceName) const {
  portName = m_resultPort;
  deviceName = m_resultDevice;
}

void CBluetoothSetupDlg::FillList(const std::wstring& selectAddress) {
  CListBox* list = List(*this);
  if (!list) return;
  list->ResetContent();
  m_rows.clear();
  uint32_t low = 0;
  uint16_t high = 0;
  if (!selectAddress.empty()) ParseBtAddress(selectAddress, low, high);
  int selected = -1;
  SBtDevice device;
  // GetDevice ends the loop by returning false past the last index. The list box has no sort
  // style, so rows are appended and row n belongs to m_rows[n]. The first device with the wanted
  // address is selected; without one, -1 clears the selection.
  for (int i = 0; m_manager.GetDevice(i, device); ++i) {
    const int row = list->AddString(CBtDeviceManager::GetDisplayName(device));
    m_rows.push_back(i);
    if (selected < 0 && !selectAddress.empty() && device.addressLow == low && device.addressHigh == high) selected = row;
  }
  list->SetCurSel(selected);
}

bool CBluetoothSetupDlg::Selected(SBtDevice& device) const {
  CListBox* list = List(const_cast<CBluetoothSetupDlg&>(*this));
  const int row = list ? list->GetCurSel() : -1;
  // The row is checked against m_rows before it is used as an index, so no list, no selection or a
  // row without an entry all give false.
  return row >= 0 && row < static_cast<int>(m_rows.size()) && m_manager.GetDevice(m_rows[row], device);
}

// The calls that follow block the UI thread: the buttons wait, the status says why.
void CBluetoothSetupDlg::Busy(const std::wstring& status) {
  for (int id : kButtons)
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(false);
  SetDlgItemText(kStatus, status);
  // Painted at once, because the blocking call that follows keeps the message loop from doing it.
  UpdateWindow();
}

void CBluetoothSetupDlg::Idle() {
  for (int id : kButtons)
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(true);
  // Without an adapter nothing here can work: the pilot is told so and why.
  const std::wstring problem = m_manager.GetAdapterProblem();
  SetDlgItemText(kStatus, problem.empty() ? std::wstring() : TranslatedText(0, L"No Bluetooth: ") + problem);
  UpdateWindow();
}

void CBluetoothSetupDlg::RadioOn() {
  // The window is shown and painted before AcquireRadio blocks, so that the text set by Busy is on
  // the screen meanwhile.
  ShowWindow(SW_SHOW);
  UpdateWindow();
  // The result is kept so that WM_DESTROY releases the radio only when it was acquired here.
  m_radio = m_manager.AcquireRadio();
  Idle();
}

void CBluetoothSetupDlg::Lookup() {
  Busy(TranslatedText(45692, L"Searching for devices..."));
  // The list is rebuilt from nothing: the known devices first, then what the inquiry adds. The old
  // selection is dropped, since FillList gets no address.
  m_manager.RemoveAllDevices();
  m_manager.LoadKnownDevices();
  m_manager.Inquiry();
  FillList(L"");
  Idle();
}

void CBluetoothSetupDlg::Error(const std::wstring& text) {
  MessageBox(GetSafeHwnd(), text, GetApplicationTitle(), MB_OK | MB_ICONERROR);
}

void CBluetoothSetupDlg::PairSelected() {
  SBtDevice device;
  if (!Selected(device)) return Error(TranslatedText(45693, L"Select a device first!"));
  // The callback runs only when no fixed PIN worked. Leaving the keyboard by anything but IDOK
  // returns false, which comes back as kCancelled and ends without a message.
  const EPairResult result = PairBluetoothDevice(m_manager, device, m_portName, [this](std::wstring& pin) {
    CKeyboardDlg keyboard(this, nullptr, true);
    keyboard.SetTitle(TranslatedText(45697, L"Enter PIN"));
    if (keyboard.DoModal() != IDOK) return false;
    pin = keyboard.GetText();
    return true;
  });
  switch (result) {
    case EPairResult::kPaired:
      m_resultPort = m_portName;
      m_resultDevice = CBtDeviceManager::GetDisplayName(device);
      // IDOK has a zero high word, which equals BN_CLICKED, so WindowProc looks at it, finds none
      // of its buttons and passes it to the base class.
      PostMessage(WM_COMMAND, IDOK);
      return;
    case EPairResult::kCancelled: return;
    case EPairResult::kPairingFailed: return Error(TranslatedText(45695, L"Pairing failed!"));
    case EPairResult::kPortFailed: return Error(TranslatedText(45694, L"Failed to create Bluetooth port!"));
  }
}

void CBluetoothSetupDlg::UnpairSelected() {
  SBtDevice device;
  if (!Selected(device)) return Error(TranslatedText(45693, L"Select a device first!"));
  UnpairBluetoothDevice(m_manager, device, m_portName);
  CListBox* list = List(*this);
  const int row = list ? list->GetCurSel() : -1;
  if (row >= 0) {
    list->DeleteString(row);
    // The entry goes together with its row; otherwise the later rows would point to their
    // neighbours' devices.
    m_rows.erase(m_rows.begin() + row);
  }
}

LRESULT CBluetoothSetupDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case kRadioMessage: RadioOn(); return 0;
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
          case kPair: PairSelected(); return 0;
          case kUnpair: UnpairSelected(); return 0;
          case kLookup: Lookup(); return 0;
          default: break;
        }
      }
      break;
    case WM_DESTROY:
      if (m_radio) {
        // The release happens while the window still exists, so the status can tell of it.
        // Clearing m_radio keeps one release to one acquisition.
        Busy(TranslatedText(45691, L"Disabling bluetooth..."));
        m_manager.ReleaseRadio();
        m_radio = false;
      }
      break;
    default: break;
  }
  return CVtxDialog::WindowProc(msg, wParam, lParam);
}

bool RunBluetoothSetupDialog(CWnd* parent, std::wstring& portName, std::wstring& deviceName) {
  CBluetoothSetupDlg dialog(parent, GetBtDeviceManager(), BluetoothVirtualPort());
  if (dialog.DoModal() != IDOK) return false;
  dialog.GetResult(portName, deviceName);
  // IDOK alone is not enough: without a pairing both texts are empty and the caller is told that
  // nothing was chosen.
  return !portName.empty() || !deviceName.empty();
}
