#pragma once
// The device manager's windows on the window layer itself.
#include "input/device/DeviceWindows.h"

IDeviceWindows& WindowLayerDeviceWindows();
