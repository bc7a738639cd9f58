/*
 * Collects the B records of a flight as fixes and, at the end of the data, carries their times
 * across midnight. HandleRecord takes one line at a time, and a date record has to come before the
 * B records it dates, because AddFix passes on the date held at that moment. EndOfData then
 * corrects the times and only afterwards tells the linked task. The passes over the whole array
 * take the array lock themselves, while adding a fix does not. Adding fixes or post-processing
 * marks the cached bounding box stale.
 */
#include "igc/FlightBase.h"

#include "igc/IgcDeclaration.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/geo/UnitConverter.h"
#include "core/io/Strm.h"
#include "core/text/DayNumber.h"
#include "core/text/NumberText.h"
#include "core/text/TextUtil.h"
#include "igc/FlightInfo.h"
#include "igc/IgcBRecord.h"
#include "igc/IgcFix.h"
#include "igc/IgcRecordFormat.h"
#include "igc/IgcTaskLink.h"
#include "igc/postprocess/FlightPostProcess.h"

namespace {

constexpr double kUnixEpochDay = 25569.0;  // 1970-01-01
constexpr double kRollOverStep = 2.0 / 3.0;  // a step back of more than 16 h is a new day

// Holds the flight's array lock for a scope.
class CArrayLock {
 public:
  explicit CArrayLock(CItfContainer& container) : m_container(container) { m_container.LockArray(); }
  ~CArrayLock() { m_container.UnlockArray(); }

 private:
  CItfContainer& m_container;
};

// The key is the three characters after the record letter and the source letter: "HFDTE150623"
// gives "DTE".
bool KeyIs(const std::wstring& line, const wchar_t* key) {
  return line.size() >= 5 && StartsWith(std::wstring_view(line).substr(2, 3), key, true);
}

}  // namespace

const wchar_t* CFlightRecordBase::GetClassName() const { return L"CFlightBase"; }

void CFlightRecordBase::EndOfData() {
  if (m_task) m_task->EndOfData();
}

CFlightBase::CFlightBase(CFlightInfo* info, CIgcTaskLink* task)
    : CFlightRecordBase(info, task), m_flightDate(kUnixEpochDay) {
  CFlightBase::Clear();
}

CFlightBase::~CFlightBase() = default;

// Resets what was read from the file; the links to the header and the task stay.
void CFlightBase::Clear() {
  CFlightRecordBase::Clear();
  m_flightDate = kUnixEpochDay;
  m_timeZoneOffset = 0;
  // A shorter flight read next does not keep the longer one's room.
  std::vector<CIgcFix>().swap(m_fixes);
  m_lockTimeout = 1000;
  m_box = IgcBoundingBox();
  m_boxCurrent = false;
}

// Returns true for every line, so a bad record never stops the reader. Records of other letters
// are passed over without being counted.
bool CFlightBase::HandleRecord(const std::wstring& line, CUnitConverter& units) {
  if (line.empty()) return true;
  switch (line[0]) {
    case L'B':
    case L'b':
      AddFix(line, units);
      break;
    case L'H':
    case L'h':
      HandleFlightHRecord(line, units);
      break;
    default:
      // Every IGC record starts with a letter; anything else is debris.
      if (!((line[0] >= L'A' && line[0] <= L'Z') || (line[0] >= L'a' && line[0] <= L'z'))) CountMalformed();
      break;
  }
  return true;
}

CIgcFix* CFlightBase::GetFix(int32_t index) {
  return index >= 0 && index < GetFixCount() ? &m_fixes[size_t(index)] : nullptr;
}

void CFlightBase::ReserveFixes(size_t count) { m_fixes.reserve(count); }

// Results other than kSound are counted, but only the two tested below lose the fix; the others
// keep it as ReadBRecord filled it.
CIgcFix* CFlightBase::AddFix(const std::wstring& line, CUnitConverter& units) {
  CIgcFix fix;
  const BRecordRead read = ReadBRecord(line, units, m_flightDate, fix);
  if (read != BRecordRead::kSound) CountMalformed();
  // One bad record costs its own fix, never the flight around it.
  if (read == BRecordRead::kSkipped || read == BRecordRead::kNotTimeOfDay) return nullptr;
  CIgcFix& added = m_fixes.emplace_back(fix);
  // The hook gets the element in the array, not the local copy, so what a derived flight writes is
  // kept.
  OnFixRead(line, units, added);
  m_boxCurrent = false;
  return &added;
}

void CFlightBase::HandleFlightHRecord(const std::wstring& line, CUnitConverter& units) {
  if (KeyIs(line, L"DTE")) {
    m_flightDate = ParseIgcDate(units, line);
  } else if (KeyIs(line, L"TZN")) {
    const size_t colon = line.find(L':');
    const std::wstring_view value =
        colon == std::wstring::npos ? std::wstring_view() : std::wstring_view(line).substr(colon + 1);
    bool error = false;
    const int hours = units.ParseInt(value, 0, &error);
    // Time zones lie within a day of UTC; anything beyond is no offset.
    m_timeZoneOffset = error || hours < -24 || hours > 24 ? 0 : hours * 3600;
  }
}

