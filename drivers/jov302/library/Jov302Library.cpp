/*
 * Hands the framework a new CJov302Device and its log name.
 */
#include "drivers/framework/entry/DriverEntry.h"
#include "drivers/jov302/device/Jov302Device.h"

std::unique_ptr<CCommDevice> CreateDriverDevice() { return std::make_unique<CJov302Device>(); }
const wchar_t* DriverLogName() { return L"JOV302"; }
