/*
 * Loads lines from memory or a file, writes the list back, and reads a file or buffer line by line
 * without storing it. Loading detects the encoding, cuts and decodes the lines and passes them to
 * AddLine; the flags it sets decide how SaveToFile encodes. The line reader is separate from the
 * stored strings: OpenFile or OpenBuffer sets three pointers through StartReader, ReadLine
 * advances the middle one, and CloseRead clears them. These pointers refer to the mapping or the
 * caller's buffer, so a buffer must stay valid until reading ends.
 */
#include <cmath>
#include <cstring>

#include "core/lists/LineSplit.h"
#include "core/lists/StrList.h"
#include "platform/os/fs/fs.h"
#include "platform/os/text/text.h"

// Moves the line in where the list keeps the order given (no copy per line).
void CStrList::AddLine(std::wstring&& line) {
  // A sorted list has to go through Add, which finds the place and applies the duplicate rule; the
  // file's line order is then lost.
  if (!m_unsorted) {
    Add(line, nullptr);
    return;
  }
  m_strings.push_back(std::move(line));
  if (m_objectsEnabled) m_objects.push_back(nullptr);
}

void CStrList::LoadTextA(const char* bytes, bool clearFirst, int length) {
  if (clearFirst) RemoveAll();
  if (!bytes) return;
  const auto* start = reinterpret_cast<const uint8_t*>(bytes);
  const uint8_t* end = FindTextEnd8(start, start + (length < 0 ? strlen(bytes) : static_cast<size_t>(length)));
  // One more than the feeds, for a last line without one. Reserving once avoids regrowth during
  // loading, and FreeExtra returns what was not needed.
  const size_t expected = m_strings.size() + CountLineFeeds8(start, end) + 1;
  m_strings.reserve(expected);
  if (m_objectsEnabled) m_objects.reserve(expected);
  const uint8_t* pos = start;
  const uint8_t* line;
  size_t n;
  std::wstring text;
  while (NextLine8(pos, end, line, n)) {
    DecodeLine8(m_converter, line, n, text);
    // The moved-from text can be reused, as DecodeLine8 sets its whole content again.
    AddLine(std::move(text));
  }
  FreeExtra();
}

void CStrList::LoadTextW(const char16_t* units, bool clearFirst, int length, bool bigEndian) {
  if (clearFirst) RemoveAll();
  if (!units) return;
  size_t count = 0;
  if (length >= 0) {
    count = static_cast<size_t>(length);
  } else {
    while (units[count]) ++count;
  }
  const auto* start = reinterpret_cast<const uint8_t*>(units);
  // A given length counts 16-bit units, hence the factor 2 for the byte pointer.
  const uint8_t* end = FindTextEnd16(start, start + 2 * count);
  const size_t expected = m_strings.size() + CountLineFeeds16(start, end, bigEndian) + 1;
  m_strings.reserve(expected);
  if (m_objectsEnabled) m_objects.reserve(expected);
  const uint8_t* pos = start;
  const uint8_t* line;
  size_t n;
  std::wstring text;
  while (NextLine16(pos, end, bigEndian, line, n)) {
    DecodeLine16(line, n, bigEndian, text);
    AddLine(std::move(text));
  }
  FreeExtra();
}

bool CStrList::LoadFromFile(const std::wstring& path, uint64_t limit) {
  // The flags are reset even if the load then fails, while the strings stay untouched until the
  // size checks have passed.
  m_saveUnicode = m_writeBom = m_bigEndian = false;
  plat::MappedFile file;
  if (file.Open(path) != plat::kFsOk) return false;
  const uint64_t size = file.Size();
  if (limit && (size >= (uint64_t(1) << 32) || size > limit)) return false;
  // The loaders take the length as an int, so larger files are turned down even without a limit.
  if (size > INT32_MAX) return false;
  const uint8_t* data = file.Data();
  const DetectedEncoding found = DetectTextEncoding(data, size < 6 ? size_t(size) : 6);
  const char* text = reinterpret_cast<const char*>(data) + found.markLength;
  const int length = static_cast<int>(size - found.markLength);
  // All three flags stay false for 8-bit text, so a later SaveToFile writes UTF-8 without a mark,
  // even if the lines came from a code page.
  if (found.encoding == TextEncoding::kEightBit) {
    LoadTextA(text, true, length);
    return true;
  }
  m_saveUnicode = true;
  m_writeBom = found.markLength > 0;
  m_bigEndian = found.encoding == TextEncoding::kUtf16Be;
  LoadTextW(reinterpret_cast<const char16_t*>(text), true, length / 2, m_bigEndian);
  return true;
}

std::wstring CStrList::GetText(const wchar_t* prefix, const wchar_t* lineEnd) const {
  const wchar_t* end = lineEnd ? lineEnd : L"\r\n";
  std::wstring out = prefix ? prefix : L"";
  for (const std::wstring& s : m_strings) {
    // The last line gets a line end too; on loading, that final feed starts no further line, so
    // the count stays the same.
    out += s;
    out += end;
  }
  return out;
}

std::string CStrList::EncodeForSave(const std::wstring& text) const {
  if (!m_saveUnicode) return plat::WideToUtf8(text);
  std::string bytes;
  if (m_writeBom) {
    bytes.push_back(m_bigEndian ? '\xFE' : '\xFF');
    bytes.push_back(m_bigEndian ? '\xFF' : '\xFE');
  }
  std::string units = plat::WideToUtf16Le(text);
  // Swaps the bytes of each unit: "A" goes from 41 00 to 00 41. The mark was added separately in
  // its final order and must not be swapped.
  if (m_bigEndian)
    for (size_t i = 0; i + 1 < units.size(); i += 2) std::swap(units[i], units[i + 1]);
  return bytes + units;
}