double ParseIgcDate(CUnitConverter& units, const std::wstring& line) {
  const size_t colon = line.find(L':');
  // The digits start after the colon, or at index 5 without one. In "HFDTEDATE:150623,01" the
  // colon is at 9, so day 15, month 6 and year 23 are read from 10, 12 and 14. An unreadable part
  // becomes 1.
  const int start = colon == std::wstring::npos ? 5 : int(colon) + 1;
  int part[3];
  for (int i = 0; i < 3; ++i) {
    bool error = false;
    part[i] = units.ParseIntField(line, start + 2 * i, 2, &error, 1);
    if (error) part[i] = 1;
  }
  return MakeDate(ExpandTwoDigitYear(part[2]), part[1], part[0]);
}

void CFlightBase::PostProcess(CStrList& stamps) {
  std::vector<CIgcFix*> fixes;
  CArrayLock lock(*this);
  fixes.reserve(m_fixes.size());
  // These pointers lead into the vector, so no fix may be added or removed until the
  // post-processing returns.
  for (CIgcFix& fix : m_fixes) fixes.push_back(&fix);
  PostProcessFixes(fixes, stamps);
  m_boxCurrent = false;
}

void CFlightBase::EndOfData() {
  RollOverMidnight();
  CFlightRecordBase::EndOfData();
}

// Times late in one day followed by early ones get whole days added. With fractions of the same
// day, 0.99 followed by 0.01 is a step back of 0.98, above 2/3, so the second becomes 1.01, and
// dayOffset adds that day to the later fixes too.
void CFlightBase::RollOverMidnight() {
  CArrayLock lock(*this);
  if (m_fixes.size() < 2) return;
  double dayOffset = 0.0;
  double previous = -1.0;
  for (CIgcFix& fix : m_fixes) {
    // A fix without a time neither moves nor serves as the fix before.
    if (fix.time <= 0) continue;
    fix.time += dayOffset;
    if (previous > 0 && fix.time < previous) {
      if (previous - fix.time > kRollOverStep) {
        while (previous - fix.time > kRollOverStep) {
          dayOffset += 1.0;
          fix.time += 1.0;
        }
      } else {
        // A smaller step back is clock jitter, not midnight: 10:00:03 after 10:00:05 is set to
        // 10:00:05, and the day offset stays.
        fix.time = previous;
      }
    }
    previous = fix.time;
  }
}

bool CFlightBase::WriteFixes(CStrm& stream, CUnitConverter& units) {
  CArrayLock lock(*this);
  std::wstring record;
  const std::wstring noExtension;
  for (const CIgcFix& fix : m_fixes) {
    // A fix that cannot be written as a B record is left out and does not fail the whole write.
    if (!FormatIgcBRecord(record, units, fix.valid, fix.time, fix.longitude, fix.latitude, fix.pressureAltitude,
                          fix.gnssAltitude, L'N', L'E', noExtension))
      continue;
    record += L"\r\n";
    const char* bytes = units.ToMultiByte(record);
    const uint32_t length = uint32_t(strlen(bytes));
    uint32_t written = 0;
    if (stream.Write(bytes, length, &written) != STRM_OK || written != length) return false;
  }
  return true;
}

// Changes made through GetFix or GetFixes do not mark the box stale, so a caller that moved fixes
// that way has to pass force. Without a valid fix the box is all zeros and is not kept as current,
// so the next call searches again.
IgcBoundingBox CFlightBase::GetBoundingBox(bool force) {
  if (!force && m_boxCurrent) return m_box;
  CArrayLock lock(*this);
  bool found = false;
  IgcBoundingBox box;
  for (const CIgcFix& fix : m_fixes) {
    if (!fix.valid) continue;
    if (!found) {
      // Starting from the first valid fix keeps the zeros of an empty box from stretching the
      // result to 0/0.
      box = {fix.longitude, fix.latitude, fix.longitude, fix.latitude};
      found = true;
    }
    box.minLongitude = std::min<double>(box.minLongitude, fix.longitude);
    box.maxLongitude = std::max<double>(box.maxLongitude, fix.longitude);
    box.minLatitude = std::min<double>(box.minLatitude, fix.latitude);
    box.maxLatitude = std::max<double>(box.maxLatitude, fix.latitude);
  }
  m_box = box;
  m_boxCurrent = found;
  return m_box;
}

bool CFlightBase::WriteDeclaration(CStrm& stream, CUnitConverter& units, CDeclarationTask* task,
                                   const SDeclarationForm& form) {
  std::wstring text;
  {
    // The lock covers only the building of the text; WriteFixes takes it again for itself.
    CArrayLock lock(*this);
    text = BuildDeclarationText(GetInfo(), task, form, units);
  }
  const char* bytes = units.ToMultiByte(text);
  // Counted after conversion, since a code page may need more than one byte for a character.
  const uint32_t length = uint32_t(strlen(bytes));
  uint32_t written = 0;
  if (length && (stream.Write(bytes, length, &written) != STRM_OK || written != length)) return false;
  return WriteFixes(stream, units);
}
