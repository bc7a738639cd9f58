/*
 * Serves a file's lines from a sliding buffer: the bytes from m_pos to m_end are read but not yet
 * handed out, and m_left counts those still in the file. Open has to succeed first; it loads the
 * first block and steps over an encoding mark. ReadLine cuts lines from the buffer and calls Fill
 * when no whole line is there. Counting records uses up the stream, so it ends by rewinding, which
 * reads the file again from its start.
 */
#include "igc/IgcLineStream.h"

#include <cstring>

#include "core/lists/LineSplit.h"
#include "core/lists/StrList.h"
#include "core/text/TextEncoding.h"

namespace {

constexpr size_t kBlock = 64 * 1024;

bool IsAsciiBlank(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

// Setting or clearing bit 0x20 gives both cases of an ASCII letter: 'B' is 0x42, 'b' 0x62. Pass
// lineStart as true for the first piece; a piece ending just after a line feed leaves it true, so
// a B opening the next piece still counts.
size_t CountRecordLines(const uint8_t* bytes, size_t length, char letter, bool& lineStart) {
  const uint8_t upper = uint8_t(letter & ~0x20), lower = uint8_t(letter | 0x20);
  size_t count = 0;
  for (size_t i = 0; i < length; ++i) {
    const uint8_t c = bytes[i];
    if (c == '\n') {
      lineStart = true;
    } else if (lineStart && !IsAsciiBlank(c)) {
      count += c == upper || c == lower;
      lineStart = false;
    }
  }
  return count;
}

CIgcLineStream::OpenResult CIgcLineStream::Open(const std::wstring& path, uint64_t maxSize) {
  m_file.Close();
  if (m_file.Open(path, plat::GENERIC_READ, plat::FILE_SHARE_READ | plat::FILE_SHARE_WRITE, plat::OPEN_EXISTING) != 0)
    return kFailed;
  const int64_t size = m_file.GetSize();
  if (size < 0) return kFailed;
  if (uint64_t(size) > maxSize) return kTooLarge;
  m_size = uint64_t(size);
  if (!Start()) return kFailed;
  const size_t head = m_end < 6 ? m_end : 6;
  const DetectedEncoding found = DetectTextEncoding(m_buffer.data(), head);
  if (found.encoding != TextEncoding::kEightBit) return kNotEightBit;
  m_pos = found.markLength;
  return kOpened;
}

// An empty file is no failure: Fill adds nothing, AtEnd holds and ReadLine reports the end.
bool CIgcLineStream::Start() {
  if (m_file.Seek(0, plat::FILE_BEGIN) != 0) return false;
  m_left = m_size;
  m_pos = m_end = 0;
  if (m_buffer.size() < kBlock) m_buffer.resize(kBlock);
  Fill();
  return true;
}

bool CIgcLineStream::Rewind() {
  if (!Start()) return false;
  // The mark, when there is one, was found by Open.
  m_pos = DetectTextEncoding(m_buffer.data(), m_end < 6 ? m_end : 6).markLength;
  return true;
}

bool CIgcLineStream::Fill() {
  if (AtEnd()) return false;
  // Moves the unread bytes to the front, so pointers into the buffer do not outlive a call.
  if (m_pos > 0) {
    std::memmove(m_buffer.data(), m_buffer.data() + m_pos, m_end - m_pos);
    m_end -= m_pos;
    m_pos = 0;
  }
  // Grows only when unread bytes fill the whole buffer, so there is always room to read into. A
  // file of 100000 bytes takes 65536 at first and leaves 34464.
  if (m_end == m_buffer.size()) m_buffer.resize(m_buffer.size() * 2);
  const uint64_t room = m_buffer.size() - m_end;
  const uint32_t want = uint32_t(room < m_left ? room : m_left);
  uint32_t got = 0;
  if (m_file.Read(m_buffer.data() + m_end, want, &got) != 0 || got == 0) {
    m_left = 0;  // the file shrank or cannot be read: what there is ends it
    return false;
  }
  // The text ends at its first zero byte.
  if (const void* zero = std::memchr(m_buffer.data() + m_end, 0, got)) {
    m_end = size_t(static_cast<const uint8_t*>(zero) - m_buffer.data());
    m_left = 0;
    return true;
  }
  m_end += got;
  m_left -= got;
  return true;
}

void CIgcLineStream::SkipLongLine() {
  for (;;) {
    if (const void* lf = std::memchr(m_buffer.data() + m_pos, '\n', m_end - m_pos)) {
      m_pos = size_t(static_cast<const uint8_t*>(lf) - m_buffer.data()) + 1;
      return;
    }
    // Dropping what was searched lets Fill reuse the room, so an overlong line does not grow the
    // buffer.
    m_pos = m_end;
    if (!Fill()) return;
  }
}

bool CIgcLineStream::ReadLine(CConverterBase& converter, std::wstring& line) {
  for (;;) {
    const size_t unread = m_end - m_pos;
    // At the end of the file the last line counts as whole without a line feed.
    const bool whole = std::memchr(m_buffer.data() + m_pos, '\n', unread) != nullptr || AtEnd();
    if (whole) {
      const uint8_t* pos = m_buffer.data() + m_pos;
      const uint8_t* start = nullptr;
      size_t length = 0;
      if (!NextLine8(pos, m_buffer.data() + m_end, start, length)) return false;
      m_pos = size_t(pos - m_buffer.data());
      if (length > CStrList::kMaxReadLine) {
        line.clear();
      } else {
        DecodeLine8(converter, start, length, line);
      }
      return true;
    }
    // A carriage return may still come before the line feed.
    if (unread > CStrList::kMaxReadLine + 1) {
      SkipLongLine();
      line.clear();
      return true;
    }
    // The result can be ignored: a failed read sets m_left to 0, so the next round takes what is
    // left as the last line.
    Fill();
  }
}

size_t CIgcLineStream::CountRecords(char letter) {
  size_t count = 0;
  bool lineStart = true;
  do {
    count += CountRecordLines(m_buffer.data() + m_pos, m_end - m_pos, letter, lineStart);
    m_pos = m_end;
  } while (Fill());
  Rewind();
  return count;
}
