#pragma once
// The lines of an 8-bit text file read a block at a time, so a read of a long
// flight keeps no copy of the whole file. Lines are cut and decoded as the
// string list's reader cuts and decodes a buffer: at a line feed (a carriage
// return before it dropped), the text ending at its first zero byte, a line
// above CStrList::kMaxReadLine read as empty.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/fs/file.h"

class CConverterBase;

// Lines of 8-bit text whose first character after blanks is the letter
// (either case); lineStart carries over from one piece of the text to the next.
size_t CountRecordLines(const uint8_t* bytes, size_t length, char letter, bool& lineStart);

// Where a flight read takes its lines from: a file or a buffer.
class CIgcLineSource {
 public:
  virtual ~CIgcLineSource() = default;
  virtual bool ReadLine(CConverterBase& converter, std::wstring& line) = 0;
  // Back to the first line.
  virtual bool Rewind() = 0;
};

class CIgcLineStream : public CIgcLineSource {
 public:
  enum OpenResult { kOpened, kFailed, kTooLarge, kNotEightBit };
  // Reads no further than the file's size now: lines added while it is read
  // belong to a later read.
  OpenResult Open(const std::wstring& path, uint64_t maxSize);
  bool ReadLine(CConverterBase& converter, std::wstring& line) override;
  bool Rewind() override;
  // Lines whose first character after blanks is the letter (either case),
  // from the first line to the end; the stream is then back at its start.
  size_t CountRecords(char letter);

 private:
  bool Start();
  // More of the file behind the unread bytes; false at its end.
  bool Fill();
  bool AtEnd() const { return m_left == 0; }
  // Passes over the rest of a line too long to read.
  void SkipLongLine();

  plat::File m_file;
  uint64_t m_size = 0;
  uint64_t m_left = 0;  // bytes of the file not yet in the buffer
  std::vector<uint8_t> m_buffer;
  size_t m_pos = 0, m_end = 0;
};
