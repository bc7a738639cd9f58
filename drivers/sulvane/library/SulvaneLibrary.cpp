/*
 * Gives the driver framework its device object and log name.
 */
#include "drivers/framework/entry/DriverEntry.h"
#include "drivers/sulvane/device/SulvaneDevice.h"

std::unique_ptr<CCommDevice> CreateDriverDevice() { return std::make_unique<CSulvaneDevice>(); }
const wchar_t* DriverLogName() { return L"SULVANE"; }
