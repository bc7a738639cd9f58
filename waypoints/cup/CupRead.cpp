// Reading a CUP text into the waypoint container.
#include <cwctype>
#include <string>
#include <string_view>
#include <vector>

#include "core/geo/UnitConverter.h"
#include "core/io/Strm.h"
#include "core/text/Utf8.h"
#include "platform/codepage.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/cup/CupFormat.h"
#include "waypoints/point/WpItem.h"

namespace {

constexpr uint32_t kCodePage1252 = 1252;

bool ReadAll(CStrm* stream, std::string& bytes) {
  uint32_t size = 0;
  if (!stream || stream->Seek(0, STRM_END_POS, &size) != STRM_OK || stream->Seek(0, STRM_BEGIN, nullptr) != STRM_OK)
    return false;
  bytes.resize(size);
  uint32_t got = 0;
  if (size > 0 && (stream->Read(bytes.data(), size, &got) != STRM_OK || got != size)) return false;
  return true;
}

// A line is UTF-8 when it is valid UTF-8, else text of code page 1252.
void DecodeLine(std::string_view bytes, std::wstring& out) {
  bool ascii = true;
  for (char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    out.assign(bytes.begin(), bytes.end());
    return;
  }
  if (IsValidUtf8(bytes)) {
    DecodeUtf8Text(bytes, out);
    return;
  }
  if (!plat::MultiByteToWide(kCodePage1252, bytes, out)) DecodeUtf8Text(bytes, out);
}

// Cuts the text into lines at LF, a CR before it dropped.
class CLineCutter {
 public:
  explicit CLineCutter(std::string_view text) : m_text(text) {
    if (m_text.substr(0, 3) == "\xEF\xBB\xBF") m_text.remove_prefix(3);
  }
  bool Next(std::string_view& line) {
    if (m_pos >= m_text.size()) return false;
    size_t end = m_text.find('\n', m_pos);
    if (end == std::string_view::npos) end = m_text.size();
    line = m_text.substr(m_pos, end - m_pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    m_pos = end + 1;
    ++m_number;
    return true;
  }
  int32_t LineNumber() const { return m_number; }

 private:
  std::string_view m_text;
  size_t m_pos = 0;
  int32_t m_number = 0;
};

bool IsRelatedTasksLine(std::wstring_view line) {
  if (line.find(L'-') == std::wstring_view::npos) return false;
  std::wstring upper(line);
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return upper.find(L"-RELATED TASKS-") != std::wstring::npos;
}

}  // namespace

bool CWpContainerBase::ReadCup(CStrm* stream, int32_t& count, int32_t fileIndex, std::vector<int32_t>* refusedLines) {
  count = 0;
  std::string bytes;
  if (!ReadAll(stream, bytes)) return false;
  CLineCutter lines(bytes);
  std::string_view raw;
  if (!lines.Next(raw)) return true;
  std::wstring text;
  std::vector<std::wstring> fields;
  DecodeLine(raw, text);
  SplitCupFields(text, fields);
  const std::vector<int32_t> columns = CupColumnsFromHeader(fields);
  CUnitConverter units;  // default state: '.' decimals, metres without a suffix
  std::vector<CItfBase*> read;
  while (lines.Next(raw)) {
    if (raw.empty()) continue;
    DecodeLine(raw, text);
    if (IsRelatedTasksLine(text)) break;
    SplitCupFields(text, fields);
    auto* wp = new CWpItem();
    // A line without a position (or one read under a header without position
    // columns) is no waypoint: refused and reported, the rest still loads.
    if (ParseCupFields(*wp, fields, 0, columns, units)) {
      wp->fileIndex = fileIndex;
      wp->Unlock(ITF_LOCK_EXCLUSIVE);
      read.push_back(wp);
      continue;
    }
    if (refusedLines) refusedLines->push_back(lines.LineNumber());
    wp->Unlock(ITF_LOCK_EXCLUSIVE);
    wp->Release();
  }
  AppendReferenced(read);
  return true;
}
