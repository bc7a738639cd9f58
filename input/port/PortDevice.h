#pragma once
// Where a port name of the settings ("COM1:") is on this host. A name that is
// a path ("/dev/ttyACM0:", "/tmp/gps:") is taken as it is; "COMn:" names the
// device the settings map it to, else the device root's port map's, else
// /dev/ttyUSB(n-1).
#include <string>

std::string ResolvePortDevice(const std::wstring& portName);
