// Reading a CUP text into the waypoint container.
#include <cwctype>
#include <string>
#include <string_view>
#include <vector>

#include "core/geo/UnitConverter.h"
#include "core/io/Strm.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/cup/CupFormat.h"
#include "waypoints/cup/CupLines.h"
#include "waypoints/cup/CupTasks.h"
#include "waypoints/point/WpItem.h"

namespace {

bool ReadAll(CStrm* stream, std::string& bytes) {
  uint32_t size = 0;
  if (!stream || stream->Seek(0, STRM_END_POS, &size) != STRM_OK || stream->Seek(0, STRM_BEGIN, nullptr) != STRM_OK)
    return false;
  bytes.resize(size);
  uint32_t got = 0;
  if (size > 0 && (stream->Read(bytes.data(), size, &got) != STRM_OK || got != size)) return false;
  return true;
}

}  // namespace

bool CWpContainerBase::ReadCup(CStrm* stream, int32_t& count, int32_t fileIndex, std::vector<int32_t>* refusedLines) {
  count = 0;
  std::string bytes;
  if (!ReadAll(stream, bytes)) return false;
  CCupLineCutter lines(bytes);
  std::string_view raw;
  if (!lines.Next(raw)) return true;
  std::wstring text;
  std::vector<std::wstring> fields;
  DecodeCupLine(raw, text);
  SplitCupFields(text, fields);
  const std::vector<int32_t> columns = CupColumnsFromHeader(fields);
  CUnitConverter units;  // default state: '.' decimals, metres without a suffix
  std::vector<CItfBase*> read;
  bool tasksFollow = false;
  while (lines.Next(raw)) {
    if (raw.empty()) continue;
    DecodeCupLine(raw, text);
    if (IsRelatedTasksLine(text)) {
      tasksFollow = true;
      break;
    }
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
  if (tasksFollow && m_routes) ReadCupTasks(*this, *m_routes, lines, columns, fileIndex);
  return true;
}
