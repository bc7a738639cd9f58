/*
 * Moves text between record bytes and wide strings, in blank-padded columns and in zero-terminated
 * runs. Reading stops at the record's length whatever the offset. Writing goes byte by byte
 * through U8, which grows the record when a text runs past its end.
 */
#include "drivers/tessar/records/RecordBytes.h"

#include <string_view>

#include "drivers/framework/exports/Cp1252.h"

namespace tessar {

namespace {
bool IsWhite(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }
}  // namespace

std::wstring CRecordReader::Fixed(size_t at, size_t width) const {
  std::wstring text;
  // Columns widen byte by byte, while Terminated goes through the code page.
  for (size_t i = at; i < at + width && i < m_length && m_data[i] != 0; ++i) text += static_cast<wchar_t>(m_data[i]);
  size_t first = 0, last = text.size();
  while (first < last && IsWhite(text[first])) ++first;
  while (last > first && IsWhite(text[last - 1])) --last;
  return text.substr(first, last - first);
}

std::wstring CRecordReader::Terminated(size_t at, int k) const {
  // Skips k texts: in "AB", 0, "CD", 0 with k 1 the scan stops at 2 and steps to 3, giving "CD".
  for (; k > 0 && at < m_length; --k) {
    while (at < m_length && m_data[at] != 0) ++at;
    ++at;
  }
  if (at >= m_length) return {};
  size_t end = at;
  while (end < m_length && m_data[end] != 0) ++end;
  return Cp1252ToWide(std::string_view(reinterpret_cast<const char*>(m_data + at), end - at));
}

void CRecordWriter::Fixed(size_t at, size_t width, const std::wstring& text) {
  for (size_t i = 0; i < width; ++i) U8(at + i, i < text.size() ? static_cast<uint8_t>(text[i]) : ' ');
}

size_t CRecordWriter::Terminated(size_t at, const std::wstring& text) {
  for (size_t i = 0; i < text.size(); ++i) U8(at + i, static_cast<uint8_t>(text[i]));
  U8(at + text.size(), 0);
  return at + text.size() + 1;
}

}  // namespace tessar
