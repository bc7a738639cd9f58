/*
 * Gives the driver framework its Pelorin device and its log name.
 */
#include "drivers/framework/entry/DriverEntry.h"
#include "drivers/pelorin/device/PelorinDevice.h"

std::unique_ptr<CCommDevice> CreateDriverDevice() { return std::make_unique<CPelorinDevice>(); }
const wchar_t* DriverLogName() { return L"Pelorin"; }
