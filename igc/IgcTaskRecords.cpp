/*
 * Sorts a file's task lines and passes them to the task, keeping just enough state to know where a
 * block of records begins. C records are told apart by their order alone, so they must arrive in
 * file order and match the count given at construction. The other records are found by key, and a
 * change in a line's first four characters starts a new block, which replaces earlier settings
 * instead of adding to them.
 */
#include "igc/IgcTaskRecords.h"

#include "core/geo/UnitConverter.h"
#include "igc/IgcTaskLink.h"

namespace {

std::wstring PrefixOf(const std::wstring& line) { return line.substr(0, 4); }

}  // namespace

// With 6 C records, 1 is the header, 2 the take-off, 3 to 5 task points and 6 the landing.
void CIgcTaskRecords::HandleCRecord(const std::wstring& line) {
  const int number = ++m_cRecordsSeen;
  if (number == 1)
    m_task.ParseDeclarationHeader(line, m_units);
  else if (number == 2)
    m_task.SetTakeoffPoint(line, m_units);
  else if (m_cRecordCount > 2 && number == m_cRecordCount)
    m_task.SetLandingPoint(line, m_units);
  else
    m_task.AddTaskPoint(line, m_units);
}

bool CIgcTaskRecords::HandleOtherRecord(const std::wstring& line) {
  static const wchar_t* const kKeys[] = {L"OZ=", L"OZN=", L"TSK,", L"TSKN,", L"NAME,", L"START,"};
  for (int key = 0; key < 6; ++key) {
    // The first key in the list wins, not the first in the line.
    const size_t at = line.find(kKeys[key]);
    if (at == std::wstring::npos) continue;
    const size_t after = at + wcslen(kKeys[key]);
    switch (key) {
      case 0:
      case 1:
        HandleZone(line, after, key == 0);
        break;
      case 2:
        m_task.ParseOptions(line, true, m_units);
        break;
      case 3:
        HandleListOptions(line);
        break;
      case 4:
        m_task.SetName(line.substr(after));
        break;
      default:
        HandleStart(line, after);
    }
    return true;
  }
  return false;
}

void CIgcTaskRecords::HandleZone(const std::wstring& line, size_t valueStart, bool clearAlways) {
  const std::wstring prefix = PrefixOf(line);
  if (prefix != m_zonePrefix) {
    m_zoneIndexKnown = false;
    m_zonePrefix = prefix;
  }
  const size_t comma = line.find(L',', valueStart);
  const std::wstring_view value =
      std::wstring_view(line).substr(valueStart, comma == std::wstring::npos ? std::wstring::npos : comma - valueStart);
  // The file counts from -1 for the start: -1 becomes 0. An unreadable number becomes -1 and is
  // dropped.
  const int index = m_units.ParseInt(value, -2) + 1;
  if (index < 0) return;
  // A zone counts only once its point exists, so its C record must come earlier.
  if (index >= m_task.GetPointCount()) return;
  // Further "OZN=" lines for the same point add to its zone.
  const bool clear = clearAlways || !m_zoneIndexKnown || index != m_zoneIndex;
  m_task.ParseZone(index, line, clear, m_units);
  m_zoneIndex = index;
  m_zoneIndexKnown = true;
}

void CIgcTaskRecords::HandleListOptions(const std::wstring& line) {
  const std::wstring prefix = PrefixOf(line);
  m_task.ParseOptions(line, prefix != m_optionsPrefix, m_units);
  m_optionsPrefix = prefix;
}

void CIgcTaskRecords::HandleStart(const std::wstring& line, size_t recordStart) {
  const std::wstring prefix = PrefixOf(line);
  if (prefix != m_startPrefix) m_task.ClearAlternativeStarts();
  m_startPrefix = prefix;
  m_task.AddAlternativeStart(line.substr(recordStart), m_units);
}
