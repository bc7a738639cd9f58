#pragma once
// The firmware update a driver library offers (its Flash export): the file the
// pilot names and the pilot's yes before a byte goes to the devices, which
// must not be switched off while their loader runs.
#include <string>

class CWnd;

// The file chosen in "Open File" (starting on the storage card), then the question; false when the pilot gives up or the file is not there
// (said in a box).
bool AskFirmwareUpdate(CWnd* parent, const std::wstring& port, std::wstring& file);
// The port with the chosen speed's digits: "COM5:" and "115200bps" give
// "COM5:115200"; a parameter without digits ("AUTO") takes the fallback's
// (the GPS input's speed), and without any the port stands alone.
std::wstring FirmwarePort(const std::wstring& intf, const std::wstring& param, const std::wstring& fallback);
// The worker's request: "file" and "port" pairs.
std::wstring FirmwareRequest(const std::wstring& file, const std::wstring& port);
