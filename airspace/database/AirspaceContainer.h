#pragma once
// The airspace database: every loaded airspace and NOTAM item, the files they
// came from (an item's fileIndex is a position in that list) with a mark for
// unsaved user changes per file, and the loading of one file at a time with
// the user's stored changes applied to each item as it arrives.
//
// Loading, clearing and saving run on one thread (the UI); other threads read
// items through GetAt or a snapshot, each item under its own lock.
#include <cstdint>
#include <string>
#include <vector>

#include "core/lists/StrList.h"
#include "core/objects/ItfContainer.h"

class CAirspaceEnum;
class CAirspaceItem;

// Load error codes.
enum AirspaceLoadError : int {
  kLoadOk = 0,
  kLoadOpenFailed = -1,
  kLoadInvalidFormat = -2,
  kLoadParseFailed = -4,
};

// ".qvb" 1, ".lxa" 2, anything else 3 (OpenAir).
int GetAirspaceFileKind(const std::wstring& path);

class CAirspaceContainer : public CItfContainer {
 public:
  CAirspaceContainer();
  ~CAirspaceContainer() override;
  const wchar_t* GetClassName() const override;

  // Empties the file list and removes every item.
  void Clear();
  // false also clears every file's mark.
  void SetModified(bool flag);
  void SetFileModified(int index, bool flag);
  bool IsFileModified(int index) const;
  // Position of the path (case ignored), or -1.
  int FindFile(const std::wstring& path) const;
  int GetFileCount() const { return m_files.GetSize(); }
  std::wstring GetFilePath(int index) const { return m_files.GetAtOrEmpty(index); }

  // error: 0, or a load error code (-1 also when the file is loaded already).
  bool LoadFile(const std::wstring& path, int& error, bool append, bool loadAirspace, bool loadNotams);
  // The readers' way in; the item is locked by the caller. Returns the index.
  int AddItem(CAirspaceItem* item);
  // The user changes of the file being loaded; one reference is held.
  void SetUserRecords(CItfContainer* records);
  CItfContainer* GetUserRecords() const { return m_userRecords; }
  // Loads every file of the data-service folder. true when the switches and
  // the folder gave files to load; failedPath and error tell the last failure.
  bool LoadServiceFolder(std::wstring& failedPath, int& error);
  void CountNotams();
  int GetNotamCount() const { return m_notamCount; }
  // Removes the file's items and entry; later files move down by one.
  void UnloadFile(int index);
  // Writes the ".user" files of the modified files; false when one could not be written.
  bool SaveUserChanges();
  // Clears every timed pause (with includePermanent every "always" too) and
  // starts a new pass of the warning enumeration when one is given.
  void EnableAllWarnings(bool includePermanent, CAirspaceEnum* warningPass = nullptr);
  // Clears the mark bits of every item without waiting on them under the array lock.
  void ClearMarks(uint8_t mask);

  // Line numbers of the malformed lines of the last text file loaded.
  const std::vector<int>& GetLoadErrorLines() const { return m_loadErrorLines; }
  void AddLoadErrorLine(int line) { m_loadErrorLines.push_back(line); }
  // When the last text file gave more points than a file of its size may: the
  // limit and the first line refused for it (0 when the file stayed below).
  int GetLoadPointLimit() const { return m_loadPointLimit; }
  int GetLoadPointLimitLine() const { return m_loadPointLimitLine; }
  void SetLoadPointLimit(int limit, int line) {
    m_loadPointLimit = limit;
    m_loadPointLimitLine = line;
  }
  // When a NUL byte ended the last text file early: where, and the bytes after it (0 when none).
  size_t GetLoadTextEnd() const { return m_loadTextEnd; }
  size_t GetLoadIgnoredBytes() const { return m_loadIgnoredBytes; }
  void SetLoadIgnoredBytes(size_t textEnd, size_t ignored) {
    m_loadTextEnd = textEnd;
    m_loadIgnoredBytes = ignored;
  }

 private:
  CStrList m_files;
  std::vector<uint8_t> m_fileMarks;
  CItfContainer* m_userRecords = nullptr;
  int m_notamCount = 0;
  std::vector<int> m_loadErrorLines;
  int m_loadPointLimit = 0;
  int m_loadPointLimitLine = 0;
  size_t m_loadTextEnd = 0;
  size_t m_loadIgnoredBytes = 0;
};

// What the pilot and the log are told when a file passed its point limit.
std::wstring DescribePointLimit(const std::wstring& path, int limit, int line);
// The same when a NUL byte ended the file's text early.
std::wstring DescribeIgnoredBytes(const std::wstring& path, size_t textEnd, size_t ignored);

// The program's one airspace database; lives until the program ends.
CAirspaceContainer& GetAirspaceDatabase();
