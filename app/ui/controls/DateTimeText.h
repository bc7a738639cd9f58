#pragma once
// Reading a date, a time or both as the user's regional form writes them
// (the order of day, month and year, and AM/PM in the 12-hour forms).
#include <cstdint>
#include <string_view>

enum DateTimeMode : int32_t { kDateOnly = 0, kTimeOnly = 1, kDateAndTime = 2 };

// Days since 1899-12-30 (the time as a day fraction in kTimeOnly); false when
// the text is no valid date or time of that mode, out then unchanged.
bool ParseUserDateTime(std::wstring_view text, int32_t mode, double& out);
