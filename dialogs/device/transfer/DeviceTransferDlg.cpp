/*
 * Runs a device transfer as a chain of jobs on one worker thread: flights from a recorder, a task
 * declaration to it, or a firmware update. Choosing a device loads its library and posts a request
 * to connect. Each job's end comes back to the window as a message, and JobDone starts the next
 * step from it: connect, then the flight list and flight after flight, or the declaration and
 * perhaps a reset. Settings, controls and the library are handled on the dialog's side, and
 * Shutdown stops the worker before the library is unloaded.
 */
#include "dialogs/device/transfer/DeviceTransferDlg.h"

#include <cwctype>

#include "app/ui/shell/CommandBar.h"
#include "app/ui/shell/ShellUtils.h"
#include "config/settings/FlightsFolder.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/io/FileSystem.h"
#include "core/lists/KeyValueList.h"
#include "core/locale/Localization.h"
#include "core/text/DateText.h"
#include "core/text/FormatText.h"
#include "dialogs/device/transfer/DeviceFlightQueue.h"
#include "dialogs/device/transfer/FirmwareUpdate.h"
#include "dialogs/device/transfer/TransferText.h"
#include "drivers/framework/device/DrvResult.h"
#include "drivers/host/ConnectText.h"
#include "drivers/host/DeviceDll.h"
#include "drivers/host/DeviceOperations.h"
#include "drivers/host/flights/FlightRequest.h"
#include "drivers/host/jobs/DevJobThread.h"
#include "drivers/host/jobs/DevJobs.h"
#include "igc/FlightInfo.h"
#include "igc/NamedTaskDeclaration.h"
#include "platform/os/fs/fs.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/data_exchange.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

constexpr int kDevice = 1002;
constexpr int kDeviceTransferDlgInterface = 1003;
constexpr int kDeviceTransferDlgParameters = 1004;
constexpr int kDeviceTransferDlgPilot = 1073;
constexpr int kGlider = 1074;
constexpr int kDeviceTransferDlgStatus = 1253;
constexpr int kDeviceTransferDlgProgress = 1252;
constexpr int kDeviceTransferDlgDeviceLine = 1255;
constexpr int kDeviceTransferDlgSerialLine = 1256;
constexpr int kDeviceTransferDlgVario = 1335;
constexpr int kReset = 1072;
constexpr int kAutoClose = 1071;
constexpr int kFirmware = 1337;
// Asks for a connection. With wParam 1 it is made only if the interface's text has changed, with 0
// in any case.
constexpr UINT kOpenMessage = 0x470;
// JobDone goes on to the next flight on this result without entering it in the tally.
constexpr int kFlightSkipped = -1005;

