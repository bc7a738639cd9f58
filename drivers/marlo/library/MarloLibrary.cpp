/*
 * Gives the driver framework its device object and its log name.
 */
#include "drivers/framework/entry/DriverEntry.h"
#include "drivers/marlo/device/MarloDevice.h"

std::unique_ptr<CCommDevice> CreateDriverDevice() { return std::make_unique<CMarloDevice>(); }
const wchar_t* DriverLogName() { return L"MARLO"; }
