#pragma once
// Hands the task records of an IGC file to the task: C records by their place
// in the file, and the program's zone, option, name and alternative-start
// records, which are recognised by their key wherever it stands in the line.
#include <string>

class CIgcTaskLink;
class CUnitConverter;

class CIgcTaskRecords {
 public:
  // cRecordCount: the number of C records the whole file holds.
  CIgcTaskRecords(CIgcTaskLink& task, CUnitConverter& units, int cRecordCount)
      : m_task(task), m_units(units), m_cRecordCount(cRecordCount) {}

  void HandleCRecord(const std::wstring& line);
  // False when the line is no task record.
  bool HandleOtherRecord(const std::wstring& line);

 private:
  void HandleZone(const std::wstring& line, size_t valueStart, bool clearAlways);
  void HandleListOptions(const std::wstring& line);
  void HandleStart(const std::wstring& line, size_t recordStart);

  CIgcTaskLink& m_task;
  CUnitConverter& m_units;
  const int m_cRecordCount;
  int m_cRecordsSeen = 0;
  // Blocks of list-form records are told apart by their first four characters.
  std::wstring m_zonePrefix, m_optionsPrefix, m_startPrefix;
  int m_zoneIndex = -1;
  bool m_zoneIndexKnown = false;
};
