/*
 * Chooses the device protocol and its options, and opens the port settings, the terminal and the
 * update program. OnInitDialogBody fills the device combo from the device manager, storing each
 * slot number as item data, and copies the settings into members. Store turns the selected row
 * back into a slot and saves it with the options under the write lock. Act then makes that slot
 * current in the device manager, so it has to run after Store. The port dialogs only set
 * m_portChanged, which Store later turns into a request to rebuild the reader.
 */
#include "settings/hardware/PageHardware.h"

#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "input/device/DeviceManager.h"
#include "input/device/GpsDevice.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/data_exchange.h"
#include "input/port/MappedPorts.h"
#include "settings/common/FileDialogHooks.h"
#include "settings/common/FirmwarePick.h"
#include "settings/common/PageForm.h"
#include "settings/port/ComOptionsDlg.h"
#include "settings/port/TerminalDlg.h"

using pageform::Kind;

namespace {

constexpr pageform::Templates kPageHardwareTemplates{221, 10053, 11053};
constexpr int kDevice = 1023;
constexpr int kReceive = 1071;
constexpr int kPageHardwareSend = 1070;
constexpr int kPageHardwareSound = 1073;
constexpr int kCurrent = 1072;
constexpr int kPageHardwareUpdate = 1085;
constexpr int kPopup = 1107;
constexpr int kClockSync = 1108;
constexpr int kBackupGps = 1075;
constexpr int kForwarding = 1076;
constexpr int kPageHardwarePortSettings = 1083;
constexpr int kTerminal = 1084;
constexpr int kAutomatic = -1;
constexpr int kNorvikV7Slot = 19;
constexpr uint32_t kPageHardwareRebuildReader = 0x100;
constexpr int32_t kSerialReader = 1;

const pageform::Row kPageHardwareRows[] = {
    {Kind::kDropList, kDevice, L"Device", 1311},
    {Kind::kCheck, kReceive, L"Receive from device"},
    {Kind::kCheck, kPageHardwareSend, L"Send to device"},
    {Kind::kCheck, kPageHardwareSound, L"Play sound alarms on device", -1, 0, nullptr, nullptr, true},
    {Kind::kReadOnly, kCurrent, L"Current device"},
    {Kind::kCheck, kPopup, L"Popup 'Flight properties' dialog", -1, 0, nullptr, nullptr, true},
    {Kind::kCheck, kClockSync, L"Synchronize system clock with GPS", -1, 0, nullptr, nullptr, true},
    {Kind::kButton, kPageHardwarePortSettings, L"Port Settings..."},
    {Kind::kButton, kTerminal, L"Terminal..."},
    {Kind::kButton, kPageHardwareUpdate, L"Update V7..."},
    {Kind::kCheck, kBackupGps, L"Use backup GPS", -1, 0, nullptr, nullptr, true},  // hidden
    {Kind::kCheck, kForwarding, L"GPS Forwarding", -1, 0, nullptr, nullptr, true},  // hidden
};

}  // namespace

// The port options and terminal templates are registered here as well, because this page opens
// both dialogs.
void RegisterHardwareTemplates() {
  pageform::RegisterPage(kPageHardwareTemplates, L"Hardware", kPageHardwareRows);
  RegisterComOptionsTemplates();
  RegisterTerminalTemplates();
}

BEGIN_MESSAGE_MAP(CPageHardware, CSettingsPage)
  ON_BN_CLICKED(kPageHardwarePortSettings, OnPortSettings)
  ON_BN_CLICKED(kTerminal, OnTerminal)
  ON_BN_CLICKED(kPageHardwareUpdate, OnUpdate)
END_MESSAGE_MAP()

CPageHardware::CPageHardware(CSettings& settings, CDeviceManager* devices)
    : CSettingsPage(settings, kPageHardwareTemplates.portrait, kPageHardwareTemplates.landscape, kPageHardwareTemplates.tall, 29018, L"Hardware"),
      m_devices(devices) {}

// The backup GPS and forwarding boxes are left out: they are hidden and have no member behind
// them.
void CPageHardware::DoDataExchange(CDataExchange* dx) {
  DDX_CBIndex(dx, kDevice, m_deviceIndex);
  DDX_Check(dx, kReceive, m_receive);
  DDX_Check(dx, kPageHardwareSend, m_send);
  DDX_Check(dx, kPageHardwareSound, m_sound);
  DDX_Text(dx, kCurrent, m_current);
  DDX_Check(dx, kPopup, m_popup);
  DDX_Check(dx, kClockSync, m_clockSync);
}

