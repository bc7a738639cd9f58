/*
 * Builds the table that fixes which dialect sits at which index. The index is what the hardware
 * setting stores, and it is also the order in which automatic mode offers sentences. Moving an
 * entry would therefore make a stored index select another instrument.
 */
#include "input/device/DeviceTable.h"

#include "input/device/cambridge/Cambridge302.h"
#include "input/device/cambridge/CambridgeCommands.h"
#include "input/device/cambridge/CambridgeGpsNav.h"
#include "input/device/cambridge/LxRecorder.h"
#include "input/device/lx/Lx160x.h"
#include "input/device/norvik/NorvikV7.h"
#include "input/device/other/Borgelt.h"
#include "input/device/other/CountingDevice.h"
#include "input/device/other/GenericGps.h"
#include "input/device/other/Westerboer.h"

CDeviceManager::Slots CreateInstrumentTable(CDeviceManager& manager) {
  // The Cambridge classes share one command pacing.
  auto commands = std::make_shared<CCambridgeCommands>(manager);
  // Slots not assigned below (1 to 4 and 18) stay null, which the manager treats as unoccupied.
  CDeviceManager::Slots slots;
  slots[0] = std::make_unique<CGenericGps>();
  slots[5] = std::make_unique<CLx160x>();
  slots[6] = std::make_unique<CLxRecorder>();
  // Slots 7, 8 and 21 receive the same commands object through a shared pointer, so no single one
  // of them owns it.
  slots[7] = std::make_unique<CCambridgeGpsNav>(commands);
  slots[8] = std::make_unique<CCambridge302>(commands);
  // Seven slots use this class and differ only in the constant passed in.
  slots[9] = std::make_unique<CCountingDevice>(kPosigraph);
  slots[10] = std::make_unique<CBorgelt>();
  slots[11] = std::make_unique<CCountingDevice>(kVolkslogger);
  slots[12] = std::make_unique<CCountingDevice>(kZanderGp940);
  slots[13] = std::make_unique<CCountingDevice>(kZanderZs1);
  slots[14] = std::make_unique<CCountingDevice>(kIlecSn10);
  slots[15] = std::make_unique<CCountingDevice>(kGarrechtDdv);
  slots[16] = std::make_unique<CCountingDevice>(kTasman);
  slots[17] = std::make_unique<CWesterboer>();
  slots[19] = std::make_unique<CNorvikV7>();
  slots[20] = std::make_unique<CLx166>();
  slots[21] = std::make_unique<CClearNav>(commands);
  return slots;
}
