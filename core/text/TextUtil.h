#pragma once
// Small text helpers shared by the parsers.
#include <string>
#include <string_view>

// Cuts the first token off text: the part before the first separator (removed
// with the separator), or, without a separator, the first `maximum` characters.
// out receives the token (empty for an empty text) and is returned.
std::wstring& SplitToken(std::wstring& out, std::wstring& text, wchar_t separator, int maximum);

// Index of the first occurrence of part, -1 when absent (case-sensitive).
int FindSubstring(std::wstring_view text, std::wstring_view part);

// False for an empty prefix or suffix.
bool StartsWith(std::wstring_view text, std::wstring_view prefix, bool ignoreCase);
bool EndsWith(std::wstring_view text, std::wstring_view suffix, bool ignoreCase);
