/*
 * Gives the shared driver entry its Halvex device and log name.
 */
#include "drivers/framework/entry/DriverEntry.h"
#include "drivers/halvex/device/HalvexDevice.h"

std::unique_ptr<CCommDevice> CreateDriverDevice() { return std::make_unique<CHalvexDevice>(); }
const wchar_t* DriverLogName() { return L"HALVEX"; }
