// Reading a whole IGC file into the flight, its header and its declared task.
#include <cstdint>
#include <cwctype>
#include <optional>
#include <string>

#include "core/geo/UnitConverter.h"
#include "core/lists/StrList.h"
#include "igc/FlightInfo.h"
#include "igc/IgcFlight.h"
#include "igc/IgcLineStream.h"
#include "igc/IgcTaskLink.h"
#include "igc/IgcTaskRecords.h"
#include "platform/os/fs/fs.h"

namespace {

void TrimInPlace(std::wstring& line) {
  size_t end = line.size();
  while (end > 0 && iswspace(line[end - 1])) --end;
  size_t start = 0;
  while (start < end && iswspace(line[start])) ++start;
  // The tail is cut first because end is an index into the untrimmed line, and cutting the front
  // would shift it. A line of blanks alone brings end to 0 and comes out empty.
  line.erase(end);
  line.erase(0, start);
}

bool IsCRecord(const std::wstring& line) { return !line.empty() && (line[0] == L'C' || line[0] == L'c'); }

// Takes a pass of its own, because the landing point is known only as the last C record. Lines are
// trimmed and tested as in ReadRecords, so both passes agree on the number, and the rewind leaves
// the source ready for the second pass. The caller's line is only scratch space.
int CountCRecords(CIgcLineSource& lines, CUnitConverter& units, std::wstring& line) {
  int count = 0;
  while (lines.ReadLine(units, line)) {
    TrimInPlace(line);
    if (IsCRecord(line)) ++count;
  }
  lines.Rewind();
  return count;
}

// A buffer's lines through the string list's reader.
class CBufferLines : public CIgcLineSource {
 public:
  CBufferLines(const void* bytes, size_t length) {
    m_reader.OpenBuffer(bytes, length);
    // Taken after opening, so Rewind returns to where the reader began and not to an assumed 0.
    m_start = m_reader.GetReadPos();
  }
  ~CBufferLines() override { m_reader.CloseRead(); }
  bool ReadLine(CConverterBase& converter, std::wstring& line) override { return m_reader.ReadLine(converter, line); }
  bool Rewind() override { return m_reader.SetReadPos(m_start); }

 private:
  CStrList m_reader;
  size_t m_start = 0;
};

}  // namespace

int CIgcFlight::ReadTaskFromFile(const std::wstring& path, int& reserved, uint64_t maxSize) {
  reserved = 0;
  CIgcLineStream stream;
  switch (stream.Open(path, maxSize)) {
    case CIgcLineStream::kOpened: {
      // Counted first, so the fixes take one array of the size they need.
      const size_t fixes = stream.CountRecords('B');
      ReadRecords(stream, fixes);
      break;
    }
    case CIgcLineStream::kNotEightBit:
    case CIgcLineStream::kFailed: {
      // UTF-16 text, or a file held by another: a private copy as a whole.
      std::string bytes;
      if (plat::ReadFileContent(path, bytes, size_t(maxSize)) != plat::kFsOk) return 0;
      ReadFromBuffer(bytes.data(), bytes.size());
      break;
    }
    case CIgcLineStream::kTooLarge:
      return 0;
  }
  return GetReadError().empty() ? 1 : 0;
}

void CIgcFlight::ReadFromBuffer(const void* bytes, size_t length) {
  CBufferLines lines(bytes, length);
  bool lineStart = true;
  ReadRecords(lines, CountRecordLines(static_cast<const uint8_t*>(bytes), length, 'B', lineStart));
}

// The flight is locked first, then the task, and they are released in reverse order after
// EndOfData. Header, task and flight are all emptied before the first line is handled. The info
// and the task may each be null.
void CIgcFlight::ReadRecords(CIgcLineSource& lines, size_t fixes) {
  CUnitConverter units;  // plain numbers whatever the user's locale
  LockArray();
  if (GetInfo()) GetInfo()->Clear();
  CIgcTaskLink* task = GetTask();
  if (task) {
    task->LockTask();
    task->ClearTask();
  }
  Clear();
  ReserveFixes(fixes);

  std::wstring line;
  line.reserve(128);
  const int cRecords = task ? CountCRecords(lines, units, line) : 0;
  // Filled only when there is a task, so each use below stands behind a test of task.
  std::optional<CIgcTaskRecords> taskRecords;
  if (task) taskRecords.emplace(*task, units, cRecords);
  while (lines.ReadLine(units, line)) {
    TrimInPlace(line);
    if (line.empty()) continue;
    const wchar_t letter = line[0];
    if (letter == L'C' || letter == L'c') {
      if (task) taskRecords->HandleCRecord(line);
    } else if (letter == L'H' || letter == L'h') {
      if (GetInfo()) GetInfo()->ParseHRecord(line, units);
    } else if (task) {
      // C and H lines never get here. The keys are searched for anywhere in a line, so a header
      // value containing "NAME," would otherwise rename the task.
      taskRecords->HandleOtherRecord(line);
    }
    // Each line that is not blank goes to the flight too, C and H records included.
    HandleRecord(line, units);
  }
  EndOfData();
  if (task) task->UnlockTask();
  UnlockArray();
}
