#pragma once
// A flight read from an IGC file: its fixes (CIgcFix, in file order) in one
// array, linked to the header (CFlightInfo) and to the declared task. The
// flight owns its fixes, never the linked objects. The array lock of the
// container base guards the fixes of a flight more than one thread reaches.
#include <cstdint>
#include <string>
#include <vector>

#include "core/objects/ItfContainer.h"
#include "igc/IgcFix.h"

class CDeclarationTask;
class CFlightInfo;
class CFlightStats;
class CIgcTaskLink;
class CStrList;
class CStrm;
class CUnitConverter;

// Largest file either reader takes: a day of 1 s fixes with extensions is well
// below it.
inline constexpr uint64_t kIgcMaxFileSize = 20000000;

struct SDeclarationForm;

struct IgcBoundingBox {
  double minLongitude = 0, minLatitude = 0, maxLongitude = 0, maxLatitude = 0;
};

class CFlightRecordBase : public CItfContainer {
 public:
  CFlightRecordBase(CFlightInfo* info, CIgcTaskLink* task) : m_info(info), m_task(task) {}
  const wchar_t* GetClassName() const override;

  virtual void Clear() {
    m_malformed = 0;
    m_readError.clear();
  }
  // One record (trimmed, not empty); false would stop the reader.
  virtual bool HandleRecord(const std::wstring& line, CUnitConverter& units) { return true; }
  virtual void EndOfData();
  virtual bool WriteFixes(CStrm& stream, CUnitConverter& units) { return true; }

  CFlightInfo* GetInfo() const { return m_info; }
  CIgcTaskLink* GetTask() const { return m_task; }
  // Records that did not follow the format since the last Clear: skipped when
  // their time or position cannot be read, otherwise kept with defaults.
  int GetMalformedCount() const { return m_malformed; }
  // Why the file cannot be taken as a flight (empty when it can): a fix whose
  // time is no time of day would put every later fix on the wrong day.
  const std::wstring& GetReadError() const { return m_readError; }
  uint32_t GetLockTimeout() const { return m_lockTimeout; }

 protected:
  void CountMalformed() { ++m_malformed; }
  // The first error is kept: it names the record where the file went wrong.
  void SetReadError(const std::wstring& text) {
    if (m_readError.empty()) m_readError = text;
  }
  uint32_t m_lockTimeout = 1000;

 private:
  CFlightInfo* m_info;
  CIgcTaskLink* m_task;
  int m_malformed = 0;
  std::wstring m_readError;
};

class CFlightBase : public CFlightRecordBase {
 public:
  CFlightBase(CFlightInfo* info, CIgcTaskLink* task);
  ~CFlightBase() override;

  void Clear() override;
  bool HandleRecord(const std::wstring& line, CUnitConverter& units) override;
  void EndOfData() override;
  bool WriteFixes(CStrm& stream, CUnitConverter& units) override;

  // Header, the program's statistics records and first and last valid fix,
  // without loading the fixes. False for an empty or unreadable file, one over
  // kIgcMaxFileSize, and one with neither statistics nor a valid fix.
  bool ReadSummary(const std::wstring& path, CUnitConverter& units, CFlightStats& stats, bool& hasStats);
  IgcBoundingBox GetBoundingBox(bool force);
  // Fills what the records do not state (legs, tracks, speeds, vario, circling)
  // into the fixes and the take-off and landing stamps, two per flight, into the list.
  void PostProcess(CStrList& stamps);
  // The declaration text of the flight's info and the task, then the fixes as
  // B records, in the units' code page; false when the stream refused it.
  bool WriteDeclaration(CStrm& stream, CUnitConverter& units, CDeclarationTask* task, const SDeclarationForm& form);

  double GetFlightDate() const { return m_flightDate; }
  int GetTimeZoneOffset() const { return m_timeZoneOffset; }

  int32_t GetFixCount() const { return static_cast<int32_t>(m_fixes.size()); }
  // Null outside 0..count-1. Valid until the fixes change.
  CIgcFix* GetFix(int32_t index);
  // The array itself, for a caller that drops fixes it has no use for.
  std::vector<CIgcFix>& GetFixes() { return m_fixes; }
  // The fixes are no entries of the container base: these would see none.
  int32_t GetCount() = delete;
  CItfBase* GetAt(int32_t, int, uint32_t) = delete;

 protected:
  // Room for this many fixes, as a read that counted the B records knows.
  void ReserveFixes(size_t count);
  // Reads the B record into a new fix, appends it and returns it (valid until
  // the next is added); null when the record is skipped.
  CIgcFix* AddFix(const std::wstring& line, CUnitConverter& units);
  // What a derived flight reads beyond the common fields of a kept B record.
  virtual void OnFixRead(const std::wstring& line, CUnitConverter& units, CIgcFix& fix) {}
  void HandleFlightHRecord(const std::wstring& line, CUnitConverter& units);
  // Midnight UTC: B records carry only the time of day.
  void RollOverMidnight();

 private:
  std::vector<CIgcFix> m_fixes;
  double m_flightDate;
  int m_timeZoneOffset = 0;  // s
  IgcBoundingBox m_box;
  bool m_boxCurrent = false;
};

// The date of an HFDTE record ("HFDTE150623" or "HFDTEDATE:150623,01"); 0
// for a date that does not exist.
double ParseIgcDate(CUnitConverter& units, const std::wstring& line);
