#pragma once
// The frame's device commands (the flight download from a recorder): refused
// in flight on the serial input, and run with the Reader's port lent.
#include <cstdint>

class CWnd;
class CFlightLogger;

// False for a command that is not a device command.
bool RunDeviceCommand(CWnd* parent, int32_t id, const CFlightLogger* logger);
