#pragma once
// The "$NT" sentences of the Quorra recorder as bytes come in, and the
// recorder's own time format. No port here: the fuzz program feeds them
// arbitrary bytes.
#include <cstdint>
#include <string>

namespace quorra {

// One sentence read byte by byte: '$' starts it anew, CR is passed over, LF
// ends the line. Its last '*' with exactly two characters after it (digits
// and upper-case letters) is the checksum of what stands between '$' and
// '*': a flight line may hold a '*' of its own (an IGC C record's comment).
class CNtSentenceReader {
 public:
  explicit CNtSentenceReader(size_t size) : m_size(size) {}
  // True when the line is complete (LF) or the buffer full.
  bool Take(char c);
  // "$NT..." without the checksum; empty when the line held no '$'.
  std::string Text() const;
  // Set when the checksum matches, when nothing came at all, and for a
  // line without '$'.
  bool ChecksumOk() const;
  bool Received() const { return m_received; }
  int Expected() const;
  int Given() const;

 private:
  size_t ChecksumAt() const;

  size_t m_size;
  std::string m_raw;  // after the '$'
  bool m_received = false, m_started = false;
};

struct SNtTime {
  int year = 0, month = 0, day = 0, hours = 0, minutes = 0, seconds = 0;
};
// Seconds in months of 31 days and years of 372 days from 1 January 2000
// (a two-digit year: from 72 in the last century).
SNtTime DecodeNtTime(uint32_t seconds);
// The day number of the decoded time; 0 for a date that does not exist.
double NtTimeToDays(uint32_t seconds);
uint32_t EncodeNtTime(const SNtTime& t);

}  // namespace quorra
