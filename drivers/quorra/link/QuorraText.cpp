/*
 * Cuts an "$NT" sentence into its comma-separated fields and reads or drains the port. Both field
 * functions find their place through FieldStart, so they count fields alike.
 */
#include "drivers/quorra/link/QuorraText.h"

#include "drivers/framework/port/DrvPort.h"

namespace quorra {

namespace {
// Where field n (1-based) begins, or npos.
size_t FieldStart(const std::string& s, int n) {
  // For "A,B" field 2 begins at 2 and field 3 gives npos. After a trailing comma the start equals
  // the length, which means an empty field and not a missing one.
  size_t at = 0;
  for (int i = 1; i < n; ++i) {
    at = s.find(',', at);
    if (at == std::string::npos) return at;
    ++at;
  }
  return at;
}
}  // namespace

std::string SentenceField(const std::string& sentence, int n) {
  size_t at = FieldStart(sentence, n);
  if (at == std::string::npos || at > sentence.size()) return {};
  while (at < sentence.size() && sentence[at] == ' ') ++at;
  const size_t end = sentence.find(',', at);
  return sentence.substr(at, std::min<size_t>((end == std::string::npos ? sentence.size() : end) - at, 256));
}

std::string FieldsFrom(const std::string& sentence, int n) {
  const size_t at = FieldStart(sentence, n);
  return at == std::string::npos ? std::string() : sentence.substr(at);
}

int CountFields(const std::string& sentence) {
  int n = 1;
  for (char c : sentence) n += c == ',';
  return n;
}

bool FlushInput(CDrvPort& port) {
  char scratch[100];
  uint32_t got = 0;
  // The limit keeps a line that never falls silent from holding the caller: after 1000 reads,
  // 100,000 bytes at most, it gives up with false.
  for (int i = 0; i < 1000; ++i)
    if (port.Read(scratch, sizeof scratch, &got, 0) != 0 || got == 0) return got == 0;
  return false;
}

int ReadPolled(CDrvPort& port, char* buffer, uint32_t count, uint32_t& received, uint32_t timeoutMs) {
  received = 0;
  return port.Read(buffer, count, &received, timeoutMs);
}

}  // namespace quorra
