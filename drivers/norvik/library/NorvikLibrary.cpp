/*
 * Supplies the driver framework with a caller-owned device and the log name.
 */
#include "drivers/framework/entry/DriverEntry.h"
#include "drivers/norvik/device/NorvikDevice.h"

std::unique_ptr<CCommDevice> CreateDriverDevice() { return std::make_unique<CNorvikDevice>(); }
const wchar_t* DriverLogName() { return L"NORVIK"; }
