#pragma once
// The "File" thread of the file list: one search over the storage (or the
// transfer folder) for files that match the patterns, each find inserted
// into the shared rows in sorted place and announced to the list window with
// 0x478 (row, entry); a row taken out again is announced as (row, 0). In the
// logbook each IGC file becomes one row per flight, newest first, read from
// its summary; a second pass reads the whole files whose flight times the
// summary lacks, and writes the times it found back into the program's own
// files. 0xFFFF0001 ends the search, 0xFFFF0002 (row) says a flight's times
// are known.
#include <set>
#include <string>
#include <vector>

#include "core/thread/WorkerThread.h"
#include "dialogs/app/files/FileListEntry.h"
#include "platform/os/types.h"

inline constexpr plat::UINT WM_MV_FILE_ROW = 0x478;
inline constexpr plat::WPARAM kFileSearchDone = 0xFFFF0001;
inline constexpr plat::WPARAM kFileTimesKnown = 0xFFFF0002;

struct SFileScanSetup {
  int32_t mode = kFileSearch;
  std::wstring root = L"\\";  // where the search starts (not in transfer mode)
  std::vector<std::wstring> patterns;  // "*.*", "*.ext" or a whole name
  std::vector<std::wstring> excluded;  // folders not entered
  std::vector<std::wstring> initial;  // paths listed before the search
  FileListFilter filter;
  bool ownFlightsOnly = false;  // logbook: System/FilterLogbook
  std::wstring serialCode = L"QVM";  // the recorder serial in the names of the device's own flights
};

class CFileScanThread : public CWorkerThread {
 public:
  CFileScanThread(SFileRows& rows, plat::HWND list, SFileScanSetup setup);
  ~CFileScanThread() override;
  void Step() override;

 private:
  struct SFound {
    std::wstring name;
    std::wstring path;
    plat::FindData find;
  };
  void SearchFolder(const std::wstring& folder, int depth);
  bool Takes(const std::wstring& folder, const plat::FindData& find);
  void InsertFile(const std::wstring& folder, const plat::FindData& find);
  void InsertLogbookFile(const SFound& file);
  void InsertFlight(std::unique_ptr<CFlightListEntry> entry, const std::wstring& path, int pair);
  // The flights of files whose summary lacked their times; true when a row was done.
  bool SecondPass();
  void RemoveRow(int row);
  int AddKey(const std::wstring& key);
  void Post(plat::WPARAM wParam, plat::LPARAM lParam);

  SFileRows& m_rows;
  plat::HWND m_list;
  SFileScanSetup m_setup;
  std::vector<std::wstring> m_keys;  // sorted, no duplicates
  std::set<std::wstring> m_seen;  // logbook: upper-cased names taken
  double m_localOffset = 0;  // days from UTC to local time, once a search
  int m_base = 0;
};

// Whether a file name matches a pattern of the list ("*.*", "*.ext", a name).
bool FileMatchesPattern(const std::wstring& pattern, const std::wstring& name);
// A name of the program's own flights: "XQVM" at 3 (short) or "-XQW-QVM-" at
// 10 (long), or the same with the device's serial code in place of "QVM".
bool IsOwnFlightName(const std::wstring& upperName, const std::wstring& serialCode = L"QVM");
// The device's recorder serial as it stands in flight file names; "QVM" without one.
std::wstring OwnSerialCode();