bool CStrList::SaveToFile(const std::wstring& path, const wchar_t* prefix) const {
  const std::string bytes = EncodeForSave(GetText(prefix, nullptr));
  return plat::ReplaceFileContent(path, bytes.data(), bytes.size()) == plat::kFsOk;
}

void CStrList::StartReader(const uint8_t* start, size_t length, bool skipMark) {
  const DetectedEncoding found = DetectTextEncoding(start, length < 6 ? length : 6);
  m_readEncoding = found.encoding;
  m_readStart = start;
  // The encoding is detected in either case; without skipMark the mark stays in the first line
  // read. The position is set before the end because the search for a zero unit starts from it.
  m_readPos = skipMark ? start + found.markLength : start;
  m_readEnd = found.encoding == TextEncoding::kEightBit ? FindTextEnd8(m_readPos, start + length)
                                                        : FindTextEnd16(m_readPos, start + length);
  m_readerOpen = true;
  m_longLines = 0;
}

bool CStrList::OpenFile(const std::wstring& path, bool skipMark) {
  // Drops the pointers into the old mapping before it is replaced, so a failed open leaves no
  // reader behind.
  CloseRead();
  if (m_map.Open(path) != plat::kFsOk) return false;
  // Below 4 GB the size also fits a 32-bit size_t, so the cast further down loses nothing.
  if (m_map.Size() >= (uint64_t(1) << 32)) {
    m_map.Close();
    return false;
  }
  StartReader(m_map.Data(), static_cast<size_t>(m_map.Size()), skipMark);
  return true;
}

bool CStrList::OpenBuffer(const void* bytes, size_t length) {
  CloseRead();
  // Null is taken as an empty buffer: the reader counts as open, but ReadLine returns false at
  // once.
  StartReader(static_cast<const uint8_t*>(bytes), bytes ? length : 0, true);
  return true;
}

bool CStrList::ReadLine(CConverterBase& converter, std::wstring& line) {
  if (!m_readPos) return false;
  const uint8_t* start;
  size_t length;
  if (m_readEncoding == TextEncoding::kEightBit) {
    if (!NextLine8(m_readPos, m_readEnd, start, length)) return false;
    // NextLine8 has already moved the position past the line, so skipping it costs no decoding and
    // the next call goes on behind it.
    if (SkipLongLine(length, line)) return true;
    DecodeLine8(converter, start, length, line);
    return true;
  }
  const bool bigEndian = m_readEncoding == TextEncoding::kUtf16Be;
  if (!NextLine16(m_readPos, m_readEnd, bigEndian, start, length)) return false;
  if (SkipLongLine(length, line)) return true;
  DecodeLine16(start, length, bigEndian, line);
  return true;
}

// A line no data file has (a damaged or hostile file) is read as empty, so
// that the lines after it keep their numbers, and counted for the message.
bool CStrList::SkipLongLine(size_t length, std::wstring& line) {
  // The length is in bytes, so a UTF-16 line reaches the limit at 524,288 units.
  if (length <= kMaxReadLine) return false;
  line.clear();
  ++m_longLines;
  return true;
}

int CStrList::CountRemainingLines() const {
  if (!m_readPos || m_readPos >= m_readEnd) return 0;
  size_t feeds = m_readEncoding == TextEncoding::kEightBit
                     ? CountLineFeeds8(m_readPos, m_readEnd)
                     : CountLineFeeds16(m_readPos, m_readEnd, m_readEncoding == TextEncoding::kUtf16Be);
  // Counts a last line without a feed. If the text ends with a feed, the result is one more than
  // ReadLine will deliver, so use it as an upper bound.
  return static_cast<int>(feeds + 1);
}

size_t CStrList::GetReadPos() const { return m_readPos ? static_cast<size_t>(m_readPos - m_readStart) : 0; }

size_t CStrList::GetTextEnd() const { return m_readStart ? static_cast<size_t>(m_readEnd - m_readStart) : 0; }

bool CStrList::SetReadPos(size_t offset) {
  // Offsets count from the start of the data, mark included, as in GetReadPos. The end itself is
  // allowed, and ReadLine then returns false. For UTF-16 the offset must fall on a unit boundary,
  // or the units read would be shifted by a byte.
  if (!m_readStart || offset > static_cast<size_t>(m_readEnd - m_readStart)) return false;
  m_readPos = m_readStart + offset;
  return true;
}

int CStrList::GetReadPercent() const {
  if (!m_readStart || m_readEnd == m_readStart) return 0;
  // Computed in double, so 100 times a large offset can't overflow a 32-bit size_t; position 50 of
  // 200 gives 25.
  return static_cast<int>(std::lround(100.0 * static_cast<double>(m_readPos - m_readStart) /
                                      static_cast<double>(m_readEnd - m_readStart)));
}

bool CStrList::CloseRead() {
  bool wasOpen = m_readerOpen;
  m_map.Close();
  m_readerOpen = false;
  // m_longLines is left alone, so the count of skipped lines can still be read after closing;
  // StartReader resets it.
  m_readStart = m_readPos = m_readEnd = nullptr;
  return wasOpen;
}
