#pragma once
// What each driver library supplies to the exported interface: its device and
// the name of its log ("NORVIK" for "\TMP\NORVIK.LOG").
#include <memory>

class CCommDevice;

std::unique_ptr<CCommDevice> CreateDriverDevice();
const wchar_t* DriverLogName();
