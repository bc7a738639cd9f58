#pragma once
// The checks before waypoints and routes go to a device whose driver named
// its limits (the container's name format): counts over the limits are put
// to the pilot, and names the device would refuse are rewritten, asking first.
#include <cstdint>
#include <string>

class CWpContainerBase;
class CWpItem;

// False when the pilot declined a limit or cancelled a name question (names
// already changed stay changed).
bool CheckUploadLimits(CWpContainerBase& container, bool checkWaypoints, bool checkRoutes);
// Applies the device's name rule to one waypoint; answer is the running
// state of the five-button question (starts at Yes).
void CheckUploadName(CWpContainerBase& container, CWpItem& wp, int32_t& answer);
// True when every character of the text is in the set.
bool ConsistsOfChars(std::wstring_view text, std::wstring_view set);
// The name reduced to blanks, digits, ASCII letters and '_' (through code
// page 437; what has no plain form is dropped).
std::wstring TransliterateName(const std::wstring& name);