// The landscape template is the shorter: its rows closer and pilot and glider
// side by side, so that its last box stays clear of the soft-key bar. The
// status and the device's two lines keep a row each across the dialog: what a
// download says ("Flights for ... downloaded.", a serial with its versions)
// is longer than half of it.
DialogTemplate TransferTemplate(int id, int cx, int cy, bool landscape = false) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  constexpr DWORD kCheck = kShown | WS_TABSTOP | BS_AUTOCHECKBOX;
  const int w = cx - 4, label = 46, field = cx - label - 4;
  const int step = landscape ? 13 : 14;
  int y = 2;
  std::vector<DialogItemTemplate> items;
  // Adds a label and its field and moves y on by one step. For a combo box the height includes the
  // dropped list, which is why 80 is passed while the step stays 13 or 14.
  const auto row = [&](int fieldId, const wchar_t* caption, const wchar_t* cls, DWORD style, int height = 12) {
    items.push_back({-1, L"STATIC", caption, 2, y + 2, label - 2, 10, kShown | SS_LEFT, 0});
    items.push_back({fieldId, cls, L"", label, y, field, height, kShown | WS_TABSTOP | style, 0});
    y += step;
  };
  if (landscape) {
    row(kDevice, L"Device", L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, 80);
  } else {
    // A recorder's name is longer than the field beside a label: it has the row.
    items.push_back({-1, L"STATIC", L"Device", 2, y, w, 10, kShown | SS_LEFT, 0});
    y += 11;
    items.push_back({kDevice, L"COMBOBOX", L"", 2, y, w, 80, kShown | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 0});
    y += step;
  }
  row(kDeviceTransferDlgInterface, L"Interface", L"COMBOBOX", CBS_DROPDOWN | WS_VSCROLL, 80);
  row(kDeviceTransferDlgParameters, L"Parameters", L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, 80);
  const DWORD shown = WS_BORDER | ES_AUTOHSCROLL | ES_READONLY;
  if (landscape) {
    const int half = w / 2, name = 26;
    items.push_back({-1, L"STATIC", L"Pilot", 2, y + 2, name - 2, 10, kShown | SS_LEFT, 0});
    items.push_back({kDeviceTransferDlgPilot, L"EDIT", L"", name, y, half - name, 12, kShown | WS_TABSTOP | shown, 0});
    items.push_back({-1, L"STATIC", L"Glider", 4 + half, y + 2, name - 2, 10, kShown | SS_LEFT, 0});
    items.push_back({kGlider, L"EDIT", L"", 2 + half + name, y, w - half - name, 12, kShown | WS_TABSTOP | shown, 0});
    y += step;
  } else {
    row(kDeviceTransferDlgPilot, L"Pilot", L"EDIT", shown);
    row(kGlider, L"Glider", L"EDIT", shown);
  }
  items.push_back({kDeviceTransferDlgStatus, L"STATIC", L"Connecting ...", 2, y, w, 10, kShown | SS_LEFT, 0});
  y += 11;
  items.push_back({kDeviceTransferDlgProgress, L"msctls_progress32", L"", 2, y, w, 8, kShown | WS_BORDER, 0});
  y += 10;
  items.push_back({kDeviceTransferDlgDeviceLine, L"STATIC", L"", 2, y, w, 10, kShown | SS_LEFT, 0});
  y += 10;
  items.push_back({kDeviceTransferDlgSerialLine, L"STATIC", L"", 2, y, w, 10, kShown | SS_LEFT, 0});
  y += 11;
  items.push_back({kDeviceTransferDlgVario, L"BUTTON", L"FR is connected on GPS port of vario", 2, y, w, 10, kCheck, 0});
  y += 11;
  // The upload's two boxes and the download's firmware button share their place.
  items.push_back({kFirmware, L"BUTTON", L"Update firmware...", 2, y - 1, w, 12, kShown | WS_TABSTOP | BS_PUSHBUTTON, 0});
  items.push_back({kReset, L"BUTTON", L"Reset device", 2, y, w, 10, kCheck, 0});
  y += 11;
  // With the steps above, this box ends at 157 of 196 in the portrait template and at 128 of 180
  // in the landscape one.
  items.push_back({kAutoClose, L"BUTTON", L"Close when upload is completed", 2, y, w, 10, kCheck, 0});
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, L"Upload", cx, cy, std::move(items));
}

CComboBox* Combo(CWnd& dialog, int id) { return static_cast<CComboBox*>(dialog.GetDlgItem(id)); }

bool IsChecked(CWnd& dialog, int id) {
  CWnd* box = dialog.GetDlgItem(id);
  return box && box->SendMessage(BM_GETCHECK) == BST_CHECKED;
}

void SetChecked(CWnd& dialog, int id, bool on) {
  if (CWnd* box = dialog.GetDlgItem(id)) box->SendMessage(BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED);
}

void Enable(CWnd& dialog, int id, bool on) {
  if (CWnd* control = dialog.GetDlgItem(id)) control->EnableWindow(on);
}

bool SameNoCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  return true;
}

// The port and speed of the GPS input's description ("COM1:4800,N,8,1").
void InputPortDefaults(std::wstring& intf, std::wstring& param) {
  std::wstring description;
  if (g_settings) {
    auto lock = g_settings->ReadLock();
    description = g_settings->input.comParams;
  }
  // "COM1:4800,N,8,1" gives the interface "COM1:", colon included, and the parameter "4800bps".
  // Without a colon the whole text is the interface and the parameter stays empty; without
  // settings both are empty.
  const size_t colon = description.find(L':');
  intf = description.substr(0, colon == std::wstring::npos ? description.size() : colon + 1);
  const std::wstring rest = colon == std::wstring::npos ? std::wstring() : description.substr(colon + 1);
  const std::wstring speed = rest.substr(0, rest.find(L','));
  param = speed.empty() ? std::wstring() : speed + L"bps";
}

}  // namespace

