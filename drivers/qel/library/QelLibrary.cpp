/*
 * Ties the library to the driver framework: makes its device and names its log.
 */
#include "drivers/framework/entry/DriverEntry.h"
#include "drivers/qel/device/QelDevice.h"

std::unique_ptr<CCommDevice> CreateDriverDevice() { return std::make_unique<CQelDevice>(); }
const wchar_t* DriverLogName() { return L"QEL"; }
