#pragma once
// The 22 slots of the device manager: one instrument of every dialect.
#include "input/device/DeviceManager.h"

CDeviceManager::Slots CreateInstrumentTable(CDeviceManager& manager);