void RegisterDeviceTransferTemplates() {
  RegisterDialogTemplate(TransferTemplate(CDeviceTransferDlg::kPortrait, 150, 196));
  RegisterDialogTemplate(TransferTemplate(CDeviceTransferDlg::kTall, 150, 230));
  RegisterDialogTemplate(TransferTemplate(CDeviceTransferDlg::kLandscape, 208, 180, true));
}

// The task is null for a download, and Connected uses it only after its test of Declaring(). It is
// kept as a pointer, so the caller's task has to outlive the dialog.
CDeviceTransferDlg::CDeviceTransferDlg(CWnd* parent, CNamedTask* task, std::vector<SDeviceDllEntry> drivers,
                                       CDllCache* cache, std::vector<std::wstring> ports)
    : CVtxDialog(kPortrait, parent, L"device transfer"),
      m_task(task),
      m_drivers(std::move(drivers)),
      m_cache(cache),
      m_ports(std::move(ports)),
      m_dll(std::make_unique<CDeviceDll>()),
      m_flights(std::make_unique<CDeviceFlightQueue>()) {
  SetTemplate(kPortrait, kLandscape, kTall);
  SetMenuBarId(kCloseMenuBar);
}

// Covers a dialog that ends without WM_DESTROY; after one, m_down makes this call return at once.
CDeviceTransferDlg::~CDeviceTransferDlg() { Shutdown(); }

bool CDeviceTransferDlg::HasTarget() { return m_target.load() != nullptr; }

void CDeviceTransferDlg::PostJobDone(int result, int job) {
  // The handle is read once, so the test and the post use the same value even if Shutdown clears
  // m_target in between. The result passes through intptr_t to keep its sign: -1005 sent as WPARAM
  // is -1005 again after the casts in WindowProc.
  if (HWND target = m_target.load())
    plat::PostMessage(target, kMsgJobDone, static_cast<WPARAM>(static_cast<intptr_t>(result)), job);
}

void CDeviceTransferDlg::PostProgress(int percent, int code) {
  if (HWND target = m_target.load()) plat::PostMessage(target, kMsgProgress, static_cast<WPARAM>(percent), code);
}

void CDeviceTransferDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kDeviceTransferDlgPilot, m_crew);
  DDX_Text(dx, kGlider, m_glider);
}

bool CDeviceTransferDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  // Set before the worker starts, so that its first message already has a window to go to.
  m_target = GetSafeHwnd();
  SetDevJobProgressTarget(&m_slot, this);
  m_worker = std::make_unique<CDevJobThread>(m_slot, *m_dll, *this);
  m_worker->Start();
  if (CWnd* bar = GetDlgItem(kDeviceTransferDlgProgress)) bar->SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  std::wstring chosen;
  bool vario = false;
  int operation = devop::kReadFlight;
  {
    // The lock is held only while the settings are copied. DeviceChanged below may take it again
    // through InputPortDefaults, so it must run after this block.
    auto lock = g_settings->ReadLock();
    const CHardwareSettings& hardware = g_settings->hardware;
    chosen = hardware.devDefDevice;
    vario = hardware.vario;
    if (Declaring()) {
      SetChecked(*this, kAutoClose, hardware.autoCloseUpload);
      SetChecked(*this, kReset, hardware.resetAfterUpload);
      const CLoggerSettings& logger = g_settings->logger;
      m_crew = CrewText(logger.pilot, logger.copilot);
      m_glider = GliderText(g_settings->polar.name, logger.cid);
    }
  }
  if (Declaring()) {
    operation = devop::kWriteDecl;
  } else {
    for (int id : {kAutoClose, kReset})
      if (CWnd* box = GetDlgItem(id)) box->ShowWindow(SW_HIDE);
    SetWindowText(TranslatedText(29049, L"Download last flight"));
  }
  if (CComboBox* devices = Combo(*this, kDevice)) {
    for (size_t i = 0; i < m_drivers.size(); ++i) {
      // operations has one bit for each operation number: operation 3 would be tested as the value
      // 8. Drivers without the bit are left out of the list.
      if (!((m_drivers[i].operations >> operation) & 1u)) continue;
      const int item = devices->AddString(m_drivers[i].desc);
      // Skipped drivers make list positions differ from driver indices, so each item carries its
      // index in m_drivers.
      devices->SetItemData(item, i);
    }
    const int match = devices->FindStringExact(-1, chosen);
    // The device used last is chosen if it is still listed, else the first one, and -1 selects
    // nothing in an empty list.
    devices->SetCurSel(match >= 0 ? match : devices->GetCount() > 0 ? 0 : -1);
  }
  SetChecked(*this, kDeviceTransferDlgVario, vario);
  // Filling the list by code does not select a device as the pilot would, so its library is loaded
  // by this direct call.
  DeviceChanged();
  // Moves m_crew and m_glider, filled above for a declaration, into their fields.
  UpdateData(false);
  return true;
}

