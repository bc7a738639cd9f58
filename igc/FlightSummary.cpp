// The quick read of a flight file for lists and details: the header before
// the first fix, the program's statistics after the last one, and the times
// of the first and last valid fix. No fix object is made.
#include <cwctype>
#include <string>
#include <string_view>

#include "core/geo/UnitConverter.h"
#include "core/text/NumberText.h"
#include "igc/DateTimeStamp.h"
#include "igc/FlightBase.h"
#include "igc/FlightInfo.h"
#include "igc/FlightStats.h"
#include "igc/IgcTaskLink.h"
#include "platform/os/fs/fs.h"

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsBRecord(std::string_view line) { return !line.empty() && (line[0] == 'B' || line[0] == 'b'); }

// Lines of a text that end at CR or LF, read from either end; empty lines are
// passed over.
class CLineCursor {
 public:
  explicit CLineCursor(std::string_view text) : m_text(text), m_front(0), m_back(text.size()) {}
  bool Next(std::string_view& line) {
    while (m_front < m_text.size() && IsLineEnd(m_text[m_front])) ++m_front;
    if (m_front >= m_text.size()) return false;
    size_t end = m_front;
    while (end < m_text.size() && !IsLineEnd(m_text[end])) ++end;
    line = m_text.substr(m_front, end - m_front);
    m_front = end;
    return true;
  }
  bool Previous(std::string_view& line) {
    while (m_back > 0 && IsLineEnd(m_text[m_back - 1])) --m_back;
    if (m_back == 0) return false;
    size_t start = m_back;
    while (start > 0 && !IsLineEnd(m_text[start - 1])) --start;
    line = m_text.substr(start, m_back - start);
    m_back = start;
    return true;
  }
  // Moves the front to the start of a line found by Next.
  void RewindTo(std::string_view line) { m_front = size_t(line.data() - m_text.data()); }

 private:
  std::string_view m_text;
  size_t m_front, m_back;
};

bool IsValidBRecord(std::string_view line) { return line.size() >= 25 && (line[24] == 'A' || line[24] == 'a'); }

double TimeOfDay(std::string_view line) {
  return ParseIntPlain(line.substr(1, 2), 0) / 24.0 + ParseIntPlain(line.substr(3, 2), 0) / 1440.0 +
         ParseIntPlain(line.substr(5, 2), 0) / 86400.0;
}

// The time of the first valid B record the cursor meets going its way.
double FirstValidFixTime(CLineCursor& cursor, bool (CLineCursor::*step)(std::string_view&), double flightDate) {
  std::string_view line;
  while ((cursor.*step)(line))
    if (IsBRecord(line) && IsValidBRecord(line)) return flightDate + TimeOfDay(line);
  return kNoValue;
}

std::wstring Upper(std::wstring text) {
  for (wchar_t& c : text) c = wchar_t(std::towupper(wint_t(c)));
  return text;
}

}  // namespace

bool CFlightBase::ReadSummary(const std::wstring& path, CUnitConverter& units, CFlightStats& stats, bool& hasStats) {
  hasStats = false;
  Clear();
  CFlightInfo* info = GetInfo();
  if (info) info->Clear();
  if (CIgcTaskLink* task = GetTask()) {
    task->LockTask();
    task->ClearTask();
    task->UnlockTask();
  }
  stats.Clear();

  std::string bytes;
  if (plat::ReadFileContent(path, bytes, size_t(kIgcMaxFileSize)) != plat::kFsOk || bytes.empty()) return false;
  CLineCursor cursor(bytes);

  std::string_view line, firstB;
  while (cursor.Next(line)) {
    if (IsBRecord(line)) {
      firstB = line;
      break;
    }
    if (line[0] != 'H' && line[0] != 'h') continue;
    const std::wstring text = units.ToWide(line);
    if (info) info->ParseHRecord(text, units);
    if (text.size() >= 5 && Upper(text.substr(2, 3)) == L"DTE") m_flightDate = ParseIgcDate(units, text);
  }

  while (cursor.Previous(line)) {
    if (IsBRecord(line)) break;
    if (line[0] != 'L' && line[0] != 'l') continue;
    const std::wstring text = units.ToWide(line);
    const std::wstring upper = Upper(text);
    if (upper.compare(0, 5, L"LQV::") == 0) {
      if (info) info->ParseHRecord(std::wstring_view(text).substr(5), units);
    } else if (!stats.ParseRecord(upper, units)) {
      break;
    }
  }

  bool result = false;
  if (stats.timeStamps.GetSize() >= 1) result = hasStats = true;
  if (stats.version >= 0 && stats.timeStamps.GetSize() >= 2) return result;

  double first = kNoValue, last = kNoValue;
  if (!firstB.empty()) {
    CLineCursor forward(bytes);
    forward.RewindTo(firstB);
    first = FirstValidFixTime(forward, &CLineCursor::Next, m_flightDate);
    CLineCursor backward(bytes);
    last = FirstValidFixTime(backward, &CLineCursor::Previous, m_flightDate);
  }
  if (first != kNoValue || last != kNoValue) result = true;
  if (first != kNoValue && last != kNoValue && last < first) last = first;
  stats.timeStamps.Add(FormatDateTimeStamp(first));
  stats.timeStamps.Add(FormatDateTimeStamp(last));
  return result;
}
