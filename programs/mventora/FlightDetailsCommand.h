#pragma once
// The frame's command 30348: the details of the flight flown so far, as its
// file's statistics will read, once it has landed (the logbook shows files);
// one at a time. 30350 (a take-off) closes it.
#include <cstdint>

class CWnd;
class CFlightLogger;

// False for another command.
bool RunFlightDetailsCommand(CWnd* parent, int32_t id, CFlightLogger* logger);