void CDeviceTransferDlg::ClearDeviceLines() {
  SetDlgItemText(kDeviceTransferDlgDeviceLine, L"");
  SetDlgItemText(kDeviceTransferDlgSerialLine, L"");
}

void CDeviceTransferDlg::SetStatus(const std::wstring& text) { SetDlgItemText(kDeviceTransferDlgStatus, text); }

void CDeviceTransferDlg::SetProgress(int percent) {
  if (CWnd* bar = GetDlgItem(kDeviceTransferDlgProgress)) bar->SendMessage(PBM_SETPOS, static_cast<WPARAM>(percent));
}

void CDeviceTransferDlg::StartJob(int job, const std::wstring& request) { m_slot.Start(job, request, PumpUiMessages); }

void CDeviceTransferDlg::DeviceChanged() {
  CComboBox* interfaces = Combo(*this, kDeviceTransferDlgInterface);
  CComboBox* parameters = Combo(*this, kDeviceTransferDlgParameters);
  // Whatever depends on the device is emptied first, so an early return leaves nothing of the
  // previous one behind.
  if (interfaces) interfaces->ResetContent();
  if (parameters) parameters->ResetContent();
  ClearDeviceLines();
  Enable(*this, kReset, false);
  ShowFirmware(false);
  CComboBox* devices = Combo(*this, kDevice);
  const int item = devices ? devices->GetCurSel() : -1;
  if (item < 0) {
    if (m_drivers.empty()) SetDlgItemText(kDeviceTransferDlgDeviceLine, m_noDriverText);
    return;
  }
  const size_t index = devices->GetItemData(item);
  if (index >= m_drivers.size()) return;
  const SDeviceDllEntry& entry = m_drivers[index];
  // The library changes only while the worker is idle.
  m_slot.Cancel(PumpUiMessages);
  m_dll->Load(m_cache, entry.path);
  // What the loaded library offers decides about reset and firmware, so both are set only after
  // Load.
  Enable(*this, kReset, m_dll->Offers(devop::kReset));
  ShowFirmware(!Declaring() && m_dll->OffersFlash());
  m_dll->SetProgress(&DevJobProgressCallback);
  std::wstring defIntf = m_dll->GetDefaultInterface(), defParam = m_dll->GetDefaultParameter();
  // An empty default interface replaces the default parameter too: port and speed are taken
  // together from the GPS input.
  if (defIntf.empty()) InputPortDefaults(defIntf, defParam);
  bool selected = false;
  for (const std::wstring& intf : ExpandInterfaces(entry.intf, m_ports, CardFolders())) {
    if (!interfaces) break;
    const int added = interfaces->AddString(intf);
    // The first entry that equals the default wins, letter case ignored.
    if (!selected && SameNoCase(intf, defIntf)) {
      interfaces->SetCurSel(added);
      selected = true;
    }
  }
  // The interface box can be typed into, so a default missing from the list is still shown and
  // used as text.
  if (interfaces && !selected) interfaces->SetWindowText(defIntf);
  if (parameters) {
    for (const std::wstring& param : SplitComma(entry.param)) parameters->AddString(param);
    const int match = parameters->FindStringExact(-1, defParam);
    parameters->SetCurSel(match >= 0 ? match : 0);
  }
  // Posted so that the connection starts after this call, and after the dialog's initialisation
  // when it comes from there.
  PostMessage(kOpenMessage, 0, 0);
}

