#pragma once
// Shortening a name for a device's fixed-width field without losing its ends.
#include <string>

// The text unchanged when it has at most length characters; else without its
// blanks, and when still too long its first 2 x length / 3 characters and its
// last length - 2 x length / 3.
std::wstring ShortenKeepingEnds(const std::wstring& text, size_t length);
