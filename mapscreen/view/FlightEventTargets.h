#pragma once
// Three places of the current flight the go-to dialog offers as targets:
// the take-off (5), the place where soaring began (6) and the newest
// thermal (7). Each comes as a point of its own, not in the waypoint list.
#include <cstdint>

class CWpItem;

// The place as a point with one reference and a shared lock (the caller
// unlocks and releases it), or null while the flight has no such place.
CWpItem* MakeFlightEventTarget(int32_t which);
// The short code of the place's point ("TkOff", "SoarBeg", "LastTh"); empty for no such place.
const wchar_t* FlightEventCode(int32_t which);