void CDeviceTransferDlg::OpenRequest(bool onlyChanged) {
  CComboBox* interfaces = Combo(*this, kDeviceTransferDlgInterface);
  CComboBox* parameters = Combo(*this, kDeviceTransferDlgParameters);
  // Without a loaded library there is nothing to connect with, and m_lastInterface stays as it
  // was.
  if (!interfaces || !parameters || !m_dll->IsLoaded()) return;
  const std::wstring intf = InterfaceOfComboText(interfaces->GetWindowText());
  // Leaving the field unchanged must not break a connection that exists. Letter case does not
  // count as a change.
  if (onlyChanged && SameNoCase(intf, m_lastInterface)) return;
  m_lastInterface = intf;
  ClearDeviceLines();
  SetStatus(TranslatedText(0, L"Connecting ..."));
  StartJob(kJobOpen, BuildOpenText(intf, parameters->GetWindowText(), m_ports, CardFolders(), IsChecked(*this, kDeviceTransferDlgVario)));
}

LRESULT CDeviceTransferDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case kOpenMessage: OpenRequest(wParam == 1); return 0;
    case kMsgJobDone: JobDone(static_cast<int>(static_cast<intptr_t>(wParam)), static_cast<int>(lParam)); return 0;
    case kMsgProgress: SetProgress(static_cast<int>(wParam)); return 0;
    // The child windows still exist at this point, so Shutdown can read the boxes it saves.
    case WM_DESTROY: Shutdown(); break;
    case WM_COMMAND: {
      const int id = LOWORD(wParam), code = HIWORD(wParam);
      if (id == kDevice && code == CBN_SELCHANGE) DeviceChanged();
      // During CBN_SELCHANGE a combo box's text may still be the old one; the posted message lets
      // OpenRequest read the new choice.
      if ((id == kDeviceTransferDlgInterface || id == kDeviceTransferDlgParameters) && code == CBN_SELCHANGE) PostMessage(kOpenMessage, 0, 0);
      // Leaving the interface field applies a typed name. wParam 1 keeps a mere pass through the
      // field from connecting again.
      if (id == kDeviceTransferDlgInterface && (code == CBN_KILLFOCUS || code == EN_KILLFOCUS)) PostMessage(kOpenMessage, 1, 0);
      if (id == kDeviceTransferDlgVario && code == BN_CLICKED) PostMessage(kOpenMessage, 0, 0);
      if (id == kFirmware && code == BN_CLICKED) {
        UpdateFirmware();
        return 0;
      }
      break;
    }
    default: break;
  }
  return CVtxDialog::WindowProc(msg, wParam, lParam);
}

void CDeviceTransferDlg::JobDone(int result, int job) {
  switch (job) {
    case kJobOpen:
      // A connection that fails shows no message box: it only empties the device's two lines and
      // starts no further job.
      if (result == 0)
        Connected();
      else
        ClearDeviceLines();
      return;
    case kJobFlightList:
      if (result != 0) {
        SetStatus(TranslatedText(0, L"Nothing was downloaded."));
        break;
      }
      m_flights->Load(m_dll->GetResultText());
      // The tally belongs to one run, so it is cleared with each new list.
      m_tally.Clear();
      DownloadNext();
      return;
    case kJobFlight:
      // The run goes on while Take returns true. When it returns false, the flight's name is shown
      // as not saved, the remaining flights are not requested, and the error follows below.
      if (result == kFlightSkipped || m_tally.Take(result, m_currentFlight)) {
        DownloadNext();
        return;
      }
      SetStatus(FlightNotSavedText(m_currentFlight));
      break;
    case kJobFlash:
      if (result != 0) break;
      SetStatus(TranslatedText(0, L"Firmware updated."));
      SetProgress(100);
      return;
    case kJobWriteDecl:
    case kJobReset:
      if (result != 0) break;
      // Both jobs end here; DeclarationDone tells from the job number whether a reset may still
      // follow.
      DeclarationDone(job);
      return;
    default: return;  // a cancelled job's end
  }
  ShowError(result);
}

