// Reading a whole IGC file into the flight, its header and its declared task.
#include <cwctype>
#include <optional>
#include <string>

#include "core/geo/UnitConverter.h"
#include "core/lists/StrList.h"
#include "core/objects/ItfPresize.h"
#include "igc/FlightInfo.h"
#include "igc/IgcFlight.h"
#include "igc/IgcTaskLink.h"
#include "igc/IgcTaskRecords.h"
#include "platform/os/fs/fs.h"

namespace {

void TrimInPlace(std::wstring& line) {
  size_t end = line.size();
  while (end > 0 && iswspace(line[end - 1])) --end;
  size_t start = 0;
  while (start < end && iswspace(line[start])) ++start;
  line.erase(end);
  line.erase(0, start);
}

bool IsCRecord(const std::wstring& line) { return !line.empty() && (line[0] == L'C' || line[0] == L'c'); }

int CountCRecords(CStrList& reader, CUnitConverter& units, std::wstring& line) {
  int count = 0;
  while (reader.ReadLine(units, line)) {
    TrimInPlace(line);
    if (IsCRecord(line)) ++count;
  }
  return count;
}

}  // namespace

int CIgcFlight::ReadTaskFromFile(const std::wstring& path, int& reserved, uint64_t maxSize) {
  reserved = 0;
  // A private copy: the file may be appended to or rewritten while it is read.
  std::string bytes;
  if (plat::ReadFileContent(path, bytes, size_t(maxSize)) != plat::kFsOk) return 0;
  ReadFromBuffer(bytes.data(), bytes.size());
  return GetReadError().empty() ? 1 : 0;
}

void CIgcFlight::ReadFromBuffer(const void* bytes, size_t length) {
  CUnitConverter units;  // plain numbers whatever the user's locale
  CStrList reader;
  reader.OpenBuffer(bytes, length);
  const size_t start = reader.GetReadPos();

  LockArray();
  if (GetInfo()) GetInfo()->Clear();
  CIgcTaskLink* task = GetTask();
  if (task) {
    task->LockTask();
    task->ClearTask();
  }
  Clear();
  // The shortest B record with its line end is 36 bytes: no more fixes than that.
  CItfPresize presize(*this, int64_t(length / 36));

  std::wstring line;
  line.reserve(128);
  const int cRecords = task ? CountCRecords(reader, units, line) : 0;
  reader.SetReadPos(start);
  std::optional<CIgcTaskRecords> taskRecords;
  if (task) taskRecords.emplace(*task, units, cRecords);
  while (reader.ReadLine(units, line)) {
    TrimInPlace(line);
    if (line.empty()) continue;
    const wchar_t letter = line[0];
    if (letter == L'C' || letter == L'c') {
      if (task) taskRecords->HandleCRecord(line);
    } else if (letter == L'H' || letter == L'h') {
      if (GetInfo()) GetInfo()->ParseHRecord(line, units);
    } else if (task) {
      taskRecords->HandleOtherRecord(line);
    }
    HandleRecord(line, units);
  }
  EndOfData();
  if (task) task->UnlockTask();
  UnlockArray();
  reader.CloseRead();
}
