/*
 * Supplies the driver framework with this library's device object and log name.
 */
#include "drivers/brixa/device/BrixaDevice.h"
#include "drivers/framework/entry/DriverEntry.h"

std::unique_ptr<CCommDevice> CreateDriverDevice() { return std::make_unique<CBrixaDevice>(); }
const wchar_t* DriverLogName() { return L"BRIXA"; }
