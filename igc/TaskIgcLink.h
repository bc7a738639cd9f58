#pragma once
// The declared task of an IGC file read into a task: what the reader hands
// over, record by record, put into the task's points, zones and options.
#include "igc/IgcTaskLink.h"

class CNamedTask;

class CTaskIgcLink : public CIgcTaskLink {
 public:
  explicit CTaskIgcLink(CNamedTask& task) : m_task(task) {}

  void LockTask() override;
  void UnlockTask() override;
  void ClearTask() override;
  void ParseDeclarationHeader(const std::wstring& line, CUnitConverter& units) override;
  void SetTakeoffPoint(const std::wstring& line, CUnitConverter& units) override;
  void SetLandingPoint(const std::wstring& line, CUnitConverter& units) override;
  void AddTaskPoint(const std::wstring& line, CUnitConverter& units) override;
  int GetPointCount() override;
  void ParseZone(int point, const std::wstring& line, bool clearFirst, CUnitConverter& units) override;
  void ParseOptions(const std::wstring& line, bool clearFirst, CUnitConverter& units) override;
  void SetName(const std::wstring& name) override;
  void ClearAlternativeStarts() override;
  void AddAlternativeStart(const std::wstring& record, CUnitConverter& units) override;
  void EndOfData() override;

 private:
  CNamedTask& m_task;
};
