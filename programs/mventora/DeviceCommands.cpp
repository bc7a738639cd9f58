#include "programs/mventora/DeviceCommands.h"

#include "core/locale/Localization.h"
#include "dialogs/device/DeviceDialogs.h"
#include "input/reader/ReaderThread.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/window/cwnd.h"
#include "programs/mventora/FlightLogger.h"
#include "programs/mventora/application/VtxApp.h"

bool RunDeviceCommand(CWnd* parent, int32_t id, const CFlightLogger* logger) {
  bool served = false;
  for (const FrameDialogCommand& command : DeviceDialogCommands()) served = served || command.id == id;
  if (!served) return false;
  auto* reader = dynamic_cast<CReaderThread*>(GetApp().GetWorker(CVtxApp::Worker::kReader));
  const bool serial = reader && reader->GetSourceMode() == reader::kPort;
  if (serial && logger && logger->IsLogging()) {
    AfxMessageBox(TranslatedText(0, L"Flight download not available while flying!"), plat::MB_OK | plat::MB_ICONERROR);
    return true;
  }
  // The recorder may be on the GPS input's port: the Reader leaves it alone meanwhile.
  if (serial) reader->BeginRawAccess(false);
  RunDeviceDialog(parent, id);
  if (serial) reader->EndRawAccess();
  return true;
}
