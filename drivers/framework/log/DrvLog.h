#pragma once
// The driver library's own log: one file per loaded library, made anew at each
// load, one line "%08u: %s" per entry with the millisecond tick (modulo 10^8).
// Logging is off until DrvLogOpen got a path. Safe from any thread. Each line
// is written at once; with write-through a thread of the log then waits for the
// storage, so that a transfer does not.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Chooses the file from the default ("\TMP\NORVIK.LOG"; the folder "Tmp" beside
// the program folder wins when it exists) and writes the header. An empty path
// switches the log off.
void DrvLogOpen(const std::wstring& defaultPath);
// The handheld path of the log; empty while it is off.
std::wstring DrvLogPath();
// Returns once every line logged before is on the storage (write-through);
// lines reach it without this, a moment after they are written.
void DrvLogSync();
// Lines that could not be written since DrvLogOpen.
int DrvLogFailedLines();

// Characters above 255 are written as '?'.
void DrvLogWrite(const std::wstring& text);
void DrvLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "<direction>: " followed by the bytes in hexadecimal and their printable
// characters ('.' for the others).
void DrvLogBytes(const char* direction, const uint8_t* bytes, size_t count);

namespace plat {
class File;
}
// The storage wait of write-through, replaceable so that a test sees where and
// when it runs; null restores the file system's own.
void SetDrvLogStorageSync(void (*sync)(plat::File&));

// The line as written, without the tick and line end: exposed for the tests.
std::string DrvLogNarrow(const std::wstring& text);
std::string DrvHexDump(const uint8_t* bytes, size_t count);

// Lines of one exchange written together, each with its own tick, in one
// write instead of one per line (a download logs a few lines per block).
class CDrvLogBatch {
 public:
  CDrvLogBatch() = default;
  ~CDrvLogBatch() { Flush(); }
  CDrvLogBatch(const CDrvLogBatch&) = delete;
  CDrvLogBatch& operator=(const CDrvLogBatch&) = delete;

  void Add(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void AddBytes(const char* direction, const uint8_t* bytes, size_t count);
  void Flush();

 private:
  std::vector<std::string> m_lines;
};
