#pragma once
// Which instrument the LX160x pages speak to: the LX160x (slot 5) when it is
// the device manager's current instrument, else the NORVIK V7 that speaks the
// same protocol.
class CDeviceManager;
class CLx160x;

struct SLxInstrument {
  bool lx160x = false;
  CLx160x* device = nullptr;  // the LX160x object when it is current
};

SLxInstrument CurrentLxInstrument(CDeviceManager* devices);
// "PFLX0,<command>" to the instruments at once, only for a current LX160x.
void SendLxCommand(const SLxInstrument& instrument, const char* command);