void CDeviceTransferDlg::Connected() {
  const CKeyValueList info(m_dll->GetInfoText().c_str());
  SetDlgItemText(kDeviceTransferDlgDeviceLine, TranslatedText(45289, L"Device") + L": " + info.Get(L"dev", L""));
  SetDlgItemText(kDeviceTransferDlgSerialLine, TranslatedText(45573, L"Serial") + L": " + info.Get(L"sn", L""));
  if (!Declaring()) {
    SetStatus(TranslatedText(46019, L"Downloading flight list..."));
    // The list's end arrives in JobDone, which fills the queue and asks for the first flight.
    StartJob(kJobFlightList, L"");
    return;
  }
  CFlightInfo pilot;
  {
    // The settings are copied under the lock, and the declaration is built and sent after it is
    // released, so the lock does not last as long as the transfer.
    auto lock = g_settings->ReadLock();
    const CLoggerSettings& logger = g_settings->logger;
    pilot.pilot = logger.pilot;
    pilot.secondCrew = logger.copilot;
    pilot.gliderType = g_settings->polar.name;
    pilot.gliderId = logger.regNum;
    pilot.competitionId = logger.cid;
    pilot.competitionClass = logger.ccl;
  }
  pilot.Unlock(ITF_LOCK_EXCLUSIVE);
  CUnitConverter metric;
  // A default converter stands in when the program has no active units.
  const std::wstring declaration = BuildDriverDeclaration(pilot, *m_task, g_activeUnits ? *g_activeUnits : metric);
  SetStatus(TranslatedText(45571, L"Uploading declaration..."));
  StartJob(kJobWriteDecl, declaration);
}

