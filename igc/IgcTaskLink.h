#pragma once
// What reading an IGC file asks of the task it fills: the declaration's C
// records, the program's zone, option, name and start records, and the final
// update. The task model implements it; the reader never owns the task.
#include <string>

class CUnitConverter;

class CIgcTaskLink {
 public:
  virtual ~CIgcTaskLink() = default;

  // The task's container lock, held for the whole read.
  virtual void LockTask() = 0;
  virtual void UnlockTask() = 0;
  virtual void ClearTask() = 0;

  // C records, whole lines with their letter.
  virtual void ParseDeclarationHeader(const std::wstring& line, CUnitConverter& units) = 0;
  virtual void SetTakeoffPoint(const std::wstring& line, CUnitConverter& units) = 0;
  virtual void SetLandingPoint(const std::wstring& line, CUnitConverter& units) = 0;
  virtual void AddTaskPoint(const std::wstring& line, CUnitConverter& units) = 0;
  virtual int GetPointCount() = 0;

  // The zone of a point (0 the start) from a whole zone record.
  virtual void ParseZone(int point, const std::wstring& line, bool clearFirst, CUnitConverter& units) = 0;
  virtual void ParseOptions(const std::wstring& line, bool clearFirst, CUnitConverter& units) = 0;
  virtual void SetName(const std::wstring& name) = 0;
  virtual void ClearAlternativeStarts() = 0;
  // A C point record (with its letter) that follows "START,".
  virtual void AddAlternativeStart(const std::wstring& record, CUnitConverter& units) = 0;

  // After the last line: area flags, then legs, distances and point types.
  virtual void EndOfData() = 0;
};
