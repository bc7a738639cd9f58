/*
 * Supplies the driver framework with this library's device and its log name.
 */
#include "drivers/framework/entry/DriverEntry.h"
#include "drivers/jov/device/JovDevice.h"

std::unique_ptr<CCommDevice> CreateDriverDevice() { return std::make_unique<CJovDevice>(); }
const wchar_t* DriverLogName() { return L"JOV"; }
