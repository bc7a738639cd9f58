#pragma once
// printf into a text of whatever length the result needs. The result is
// always checked: a format that fails (a wide text that does not fit the
// largest buffer tried, a character the locale cannot write) gives false
// and an empty text, never a cut or stale one.
#include <cstdarg>
#include <string>

bool FormatTextV(std::wstring& out, const wchar_t* format, va_list args);
bool FormatTextV(std::string& out, const char* format, va_list args);
bool FormatText(std::wstring& out, const wchar_t* format, ...);

// The same as a value: empty when the format fails.
std::wstring FormattedText(const wchar_t* format, ...);
std::string FormattedText(const char* format, ...) __attribute__((format(printf, 1, 2)));
