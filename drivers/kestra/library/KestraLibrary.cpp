/*
 * Hands the driver framework the Kestra device object and its log name.
 */
#include "drivers/framework/entry/DriverEntry.h"
#include "drivers/kestra/device/KestraDevice.h"

std::unique_ptr<CCommDevice> CreateDriverDevice() { return std::make_unique<CKestraDevice>(); }
const wchar_t* DriverLogName() { return L"KESTRA"; }
