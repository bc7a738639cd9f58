#pragma once
// The time lines of navboxes, shared with the final-glide symbol, the start
// status and the traffic list: a clock time or a duration split over the value
// line and the second line, or whole on the value line when the unit is shown
// inline.
#include <cstdint>
#include <string>

// A box of fewer than three lines and more than one cell writes the unit
// after the value (and a time whole) on its value line.
inline bool IsUnitInline(int32_t numLines, int32_t width) { return numLines < 3 && width > 1; }

// time in days (local); below 0 leaves both lines empty.
void FormatClockLines(std::wstring& line1, std::wstring& line2, int32_t numLines, int32_t width, double time);
// value and reference in days; the reference (-16384: none) keeps the hour form
// while a related value is an hour or more.
void FormatDurationLines(std::wstring& line1, std::wstring& line2, int32_t numLines, int32_t width, double value,
                         double reference);
