/*
 * Cuts raw bytes into lines without copying them and turns single lines into wide text. A caller
 * first finds the end of the text with the FindTextEnd function for its unit width, then calls the
 * matching NextLine function until it returns false, decoding each line from the pointer and
 * length it was given. The caller's pos is the only state carried between calls. Lengths are
 * counted in bytes, for UTF-16 too.
 */
#include "core/lists/LineSplit.h"

#include <cstring>
#include <cwchar>

#include "core/text/ConverterBase.h"
#include "platform/os/text/text.h"

namespace {

// Builds the unit from single bytes, so the data needs no alignment and the machine's byte order
// doesn't matter.
uint16_t Unit(const uint8_t* p, bool bigEndian) {
  return bigEndian ? static_cast<uint16_t>(p[0] << 8 | p[1]) : static_cast<uint16_t>(p[1] << 8 | p[0]);
}

// Leaves out an odd last byte (7 bytes become 6), so that reading in pairs can't run past the end.
const uint8_t* EvenEnd(const uint8_t* start, const uint8_t* end) { return start + ((end - start) & ~ptrdiff_t(1)); }

}  // namespace

const uint8_t* FindTextEnd8(const uint8_t* start, const uint8_t* end) {
  if (start >= end) return end;
  const void* zero = memchr(start, 0, static_cast<size_t>(end - start));
  return zero ? static_cast<const uint8_t*>(zero) : end;
}

const uint8_t* FindTextEnd16(const uint8_t* start, const uint8_t* end) {
  end = EvenEnd(start, end);
  // Steps by whole units: in 41 00 00 42 the two zero bytes belong to different units and end
  // nothing.
  for (const uint8_t* p = start; p < end; p += 2)
    if (p[0] == 0 && p[1] == 0) return p;
  return end;
}

bool NextLine8(const uint8_t*& pos, const uint8_t* end, const uint8_t*& line, size_t& length) {
  if (pos >= end) return false;
  line = pos;
  const void* lf = memchr(pos, '\n', static_cast<size_t>(end - pos));
  if (!lf) {
    length = static_cast<size_t>(end - pos);
    pos = end;
    return true;
  }
  const uint8_t* stop = static_cast<const uint8_t*>(lf);
  pos = stop + 1;
  // For "a\r\n" stop goes back from 2 to 1 while pos is already 3, giving length 1. A last line
  // without a feed keeps its carriage return.
  if (stop > line && stop[-1] == '\r') --stop;
  length = static_cast<size_t>(stop - line);
  return true;
}

bool NextLine16(const uint8_t*& pos, const uint8_t* end, bool bigEndian, const uint8_t*& line, size_t& length) {
  end = EvenEnd(pos, end);
  if (pos >= end) return false;
  line = pos;
  const uint8_t* p = pos;
  while (p < end && Unit(p, bigEndian) != L'\n') p += 2;
  pos = p < end ? p + 2 : end;
  if (p < end && p > line && Unit(p - 2, bigEndian) == L'\r') p -= 2;
  length = static_cast<size_t>(p - line);
  return true;
}

size_t CountLineFeeds8(const uint8_t* start, const uint8_t* end) {
  size_t count = 0;
  for (const uint8_t* p = start; p < end; ++p) {
    p = static_cast<const uint8_t*>(memchr(p, '\n', static_cast<size_t>(end - p)));
    if (!p) break;
    ++count;
  }
  return count;
}

size_t CountLineFeeds16(const uint8_t* start, const uint8_t* end, bool bigEndian) {
  size_t count = 0;
  end = EvenEnd(start, end);
  for (const uint8_t* p = start; p < end; p += 2) count += Unit(p, bigEndian) == L'\n';
  return count;
}

void DecodeLine8(CConverterBase& converter, const uint8_t* line, size_t length, std::wstring& out) {
  // Plain ASCII, the common case, widens byte by byte (both loops vectorise).
  uint8_t high = 0;
  // The OR of all bytes stays below 0x80 exactly when no byte has its top bit set.
  for (size_t i = 0; i < length; ++i) high |= line[i];
  if (high < 0x80) {
    out.resize(length);
    wchar_t* dst = out.data();
    for (size_t i = 0; i < length; ++i) dst[i] = static_cast<wchar_t>(line[i]);
    return;
  }
  const char* bytes = reinterpret_cast<const char*>(line);
  const wchar_t* text = nullptr;
  int count = 0;
  if (converter.DecodeUtf8(bytes, static_cast<int>(length), &text, &count)) {
    out.assign(text, static_cast<size_t>(count));
    return;
  }
  text = converter.ToWide(bytes, static_cast<int>(length));
  // ToWide reports no length, so the copy runs to the terminating zero.
  out.assign(text, wcslen(text));
}

void DecodeLine16(const uint8_t* line, size_t length, bool bigEndian, std::wstring& out) {
  std::string_view bytes(reinterpret_cast<const char*>(line), length);
  out = bigEndian ? plat::Utf16BeToWide(bytes) : plat::Utf16LeToWide(bytes);
}

std::vector<std::wstring> SplitWideLines(std::wstring_view text) {
  std::vector<std::wstring> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring_view::npos) end = text.size();
    std::wstring_view line = text.substr(start, end - start);
    // Here a carriage return at the very end of the text goes too, even with no line feed after
    // it.
    if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}
