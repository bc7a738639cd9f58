/*
 * Supplies the driver framework with this library's device object and log name.
 */
#include "drivers/framework/entry/DriverEntry.h"
#include "drivers/tessar/device/TessarDevice.h"

std::unique_ptr<CCommDevice> CreateDriverDevice() { return std::make_unique<CTessarDevice>(); }
const wchar_t* DriverLogName() { return L"TESSAR"; }
