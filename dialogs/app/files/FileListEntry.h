#pragma once
// The rows of the file list, shared by the list (UI thread) and its "File"
// scanner: one full path a row and the row's entry, both changed only under
// the rows' lock. A row's entry is its file's search record, or a flight of
// an IGC file in the logbook.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/SyncObj.h"
#include "platform/os/fs/fs.h"

inline constexpr double kFileListNoValue = -16384.0;

class CFileListEntry {
 public:
  virtual ~CFileListEntry() = default;
  plat::FindData find;
  bool found = false;  // the file existed when its row was made
  double localTime = 0;  // last write, local days
  bool checked = false;
  std::wstring key;  // the scanner's sort key
};

class CFlightListEntry : public CFileListEntry {
 public:
  double takeoff = kFileListNoValue;  // UTC days
  double landing = kFileListNoValue;
  double timeZone = kFileListNoValue;  // days
  std::wstring pilot, copilot, gliderType, gliderId, competitionId;
  int state = -1;  // -1 times not known yet, 0 none found, 1.. known
  double upload = kFileListNoValue;
  double RowTime() const { return takeoff != kFileListNoValue ? takeoff : localTime; }
};

struct SFileRows {
  CCritSec lock;
  std::vector<std::wstring> paths;
  std::vector<std::unique_ptr<CFileListEntry>> entries;
  int Count() const { return static_cast<int>(paths.size()); }
};

// (full path, size or -1 when it does not fit 32 bits) -> the file is listed.
using FileListFilter = std::function<bool(const std::wstring& path, int64_t size)>;

// The list's modes.
enum FileListMode : int32_t { kFileSearch = 0, kFileFixedList = 1, kFileLogbook = 2, kFileTransfer = 3 };
