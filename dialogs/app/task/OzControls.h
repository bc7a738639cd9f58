#pragma once
// The controls every zone editor shows: the direction list, the two angle
// lists, the fixed direction and the radii; filled from a zone and read back
// with checks. The functions keep no state; a failed read puts the focus on
// the control it read.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os/types.h"

class CUnitConverter;

// "Fixed", "Symmetric", "Next", "Previous", "Start" with item data 0..4.
void FillOzDirectionCombo(plat::HWND list);
// The text of the first item whose data is value; index -1 and "" for none.
std::wstring GetComboTextByData(plat::HWND list, int32_t value, int& index);
// The item data of the selected item; 5 (not set) without a selection.
int32_t GetOzDirection(plat::HWND list);
// 180°, 90°, 45° and 22.5°, read back as text.
void FillOzAngleCombo(plat::HWND list);
std::wstring FormatDegrees(double radians, int decimals);
// Degrees with an optional '°'; "" is 0, a text of '-' only -16384 (no value).
double ParseDegrees(std::wstring_view text, bool& error);
// Both store what they parsed; false (focus on the control) on a bad text.
bool ReadAngleEdit(plat::HWND dialog, plat::HWND control, double& radians);
// A distance with an optional unit, the user's distance unit without one,
// rounded half away from zero; '-' only gives -16384.
bool ReadDistanceEdit(plat::HWND dialog, plat::HWND control, int32_t& metres, CUnitConverter& units);
// The window text (the minutes, "---" for none), then "---" and 1 to 20.
void FillMinutesCombo(plat::HWND list, int32_t minutes);
