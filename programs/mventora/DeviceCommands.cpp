/*
 * Runs the dialog of a frame command found in the device dialogs' list, unless a flight is being
 * logged while a port reader exists.
 */
#include "programs/mventora/DeviceCommands.h"

#include "core/locale/Localization.h"
#include "dialogs/device/DeviceDialogs.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/window/cwnd.h"
#include "programs/mventora/FlightLogger.h"
#include "programs/mventora/ports/PortLoan.h"

bool RunDeviceCommand(CWnd* parent, int32_t id, const CFlightLogger* logger) {
  bool served = false;
  for (const FrameDialogCommand& command : DeviceDialogCommands()) served = served || command.id == id;
  if (!served) return false;
  // A refusal still returns true: the command was a device command and has been dealt with.
  if (PortReader() && logger && logger->IsLogging()) {
    AfxMessageBox(TranslatedText(0, L"Flight download not available while flying!"), plat::MB_OK | plat::MB_ICONERROR);
    return true;
  }
  // The recorder is often the GPS input itself: its port is lent meanwhile.
  CPortLoan loan;
  RunDeviceDialog(parent, id);
  return true;
}
