/*
 * Supplies the driver entry code with its device and log name.
 */
#include "drivers/framework/entry/DriverEntry.h"
#include "drivers/quorra/device/QuorraDevice.h"

std::unique_ptr<CCommDevice> CreateDriverDevice() { return std::make_unique<CQuorraDevice>(); }
const wchar_t* DriverLogName() { return L"DUDUZU"; }
