/*
 * Gives the driver framework this library's device and its log name.
 */
#include "drivers/dolvin/device/DolvinDevice.h"
#include "drivers/framework/entry/DriverEntry.h"

std::unique_ptr<CCommDevice> CreateDriverDevice() { return std::make_unique<CDolvinDevice>(); }
const wchar_t* DriverLogName() { return L"DOLVIN"; }