bool CPageHardware::OnInitDialogBody() {
  CSettingsPage::OnInitDialogBody();
  const CHardwareSettings& hardware = m_settings.hardware;
  if (auto* devices = static_cast<CComboBox*>(GetDlgItem(kDevice))) {
    // Adds a row and selects it when its slot is the stored one. The casts carry -1 for automatic
    // detection through the unsigned item data, and Store reverses them to get -1 back.
    const auto add = [&](const std::wstring& name, int slot) {
      const int item = devices->AddString(name);
      devices->SetItemData(item, static_cast<uintptr_t>(static_cast<intptr_t>(slot)));
      if (slot == hardware.hwIndex) m_deviceIndex = item;
    };
    add(TranslatedText(0, L"Auto"), kAutomatic);
    // Slots 1 to 21 by name, then slot 0 ("Others") last.
    for (int slot = 1; slot <= CDeviceManager::kSlotCount; ++slot) {
      // The remainder turns the last pass into slot 0, which puts that slot at the end of the
      // list.
      const int index = slot % CDeviceManager::kSlotCount;
      // Slots without a device get no row, and without a device manager the list holds only the
      // automatic entry. If the stored slot is not listed, m_deviceIndex stays -1.
      if (CGpsDevice* device = m_devices ? m_devices->GetDevice(index) : nullptr) add(device->GetName(), index);
    }
  }
  m_receive = hardware.deviceToPocket ? 1 : 0;
  m_send = hardware.pocketToDevice ? 1 : 0;
  m_sound = hardware.devPlaySound ? 1 : 0;
  m_popup = m_settings.system.autoPopupFlightProps ? 1 : 0;
  m_clockSync = m_settings.system.clockSync ? 1 : 0;
  const std::wstring current = m_devices ? m_devices->GetCurrentDescription() : std::wstring();
  m_current = current.empty() ? TranslatedText(45295, L"No device") : current;
  for (int id : {kBackupGps, kForwarding})
    if (CWnd* hidden = GetDlgItem(id)) hidden->ShowWindow(plat::SW_HIDE);
  // The update program is for the V7 reporting itself as such.
  std::wstring model, reported;
  // The order of the tests matters: the null check guards the calls that follow, and
  // GetCurrentIdentity has to fill in the model before it is searched for V7. The button also
  // needs a file selection hook, as the user has to pick a program file.
  const bool v7 = m_devices && m_devices->GetCurrentIndex() == kNorvikV7Slot &&
                  m_devices->GetCurrentIdentity(model, reported) && model.find(L"V7") != std::wstring::npos &&
                  PageFileDialogs().selectFiles;
  if (CWnd* update = GetDlgItem(kPageHardwareUpdate)) update->ShowWindow(v7 ? plat::SW_SHOW : plat::SW_HIDE);
  UpdateData(false);
  return true;
}

bool CPageHardware::Store() {
  // Automatic detection is the value saved when the combo is missing or no row is selected.
  int32_t slot = kAutomatic;
  if (auto* devices = static_cast<CComboBox*>(GetDlgItem(kDevice)); devices && m_deviceIndex >= 0)
    slot = static_cast<int32_t>(static_cast<intptr_t>(devices->GetItemData(m_deviceIndex)));
  {
    // One lock covers the whole group, so a reader that takes the lock does not see the new slot
    // beside the old options.
    auto lock = m_settings.WriteLock();
    CHardwareSettings& hardware = m_settings.hardware;
    hardware.hwIndex = slot;
    hardware.deviceToPocket = m_receive != 0;
    hardware.pocketToDevice = m_send != 0;
    hardware.devPlaySound = m_sound != 0;
    m_settings.system.autoPopupFlightProps = m_popup != 0;
    m_settings.system.clockSync = m_clockSync != 0;
    // A new port description takes effect when the Reader reads the port.
    if (m_portChanged && m_settings.system.reader == kSerialReader) m_settings.AddPendingChanges(kPageHardwareRebuildReader);
  }
  return true;
}

// Reads the slot from the settings and not from the combo, so it applies what Store saved. Setting
// slot 0 first means that a device in another slot is selected anew even if the choice has not
// changed. Without a device manager there is nothing to apply.
void CPageHardware::Act() {
  if (!m_devices) return;
  const int32_t slot = m_settings.Read(&CSettings::hardware).hwIndex;
  m_devices->SetIndex(0);
  m_devices->SetIndex(slot);
}

void CPageHardware::OnPortSettings() {
  CComOptionsDlg dialog(this, m_settings, MappedPortNames());
  // Cancel does not clear the flag, so a change accepted earlier while the page was open still
  // counts.
  if (dialog.DoModal() == plat::IDOK) m_portChanged = true;
}

// Reached from the update button, which OnInitDialogBody shows only when the current device
// identifies itself as a V7.
void CPageHardware::OnUpdate() { PickFirmwareProgram(*this, m_settings); }

void CPageHardware::OnTerminal() {
  // The flag is only ever raised here, so closing the terminal without a change keeps one made
  // earlier through the port settings.
  if (RunTerminal(this, m_settings)) m_portChanged = true;
}
