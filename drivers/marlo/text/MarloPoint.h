#pragma once
// A declared point as the user text writes it: latitude DDMMmmm and N or S,
// longitude DDDMMmmm and E or W, a space and the name (the label of its role
// when it has none), then "::" and its elevation when it has one. An empty
// point is written with both coordinates absent ("N/A" each), never as a
// point at 0 N 0 E.
#include <string>

#include "drivers/framework/data/DrvData.h"

// Within 0.00001 of 0 in both coordinates.
bool MarloPointEmpty(const CDrvTaskPoint& point);
std::wstring FormatMarloPoint(const CDrvTaskPoint& point, const wchar_t* roleLabel);
// False for a value that holds no point (or the empty point).
bool ParseMarloPoint(const std::wstring& value, CDrvTaskPoint& point);
