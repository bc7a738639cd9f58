#include "igc/logger/WaitingLines.h"

#include <cstddef>
#include <cstring>
#include <utility>

#include "platform/os/text/text.h"

namespace {
constexpr char kMagic[8] = {'M', 'Q', 'V', 'W', 'A', 'I', 'T', '1'};
// Far above the lines a card can refuse in a day of flight.
constexpr uint32_t kMaxLines = 1000000;

void PutU32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += char((value >> (8 * i)) & 0xFF);
}
void PutText(std::string& out, std::string_view text) {
  PutU32(out, uint32_t(text.size()));
  out.append(text);
}

class CReader {
 public:
  explicit CReader(std::string_view bytes) : m_rest(bytes) {}
  bool U32(uint32_t& value) {
    if (m_rest.size() < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) value |= uint32_t(uint8_t(m_rest[size_t(i)])) << (8 * i);
    m_rest.remove_prefix(4);
    return true;
  }
  bool Bytes(void* to, size_t count) {
    if (m_rest.size() < count) return false;
    std::memcpy(to, m_rest.data(), count);
    m_rest.remove_prefix(count);
    return true;
  }
  bool Text(std::string& text) {
    uint32_t size = 0;
    if (!U32(size) || m_rest.size() < size) return false;
    text.assign(m_rest.substr(0, size));
    m_rest.remove_prefix(size);
    return true;
  }
  bool AtEnd() const { return m_rest.empty(); }

 private:
  std::string_view m_rest;
};
}  // namespace

std::string EncodeWaitingLines(const SWaitingLines& waiting) {
  std::string out(kMagic, sizeof kMagic);
  PutText(out, plat::WideToUtf8(waiting.path));
  PutU32(out, waiting.start);
  out.append(reinterpret_cast<const char*>(waiting.mirror), kIgcMirrorSize);
  PutU32(out, uint32_t(waiting.lines.size()));
  for (const CIgcLineWriter::SWaitingLine& line : waiting.lines) {
    PutText(out, line.bytes);
    PutText(out, line.digested);
  }
  return out;
}

bool DecodeWaitingLines(std::string_view bytes, SWaitingLines& waiting) {
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
  CReader in(bytes.substr(sizeof kMagic));
  std::string path;
  uint32_t count = 0;
  if (!in.Text(path) || !in.U32(waiting.start) || !in.Bytes(waiting.mirror, kIgcMirrorSize) || !in.U32(count) ||
      count > kMaxLines)
    return false;
  waiting.path = plat::Utf8ToWide(path);
  waiting.lines.clear();
  for (uint32_t i = 0; i < count; ++i) {
    CIgcLineWriter::SWaitingLine line;
    // A line the writer queued ends with CR LF, and the digest takes it whole or not at all.
    if (!in.Text(line.bytes) || !in.Text(line.digested) || line.bytes.size() < 2 ||
        line.bytes.compare(line.bytes.size() - 2, 2, "\r\n") != 0)
      return false;
    // The digest takes a line's own bytes when the rule covers it, so a line
    // cannot be changed apart from what the mirror checks; only the end of a
    // line a stop cut short digests that whole line.
    if (line.bytes != "\r\n" && line.digested != (IsIgcDigestLine(line.bytes) ? line.bytes : std::string()))
      return false;
    waiting.lines.push_back(std::move(line));
  }
  return in.AtEnd();
}

bool DropWrittenLines(std::string_view written, std::vector<CIgcLineWriter::SWaitingLine>& lines) {
  size_t whole = 0;
  for (; whole < lines.size() && !written.empty(); ++whole) {
    const std::string& bytes = lines[whole].bytes;
    if (written.size() < bytes.size()) {
      if (bytes.compare(0, written.size(), written) != 0) return false;
      lines[whole].written = written.size();
      written = {};
      break;
    }
    if (written.compare(0, bytes.size(), bytes) != 0) return false;
    written.remove_prefix(bytes.size());
  }
  if (!written.empty()) return false;
  lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(whole));
  return true;
}
