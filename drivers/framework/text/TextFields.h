#pragma once
// Cutting device answers into fields and fitting texts to fixed widths, as the
// drivers of the text-line recorders do it.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Copies the next field of text (leading blanks skipped, at most size
// characters kept, the rest of the field skipped) into field and returns the
// text behind it and its separator.
std::string_view SplitField(std::string_view text, char separator, std::string& field, size_t size);
// The n-th field (1-based) or none when the text ends before it; a trailing
// empty field does not count.
std::optional<std::string> GetField(std::string_view text, char separator, size_t size, int n);

// Fits text to width: filled behind it (PadRight) or in front of it (PadLeft)
// when shorter, cut to its first width characters when longer.
std::string PadRight(std::string_view text, char fill, size_t width);
std::string PadLeft(std::string_view text, char fill, size_t width);
std::wstring PadRight(std::wstring_view text, wchar_t fill, size_t width);
std::wstring PadLeft(std::wstring_view text, wchar_t fill, size_t width);

// Ends the text at its first '*' (an answer loses its "*hh"); the position of
// the '*', or npos when there is none.
size_t CutChecksum(std::string& text);

// Deletes every record of an owning list and empties it.
template <class T>
void DeleteAllRecords(std::vector<std::unique_ptr<T>>& records) {
  records.clear();
}
