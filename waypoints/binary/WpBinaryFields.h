#pragma once
// Fields of the binary waypoint images: little-endian floats at any offset,
// big-endian 16-bit integers, NUL-terminated 8-bit texts in fixed slots.
#include <cstddef>
#include <cstdint>
#include <string>

namespace wpbin {

float FloatAt(const uint8_t* p);
int16_t Be16At(const uint8_t* p);
// The text up to the first NUL or the slot's end, in code page 1252, trailing
// blanks (the slot's padding) removed.
std::wstring TextAt(const uint8_t* p, size_t slot);

// A position in degrees that can be a place on earth (finite, within range).
bool IsPlausiblePosition(float latitude, float longitude);

}  // namespace wpbin
