/*
 * Opens the device transfer dialog for two callers: the frame's command 30099, which passes no
 * task and so downloads flights, and the task editor, which passes the task to declare. Both go
 * through RunTransfer, which waits for the driver list first and returns IDCANCEL after a message
 * when the list is not ready. RunDeviceDialog answers true for its command however the dialog
 * ended.
 */
#include "dialogs/device/DeviceDialogs.h"

#include "dialogs/device/bluetooth/BluetoothSetupDlg.h"
#include "dialogs/device/transfer/DeviceTransferDlg.h"
#include "core/locale/Localization.h"
#include "drivers/host/DeviceDllList.h"
#include "input/port/MappedPorts.h"
#include "platform/ui/dialog/message_box.h"

namespace {

constexpr int32_t kDownloadLastFlight = 30099;
constexpr uint32_t kListWaitMs = 5000;

constexpr FrameDialogCommand kServed[] = {
    {kDownloadLastFlight, L"the device transfer: the recorder's flights of its newest date"},
};

// A list still being made would offer the pilot some devices or none: he is
// told to come back instead.
intptr_t RunTransfer(CWnd* parent, CNamedTask* task) {
  CDeviceDllList& drivers = GetDeviceDllList();
  // The wait lasts 5000 ms at most and comes before GetEntries and GetCache, so the dialog is
  // built from a finished list.
  if (!drivers.WaitLoaded(kListWaitMs)) {
    plat::MessageBox(parent ? parent->m_hWnd : nullptr,
                     TranslatedText(45904, L"Still loading devices. Please retry in a minute!"),
                     plat::GetApplicationTitle(), plat::MB_OK | plat::MB_ICONERROR);
    return plat::IDCANCEL;
  }
  CDeviceTransferDlg dialog(parent, task, drivers.GetEntries(), &drivers.GetCache(), MappedPortNames());
  dialog.SetNoDriverText(drivers.DescribeNoneFound());
  return dialog.DoModal();
}

}  // namespace

std::span<const FrameDialogCommand> DeviceDialogCommands() { return kServed; }

bool RunDeviceDialog(CWnd* parent, int32_t id) {
  if (id != kDownloadLastFlight) return false;
  RunTransfer(parent, nullptr);
  return true;
}

intptr_t RunTaskDeclaration(CWnd* parent, CNamedTask& task) { return RunTransfer(parent, &task); }

void RegisterDeviceDialogTemplates() {
  RegisterDeviceTransferTemplates();
  RegisterBluetoothSetupTemplates();
}
