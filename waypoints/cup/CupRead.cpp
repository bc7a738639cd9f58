// Reading a CUP text into the waypoint container.
#include <algorithm>
#include <cwctype>
#include <string>
#include <string_view>
#include <vector>

#include "core/geo/UnitConverter.h"
#include "core/lists/StrList.h"
#include "core/io/Strm.h"
#include "core/thread/LogFile.h"
#include "core/text/Utf8.h"
#include "platform/os/text/codepage.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/cup/CupFormat.h"
#include "waypoints/cup/CupTasks.h"
#include "waypoints/point/WpItem.h"

namespace {

constexpr uint32_t kCodePage1252 = 1252;

// A line is UTF-8 when it is valid UTF-8, else text of code page 1252.
void DecodeLine(std::string_view bytes, std::wstring& out) {
  size_t i = 0;
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  if (i == bytes.size()) {
    out.assign(bytes.begin(), bytes.end());
    return;
  }
  if (DecodeUtf8Text(bytes, out)) return;
  if (!plat::MultiByteToWide(kCodePage1252, bytes, out)) DecodeUtf8Text(bytes, out);
}

// The stream's lines, cut at LF with a CR before it dropped, read a block at
// a time so that a large file is never held whole.
class CLineCutter {
 public:
  // False when the stream's size cannot be had, or is beyond any waypoint file.
  bool Open(CStrm* stream) {
    m_stream = stream;
    return stream && stream->Seek(0, STRM_END_POS, &m_left) == STRM_OK &&
           stream->Seek(0, STRM_BEGIN, nullptr) == STRM_OK && m_left <= CStrList::kMaxTextFile;
  }
  // A line longer than CStrList::kMaxReadLine is dropped as it is read (no
  // waypoint line is near that long) and comes back empty, LastWasLong() true.
  bool Next(std::string_view& line) {
    size_t end;
    size_t from = m_pos;  // bytes before it were searched already
    m_lastLong = false;
    while ((end = m_buffer.find('\n', from)) == std::string::npos && m_left > 0) {
      if (m_buffer.size() - m_pos > CStrList::kMaxReadLine) {
        m_lastLong = true;
        m_buffer.clear();
        m_pos = 0;
      }
      from = m_buffer.size() - m_pos;
      if (!Refill()) return false;
    }
    if (m_pos >= m_buffer.size() && !m_lastLong) return false;
    if (end == std::string::npos) end = m_buffer.size();
    m_lastLong = m_lastLong || end - m_pos > CStrList::kMaxReadLine;
    line = m_lastLong ? std::string_view() : std::string_view(m_buffer).substr(m_pos, end - m_pos);
    if (m_number == 0 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    m_pos = end + 1;
    ++m_number;
    return true;
  }
  bool LastWasLong() const { return m_lastLong; }
  int32_t LineNumber() const { return m_number; }
  // True when a read came short or failed.
  bool Failed() const { return m_failed; }

 private:
  static constexpr uint32_t kBlock = 64 * 1024;

  bool Refill() {
    m_buffer.erase(0, std::min(m_pos, m_buffer.size()));
    m_pos = 0;
    const uint32_t want = std::min(m_left, kBlock);
    const size_t kept = m_buffer.size();
    m_buffer.resize(kept + want);
    uint32_t got = 0;
    if (m_stream->Read(m_buffer.data() + kept, want, &got) != STRM_OK || got != want) {
      m_failed = true;
      m_left = 0;
      m_buffer.clear();
      return false;
    }
    m_left -= want;
    return true;
  }

  CStrm* m_stream = nullptr;
  std::string m_buffer;
  size_t m_pos = 0;
  uint32_t m_left = 0;
  int32_t m_number = 0;
  bool m_failed = false;
  bool m_lastLong = false;
};

// The task section is short: its lines are kept until the waypoints are in.
void ReadRemainingLines(CLineCutter& lines, std::vector<std::wstring>& out) {
  std::string_view raw;
  while (lines.Next(raw)) {
    if (raw.empty()) continue;
    out.emplace_back();
    DecodeLine(raw, out.back());
  }
}

void ReleaseAll(std::vector<CItfBase*>& items) {
  for (CItfBase* item : items) item->Release();
  items.clear();
}

bool IsRelatedTasksLine(std::wstring_view line) {
  if (line.find(L'-') == std::wstring_view::npos) return false;
  std::wstring upper(line);
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return upper.find(L"-RELATED TASKS-") != std::wstring::npos;
}

}  // namespace

bool CWpContainerBase::ReadCup(CStrm* stream, int32_t& count, int32_t fileIndex, std::vector<int32_t>* refusedLines) {
  count = 0;
  CLineCutter lines;
  if (!lines.Open(stream)) return false;
  std::string_view raw;
  if (!lines.Next(raw)) return !lines.Failed();
  std::wstring text;
  std::vector<std::wstring> fields;
  DecodeLine(raw, text);
  SplitCupFields(text, fields, size_t(kCupMaxColumns));
  const std::vector<int32_t> columns = CupColumnsFromHeader(fields);
  CUnitConverter units;  // default state: '.' decimals, metres without a suffix
  std::vector<CItfBase*> read;
  std::vector<int32_t> refused;
  // A first line that names no position columns is no header but a line of
  // data like the rest: reported with them.
  if (!CupColumnsHavePosition(columns)) refused.push_back(lines.LineNumber());
  std::vector<std::wstring> taskLines;
  while (lines.Next(raw)) {
    if (lines.LastWasLong()) refused.push_back(lines.LineNumber());
    if (raw.empty()) continue;
    DecodeLine(raw, text);
    if (IsRelatedTasksLine(text)) {
      if (m_routes) ReadRemainingLines(lines, taskLines);
      break;
    }
    SplitCupFields(text, fields, columns.size());
    auto* wp = new CWpItem();
    // A line without a position (or one read under a header without position
    // columns) is no waypoint: refused and reported, the rest still loads.
    if (ParseCupFields(*wp, fields, 0, columns, units)) {
      wp->fileIndex = fileIndex;
      wp->Unlock(ITF_LOCK_EXCLUSIVE);
      read.push_back(wp);
      continue;
    }
    refused.push_back(lines.LineNumber());
    wp->Unlock(ITF_LOCK_EXCLUSIVE);
    wp->Release();
  }
  // A file that cannot be read to its end adds nothing.
  if (lines.Failed()) {
    ReleaseAll(read);
    return false;
  }
  if (refusedLines) refusedLines->insert(refusedLines->end(), refused.begin(), refused.end());
  AppendReferenced(read);
  if (m_routes) ReadCupTasks(*this, *m_routes, taskLines, columns, fileIndex);
  return true;
}

bool CWpContainerBase::ReadCupOfFile(CStrm* stream, int32_t& count, int32_t fileIndex) {
  std::vector<int32_t> refused;
  const bool read = ReadCup(stream, count, fileIndex, &refused);
  LockArray();
  std::wstring path;
  if (fileIndex >= 0 && size_t(fileIndex) < m_files.size()) {
    if (read) m_files[size_t(fileIndex)].refusedLines = refused;
    path = m_files[size_t(fileIndex)].path;
  }
  UnlockArray();
  uint32_t size = 0;
  if (!read && stream && stream->Seek(0, STRM_END_POS, &size) == STRM_OK && size > CStrList::kMaxTextFile)
    LogWrite(L"Waypoints: " + path + L" is larger than " + std::to_wstring(CStrList::kMaxTextFile >> 20) +
             L" MB and not read");
  if (!read) return false;
  for (int32_t line : refused) LogWrite(L"Waypoints: line " + std::to_wstring(line) + L" of " + path + L" not read");
  return true;
}
