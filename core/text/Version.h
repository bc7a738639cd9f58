#pragma once
// Dotted version texts such as "9.45.001".
#include <string>

// The text before the second '.'; the whole text when it has fewer than two.
std::wstring GetVersionMajorMinor(const std::wstring& version);

inline constexpr int kCompareMajorMinor = 1;

// Negative, 0 or positive. Dotted parts are compared as numbers where both are
// numbers ("10.0" is newer than "9.45"), other text ignoring case; with
// kCompareMajorMinor only the major.minor parts count.
int CompareVersion(const std::wstring& a, const std::wstring& b, int flags);
