/*
 * Tells whether the LX160x is the current instrument and sends it commands; for any other slot the
 * default SLxInstrument comes back, which SendLxCommand ignores.
 */
#include "settings/lx/LxInstrument.h"

#include <string>

#include "input/device/DeviceManager.h"
#include "input/device/InstrumentOutput.h"
#include "input/device/lx/Lx160x.h"

namespace {
constexpr int kLx160xSlot = 5;
}

SLxInstrument CurrentLxInstrument(CDeviceManager* devices) {
  SLxInstrument out;
  if (!devices || devices->GetCurrentIndex() != kLx160xSlot) return out;
  out.lx160x = true;
  // Null if the slot holds another type: lx160x stays true, but SendLxCommand sends nothing.
  out.device = dynamic_cast<CLx160x*>(devices->GetDevice(kLx160xSlot));
  return out;
}

void SendLxCommand(const SLxInstrument& instrument, const char* command) {
  if (!instrument.lx160x || !instrument.device) return;
  std::string body = std::string("PFLX0,") + command;
  SendNmeaSentence(body);
}