void CDeviceTransferDlg::ShowFirmware(bool shown) {
  if (CWnd* button = GetDlgItem(kFirmware)) button->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

// Only after the pilot's yes: whatever runs is cancelled, the connection
// closed, and the library's loader programs the devices on the port.
void CDeviceTransferDlg::UpdateFirmware() {
  CComboBox* interfaces = Combo(*this, kDeviceTransferDlgInterface);
  CComboBox* parameters = Combo(*this, kDeviceTransferDlgParameters);
  if (!interfaces || !parameters || !m_dll->OffersFlash()) return;
  std::wstring inputPort, inputSpeed;
  InputPortDefaults(inputPort, inputSpeed);
  const std::wstring port =
      FirmwarePort(InterfaceOfComboText(interfaces->GetWindowText()), parameters->GetWindowText(), inputSpeed);
  // The loader's line needs a speed: "AUTO" searches only for a recorder.
  if (port.empty() || port.back() == L':') {
    MessageBox(GetSafeHwnd(), TranslatedText(0, L"Choose the port's speed under Parameters first."),
               GetApplicationTitle(), MB_OK | MB_ICONERROR);
    return;
  }
  std::wstring file;
  // A refusal returns before anything is cancelled, so the present connection stays as it is.
  if (!AskFirmwareUpdate(this, port, file)) return;
  m_slot.Cancel(PumpUiMessages);
  // The connection is gone after the update, so the interface is forgotten; otherwise leaving its
  // field would count as unchanged and not connect again.
  m_lastInterface.clear();
  ClearDeviceLines();
  SetStatus(TranslatedText(0, L"Updating firmware..."));
  SetProgress(0);
  StartJob(kJobFlash, FirmwareRequest(file, port));
}

void CDeviceTransferDlg::DownloadNext() {
  // One call starts one flight, and JobDone calls again at its end, so the run goes through the
  // message loop and the dialog stays responsive.
  const CFlightRow* row = m_flights->Next();
  if (!row) {
    const double first = m_flights->FirstDate();
    // The date stays below 0 until the queue has given out a flight, which tells an empty list
    // from a run that has ended.
    if (first < 0) {
      SetStatus(TranslatedText(46020, L"No flights found."));
    } else {
      std::wstring date;
      FormatDate(date, first);
      SetStatus(WithValue(TranslatedText(46021, L"Flights for %s downloaded."), date) + m_tally.Note());
    }
    SetProgress(100);
    return;
  }
  std::wstring folder;
  {
    auto lock = g_settings->ReadLock();
    folder = g_settings->logger.folderFlights;
  }
  // The flight logger's folder when the profile names none.
  if (folder.empty()) folder = kDefaultFlightsFolder;
  std::wstring request;
  // A name the recorder gives that would leave the folder is not written.
  if (!BuildFlightRequest(*row, folder, m_dll->Offers(devop::kSecureDownload), request)) {
    // The queue has already moved past the refused row, so each repeated call has one row fewer
    // and the recursion ends with the list.
    DownloadNext();
    return;
  }
  // Kept for JobDone, which needs the name for the tally and for the text about a flight not
  // saved.
  m_currentFlight = row->file;
  SetStatus(WithValue(TranslatedText(46022, L"Downloading flight %s"), row->file));
  SetProgress(0);
  CreateFolderPath(folder);
  // A file already at the target is removed before the job starts, so an earlier download cannot
  // be taken for this one.
  DeleteFile(CKeyValueList(request.c_str()).Get(L"file", L""));
  StartJob(kJobFlight, request);
}

void CDeviceTransferDlg::DeclarationDone(int job) {
  // The test of the job keeps a finished reset from starting another. The box alone is not enough,
  // since it can be ticked from the settings for a device that offers no reset.
  if (job == kJobWriteDecl && IsChecked(*this, kReset) && m_dll->Offers(devop::kReset)) {
    SetStatus(TranslatedText(45582, L"Resetting device..."));
    SetProgress(0);
    StartJob(kJobReset, L"");
    return;
  }
  SetStatus(job == kJobReset ? TranslatedText(45583, L"Reset completed.") : TranslatedText(45572, L"Declaration uploaded."));
  SetProgress(100);
  // Reached only after the last step, so with a reset wanted the dialog closes after the reset and
  // not after the upload.
  if (IsChecked(*this, kAutoClose)) EndDialog(IDOK);
}

void CDeviceTransferDlg::ShowError(int result) {
  // A cancelled job was stopped by the program itself, as on a change of device, so it is no error
  // to report.
  if (result == kDrvCancelled) return;
  const std::wstring text = FormattedText(
      TranslatedText(46121, L"An error has occured while communicating with device. External code (%d)").c_str(), result);
  MessageBox(GetSafeHwnd(), text, GetApplicationTitle(), MB_OK | MB_ICONERROR);
}

void CDeviceTransferDlg::OnOK() {
  // Reads the pilot and glider fields back into m_crew and m_glider while the controls still
  // exist.
  UpdateData(true);
  EndDialog(IDOK);
}

void CDeviceTransferDlg::Shutdown() {
  // Called from WM_DESTROY and from the destructor; the second call must not touch the freed
  // worker.
  if (m_down) return;
  m_down = true;
  if (g_settings && GetSafeHwnd()) {
    CComboBox* devices = Combo(*this, kDevice);
    auto lock = g_settings->WriteLock();
    CHardwareSettings& hardware = g_settings->hardware;
    // Without a selection the stored device is kept, so a list that is empty this time does not
    // wipe the pilot's choice.
    if (devices && devices->GetCurSel() >= 0) hardware.devDefDevice = devices->GetLBText(devices->GetCurSel());
    hardware.vario = IsChecked(*this, kDeviceTransferDlgVario);
    if (Declaring()) {
      hardware.autoCloseUpload = IsChecked(*this, kAutoClose);
      hardware.resetAfterUpload = IsChecked(*this, kReset);
    }
  }
  // The order matters from here on: the target is cleared so that late results are dropped, the
  // running job is cancelled, and the worker is freed. The library goes last, because the worker
  // holds a reference to it and runs its code.
  m_target = nullptr;
  m_slot.Cancel(PumpUiMessages);
  StopAndFreeWorker(m_worker);
  SetDevJobProgressTarget(nullptr, nullptr);
  m_dll->Unload();
}
